/*
 * Fills the dynamic DNS account page from the account, keeps the password box usable only while
 * the "has password" box is ticked, checks the typed values with ddns_rules before the sheet
 * applies them, and writes them back to the account. OnInitDialog runs first and sets the boxes
 * that OnValidate and OnApply later read. A refusal is passed to Refuse together with the control
 * that matches its field.
 */
#include "ui/DdnsAccountPage.h"

#include "ddns/DdnsAccount.h"
#include "ddns/DdnsService.h"
#include "ui/DdnsRules.h"
#include "ui/UiResources.h"

CDdnsAccountPage::CDdnsAccountPage(CDdnsAccount& account)
    : CQxPropertyPage(IDD_DDNS_ACCOUNT_GENERAL), m_account(account)
{
}

bool CDdnsAccountPage::OnInitDialog()
{
    CDdnsService* service = m_account.GetService();
    SetItemText(IDC_ACCOUNT_NAME, m_account.GetLiteralName());
    SetItemText(IDC_ACCOUNT_SERVICE, service->GetName());
    // The link's open function ignores the URL it is handed and asks the service to open its own
    // web site.
    m_serviceLink.Attach(Item(IDC_ACCOUNT_SERVICE), service->GetDefinition().webSite);
    m_serviceLink.SetOpenFunction([service](const std::wstring&) { return service->OpenWebSiteUrl(); });
    SetItemText(IDC_ACCOUNT_LOGIN, m_account.GetLogin());
    SetItemText(IDC_ACCOUNT_PASSWORD, m_account.GetPassword());
    // The tick comes from whether a password is stored; an empty password leaves it unticked.
    CheckDlgButton(GetHwnd(), IDC_ACCOUNT_HAS_PASSWORD, m_account.GetPassword().empty() ? BST_UNCHECKED : BST_CHECKED);
    CheckDlgButton(GetHwnd(), IDC_ACCOUNT_INCLUDE, m_account.IsIncluded() ? BST_CHECKED : BST_UNCHECKED);
    // Passing false disables an unticked password box without moving the focus while the dialog is
    // still opening.
    EnablePassword(false);
    return true;
}

void CDdnsAccountPage::EnablePassword(bool focus) const
{
    const bool on = IsDlgButtonChecked(GetHwnd(), IDC_ACCOUNT_HAS_PASSWORD) == BST_CHECKED;
    // Unticking empties the box, so OnApply then stores an empty password.
    if (!on)
        SetItemText(IDC_ACCOUNT_PASSWORD, L"");
    EnableWindow(Item(IDC_ACCOUNT_PASSWORD), on);
    if (on && focus)
        SetFocus(Item(IDC_ACCOUNT_PASSWORD));
}

bool CDdnsAccountPage::OnCommand(UINT id, UINT code, HWND /*control*/)
{
    if (id == IDC_ACCOUNT_HAS_PASSWORD && code == BN_CLICKED) {
        EnablePassword(true);
        return true;
    }
    return false;
}

bool CDdnsAccountPage::OnValidate()
{
    // The account itself is compared by pointer and left out, so keeping its current name is not
    // refused as taken.
    std::vector<std::wstring> others;
    for (const auto& child : m_account.GetService()->GetChildren()) {
        if (child.get() != &m_account)
            others.push_back(child->GetLiteralName());
    }
    const ddns_rules::Refusal refusal =
        ddns_rules::CheckAccount(GetItemText(IDC_ACCOUNT_NAME), others, GetItemText(IDC_ACCOUNT_LOGIN),
                                 IsDlgButtonChecked(GetHwnd(), IDC_ACCOUNT_HAS_PASSWORD) == BST_CHECKED,
                                 GetItemText(IDC_ACCOUNT_PASSWORD));
    if (!refusal)
        return true;
    // Any field other than Login or Password, such as ScreenName, puts the focus on the name box.
    const int control = refusal.field == ddns_rules::Field::Login      ? IDC_ACCOUNT_LOGIN
                        : refusal.field == ddns_rules::Field::Password ? IDC_ACCOUNT_PASSWORD
                                                                       : IDC_ACCOUNT_NAME;
    return Refuse(control, refusal.messageId);
}

void CDdnsAccountPage::OnApply()
{
    m_account.SetName(GetItemText(IDC_ACCOUNT_NAME));
    m_account.SetLogin(GetItemText(IDC_ACCOUNT_LOGIN));
    m_account.SetPassword(GetItemText(IDC_ACCOUNT_PASSWORD));
    m_account.SetIncluded(IsDlgButtonChecked(GetHwnd(), IDC_ACCOUNT_INCLUDE) == BST_CHECKED);
}
