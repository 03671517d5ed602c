/*
 * The DNS server list under its string-table title, creating a CDnsAccount for each named child.
 */
#include "dnsupdate/DnsServers.h"

#include "dnsupdate/DnsAccount.h"
#include "core/resource.h"

CDnsServers::CDnsServers(CItem* parent) : CServers(parent, IDS_DNS_SERVERS) {}

std::unique_ptr<CItem> CDnsServers::CreateChild(const std::wstring& name)
{
    return std::make_unique<CDnsAccount>(this, name);
}
