// One update pass of many hosts at one HTTP service, through the item
// machinery as the program runs it: BeginUpdate of every host, the real
// CHttpHost transport, at most five workers with the rest queued, and the
// completion messages handled on this (the "main") thread.
//
//   ddns_pass_bench URL [HOSTS] [PASSES]
//
// URL is the service's update script (it must answer "good"). After one
// pass that warms the Internet library up, PASSES passes are timed; each
// one's seconds are printed ("pass N: S s"), and the median last
// ("median: S s"). bench/ddns-pass.sh compares them with curl.
// The exit code is 1 when any host did not end up-to-date.

#include <windows.h>
#include <objbase.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "core/Messages.h"
#include "app/ServerListFactory.h"
#include "config/Data.h"
#include "config/Identity.h"
#include "config/ItemConnection.h"
#include "config/ItemRules.h"
#include "config/ItemServices.h"
#include "config/Profile.h"
#include "config/Registry.h"
#include "config/UpdateQueue.h"
#include "ddns/DdnsAccount.h"
#include "ddns/DdnsEnvironment.h"
#include "ddns/DdnsService.h"
#include "ddns/DdnsServices.h"
#include "ddns/Host.h"
#include "ddns/PluginCatalog.h"
#include "ddns/PluginVersion.h"
#include "tests/support/MessageWindow.h"
#include "tests/support/RegistrySandbox.h"
#include "util/UniqueHandle.h"
#include "util/Utf.h"

namespace {


std::filesystem::path MakeFolder(const wchar_t* name)
{
    const std::filesystem::path path =
        std::filesystem::temp_directory_path() / (std::wstring(name) + L"-" + std::to_wstring(GetCurrentProcessId()));
    std::filesystem::remove_all(path);
    std::filesystem::create_directories(path);
    return path;
}

class BenchEnvironment : public IDdnsEnvironment {
public:
    BenchEnvironment()
        : m_plugins(MakeFolder(L"qxbench-plugins")), m_cache(MakeFolder(L"qxbench-cache")), m_catalog(m_plugins),
          m_cancel(CreateEventW(nullptr, TRUE, FALSE, nullptr))
    {
    }
    ~BenchEnvironment() override
    {
        std::error_code ignored;
        std::filesystem::remove_all(m_plugins, ignored);
        std::filesystem::remove_all(m_cache, ignored);
    }

    void WritePlugin(const std::wstring& fileName, const std::wstring& text) const
    {
        std::ofstream out(m_plugins / fileName, std::ios::binary);
        out << "\xEF\xBB\xBF" << utf::ToUtf8(text);
    }

    CPluginCatalog& GetPluginCatalog() override { return m_catalog; }
    uint64_t GetProgramVersion() const override { return MakePluginVersion(1, 0, 0, 1); }
    std::wstring GetCacheDirectory() const override { return m_cache.wstring() + L"\\"; }
    std::wstring GetUserAgent() const override { return L"Quorvex/1.0.0.1 (benchmark)"; }
    DWORD GetTimeoutSeconds() const override { return 10; }
    bool IgnoreInvalidCertificates() const override { return false; }
    bool UseSystemProxy() const override { return false; }
    bool ResolveHostNames() const override { return false; }
    ProxySettings GetProxySettings() const override { return {}; }
    HANDLE GetCancelEvent() const override { return m_cancel.get(); }
    std::wstring GetUptimeText() const override { return L"0 00:00:00"; }
    std::wstring GetConnectionUserName(std::wstring_view) const override { return {}; }

private:
    std::filesystem::path m_plugins;
    std::filesystem::path m_cache;
    CPluginCatalog m_catalog;
    UniqueKernelHandle m_cancel;
};

// The engine's side of the items: a hidden window receives the completion
// messages on this thread and hands them to the items, as the main window
// does.
class BenchServices : public CItemServices {
public:
    explicit BenchServices(IDdnsEnvironment* environment) : m_environment(environment) {}

    bool PostResult(int result, CData* item) override
    {
        return m_results.Post(static_cast<WPARAM>(result), reinterpret_cast<LPARAM>(item));
    }
    void WriteLog(LogLevel, const std::wstring&) override {}
    bool IsDebug() const override { return false; }
    bool IsRecover() const override { return false; }
    CItemConnection* FindConnection(std::wstring_view name) override;
    CUpdateQueue& GetUpdateQueue() override { return m_queue; }
    void RefreshStatusRow(CData*) override {}
    ProxySettings GetProxySettings() const override { return {}; }
    SYSTEMTIME Now() const override
    {
        SYSTEMTIME now;
        GetLocalTime(&now);
        return now;
    }
    std::unique_ptr<CServers> CreateServers(int type, CItem* parent) override
    {
        return CreateServerList(type, parent, m_environment);
    }

    CItemConnection* connection = nullptr;

private:
    void Deliver(WPARAM result, LPARAM data)
    {
        auto* item = reinterpret_cast<CData*>(data);
        if (m_queue.IsRunning(item))
            item->OnResult(static_cast<int>(result));
    }

