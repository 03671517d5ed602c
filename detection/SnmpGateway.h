#pragma once
// Learns the external address by asking the user's router over SNMP: the
// first acceptable address of its IPv4 address table, optionally only the
// addresses of the router interface with a given description. Device holds
// the router's system name.

#include "detection/Gateway.h"
#include "detection/SnmpSession.h"

#include <memory>
#include <mutex>
#include <string>
#include <vector>

class CAdapterConnectoid;

class CSnmpGateway : public CGateway {
public:
    explicit CSnmpGateway(CAdapterConnectoid* owner);

    bool IsEditable() const override { return true; }
    // The router is on a private address.
    bool IsLocal() const override;
    bool NeedsPolling() const override { return true; }
    void Detect(bool acceptPrivate, const std::wstring& exclusions) override;
    std::wstring GetDescription() const override;
    std::wstring GetAddressText() const override { return GetHostName(); }
    // Reads the router's system name into Device; false when the router
    // cannot be reached. A gateway that knows the name already (stored
    // with it) is ready without asking: a router switched off when the
    // configuration loads is then read as soon as it answers, and loading
    // does not wait for it.
    bool Initialize() override;
    void Uninitialize() override {}
    int RunWizard(HWND parent) override { return RunOwnWizard(parent); }
    void LoadFromRegistry() override;
    bool SaveToRegistry() const override;
    void LoadFromFile(const CIniFile& file) override;
    void SaveToFile(CIniFile& file) const override;

    // The text names a host (a dotted address, or a name that resolves).
    // Texts that cannot be host names are refused without a look-up.
    static bool ResolvesHost(const std::wstring& host);

    // The descriptions of the interfaces of a router, one per address; false
    // when no session can be opened.
    bool ListInterfaces(const std::wstring& host, const std::wstring& community,
                        std::vector<std::wstring>& descriptions) const;
    // The router's addresses in table order, of the given interface or all.
    bool WalkAddresses(std::vector<std::wstring>& addresses) const;

    // The settings change on the main thread (its assistant) while the
    // detection thread reads them: each access takes the lock.
    struct Settings {
        std::wstring hostName;
        std::wstring community;  // empty: "public"
        std::wstring interfaceDescription;  // ifDescr; empty: any interface
    };
    Settings GetSettings() const;
    void SetSettings(Settings settings);
    std::wstring GetHostName() const { return GetSettings().hostName; }
    void SetHostName(std::wstring host);
    std::wstring GetCommunity() const { return GetSettings().community; }
    void SetCommunity(std::wstring community);
    std::wstring GetInterface() const { return GetSettings().interfaceDescription; }
    void SetInterface(std::wstring description);
    // Port and time-outs of the sessions (the standard ones unless a test
    // sets others).
    void SetSessionOptions(const CSnmpSession::Options& options) { m_options = options; }
    const CSnmpSession::Options& GetSessionOptions() const { return m_options; }

private:
    static bool Resolve(const std::wstring& host, std::uint32_t& address);
    std::unique_ptr<CSnmpSession> OpenSession(const std::wstring& host, const std::wstring& community) const;

    mutable std::mutex m_settingsLock;
    Settings m_settings;
    CSnmpSession::Options m_options;
};
