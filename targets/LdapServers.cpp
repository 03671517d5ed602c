/*
 * Builds the LDAP server list, keeps the environment pointer it is given, and creates each child
 * as a CLdapAccount.
 */
#include "targets/LdapServers.h"

#include "core/resource.h"
#include "targets/LdapAccount.h"

CLdapServers::CLdapServers(CItem* parent, IDdnsEnvironment* environment)
    : CServers(parent, IDS_LDAP_SERVERS), m_environment(environment)
{
}

std::unique_ptr<CItem> CLdapServers::CreateChild(const std::wstring& name)
{
    return std::make_unique<CLdapAccount>(this, name);
}
