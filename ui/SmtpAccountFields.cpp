/*
 * Moves an SMTP account between a page's controls and the account object, for any page that
 * carries these controls. Show fills the controls; OnCommand handles the authentication box and
 * the defaults button; Read gathers the raw texts into an AccountInput. Validate passes that input
 * to smtp_rules::CheckAccount and shows any refusal, and Apply stores it. The time-out,
 * certificate and include controls are optional: each use tests m_page.Item first, so a page
 * without them leaves those account values unchanged.
 */
#include "ui/SmtpAccountFields.h"

#include "config/ItemRules.h"
#include "targets/SmtpAccount.h"
#include "ui/DnsRules.h"
#include "ui/QxPropertyPage.h"
#include "ui/SmtpPageTools.h"
#include "ui/UiResources.h"

namespace {

constexpr int kPortDigits = 5;
constexpr int kTimeoutDigits = 3;

}  // namespace

bool CSmtpAccountFields::IsTicked(int id) const
{
    return IsDlgButtonChecked(m_page.GetHwnd(), id) == BST_CHECKED;
}

void CSmtpAccountFields::SetTicked(int id, bool ticked) const
{
    // A control the page lacks is skipped rather than ticked.
    if (m_page.Item(id))
        CheckDlgButton(m_page.GetHwnd(), id, ticked ? BST_CHECKED : BST_UNCHECKED);
}

void CSmtpAccountFields::Show(const CSmtpAccount& account) const
{
    SendMessageW(m_page.Item(IDC_SMTP_NAME), EM_LIMITTEXT, item_rules::kMaxNameLength, 0);
    // The port is capped at five typed digits, enough for 65535.
    SendMessageW(m_page.Item(IDC_SMTP_PORT), EM_LIMITTEXT, kPortDigits, 0);
    m_page.SetItemText(IDC_SMTP_NAME, account.GetLiteralName());
    m_page.SetItemText(IDC_SMTP_SERVER, account.GetServer());
    m_page.SetItemText(IDC_SMTP_PORT, std::to_wstring(account.GetPort()));
    m_page.SetItemText(IDC_SMTP_EMAIL, account.GetEmail());
    m_page.SetItemText(IDC_SMTP_LOGIN, account.GetLogin());
    m_page.SetItemText(IDC_SMTP_PASSWORD, account.GetPassword());
    if (const HWND timeout = m_page.Item(IDC_SMTP_TIMEOUT)) {
        SendMessageW(timeout, EM_LIMITTEXT, kTimeoutDigits, 0);
        m_page.SetItemText(IDC_SMTP_TIMEOUT, std::to_wstring(account.GetTimeout()));
    }
    // The box is ticked when either credential is set; for example, a password with an empty login
    // still ticks it.
    SetTicked(IDC_SMTP_AUTH, !account.GetLogin().empty() || !account.GetPassword().empty());
    SetTicked(IDC_SMTP_CLEAR_LOGIN, account.GetAllowClearLogin());
    SetTicked(IDC_SMTP_IGNORE_CERT, account.GetIgnoreInvalidCert());
    SetTicked(IDC_SMTP_INCLUDE, account.IsIncluded());
    // Runs after the authentication box is set, so the login fields start enabled or disabled to
    // match.
    EnableLogin();
}

bool CSmtpAccountFields::OnCommand(UINT id, UINT code) const
{
    if (code != BN_CLICKED)
        return false;
    if (id == IDC_SMTP_AUTH) {
        EnableLogin();
        // Focus moves to the login only when the box has just been ticked, not when it was
        // cleared.
        if (IsTicked(IDC_SMTP_AUTH))
            SetFocus(m_page.Item(IDC_SMTP_LOGIN));
        return true;
    }
    if (id == IDC_SMTP_DEFAULTS) {
        // Use Defaults only resets the port; the other fields are left alone.
        m_page.SetItemText(IDC_SMTP_PORT, std::to_wstring(CSmtpAccount::kDefaultPort));
        return true;
    }
    return false;
}

void CSmtpAccountFields::EnableLogin() const
{
    const bool login = IsTicked(IDC_SMTP_AUTH);
    // The clear-login box depends on authentication too, so it is disabled along with the
    // credentials.
    for (int id : {IDC_SMTP_LOGIN, IDC_SMTP_PASSWORD, IDC_SMTP_CLEAR_LOGIN})
        EnableWindow(m_page.Item(id), login);
}

smtp_rules::AccountInput CSmtpAccountFields::Read() const
{
    smtp_rules::AccountInput input;
    input.name = m_page.GetItemText(IDC_SMTP_NAME);
    input.server = m_page.GetItemText(IDC_SMTP_SERVER);
    input.port = m_page.GetItemText(IDC_SMTP_PORT);
    input.email = m_page.GetItemText(IDC_SMTP_EMAIL);
    // Without the field, the input's time-out keeps its default value.
    if (m_page.Item(IDC_SMTP_TIMEOUT))
        input.timeout = m_page.GetItemText(IDC_SMTP_TIMEOUT);
    input.authenticate = IsTicked(IDC_SMTP_AUTH);
    // The credentials are read whatever the box shows; Apply passes them through smtp_rules::Kept
    // together with the box's state.
    input.login = m_page.GetItemText(IDC_SMTP_LOGIN);
    input.password = m_page.GetItemText(IDC_SMTP_PASSWORD);
    return input;
}

bool CSmtpAccountFields::Validate(const std::vector<std::wstring>& others) const
{
    return smtp_pages::Accept(m_page, smtp_rules::CheckAccount(Read(), others));
}

void CSmtpAccountFields::Apply(CSmtpAccount& account) const
{
    const smtp_rules::AccountInput input = Read();
    account.SetName(input.name);
    account.SetServer(input.server);
    // If ParsePort yields nothing, the default port is stored.
    account.SetPort(dns_rules::ParsePort(input.port).value_or(CSmtpAccount::kDefaultPort));
    account.SetEmail(input.email);
    account.SetLogin(smtp_rules::Kept(input.authenticate, input.login));
    account.SetPassword(smtp_rules::Kept(input.authenticate, input.password));
    // Clear login is only stored as allowed when authentication is on, whatever its own box shows.
    account.SetAllowClearLogin(input.authenticate && IsTicked(IDC_SMTP_CLEAR_LOGIN));
    if (m_page.Item(IDC_SMTP_TIMEOUT))
        account.SetTimeout(smtp_rules::ParseTimeout(input.timeout).value_or(0));
    if (m_page.Item(IDC_SMTP_IGNORE_CERT))
        account.SetIgnoreInvalidCert(IsTicked(IDC_SMTP_IGNORE_CERT));
    if (m_page.Item(IDC_SMTP_INCLUDE))
        account.SetIncluded(IsTicked(IDC_SMTP_INCLUDE));
}
