#pragma once
// What the dynamic DNS services need of the engine: its plug-in folder,
// version and options, its stop event as the program-wide cancel event.

#include <memory>
#include <mutex>

#include "ddns/DdnsEnvironment.h"

class CQuorvex;

class CEngineDdnsEnvironment : public IDdnsEnvironment {
public:
    explicit CEngineDdnsEnvironment(CQuorvex& engine);
    ~CEngineDdnsEnvironment() override;

    CPluginCatalog& GetPluginCatalog() override;
    uint64_t GetProgramVersion() const override;
    std::wstring GetCacheDirectory() const override;
    std::wstring GetUserAgent() const override;
    DWORD GetTimeoutSeconds() const override;
    bool IgnoreInvalidCertificates() const override;
    bool UseSystemProxy() const override;
    bool ResolveHostNames() const override;
    ProxySettings GetProxySettings() const override;
    HANDLE GetCancelEvent() const override;
    std::wstring GetUptimeText() const override;
    std::wstring GetConnectionUserName(std::wstring_view connection) const override;

private:
    CQuorvex& m_engine;
    LONGLONG m_startCounter = 0;
    std::once_flag m_catalogOnce;
    std::unique_ptr<CPluginCatalog> m_catalog;
};
