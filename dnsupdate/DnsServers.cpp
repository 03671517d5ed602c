#include "dnsupdate/DnsServers.h"

#include "ui/resource.h"

CDnsServers::CDnsServers(CItem* parent) : CServers(parent, IDS_DNS_SERVERS) {}
