#pragma once
// What the dynamic DNS services need of the program around them: the
// plug-in folder, the program's version, the options of the transports and
// the program-wide cancel event. The engine implements it and hands it to
// the list of services it creates; tests plug in their own.
//
// The transports call it on update workers; its answers must not change
// while updates run (the engine changes options only while suspended).

#include <windows.h>

#include <cstdint>
#include <string>
#include <string_view>

#include "core/ProxySettings.h"

class CPluginCatalog;

class IDdnsEnvironment {
public:
    virtual ~IDdnsEnvironment() = default;

    // The plug-in files of the program folder (lives as long as the process).
    virtual CPluginCatalog& GetPluginCatalog() = 0;
    // The running program's version, packed as plug-in versions are.
    virtual uint64_t GetProgramVersion() const = 0;

    // Where HTTP answers are kept, with a trailing backslash.
    virtual std::wstring GetCacheDirectory() const = 0;
    virtual std::wstring GetUserAgent() const = 0;
    // "Timeout": seconds a transfer may take.
    virtual DWORD GetTimeoutSeconds() const = 0;
    // "IgnoreInvalidCert", "UseIEProxySettings", "ResolveHostNames".
    virtual bool IgnoreInvalidCertificates() const = 0;
    virtual bool UseSystemProxy() const = 0;
    virtual bool ResolveHostNames() const = 0;
    // The SOCKS proxy of scripted TCP updates.
    virtual ProxySettings GetProxySettings() const = 0;
    // Signalled when every transfer must end at once (shutdown, suspend).
    virtual HANDLE GetCancelEvent() const = 0;
    // The time the program has been running, as "%D %H:%M:%S"; "n/a" when
    // it cannot be measured.
    virtual std::wstring GetUptimeText() const = 0;
    // The user name the watched connection of that name logs on with;
    // empty when it has none.
    virtual std::wstring GetConnectionUserName(std::wstring_view connection) const = 0;
};
