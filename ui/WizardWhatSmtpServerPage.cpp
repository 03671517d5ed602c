/*
 * First page of the SMTP assistant: a new SMTP server, or an e-mail address for a server already
 * in the list. Init fills the combo from the sheet's list with child pointers as item data and
 * checks new server. Next validates with dns_rules::CheckWhat, stores the choice and the selected
 * account in the sheet, and maps smtp_rules::NextStep to a page with the static PageOf.
 */
#include "ui/WizardWhatSmtpServerPage.h"

#include "targets/SmtpAccount.h"
#include "targets/SmtpServers.h"
#include "ui/DnsRules.h"
#include "ui/SmtpWizardSheet.h"
#include "ui/UiResources.h"
#include "util/MessageBoxes.h"

CWizardWhatSmtpServerPage::CWizardWhatSmtpServerPage(CSmtpWizardSheet& sheet)
    : CWizardPage(IDD_WIZARD_WHAT_SMTP, IDS_WIZARD_WHAT_TITLE, IDS_WIZARD_SMTP_SUBTITLE), m_sheet(sheet)
{
}

bool CWizardWhatSmtpServerPage::OnInitDialog()
{
    CWizardPage::OnInitDialog();
    const HWND accounts = Item(IDC_SMTP_WHAT_ACCOUNT);
    for (const auto& child : m_sheet.GetList().GetChildren()) {
        const int index = static_cast<int>(
            SendMessageW(accounts, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(child->GetName().c_str())));
        SendMessageW(accounts, CB_SETITEMDATA, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(child.get()));
    }
    // With no servers, the combo is disabled and has no selection.
    const bool any = SendMessageW(accounts, CB_GETCOUNT, 0, 0) > 0;
    if (any)
        SendMessageW(accounts, CB_SETCURSEL, 0, 0);
    EnableWindow(accounts, any);
    Choose(true);
    return true;
}

bool CWizardWhatSmtpServerPage::NewServerChosen() const
{
    return IsDlgButtonChecked(GetHwnd(), IDC_SMTP_WHAT_NEW_SERVER) == BST_CHECKED;
}

void CWizardWhatSmtpServerPage::Choose(bool newServer) const
{
    CheckRadioButton(GetHwnd(), IDC_SMTP_WHAT_NEW_SERVER, IDC_SMTP_WHAT_NEW_EMAIL,
                     newServer ? IDC_SMTP_WHAT_NEW_SERVER : IDC_SMTP_WHAT_NEW_EMAIL);
}

bool CWizardWhatSmtpServerPage::OnCommand(UINT id, UINT code, HWND control)
{
    if (id == IDC_SMTP_WHAT_NEW_EMAIL && code == BN_CLICKED) {
        // Choosing the e-mail radio with an empty list is refused by CheckWhat(false, count); the
        // radios revert to new server and a warning is shown.
        if (const std::optional<unsigned> refusal = dns_rules::CheckWhat(false, m_sheet.GetList().GetChildCount())) {
            Choose(true);
            SetFocus(Item(IDC_SMTP_WHAT_NEW_SERVER));
            MessageBoxFmt(GetSheetHwnd(), MB_OK | MB_ICONWARNING, *refusal);
        }
        return true;
    }
    return CWizardPage::OnCommand(id, code, control);
}

void CWizardWhatSmtpServerPage::OnActivated()
{
    SetButtons(PSWIZB_BACK | PSWIZB_NEXT);
}

int CWizardWhatSmtpServerPage::OnWizardBack()
{
    return m_sheet.BackFrom(smtp_rules::Step::What);
}

int CWizardWhatSmtpServerPage::OnWizardNext()
{
    const bool newServer = NewServerChosen();
    const HWND accounts = Item(IDC_SMTP_WHAT_ACCOUNT);
    if (const std::optional<unsigned> refusal =
            dns_rules::CheckWhat(newServer, static_cast<size_t>(SendMessageW(accounts, CB_GETCOUNT, 0, 0)))) {
        // Unlike the click handler, a refusal here leaves the radios as they are and points the
        // user at the new-server radio.
        Refuse(IDC_SMTP_WHAT_NEW_SERVER, *refusal);
        return -1;
    }
    // newServer goes into the sheet's choice, which NextStep reads below.
    m_sheet.GetChoice().newServer = newServer;
    if (!newServer) {
        // No selection (CB_ERR) keeps the page.
        const LRESULT index = SendMessageW(accounts, CB_GETCURSEL, 0, 0);
        if (index < 0)
            return -1;
        // The result is null if the stored item is not a CSmtpAccount.
        m_sheet.SetExistingAccount(dynamic_cast<CSmtpAccount*>(
            reinterpret_cast<CItem*>(SendMessageW(accounts, CB_GETITEMDATA, static_cast<WPARAM>(index), 0))));
    }
    return CSmtpWizardSheet::PageOf(smtp_rules::NextStep(smtp_rules::Step::What, m_sheet.GetChoice()));
}
