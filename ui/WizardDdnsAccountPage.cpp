/*
 * Account page of the DDNS assistant: a login, an optional password with its confirmation, and
 * whether a host is set up too. The password checkbox enables both password boxes and clears them
 * when it is unticked. Next checks the input with ddns_rules::CheckLogin, records the mode on the
 * sheet, and goes to the host page or straight to confirmation.
 */
#include "ui/WizardDdnsAccountPage.h"

#include "ui/DdnsWizardSheet.h"
#include "ui/UiResources.h"

CWizardDdnsAccountPage::CWizardDdnsAccountPage(CDdnsWizardSheet& sheet)
    : CWizardPage(IDD_WIZARD_DDNS_ACCOUNT, IDS_WIZARD_DDNS_ACCOUNT_TITLE, IDS_WIZARD_ITEM_SUBTITLE), m_sheet(sheet)
{
}

bool CWizardDdnsAccountPage::OnInitDialog()
{
    CWizardPage::OnInitDialog();
    CheckDlgButton(GetHwnd(), IDC_ACCOUNT_WITH_HOST, BST_CHECKED);
    // The password box counts as ticked only when the password control already holds text at
    // initialisation.
    CheckDlgButton(GetHwnd(), IDC_ACCOUNT_HAS_PASSWORD,
                   GetItemText(IDC_ACCOUNT_PASSWORD).empty() ? BST_UNCHECKED : BST_CHECKED);
    // Passing false avoids moving focus during initialisation; the boxes are emptied and disabled
    // when unticked.
    EnablePassword(false);
    return true;
}

void CWizardDdnsAccountPage::OnActivated()
{
    SetButtons(PSWIZB_BACK | PSWIZB_NEXT);
}

bool CWizardDdnsAccountPage::HasPassword() const
{
    return IsDlgButtonChecked(GetHwnd(), IDC_ACCOUNT_HAS_PASSWORD) == BST_CHECKED;
}

void CWizardDdnsAccountPage::EnablePassword(bool focus) const
{
    const bool on = HasPassword();
    for (const int id : {IDC_ACCOUNT_PASSWORD, IDC_ACCOUNT_CONFIRM}) {
        // Unticking empties both boxes, so an abandoned password cannot reappear later.
        if (!on)
            SetItemText(id, L"");
        EnableWindow(Item(id), on);
    }
    if (on && focus)
        SetFocus(Item(IDC_ACCOUNT_PASSWORD));
}

bool CWizardDdnsAccountPage::OnCommand(UINT id, UINT code, HWND /*control*/)
{
    if (id == IDC_ACCOUNT_HAS_PASSWORD && code == BN_CLICKED) {
        EnablePassword(true);
        return true;
    }
    // Other commands are reported unhandled without going to the base class.
    return false;
}

std::wstring CWizardDdnsAccountPage::GetLogin() const
{
    return GetItemText(IDC_ACCOUNT_LOGIN);
}

std::wstring CWizardDdnsAccountPage::GetPassword() const
{
    return HasPassword() ? GetItemText(IDC_ACCOUNT_PASSWORD) : std::wstring();
}

int CWizardDdnsAccountPage::OnWizardNext()
{
    const ddns_rules::Refusal refusal = ddns_rules::CheckLogin(
        GetLogin(), HasPassword(), GetItemText(IDC_ACCOUNT_PASSWORD), GetItemText(IDC_ACCOUNT_CONFIRM));
    // A mismatch empties both boxes so the user types the pair again.
    if (refusal.messageId == IDS_PASSWORD_MISMATCH) {
        SetItemText(IDC_ACCOUNT_PASSWORD, L"");
        SetItemText(IDC_ACCOUNT_CONFIRM, L"");
    }
    if (refusal) {
        // Focus goes to the login box for login refusals and to the password box for all others.
        Refuse(refusal.field == ddns_rules::Field::Login ? IDC_ACCOUNT_LOGIN : IDC_ACCOUNT_PASSWORD, refusal.messageId);
        return -1;
    }
    const bool withHost = IsDlgButtonChecked(GetHwnd(), IDC_ACCOUNT_WITH_HOST) == BST_CHECKED;
    m_sheet.SetMode(withHost ? ddns_rules::Mode::NewAccountWithHost : ddns_rules::Mode::NewAccount);
    // The result is the template id of the next page: the host page when a host is wanted,
    // otherwise the confirmation page.
    return withHost ? IDD_WIZARD_HOST : IDD_WIZARD_CREATE_DDNS;
}
