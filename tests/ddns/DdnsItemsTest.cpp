/*
 * Exercises the dynamic DNS part of the configuration tree: the services list built from plug-in
 * files, accounts under services and hosts under accounts, and how they are loaded, saved,
 * exported, shown and asked for values. Each test starts from a fixture whose fake environment
 * holds three plug-ins: an HTTP one with user settings and a host limit, one known by a new and an
 * old name, and a scripted one. Helpers add accounts and hosts straight into the tree. Tests then
 * check the tree itself, the registry keys written by SaveIdentities, or the rows put into a
 * recording tree view.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

#include "config/IniFile.h"
#include "config/ItemWindows.h"
#include "config/Registry.h"
#include "ddns/DdnsAccount.h"
#include "ddns/DdnsService.h"
#include "ddns/DdnsServices.h"
#include "ddns/HttpHost.h"
#include "ddns/WsHost.h"
#include "tests/config/RecordingItemTree.h"
#include "tests/ddns/HostFixture.h"
#include "util/Md5.h"

using namespace host_test;

namespace {

constexpr wchar_t kList[] = L"Identities\\Default\\Dynamic DNS Services";

// Member order matters: environment is declared before tree, so it is constructed first and
// destroyed last, and the tree is built over it.
class DdnsItems : public testing::Test {
protected:
    DdnsItems()
    {
        // HTTP plug-in with MaxHostNames=2, so each account takes at most two hosts. Its
        // [Dynamic-Common] entries give the host's user settings and the host parameter, and the
        // [Static-Common] entry is a static parameter that dynamic lookups do not find.
        environment.WritePlugin(L"fictional.dns",
                                HttpPlugin(L"Fictional", L"http://localhost/nic",
                                           L"Description=Fictional Dynamic DNS\nMaxHostNames=2\n",
                                           L"[Dynamic-Common]\nhost=%hostname\nnote=hello,string\n"
                                           L"count=12,number\nwild=*on|off,boolean\nmx=%ipaddr,cname\n"
                                           L"[Static-Common]\nrecord=,string\n"));
        // A comma list of names: New Name is current and Old Name is the one whose stored key
        // RenamedServiceMovesItsOldKeyOnce expects to be moved.
        environment.WritePlugin(L"renamed.dns", HttpPlugin(L"New Name,Old Name", L"http://localhost/new"));
        // Scripted service with Transport=2; its accounts make CWsHost hosts, it sets no host
        // limit, and its *owndomain entry lets a host use a domain of its own with an empty host
        // name.
        environment.WritePlugin(L"script.dns",
                                L"[Version]\nSignature=\"$Windows NT$\"\n[Service]\nName=Scripted\n"
                                L"WebSite=http://s.test/\nAccount=http://s.test/a\nTransport=2\n"
                                L"[Dynamic]\nServer=127.0.0.1\nPort=1\nScript=HELLO<cr>,OK\n"
                                L"[Domains]\n*owndomain=dynamic\n");
        // Marks Default as the identity in use; the import test writes this again after clearing
        // the registry.
        CRegistry::WriteString(L"Identities", L"", L"Default");
    }

    // Finds the service or loads it from its plug-in, then appends an account with a fixed login
    // and password. Returns null only when no plug-in gives the service, and the returned account
    // is owned by the service.
    CDdnsAccount* AddAccount(const std::wstring& service, const std::wstring& name)
    {
        CDdnsService* found = tree.List()->FindService(service);
        if (!found)
            found = tree.List()->AddService(service, L"");
        if (!found)
            return nullptr;
        auto account = std::make_unique<CDdnsAccount>(found, name);
        account->SetLogin(L"alice");
        account->SetPassword(L"s3cret");
        return static_cast<CDdnsAccount*>(found->AppendChild(std::move(account)));
    }

    // Builds a host of the account's transport, sets its names and lets NormalizeDomain fit the
    // domain to the service before the account takes ownership of the host.
    CHost* AddHost(CDdnsAccount* account, const std::wstring& name, const std::wstring& hostName,
                   const std::wstring& domain)
    {
        std::unique_ptr<CHost> host = account->CreateHost(name);
        host->SetHostName(hostName);
        host->SetDomain(domain);
        host->NormalizeDomain();
        return static_cast<CHost*>(account->AppendChild(std::move(host)));
    }

    // Fails the current test, naming the kind, when the host cannot give the variable; the
    // returned value is then empty.
    static std::wstring Variable(CHost* host, int kind, PasswordTransform transform = PasswordTransform::Plain)
    {
        std::wstring value;
        EXPECT_TRUE(host->ResolveVariable(kind, transform, value)) << "kind " << kind;
        return value;
    }

    FakeEnvironment environment;
    DdnsTree tree{environment};
};

// Services are made on demand: AddService loads one by service name or by plug-in file name,
// LoadAllServices loads every plug-in, and UnloadUnusedServices drops those without accounts.
TEST_F(DdnsItems, ServicesComeFromTheirPluginFiles)
{
    CDdnsServices* list = tree.List();
    EXPECT_TRUE(list->IsAvailable());
    EXPECT_EQ(list->GetChildCount(), 0u);  // only stored services are made at load
    CDdnsService* service = list->AddService(L"Fictional", L"");
    ASSERT_NE(service, nullptr);
    EXPECT_EQ(service->GetFileName(), L"fictional.dns");
    EXPECT_EQ(service->GetName(), L"Fictional Dynamic DNS");
    EXPECT_EQ(list->AddService(L"No Such Service", L""), nullptr);
    EXPECT_EQ(list->AddService(L"", L"..\\fictional.dns"), nullptr);  // a bare file name only

    list->LoadAllServices();
    // Three plug-ins give three services; the renamed one is found by its new name written in
    // lower case.
    EXPECT_EQ(list->GetChildCount(), 3u);
    EXPECT_NE(list->FindService(L"new name"), nullptr);
    AddAccount(L"Scripted", L"user");
    // Fictional and New Name have no accounts and are dropped, while Scripted keeps its account
    // and stays.
    list->UnloadUnusedServices();
    ASSERT_EQ(list->GetChildCount(), 1u);
    EXPECT_EQ(list->GetChild(0)->GetLiteralName(), L"Scripted");
}

// InsertTreeBranch with true shows only services that have accounts and does not even load the
// others; with false it loads and shows every service.
TEST_F(DdnsItems, TreeShowsEveryServiceOrOnlyThoseWithAccounts)
{
    CDdnsAccount* account = AddAccount(L"Scripted", L"user");
    CDdnsServices* list = tree.List();

    RecordingItemTree used;
    ASSERT_TRUE(list->InsertTreeBranch(used, nullptr, true));
    EXPECT_EQ(used.TextsBelow(list), std::vector<std::wstring>{L"Scripted"});
    EXPECT_EQ(used.TextsBelow(account->GetParent()), std::vector<std::wstring>{L"user"});
    EXPECT_EQ(list->GetChildCount(), 1u);   // hidden services are not even loaded
    // Only the list's own row is expanded.
    EXPECT_EQ(used.expanded, std::vector<const CItem*>{list});

    RecordingItemTree all;
    ASSERT_TRUE(list->InsertTreeBranch(all, nullptr, false));
    std::vector<std::wstring> services = all.TextsBelow(list);
    std::sort(services.begin(), services.end());
    // The Fictional service is shown by its Description, not its Name; sorting keeps the check
    // independent of insertion order.
    EXPECT_EQ(services, (std::vector<std::wstring>{L"Fictional Dynamic DNS", L"New Name", L"Scripted"}));
    EXPECT_EQ(all.TextsBelow(account->GetParent()), std::vector<std::wstring>{L"user"});
}

// Stands in for the list's assistant: runs what the test gives it.
class AssistantWindows : public CItemWindows {
public:
    bool EditProperties(CItem&, int) override { return false; }
    void ShowInformation(CItem&) override {}
    // Returns whatever the test's run gives, so run must be set before the list calls
    // RunAssistant.
    int RunAssistant(CItem&) override { return run(); }
    std::function<int()> run;
};

// AddChild runs the assistant. A result other than kAssistantFinished adds no rows; a finished run
// adds rows for new services that have accounts and for hosts added to accounts already shown.
TEST_F(DdnsItems, AddingAServiceRunsTheAssistantAndShowsWhatItCreated)
{
    CDdnsAccount* existing = AddAccount(L"Scripted", L"user");
    CDdnsServices* list = tree.List();
    AssistantWindows windows;
    tree.services.windows = &windows;
    RecordingItemTree rows;
    ASSERT_TRUE(list->InsertTreeBranch(rows, nullptr, true));

    windows.run = [] { return 2; };
    EXPECT_FALSE(list->AddChild(rows));
    EXPECT_EQ(rows.TextsBelow(list), std::vector<std::wstring>{L"Scripted"});

    CDdnsAccount* created = nullptr;
    windows.run = [&] {
        // Loads every service, so New Name exists too but gets no account and must stay hidden.
        list->LoadAllServices();
        created = AddAccount(L"Fictional", L"work");
        AddHost(created, L"Cabin", L"cabin", L"fictional.test");
        // Adds a host to an account that already has a row, which the checks below expect to
        // appear.
        AddHost(existing, L"Shed", L"shed", L"s.test");
        return CItemWindows::kAssistantFinished;
    };
    ASSERT_TRUE(list->AddChild(rows));
    std::vector<std::wstring> services = rows.TextsBelow(list);
    std::sort(services.begin(), services.end());
    EXPECT_EQ(services, (std::vector<std::wstring>{L"Fictional Dynamic DNS", L"Scripted"}))
        << "services without accounts stay hidden";
    EXPECT_EQ(rows.TextsBelow(created), std::vector<std::wstring>{L"Cabin"});
    EXPECT_EQ(rows.TextsBelow(existing).size(), 1u) << "a host added to a shown account gets its row";
    EXPECT_TRUE(rows.HasRow(*created->GetParent()));
}

// One out-of-range port in any section refuses the whole plug-in, even though its [Dynamic] port
// is valid, and a single Error entry naming file, port and section is logged.
TEST_F(DdnsItems, PluginWithAPortOutOfRangeIsRefusedAndLogged)
{
    environment.WritePlugin(L"far.dns", L"[Version]\nSignature=\"$Windows NT$\"\n[Service]\nName=Far\n"
                                        L"WebSite=http://s.test/\nAccount=http://s.test/a\nTransport=2\n"
                                        L"[Dynamic]\nServer=127.0.0.1\nPort=1\nScript=HELLO<cr>,OK\n"
                                        L"[Static]\nServer=127.0.0.1\nPort=65537\nScript=HELLO<cr>,OK\n"
                                        L"[Domains]\n*owndomain=dynamic\n");
    EXPECT_EQ(tree.List()->AddService(L"", L"far.dns"), nullptr);
    ASSERT_EQ(tree.services.log.size(), 1u);
    EXPECT_EQ(tree.services.log[0].level, CItemServices::LogLevel::Error);
    EXPECT_EQ(tree.services.log[0].text, L"Plug-in 'far.dns' not loaded: the Port 65537 of its [Static] section is "
                                         L"not between 1 and 65535. Correct the file or ask its author for a new one.");
}

// Both plug-ins add a second [Service] section to set FormatVersion. Version 3 is refused with a
// message pointing to a newer program, and a request whose {zoneid} placeholder no value supplies
// is refused as a file error.
TEST_F(DdnsItems, PluginOfANewerFormatOrWithABadRestRequestIsRefusedAndLogged)
{
    const std::wstring head = L"[Version]\nSignature=\"$Windows NT$\"\n[Service]\nName=Later\n"
                              L"WebSite=http://s.test/\nAccount=http://s.test/a\n[Domains]\n*owndomain=dynamic\n";
    environment.WritePlugin(L"later.dns", head + L"[Service]\nFormatVersion=3\n[Dynamic]\nScript=http://s.test/u\n");
    environment.WritePlugin(L"rest.dns",
                            head + L"[Service]\nFormatVersion=2\n[Dynamic]\nRequest=http://s.test/{zoneid}\n");
    EXPECT_EQ(tree.List()->AddService(L"", L"later.dns"), nullptr);
    EXPECT_EQ(tree.List()->AddService(L"", L"rest.dns"), nullptr);
    // Each refused plug-in logs exactly one entry, in the order of loading.
    ASSERT_EQ(tree.services.log.size(), 2u);
    EXPECT_EQ(tree.services.log[0].level, CItemServices::LogLevel::Error);
    EXPECT_EQ(tree.services.log[0].text,
              L"Plug-in 'later.dns' not loaded: it is written in plug-in format 3, and this program reads formats up "
              L"to 2. A newer version of the program reads it.");
    EXPECT_EQ(tree.services.log[1].text,
              L"Plug-in 'rest.dns' not loaded: [Dynamic]: nothing gives the placeholder {zoneid}. Correct the file "
              L"or ask its author for a new one.");
}

// A list without an environment is unavailable and loads nothing; a list whose plug-in folder is
// empty is unavailable too.
TEST_F(DdnsItems, ListWithoutEnvironmentOrPluginsIsNotAvailable)
{
    CDdnsServices bare(nullptr, nullptr);
    EXPECT_FALSE(bare.IsAvailable());
    EXPECT_EQ(bare.AddService(L"Fictional", L""), nullptr);
    // Empties the plug-in folder but keeps it, so unavailability comes from having no plug-ins,
    // not from a missing folder.
    std::filesystem::remove_all(environment.PluginFolder());
    std::filesystem::create_directories(environment.PluginFolder());
    EXPECT_FALSE(tree.List()->IsAvailable());
}

// The service's transport decides the host class: the HTTP plug-in makes CHttpHost and Transport=2
// makes CWsHost.
TEST_F(DdnsItems, AccountsMakeHostsOfTheServicesTransport)
{
    CDdnsAccount* http = AddAccount(L"Fictional", L"user");
    CDdnsAccount* script = AddAccount(L"Scripted", L"user");
    ASSERT_TRUE(http && script);
    EXPECT_NE(dynamic_cast<CHttpHost*>(http->CreateHost(L"a").get()), nullptr);
    EXPECT_NE(dynamic_cast<CWsHost*>(script->CreateHost(L"a").get()), nullptr);

    // The new host carries the service's user settings with their defaults.
    std::unique_ptr<CHost> host = http->CreateHost(L"a");
    // host, which maps to %hostname, is not among the settings, so note comes first and wild is
    // third, starting as on.
    ASSERT_EQ(host->GetSettings().size(), 4u);
    EXPECT_EQ(host->GetSettings()[0].name, L"note");
    EXPECT_EQ(host->GetSettings()[2].value, L"on");

    // MaxHostNames 2.
    EXPECT_TRUE(http->CanAddChild());
    AddHost(http, L"one", L"one", L"fictional.test");
    AddHost(http, L"two", L"two", L"fictional.test");
    // The second host reaches MaxHostNames=2.
    EXPECT_FALSE(http->CanAddChild());
    EXPECT_TRUE(script->CanAddChild());  // no limit
}

// Three stored hosts under a two-host service: only two are loaded, yet saving keeps all three
// keys and the value under c.
TEST_F(DdnsItems, HostsBeyondTheLimitStayStoredButAreNotLoaded)
{
    const std::wstring account = std::wstring(kList) + L"\\Fictional\\user";
    CRegistry::WriteString(std::wstring(kList) + L"\\Fictional", L"FileName", L"fictional.dns");
    CRegistry::WriteString(account, L"Login", L"alice");
    for (const wchar_t* name : {L"a", L"b", L"c"})
        CRegistry::WriteString(account + L"\\" + name, L"HostName", name);

    tree.Reload();
    CDdnsService* service = tree.List()->FindService(L"Fictional");
    ASSERT_NE(service, nullptr);
    ASSERT_EQ(service->GetChildCount(), 1u);
    EXPECT_EQ(service->GetChild(0)->GetChildCount(), 2u);

    ASSERT_TRUE(tree.profile->SaveIdentities());
    EXPECT_EQ(CRegistry::EnumSubKeys(account).size(), 3u);
    EXPECT_EQ(CRegistry::ReadString(account + L"\\c", L"HostName", L""), L"c");
}

// A stored service with no plug-in file gets no item in the tree, yet saving leaves its key and
// its account's values in the registry.
TEST_F(DdnsItems, StoredServiceWithoutPluginIsKeptAsStored)
{
    const std::wstring gone = std::wstring(kList) + L"\\Gone Service";
    CRegistry::WriteString(gone, L"FileName", L"gone.dns");
    CRegistry::WriteString(gone + L"\\user", L"Login", L"bob");
    tree.Reload();
    EXPECT_EQ(tree.List()->GetChildCount(), 0u);
    ASSERT_TRUE(tree.profile->SaveIdentities());
    EXPECT_EQ(CRegistry::ReadString(gone + L"\\user", L"Login", L""), L"bob");
}

// Loading a service stored under its old name moves the key to the new name and records the
// plug-in file there; the old key is gone afterwards, so the move happens only once.
TEST_F(DdnsItems, RenamedServiceMovesItsOldKeyOnce)
{
    const std::wstring old = std::wstring(kList) + L"\\Old Name";
    CRegistry::WriteString(old + L"\\user", L"Login", L"carol");
    CRegistry::WriteString(old + L"\\user\\home", L"HostName", L"home");
    tree.Reload();
    CDdnsService* service = tree.List()->FindService(L"New Name");
    ASSERT_NE(service, nullptr);
    ASSERT_EQ(service->GetChildCount(), 1u);
    EXPECT_EQ(static_cast<CDdnsAccount*>(service->GetChild(0))->GetLogin(), L"carol");
    EXPECT_FALSE(CRegistry::SubKeyExists(kList, L"Old Name"));
    EXPECT_EQ(CRegistry::ReadString(std::wstring(kList) + L"\\New Name", L"FileName", L""), L"renamed.dns");
}

// A host's address settings and user settings must come back alike from the registry, from an
// exported file imported into an empty registry, and from a duplicated identity.
TEST_F(DdnsItems, HostValuesAndSettingsSurviveRegistryFileAndCopy)
{
    CDdnsAccount* account = AddAccount(L"Fictional", L"user");
    CHost* host = AddHost(account, L"Home", L"home", L"fictional.test");
    host->GetAddressSettings().alternateAddress = L"198.51.100.1";
    host->GetAddressSettings().alternatePort = 8080;
    host->GetAddressSettings().defaultPort = 80;
    host->GetSettings()[0].value = L"changed";  // note
    host->GetSettings()[1].value = L"42";       // count
    host->GetSettings()[2].value = L"off";      // wild
    ASSERT_TRUE(tree.profile->SaveIdentities());
    const std::wstring key = std::wstring(kList) + L"\\Fictional\\user\\Home";
    // Settings are stored by their type: count as the number 42, the boolean off as 0 (the default
    // 9 shows it was written), and mx keeps its %ipaddr text.
    EXPECT_EQ(CRegistry::ReadNumber(key + L"\\Parameters", L"count", 0), 42u);
    EXPECT_EQ(CRegistry::ReadNumber(key + L"\\Parameters", L"wild", 9), 0u);
    EXPECT_EQ(CRegistry::ReadString(key + L"\\Parameters", L"mx", L""), L"%ipaddr");

    // GetDisplayName joins host name and domain, as in home plus fictional.test giving
    // home.fictional.test.
    auto check = [](CHost* loaded) {
        ASSERT_NE(loaded, nullptr);
        EXPECT_EQ(loaded->GetHostName(), L"home");
        EXPECT_EQ(loaded->GetDomain(), L"fictional.test");
        EXPECT_EQ(loaded->GetDisplayName(), L"home.fictional.test");
        EXPECT_TRUE(loaded->IsSelectable());
        EXPECT_EQ(loaded->GetAddressSettings().alternateAddress, L"198.51.100.1");
        EXPECT_EQ(loaded->GetAddressSettings().alternatePort, 8080u);
        EXPECT_EQ(loaded->GetAddressSettings().defaultPort, 80u);
        ASSERT_EQ(loaded->GetSettings().size(), 4u);
        EXPECT_EQ(loaded->GetSettings()[0].value, L"changed");
        EXPECT_EQ(loaded->GetSettings()[1].value, L"42");
        EXPECT_EQ(loaded->GetSettings()[2].value, L"off");
    };
    // Returns null unless Fictional exists with exactly one account; the host is looked up as home
    // although it was named Home, so the lookup ignores case.
    auto find = [](CIdentity* identity) -> CHost* {
        auto* list = static_cast<CDdnsServices*>(identity->GetList(CDdnsServices::kType));
        CDdnsService* service = list->FindService(L"Fictional");
        if (!service || service->GetChildCount() != 1)
            return nullptr;
        return static_cast<CHost*>(service->GetChild(0)->FindChild(L"home"));
    };

    // Registry.
    tree.Reload();
    check(find(tree.Identity()));
    // A freshly loaded host still waits for its address to be resolved.
    EXPECT_TRUE(find(tree.Identity())->IsResolvePending());

    // Configuration file, into a registry that has nothing.
    CIniFile file;
    tree.profile->ExportIdentities(file);
    // The export lists services by index under Default\DDNS and nests accounts, hosts and their
    // Parameters as sections.
    EXPECT_EQ(file.GetString(L"Default\\DDNS", L"0", L""), L"Fictional");
    EXPECT_EQ(file.GetString(L"Default\\DDNS\\Fictional", L"FileName", L""), L"fictional.dns");
    EXPECT_EQ(file.GetString(L"Default\\DDNS\\Fictional\\user\\Home\\Parameters", L"note", L""), L"changed");
    // Clears the registry and builds a new profile, so only the file can bring the data back.
    tree.registry.Clear();
    CRegistry::WriteString(L"Identities", L"", L"Default");
    tree.profile = std::make_unique<CProfile>(&tree.services);
    std::wstring badName;
    ASSERT_EQ(tree.profile->ImportIdentities(file, badName), 0u);
    tree.Reload();
    check(find(tree.Identity()));

    // Binary copy of the identity.
    CIdentity* copy = tree.profile->DuplicateIdentity(*tree.Identity());
    ASSERT_NE(copy, nullptr);
    check(find(copy));
}

// Stored domains are fitted on load: a domain the service does not list is replaced by the
// service's domain, and a host name ending in its stored domain is cut to what precedes it,
// x.static.fictional.test with static.fictional.test giving x.
TEST_F(DdnsItems, LoadedDomainIsFittedToTheService)
{
    const std::wstring account = std::wstring(kList) + L"\\Fictional\\user";
    CRegistry::WriteString(std::wstring(kList) + L"\\Fictional", L"FileName", L"fictional.dns");
    CRegistry::WriteString(account + L"\\moved", L"HostName", L"home");
    CRegistry::WriteString(account + L"\\moved", L"Domain", L"gone.test");
    CRegistry::WriteString(account + L"\\static", L"HostName", L"x.static.fictional.test");
    CRegistry::WriteString(account + L"\\static", L"Domain", L"static.fictional.test");
    tree.Reload();
    CItem* user = tree.List()->FindService(L"Fictional")->GetChild(0);
    auto* moved = static_cast<CHost*>(user->FindChild(L"moved"));
    auto* fixed = static_cast<CHost*>(user->FindChild(L"static"));
    ASSERT_TRUE(moved && fixed);
    // gone.test is not a domain of the service, so fictional.test replaces it.
    EXPECT_EQ(moved->GetDomain(), L"fictional.test");
    EXPECT_EQ(moved->GetDisplayName(), L"home.fictional.test");
    EXPECT_EQ(fixed->GetHostName(), L"x");
    EXPECT_FALSE(fixed->IsDynamic());  // the domain is static only
    EXPECT_FALSE(fixed->IsSelectable());
}

// Md5 gives the lower-case hex MD5 of the password; GnuDip, like kMd5Password, gives the MD5 of
// that hex text followed by a dot.
TEST_F(DdnsItems, VariablesOfAHost)
{
    CDdnsAccount* account = AddAccount(L"Fictional", L"user");
    CHost* host = AddHost(account, L"Home", L"home", L"fictional.test");
    using namespace param_kind;
    EXPECT_EQ(Variable(host, kLogin), L"alice");
    EXPECT_EQ(Variable(host, kPassword), L"s3cret");
    EXPECT_EQ(Variable(host, kPassword, PasswordTransform::Md5), ToLowerHexW(CMd5::Hash(AsBytes("s3cret"))));
    EXPECT_EQ(Variable(host, kPasswordHash), Variable(host, kPassword, PasswordTransform::Md5));
    EXPECT_EQ(Variable(host, kPassword, PasswordTransform::GnuDip), Variable(host, kMd5Password));
    const std::string inner = ToLowerHex(CMd5::Hash(AsBytes("s3cret")));
    EXPECT_EQ(Variable(host, kMd5Password), ToLowerHexW(CMd5::Hash(AsBytes(inner + "."))));
    EXPECT_EQ(Variable(host, kHostName), L"home");
    EXPECT_EQ(Variable(host, kDnsName), L"home.fictional.test");
    // kTld and kSubdomain split fictional.test at its last dot into test and fictional.
    EXPECT_EQ(Variable(host, kTld), L"test");
    EXPECT_EQ(Variable(host, kSubdomain), L"fictional");
    // A host under a named domain reports 0; OwnDomainHost shows 1 for a domain of its own.
    EXPECT_EQ(Variable(host, kOwnDomain), L"0");
    EXPECT_EQ(Variable(host, kState), L"offline");
    EXPECT_EQ(Variable(host, kLastIp), L"0.0.0.0");
    EXPECT_EQ(Variable(host, kUserAgent), L"Quorvex/1.0.0.1 (test)");
    EXPECT_EQ(Variable(host, kUptime), L"0 00:01:02");
    EXPECT_FALSE(Variable(host, kTick).empty());
    std::wstring value;
    // An unknown kind makes ResolveVariable fail rather than give an empty value.
    EXPECT_FALSE(host->ResolveVariable(99, PasswordTransform::Plain, value));

    // A "cname" set to "%ipaddr" follows the published address (here the
    // offline address: no connection is up).
    host->GetAddressSettings().offlineAddress = L"203.0.113.9";
    ASSERT_TRUE(host->PrepareUpdate(L"", true));
    // Setting names match without regard to case: MX finds mx.
    ASSERT_TRUE(host->GetSettingValue(L"MX", value));
    EXPECT_EQ(value, L"203.0.113.9");
    bool secret = true;
    // HOST finds the host=%hostname parameter, resolved to the host name and not marked secret.
    ASSERT_TRUE(host->FindParameterValue(L"HOST", value, secret));
    EXPECT_EQ(value, L"home");
    EXPECT_FALSE(secret);
    EXPECT_FALSE(host->FindParameterValue(L"record", value, secret));  // a static parameter
}

// A host of an *owndomain service with an empty host name is shown by its domain alone and has
// kOwnDomain 1.
TEST_F(DdnsItems, OwnDomainHost)
{
    CDdnsAccount* account = AddAccount(L"Scripted", L"user");
    CHost* host = AddHost(account, L"Mine", L"", L"example.org");
    EXPECT_TRUE(host->IsOwnDomain());
    EXPECT_EQ(host->GetDisplayName(), L"example.org");
    EXPECT_EQ(Variable(host, param_kind::kOwnDomain), L"1");
    EXPECT_EQ(host->GetTypeName(), L"DDNS");
}

}  // namespace
