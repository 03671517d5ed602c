/*
 * Gives the dynamic DNS code the engine's options, folders, version and stop event through
 * IDdnsEnvironment. Most members forward one engine value and turn the options' numeric flags into
 * bool. Two members keep state of their own: the plug-in catalog, made on first request, and the
 * performance-counter value taken at construction, from which the uptime is counted.
 */
#include "app/EngineDdnsEnvironment.h"

#include "app/Quorvex.h"
#include "ddns/HostRules.h"
#include "ddns/PluginCatalog.h"
#include "ddns/PluginVersion.h"
#include "detection/Connectoid.h"

CEngineDdnsEnvironment::CEngineDdnsEnvironment(CQuorvex& engine) : m_engine(engine)
{
    LARGE_INTEGER counter{};
    // If the counter cannot be read, the start stays 0, and GetUptimeText then answers "n/a".
    if (QueryPerformanceCounter(&counter))
        m_startCounter = counter.QuadPart;
}

CEngineDdnsEnvironment::~CEngineDdnsEnvironment() = default;

CPluginCatalog& CEngineDdnsEnvironment::GetPluginCatalog()
{
    // The program folder is known once the engine is initialised; the
    // catalog then keeps its name map for the rest of the process.
    std::call_once(m_catalogOnce,
                   [this] { m_catalog = std::make_unique<CPluginCatalog>(m_engine.GetProgramDirectory()); });
    // By this point the catalog exists. call_once also makes concurrent first callers wait for it,
    // and every later call returns the same object.
    return *m_catalog;
}

uint64_t CEngineDdnsEnvironment::GetProgramVersion() const
{
    const FileVersion& v = m_engine.GetVersion();
    return MakePluginVersion(v[0], v[1], v[2], v[3]);
}

std::wstring CEngineDdnsEnvironment::GetCacheDirectory() const
{
    return m_engine.GetCacheDirectory();
}

std::wstring CEngineDdnsEnvironment::GetUserAgent() const
{
    return m_engine.GetUserAgent();
}

DWORD CEngineDdnsEnvironment::GetTimeoutSeconds() const
{
    return m_engine.GetOptions().timeout;
}

bool CEngineDdnsEnvironment::IgnoreInvalidCertificates() const
{
    return m_engine.GetOptions().ignoreInvalidCert != 0;
}

bool CEngineDdnsEnvironment::UseSystemProxy() const
{
    return m_engine.GetOptions().useIEProxySettings != 0;
}

bool CEngineDdnsEnvironment::ResolveHostNames() const
{
    return m_engine.GetOptions().resolveHostNames != 0;
}

ProxySettings CEngineDdnsEnvironment::GetProxySettings() const
{
    return m_engine.GetOptions().GetProxySettings();
}

HANDLE CEngineDdnsEnvironment::GetCancelEvent() const
{
    return m_engine.GetStopEvent();
}

std::wstring CEngineDdnsEnvironment::GetUptimeText() const
{
    LARGE_INTEGER now{}, frequency{};
    if (m_startCounter == 0 || !QueryPerformanceFrequency(&frequency) || frequency.QuadPart == 0 ||
        !QueryPerformanceCounter(&now))
        return L"n/a";
    // The uptime is counted in whole seconds. With a frequency of 10,000,000 and a difference of
    // 36,000,000,000 ticks, FormatSpan receives 3600.
    return host_rules::FormatSpan(static_cast<uint64_t>((now.QuadPart - m_startCounter) / frequency.QuadPart));
}

std::wstring CEngineDdnsEnvironment::GetConnectionUserName(std::wstring_view connection) const
{
    std::wstring userName;
    const auto* found = dynamic_cast<const CConnectoid*>(m_engine.GetConnections().Find(connection));
    // A connection that is missing, is not a CConnectoid, or reports no user name gives an empty
    // string.
    if (!found || !found->GetUserName(userName))
        userName.clear();
    return userName;
}
