#include "targets/LdapServers.h"

#include "ui/resource.h"

CLdapServers::CLdapServers(CItem* parent) : CServers(parent, IDS_LDAP_SERVERS) {}
