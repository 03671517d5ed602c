/*
 * Bounds are applied to a copy, so the caller's options keep their stored values while the
 * transport gets bounded ones.
 */
#include "app/ProxyOptions.h"

ProxySettings ProxySettingsFromOptions(const CQxOptions& options)
{
    CQxOptions bounded = options;
    bounded.ApplyBounds();
    ProxySettings proxy;
    proxy.type = static_cast<ProxyType>(bounded.proxyType);
    proxy.server = bounded.proxyServer;
    proxy.port = static_cast<uint16_t>(bounded.proxyPort);
    proxy.userName = bounded.proxyUserName;
    proxy.password = bounded.proxyPassword;
    return proxy;
}
