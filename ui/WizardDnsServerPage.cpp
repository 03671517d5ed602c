/*
 * Server page of the DNS assistant. CDnsAccountFields shows, handles and validates the fields of
 * the sheet's new account, treated as a CDnsAccount. Next validates against the other names in the
 * sheet's list, writes the fields into the account, stores the zone choice, and takes the next
 * page from dns_rules.
 */
#include "ui/WizardDnsServerPage.h"

#include "dnsupdate/DnsAccount.h"
#include "dnsupdate/DnsServers.h"
#include "ui/DnsPageTools.h"
#include "ui/TargetWizardSheet.h"
#include "ui/UiResources.h"

CWizardDnsServerPage::CWizardDnsServerPage(CTargetWizardSheet& sheet)
    : CWizardPage(IDD_WIZARD_DNS_SERVER, IDS_WIZARD_DNS_SERVER_TITLE, IDS_WIZARD_ITEM_SUBTITLE), m_sheet(sheet)
{
}

bool CWizardDnsServerPage::OnInitDialog()
{
    CWizardPage::OnInitDialog();
    m_fields.Show(static_cast<CDnsAccount&>(m_sheet.GetNewAccount()));
    // A zone on the new server is offered ticked by default.
    CheckDlgButton(GetHwnd(), IDC_DNS_WANT_ZONE, BST_CHECKED);
    return true;
}

bool CWizardDnsServerPage::OnCommand(UINT id, UINT code, HWND control)
{
    // The fields see each command first; the base class gets only those they do not handle.
    return m_fields.OnCommand(id, code) || CWizardPage::OnCommand(id, code, control);
}

void CWizardDnsServerPage::OnActivated()
{
    SetButtons(PSWIZB_BACK | PSWIZB_NEXT);
    SetFocus(Item(IDC_DNS_NAME));
}

int CWizardDnsServerPage::OnWizardBack()
{
    return m_sheet.BackFrom(dns_rules::Step::Server);
}

int CWizardDnsServerPage::OnWizardNext()
{
    auto& account = static_cast<CDnsAccount&>(m_sheet.GetNewAccount());
    // The account itself is excluded from the names it must differ from.
    if (!m_fields.Validate(dns_pages::OtherChildNames(&m_sheet.GetList(), &account)))
        return -1;
    // The fields reach the account only after validation passes.
    m_fields.Apply(account);
    // wantZone must be stored before NextStep, which reads it from the choice.
    m_sheet.GetChoice().wantZone = IsDlgButtonChecked(GetHwnd(), IDC_DNS_WANT_ZONE) == BST_CHECKED;
    return m_sheet.PageOf(dns_rules::NextStep(dns_rules::Step::Server, m_sheet.GetChoice()));
}
