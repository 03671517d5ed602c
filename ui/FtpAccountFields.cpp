/*
 * Shows an FTP account's settings in a page's controls, reacts to the fields' own buttons, and
 * later reads, checks and stores them back. Show fills the controls from the account and ends with
 * EnableAuthentication, so that login, password and the clear-text box match the authentication
 * box; OnCommand keeps them in step when that box is clicked. Read gathers the texts into an
 * FtpAccountInput, which both Validate and Apply use, so the values checked and the values stored
 * come from the same reading. Apply is meant to run only after Validate has accepted that input.
 */
#include "ui/FtpAccountFields.h"

#include "config/ItemRules.h"
#include "targets/FtpAccount.h"
#include "ui/LdapFtpPageTools.h"
#include "ui/QxPropertyPage.h"
#include "ui/UiResources.h"
#include "ui/rc/LdapFtpUiIds.h"

namespace {

// Edit limit of the port field: five characters, enough for any port up to 65535.
constexpr int kPortDigits = 5;

}  // namespace

using ldapftp_pages::IsChecked;
using ldapftp_pages::SetChecked;

void CFtpAccountFields::Show(const CFtpAccount& account) const
{
    // The limits bound what the user can type in the name and port fields.
    SendMessageW(m_page.Item(IDC_TGT_NAME), EM_LIMITTEXT, item_rules::kMaxNameLength, 0);
    SendMessageW(m_page.Item(IDC_TGT_PORT), EM_LIMITTEXT, kPortDigits, 0);
    m_page.SetItemText(IDC_TGT_NAME, account.GetLiteralName());
    m_page.SetItemText(IDC_TGT_SERVER, account.GetServer());
    m_page.SetItemText(IDC_TGT_PORT, std::to_wstring(account.GetPort()));
    SetChecked(m_page, IDC_FTP_PASSIVE, account.IsPassive());
    // The authentication box is not a stored flag; the rules helper derives it from the account's
    // login.
    SetChecked(m_page, IDC_FTP_AUTH, ldapftp_rules::AuthenticationOnOpening(account.GetLogin()));
    m_page.SetItemText(IDC_TGT_LOGIN, account.GetLogin());
    m_page.SetItemText(IDC_TGT_PASSWORD, account.GetPassword());
    SetChecked(m_page, IDC_TGT_ALLOW_CLEAR, account.IsClearTextAllowed());
    SetChecked(m_page, IDC_TGT_INCLUDE, account.IsIncluded());
    // Must follow the authentication box and the login and password texts: with the box clear, it
    // empties login and password and disables them along with the clear-text box.
    EnableAuthentication();
}

bool CFtpAccountFields::OnCommand(UINT id, UINT code) const
{
    // Use Defaults resets only the port text and leaves every other field as typed. Returning true
    // keeps the base page from handling the command too.
    if (id == IDC_TGT_DEFAULTS && code == BN_CLICKED) {
        m_page.SetItemText(IDC_TGT_PORT, std::to_wstring(CFtpAccount::kDefaultPort));
        return true;
    }
    if (id == IDC_FTP_AUTH && code == BN_CLICKED) {
        EnableAuthentication();
        return true;
    }
    return false;
}

void CFtpAccountFields::EnableAuthentication() const
{
    // With authentication off, login and password are emptied, not just disabled, so Read returns
    // them empty; clearing and checking the box again loses what was typed.
    const bool authentication = IsChecked(m_page, IDC_FTP_AUTH);
    for (int id : {IDC_TGT_LOGIN, IDC_TGT_PASSWORD}) {
        if (!authentication)
            m_page.SetItemText(id, L"");
        EnableWindow(m_page.Item(id), authentication);
    }
    EnableWindow(m_page.Item(IDC_TGT_ALLOW_CLEAR), authentication);
}

ldapftp_rules::FtpAccountInput CFtpAccountFields::Read() const
{
    // The port stays text here; CheckFtpAccount checks it and Apply converts it. Apply reads the
    // passive and clear-text boxes itself rather than through this input.
    ldapftp_rules::FtpAccountInput input;
    input.name = m_page.GetItemText(IDC_TGT_NAME);
    input.server = m_page.GetItemText(IDC_TGT_SERVER);
    input.port = m_page.GetItemText(IDC_TGT_PORT);
    input.authentication = IsChecked(m_page, IDC_FTP_AUTH);
    input.login = m_page.GetItemText(IDC_TGT_LOGIN);
    input.password = m_page.GetItemText(IDC_TGT_PASSWORD);
    return input;
}

bool CFtpAccountFields::Validate(const std::vector<std::wstring>& others) const
{
    // Accept shows the refusal and returns false when the check fails; others holds the names of
    // the account's siblings.
    return ldapftp_pages::Accept(m_page, ldapftp_rules::CheckFtpAccount(Read(), others));
}

void CFtpAccountFields::Apply(CFtpAccount& account) const
{
    const ldapftp_rules::FtpAccountInput input = Read();
    account.SetName(input.name);
    account.SetServer(input.server);
    // PortOf converts the port text to a number, given kDefaultPort to fall back on.
    account.SetPort(ldapftp_pages::PortOf(input.port, CFtpAccount::kDefaultPort));
    account.SetPassive(IsChecked(m_page, IDC_FTP_PASSIVE));
    // Login and password come from StoredCredentials, which also sees the authentication flag,
    // rather than straight from the fields.
    const ldapftp_rules::Credentials credentials = ldapftp_rules::StoredCredentials(input);
    account.SetLogin(credentials.login);
    account.SetPassword(credentials.password);
    // Clear-text logins are stored only with authentication on, whatever the disabled box still
    // shows.
    account.SetClearTextAllowed(input.authentication && IsChecked(m_page, IDC_TGT_ALLOW_CLEAR));
    // Not every page has the include box; when Item yields no control, the account's include
    // setting is left as it was.
    if (m_page.Item(IDC_TGT_INCLUDE))
        account.SetIncluded(IsChecked(m_page, IDC_TGT_INCLUDE));
}
