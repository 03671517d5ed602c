#include "ddns/DdnsServices.h"

#include "ui/resource.h"

CDdnsServices::CDdnsServices(CItem* parent) : CServers(parent, IDS_DDNS_SERVICES) {}
