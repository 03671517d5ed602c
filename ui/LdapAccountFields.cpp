/*
 * Moves an LDAP account's values between the controls of a property page and the account. Show
 * fills every control and caps the lengths of the name and port. OnCommand handles the defaults
 * button. Read gathers the four text fields the rules check, and Validate passes them to
 * ldapftp_rules and shows any refusal. Apply writes every field back; it is meant to run after
 * Validate, and it replaces a port it cannot parse with the default. Check boxes the page lacks
 * are skipped in both directions, so the account keeps their stored values.
 */
#include "ui/LdapAccountFields.h"

#include "config/ItemRules.h"
#include "targets/LdapAccount.h"
#include "ui/LdapFtpPageTools.h"
#include "ui/QxPropertyPage.h"
#include "ui/UiResources.h"
#include "ui/rc/LdapFtpUiIds.h"

namespace {

constexpr int kPortDigits = 5;
// The port of LDAP over TLS from the first byte.
constexpr DWORD kLdapsPort = 636;

}  // namespace

using ldapftp_pages::IsChecked;
using ldapftp_pages::SetChecked;

void CLdapAccountFields::Show(const CLdapAccount& account) const
{
    SendMessageW(m_page.Item(IDC_TGT_NAME), EM_LIMITTEXT, item_rules::kMaxNameLength, 0);
    // Five digits cover every port up to 65535; the range itself is still checked by the rules
    // during Validate.
    SendMessageW(m_page.Item(IDC_TGT_PORT), EM_LIMITTEXT, kPortDigits, 0);
    m_page.SetItemText(IDC_TGT_NAME, account.GetLiteralName());
    m_page.SetItemText(IDC_TGT_SERVER, account.GetServer());
    m_page.SetItemText(IDC_TGT_PORT, std::to_wstring(account.GetPort()));
    m_page.SetItemText(IDC_LDAP_ATTRIBUTE, account.GetAttribute());
    m_page.SetItemText(IDC_TGT_LOGIN, account.GetLogin());
    m_page.SetItemText(IDC_TGT_PASSWORD, account.GetPassword());
    const CLDAP::Security& security = account.GetSecurity();
    SetChecked(m_page, IDC_LDAP_LDAPS, security.ldaps);
    SetChecked(m_page, IDC_TGT_ALLOW_CLEAR, security.allowClearText);
    SetChecked(m_page, IDC_LDAP_IGNORE_CERT, security.ignoreInvalidCert);
    SetChecked(m_page, IDC_TGT_INCLUDE, account.IsIncluded());
}

bool CLdapAccountFields::OnCommand(UINT id, UINT code) const
{
    if (id == IDC_TGT_DEFAULTS && code == BN_CLICKED) {
        // The button reads the LDAPS box as it is now, not the stored account. Checked, it sets
        // 636; unchecked, it sets CLdapAccount::kDefaultPort.
        const DWORD port = IsChecked(m_page, IDC_LDAP_LDAPS) ? kLdapsPort : CLdapAccount::kDefaultPort;
        m_page.SetItemText(IDC_TGT_PORT, std::to_wstring(port));
        return true;
    }
    return false;
}

// Login and password are left out because no LDAP rule checks them; Apply reads them straight from
// the page.
ldapftp_rules::LdapAccountInput CLdapAccountFields::Read() const
{
    ldapftp_rules::LdapAccountInput input;
    input.name = m_page.GetItemText(IDC_TGT_NAME);
    input.server = m_page.GetItemText(IDC_TGT_SERVER);
    input.port = m_page.GetItemText(IDC_TGT_PORT);
    input.attribute = m_page.GetItemText(IDC_LDAP_ATTRIBUTE);
    return input;
}

bool CLdapAccountFields::Validate(const std::vector<std::wstring>& others, bool requireAttribute) const
{
    // Accept answers true when the check holds no refusal; otherwise it shows the message and
    // focuses the field's control.
    return ldapftp_pages::Accept(m_page, ldapftp_rules::CheckLdapAccount(Read(), others, requireAttribute));
}

void CLdapAccountFields::Apply(CLdapAccount& account) const
{
    const ldapftp_rules::LdapAccountInput input = Read();
    account.SetName(input.name);
    account.SetServer(input.server);
    account.SetPort(ldapftp_pages::PortOf(input.port, CLdapAccount::kDefaultPort));
    account.SetAttribute(input.attribute);
    account.SetLogin(m_page.GetItemText(IDC_TGT_LOGIN));
    account.SetPassword(m_page.GetItemText(IDC_TGT_PASSWORD));
    // The copy starts from the stored settings, so a flag whose box this page lacks keeps its
    // value.
    CLDAP::Security security = account.GetSecurity();
    if (m_page.Item(IDC_LDAP_LDAPS))
        security.ldaps = IsChecked(m_page, IDC_LDAP_LDAPS);
    if (m_page.Item(IDC_TGT_ALLOW_CLEAR))
        security.allowClearText = IsChecked(m_page, IDC_TGT_ALLOW_CLEAR);
    if (m_page.Item(IDC_LDAP_IGNORE_CERT))
        security.ignoreInvalidCert = IsChecked(m_page, IDC_LDAP_IGNORE_CERT);
    account.SetSecurity(security);
    if (m_page.Item(IDC_TGT_INCLUDE))
        account.SetIncluded(IsChecked(m_page, IDC_TGT_INCLUDE));
}
