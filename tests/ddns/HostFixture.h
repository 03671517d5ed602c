#pragma once
// Test doubles for the dynamic DNS items: an environment with a plug-in
// folder and a cache folder of the test's own, and a profile whose
// identity has a real list of services (the other lists are test lists).

#include <windows.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <mutex>
#include <string>

#include <gtest/gtest.h>

#include "config/Identity.h"
#include "config/Profile.h"
#include "ddns/DdnsEnvironment.h"
#include "ddns/DdnsServices.h"
#include "ddns/PluginCatalog.h"
#include "ddns/PluginVersion.h"
#include "tests/config/ItemTreeFixture.h"
#include "util/Utf.h"

namespace host_test {

// A folder of its own below the temporary folder, removed at the end.
class TempFolder {
public:
    explicit TempFolder(const std::wstring& name)
    {
        m_path = std::filesystem::temp_directory_path() /
                 (name + L"-" + std::to_wstring(GetCurrentProcessId()) + L"-" + std::to_wstring(++Counter()));
        std::filesystem::remove_all(m_path);
        std::filesystem::create_directories(m_path);
    }
    ~TempFolder()
    {
        std::error_code error;
        std::filesystem::remove_all(m_path, error);
    }
    const std::filesystem::path& Path() const { return m_path; }
    std::wstring WithSlash() const { return m_path.wstring() + L"\\"; }

private:
    static int& Counter()
    {
        static int counter = 0;
        return counter;
    }
    std::filesystem::path m_path;
};

class FakeEnvironment : public IDdnsEnvironment {
public:
    FakeEnvironment() : m_plugins(L"qxplugins"), m_cache(L"qxcache"), m_catalog(m_plugins.Path())
    {
        m_cancel.reset(CreateEventW(nullptr, TRUE, FALSE, nullptr));
    }

    CPluginCatalog& GetPluginCatalog() override { return m_catalog; }
    uint64_t GetProgramVersion() const override { return MakePluginVersion(1, 0, 0, 1); }
    std::wstring GetCacheDirectory() const override { return m_cache.WithSlash(); }
    std::wstring GetUserAgent() const override { return L"Quorvex/1.0.0.1 (test)"; }
    DWORD GetTimeoutSeconds() const override { return timeoutSeconds; }
    bool IgnoreInvalidCertificates() const override { return ignoreInvalidCert; }
    bool UseSystemProxy() const override { return false; }
    bool ResolveHostNames() const override { return resolveHostNames; }
    ProxySettings GetProxySettings() const override { return proxy; }
    HANDLE GetCancelEvent() const override { return m_cancel.get(); }
    std::wstring GetUptimeText() const override { return L"0 00:01:02"; }
    std::wstring GetConnectionUserName(std::wstring_view) const override { return L"dialuser"; }

    // Writes a plug-in file into the folder (UTF-8 with a byte-order mark).
    void WritePlugin(const std::wstring& fileName, const std::wstring& text) const
    {
        std::ofstream out(m_plugins.Path() / fileName, std::ios::binary);
        out << "\xEF\xBB\xBF" << utf::ToUtf8(text);
    }
    const std::filesystem::path& PluginFolder() const { return m_plugins.Path(); }
    const std::filesystem::path& CacheFolder() const { return m_cache.Path(); }
    void SignalCancel() { SetEvent(m_cancel.get()); }

    DWORD timeoutSeconds = 10;
    bool ignoreInvalidCert = false;
    bool resolveHostNames = false;
    ProxySettings proxy;

private:
    TempFolder m_plugins;
    TempFolder m_cache;
    CPluginCatalog m_catalog;
    UniqueKernelHandle m_cancel;
};

// FakeServices whose log may be written by update workers.
class LockedServices : public tree_test::FakeServices {
public:
    CItemWindows* GetItemWindows() override { return windows; }
    // The windows the items open (none unless a test sets them).
    CItemWindows* windows = nullptr;

    void WriteLog(LogLevel level, const std::wstring& text) override
    {
        std::lock_guard guard(m_logLock);
        FakeServices::WriteLog(level, text);
    }
    std::wstring LogText()
    {
        std::lock_guard guard(m_logLock);
        std::wstring all;
        for (const LogLine& line : log)
            all += line.text + L"\n";
        return all;
    }

private:
    std::mutex m_logLock;
};

// A profile with the services' environment wired in, in a registry scope.
class DdnsTree {
public:
    explicit DdnsTree(FakeEnvironment& environment) : m_environment(environment)
    {
        services.factory = [this](int type, CItem* parent) -> std::unique_ptr<CServers> {
            if (type == CDdnsServices::kType)
                return std::make_unique<CDdnsServices>(parent, &m_environment);
            return std::make_unique<tree_test::TestList>(parent, type, true);
        };
        profile = std::make_unique<CProfile>(&services);
    }
    CIdentity* Identity() { return profile->GetCurrentIdentity(); }
    CDdnsServices* List() { return static_cast<CDdnsServices*>(Identity()->GetList(CDdnsServices::kType)); }
    // Replaces the profile by one loaded from the registry.
    void Reload()
    {
        profile = std::make_unique<CProfile>(&services);
        profile->LoadIdentities();
    }

    tree_test::RegistryScope registry;
    LockedServices services;
    std::unique_ptr<CProfile> profile;

private:
    FakeEnvironment& m_environment;
};

}  // namespace host_test

namespace host_test {

// A plug-in file of a fictional HTTP service. `service` adds lines to
// [Service], `sections` adds whole sections (sections of the same name merge).
inline std::wstring HttpPlugin(const std::wstring& name, const std::wstring& url, const std::wstring& service = L"",
                               const std::wstring& sections = L"")
{
    return L"[Version]\nSignature=\"$Windows NT$\"\n"
           L"[Service]\nName=" + name + L"\nWebSite=http://www.fictional.test/\n"
           L"Account=http://www.fictional.test/signup\n" + service +
           L"[Dynamic]\nScript=" + url + L"\n"
           L"[Static]\nScript=" + url + L"/static\n"
           L"[Domains]\nfictional.test=both,default\nstatic.fictional.test=static\n" + sections;
}

}  // namespace host_test
