#include "targets/LdapServers.h"

#include "core/resource.h"

CLdapServers::CLdapServers(CItem* parent) : CServers(parent, IDS_LDAP_SERVERS) {}