    IDdnsEnvironment* m_environment;
    CUpdateQueue m_queue;
    CMessageWindow m_results{kMsgUpdateResult, [this](WPARAM result, LPARAM item) { Deliver(result, item); }};
};

// The connection the pass runs for; the pass is over when every item it
// started is done.
class BenchConnection : public CItemConnection {
public:
    std::wstring GetName() const override { return L"LAN"; }
    bool IsVpn() const override { return false; }
    bool IsOnline() const override { return true; }
    std::wstring GetAddressCopy() const override { return L"198.51.100.7"; }
    int GetAttemptNumber() const override { return 1; }
    void AddFailed(CData*) override { ++failed; }
    void RemoveFailed(CData*) override {}
    void AddPending() override { ++pending; }
    void OnItemDone() override
    {
        if (--pending == 0)
            PostQuitMessage(0);
    }

    int pending = 0;
    int failed = 0;
};

CItemConnection* BenchServices::FindConnection(std::wstring_view name)
{
    return connection && connection->GetName() == name ? connection : nullptr;
}


// One pass over all hosts; seconds from the first BeginUpdate to the last
// result, or a negative value when a host did not end up-to-date.
double RunPass(const std::vector<CHost*>& hosts, BenchConnection& connection)
{
    const auto start = std::chrono::steady_clock::now();
    for (CHost* host : hosts)
        host->BeginUpdate(connection, true);
    if (connection.pending > 0) {
        MSG msg;
        while (GetMessageW(&msg, nullptr, 0, 0) > 0)
            DispatchMessageW(&msg);
    }
    const std::chrono::duration<double> elapsed = std::chrono::steady_clock::now() - start;
    bool allGood = true;
    for (CHost* host : hosts) {
        if (host->GetStatus() != item_rules::kUpToDate) {
            std::fwprintf(stderr, L"%ls: status %d (%ls), error %lu\n", host->GetDisplayName().c_str(),
                          host->GetStatus(), host->GetStatusText().c_str(), host->GetUpdateError());
            allGood = false;
        }
    }
    return allGood ? elapsed.count() : -1.0;
}

}  // namespace

int wmain(int argc, wchar_t** argv)
{
    if (argc < 2) {
        std::fwprintf(stderr, L"usage: ddns_pass_bench URL [HOSTS] [PASSES]\n");
        return 2;
    }
    const std::wstring url = argv[1];
    const int hostCount = argc > 2 ? std::max(1, _wtoi(argv[2])) : 100;
    const int passes = argc > 3 ? std::max(1, _wtoi(argv[3])) : 3;

    // The program's main thread is a COM apartment of its own; without one,
    // each worker's apartment would be the process's main one, with a window.
    const HRESULT com = CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
    CRegistrySandbox registry(L"QuorvexBench");
    BenchEnvironment environment;
    BenchServices services(&environment);
    BenchConnection connection;
    services.connection = &connection;

    environment.WritePlugin(L"Bench.dns", L"[Version]\nSignature=\"$Windows NT$\"\n"
                                          L"[Service]\nName=Bench\nWebSite=http://www.fictional.test/\n"
                                          L"Account=http://www.fictional.test/signup\nAuthentication=0\n"
                                          L"[Dynamic]\nScript=" + url + L"\nResponse=good\n"
                                          L"[Dynamic-Common]\nhost=%dnsname\nip=%ipaddr\n"
                                          L"[Domains]\nfictional.test=dynamic,default\n");
    CProfile profile(&services);
    auto* list = static_cast<CDdnsServices*>(profile.GetCurrentIdentity()->GetList(CDdnsServices::kType));
    CDdnsService* service = list ? list->AddService(L"", L"Bench.dns") : nullptr;
    if (!service) {
        std::fwprintf(stderr, L"the benchmark's plug-in was not accepted\n");
        return 1;
    }
    auto* account = static_cast<CDdnsAccount*>(
        service->AppendChild(std::make_unique<CDdnsAccount>(service, L"bench")));
    account->SetLogin(L"bench");
    account->SetPassword(L"bench");
    std::vector<CHost*> hosts;
    for (int i = 1; i <= hostCount; ++i) {
        std::unique_ptr<CHost> host = account->CreateHost(L"Host" + std::to_wstring(i));
        host->SetHostName(L"host" + std::to_wstring(i));
        host->SetDomain(L"fictional.test");
        host->NormalizeDomain();
        hosts.push_back(static_cast<CHost*>(account->AppendChild(std::move(host))));
    }

    if (RunPass(hosts, connection) < 0)
        return 1;
    std::vector<double> seconds;
    for (int i = 0; i < passes; ++i) {
        const double pass = RunPass(hosts, connection);
        if (pass < 0)
            return 1;
        std::printf("pass %d: %.3f s\n", i + 1, pass);
        seconds.push_back(pass);
    }
    std::sort(seconds.begin(), seconds.end());
    std::printf("median: %.3f s\n", seconds[seconds.size() / 2]);
    std::fflush(stdout);
    if (SUCCEEDED(com))
        CoUninitialize();
    return 0;
}
