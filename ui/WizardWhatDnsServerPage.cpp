/*
 * First page of the DNS assistant: a new DNS server, or a new zone for a server already in the
 * list. The combo holds the list's children, with each child's pointer as item data. Next checks
 * the choice with CheckWhat, records it in the sheet's choice and, for an existing server, the
 * selected account, then lets NextStep pick the following page.
 */
#include "ui/WizardWhatDnsServerPage.h"

#include "dnsupdate/DnsAccount.h"
#include "dnsupdate/DnsServers.h"
#include "ui/DnsWizardSheet.h"
#include "ui/UiResources.h"
#include "util/MessageBoxes.h"

CWizardWhatDnsServerPage::CWizardWhatDnsServerPage(CDnsWizardSheet& sheet)
    : CWizardPage(IDD_WIZARD_WHAT_DNS, IDS_WIZARD_WHAT_TITLE, IDS_WIZARD_DNS_SUBTITLE), m_sheet(sheet)
{
}

bool CWizardWhatDnsServerPage::OnInitDialog()
{
    CWizardPage::OnInitDialog();
    const HWND accounts = Item(IDC_DNS_WHAT_ACCOUNT);
    for (const auto& child : m_sheet.GetList().GetChildren()) {
        const int index = static_cast<int>(
            SendMessageW(accounts, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(child->GetName().c_str())));
        SendMessageW(accounts, CB_SETITEMDATA, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(child.get()));
    }
    // With an empty list the combo is disabled and has no selection, and the new-server radio is
    // always preselected.
    const bool any = SendMessageW(accounts, CB_GETCOUNT, 0, 0) > 0;
    if (any)
        SendMessageW(accounts, CB_SETCURSEL, 0, 0);
    EnableWindow(accounts, any);
    Choose(true);
    return true;
}

bool CWizardWhatDnsServerPage::NewServerChosen() const
{
    return IsDlgButtonChecked(GetHwnd(), IDC_WHAT_NEW_SERVER) == BST_CHECKED;
}

void CWizardWhatDnsServerPage::Choose(bool newServer) const
{
    CheckRadioButton(GetHwnd(), IDC_WHAT_NEW_SERVER, IDC_WHAT_NEW_ZONE,
                     newServer ? IDC_WHAT_NEW_SERVER : IDC_WHAT_NEW_ZONE);
}

bool CWizardWhatDnsServerPage::OnCommand(UINT id, UINT code, HWND control)
{
    // Clicking the zone radio is checked by CheckWhat against the list's child count; a refusal
    // switches back to new server, focuses it and shows the message.
    if (id == IDC_WHAT_NEW_ZONE && code == BN_CLICKED) {
        const size_t count = m_sheet.GetList().GetChildCount();
        if (const std::optional<unsigned> refusal = dns_rules::CheckWhat(false, count)) {
            Choose(true);
            SetFocus(Item(IDC_WHAT_NEW_SERVER));
            MessageBoxFmt(GetSheetHwnd(), MB_OK | MB_ICONWARNING, *refusal);
        }
        return true;
    }
    return CWizardPage::OnCommand(id, code, control);
}

void CWizardWhatDnsServerPage::OnActivated()
{
    SetButtons(PSWIZB_BACK | PSWIZB_NEXT);
}

int CWizardWhatDnsServerPage::OnWizardBack()
{
    return m_sheet.BackFrom(dns_rules::Step::What);
}

int CWizardWhatDnsServerPage::OnWizardNext()
{
    const bool newServer = NewServerChosen();
    const HWND accounts = Item(IDC_DNS_WHAT_ACCOUNT);
    // The check runs again on Next, this time with the combo's row count, which OnInitDialog
    // filled from the same list.
    if (const std::optional<unsigned> refusal =
            dns_rules::CheckWhat(newServer, static_cast<size_t>(SendMessageW(accounts, CB_GETCOUNT, 0, 0)))) {
        Refuse(IDC_WHAT_NEW_SERVER, *refusal);
        return -1;
    }
    m_sheet.GetChoice().newServer = newServer;
    if (!newServer) {
        const LRESULT index = SendMessageW(accounts, CB_GETCURSEL, 0, 0);
        // CB_GETCURSEL gives CB_ERR (-1) when nothing is selected, and the page then stays without
        // a message.
        if (index < 0)
            return -1;
        // dynamic_cast yields null if the stored child is not a CDnsAccount.
        m_sheet.SetExistingAccount(
            dynamic_cast<CDnsAccount*>(reinterpret_cast<CItem*>(SendMessageW(accounts, CB_GETITEMDATA, index, 0))));
    }
    return CDnsWizardSheet::PageOf(dns_rules::NextStep(dns_rules::Step::What, m_sheet.GetChoice()));
}
