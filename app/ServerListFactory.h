#pragma once
// The server lists of an identity, as the program builds them: the engine's
// CItemServices::CreateServers answers with this function, which is how the
// list classes of the subsystems (dnsupdate/, ddns/, targets/) reach the
// item tree in config/ without config depending on them.

#include <memory>

class CItem;
class CServers;
class IDdnsEnvironment;

// The empty list of the type id (1 DNS servers, 2 dynamic DNS services,
// 3 FTP, 4 LDAP, 5 SMTP servers); null for another type. The dynamic DNS
// services reach the plug-ins and the options through the environment
// (without one they keep what is stored as it is).
std::unique_ptr<CServers> CreateServerList(int type, CItem* parent, IDdnsEnvironment* ddnsEnvironment);
