#pragma once
// The proxy of the TCP transport as the options set it: "ProxyType",
// "ProxyServer", "ProxyPort", "ProxyUserName" and the proxy password, after
// the options' bounds (a SOCKS 5 proxy without a user name or a password
// is used as SOCKS 4, without authentication).

#include "core/QxOptions.h"
#include "net/ProxySocket.h"

ProxySettings ProxySettingsFromOptions(const CQxOptions& options);
