/*
 * Makes the directory entries below an LDAP account CEntry items, and hands the account's stored
 * values to the field walker: the port with its default, the server, the attribute and three
 * security flags that each default to false.
 */
#include "targets/LdapAccount.h"

#include "config/FieldWalker.h"
#include "targets/Entry.h"

namespace {

constexpr wchar_t kPort[] = L"Port";
constexpr wchar_t kServer[] = L"Server";
constexpr wchar_t kAttribute[] = L"Attribute";
constexpr wchar_t kUseLdaps[] = L"UseLDAPS";
constexpr wchar_t kAllowClearText[] = L"AllowClearText";
constexpr wchar_t kIgnoreInvalidCert[] = L"IgnoreInvalidCert";

}  // namespace

CLdapAccount::CLdapAccount(CItem* parent, std::wstring name) : CAccount(parent, std::move(name)) {}

std::unique_ptr<CItem> CLdapAccount::CreateChild(const std::wstring& name)
{
    return std::make_unique<CEntry>(this, name);
}

void CLdapAccount::ListFields(IFieldWalker& fields)
{
    fields.Number(kPort, m_port, kDefaultPort);
    fields.Text(kServer, m_server);
    fields.Text(kAttribute, m_attribute);
    fields.Flag(kUseLdaps, m_security.ldaps, false);
    fields.Flag(kAllowClearText, m_security.allowClearText, false);
    fields.Flag(kIgnoreInvalidCert, m_security.ignoreInvalidCert, false);
    // Called last, so the fields that every account shares follow the LDAP ones in each walk.
    CAccount::ListFields(fields);
}
