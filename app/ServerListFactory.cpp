/*
 * Maps a numeric server-list type to a new, empty list of that type, passing the parent item and,
 * to every type except DNS servers, the dynamic DNS environment.
 */
#include "app/ServerListFactory.h"

#include "ddns/DdnsServices.h"
#include "dnsupdate/DnsServers.h"
#include "targets/FtpServers.h"
#include "targets/LdapServers.h"
#include "targets/SmtpServers.h"

std::unique_ptr<CServers> CreateServerList(int type, CItem* parent, IDdnsEnvironment* ddnsEnvironment)
{
    switch (type) {
    case CDnsServers::kType:
        return std::make_unique<CDnsServers>(parent);
    case CDdnsServices::kType:
        return std::make_unique<CDdnsServices>(parent, ddnsEnvironment);
    case CFtpServers::kType:
        return std::make_unique<CFtpServers>(parent, ddnsEnvironment);
    case CLdapServers::kType:
        return std::make_unique<CLdapServers>(parent, ddnsEnvironment);
    case CSmtpServers::kType:
        return std::make_unique<CSmtpServers>(parent, ddnsEnvironment);
    default:
        // Callers must handle null for an unknown type.
        return nullptr;
    }
}
