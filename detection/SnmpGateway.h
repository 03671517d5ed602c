#pragma once
// Learns the external address by asking the user's router over SNMP: the
// first acceptable address of its IPv4 address table, optionally only the
// addresses of the router interface with a given description. Device holds
// the router's system name.

#include "detection/Gateway.h"
#include "detection/SnmpSession.h"

#include <memory>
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
    std::wstring GetAddressText() const override { return m_hostName; }
    // Reads the router's system name into Device; false when the router
    // cannot be reached.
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

    const std::wstring& GetHostName() const { return m_hostName; }
    void SetHostName(std::wstring host) { m_hostName = std::move(host); }
    const std::wstring& GetCommunity() const { return m_community; }
    void SetCommunity(std::wstring community) { m_community = std::move(community); }
    const std::wstring& GetInterface() const { return m_interface; }
    void SetInterface(std::wstring description) { m_interface = std::move(description); }
    // Port and time-outs of the sessions (the standard ones unless a test
    // sets others).
    void SetSessionOptions(const CSnmpSession::Options& options) { m_options = options; }
    const CSnmpSession::Options& GetSessionOptions() const { return m_options; }

private:
    static bool Resolve(const std::wstring& host, std::uint32_t& address);
    std::unique_ptr<CSnmpSession> OpenSession(const std::wstring& host, const std::wstring& community) const;

    std::wstring m_hostName;
    std::wstring m_community;
    std::wstring m_interface;
    CSnmpSession::Options m_options;
};
