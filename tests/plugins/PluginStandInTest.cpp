// The shipped service plug-ins against the stand-in of their providers
// (stand-in.py, one row per provider in stand-in.json): for every plug-in
// and every answer its provider documents, a host of that service is
// updated through the real item path and must send the provider's request
// and end with the status the answer stands for.
//
// Each test works on a copy of the plug-in whose request URLs lead to the
// stand-in on 127.0.0.1 (the first path segment names the row); the rest
// of the file is the one that ships.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <regex>
#include <set>
#include <sstream>

#include "config/ItemRules.h"
#include "ddns/DdnsAccount.h"
#include "ddns/DdnsService.h"
#include "ddns/Host.h"
#include "ddns/PluginSetVersion.h"
#include "tests/ddns/HostFixture.h"
#include "tests/ddns/PeersFile.h"
#include "util/PercentEncoding.h"

using namespace host_test;

namespace {

// What the stand-in expects of every request (stand-in.py).
constexpr wchar_t kLogin[] = L"qx.user@example.test";
constexpr wchar_t kPasswordPrefix[] = L"Pw&1 /+";
constexpr wchar_t kHostLabel[] = L"home";

std::string ReadFile(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

std::vector<std::string> Split(const std::string& text, char separator)
{
    std::vector<std::string> parts;
    std::stringstream in(text);
    std::string part;
    while (std::getline(in, part, separator))
        parts.push_back(part);
    if (!text.empty() && text.back() == separator)
        parts.emplace_back();
    return parts;
}

std::wstring Wide(const std::string& text) { return utf::FromUtf8(text); }

// One case of one provider, as the running stand-in serves it.
struct Row {
    std::string name;
    std::string domain;
    int status = 0;        // negative: on hold
    std::string settings;  // "name=value&..."
};

// plug-in file -> case -> row
using Rows = std::map<std::string, std::map<std::string, Row>>;

Rows ReadRows()
{
    Rows rows;
    std::stringstream in(ReadFile(std::string(QX_STAND_IN_DIR) + "/rows"));
    std::string line;
    while (std::getline(in, line)) {
        const std::vector<std::string> fields = Split(line, '\t');
        if (fields.size() == 6)
            rows[fields[0]][fields[3]] = {fields[1], fields[2], std::stoi(fields[4]), fields[5]};
    }
    return rows;
}

std::vector<std::string> ShippedPlugins()
{
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(QX_PLUGINS_DIR))
        if (entry.path().extension() == ".dns")
            names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

// The plug-in text with each request URL's ("Script", or "Request" of REST
// requests and their lookups) scheme and server replaced by the stand-in
// and the row's name; `count` = the URLs replaced.
std::string PointAtStandIn(const std::string& text, const std::string& port, const std::string& row, int& count)
{
    static const std::regex script(R"((^|\n)([ \t]*(?:Script|Request)[ \t]*=[ \t]*"?)https?://[^/"\r\n]+)", std::regex::icase);
    count = static_cast<int>(std::distance(std::sregex_iterator(text.begin(), text.end(), script), std::sregex_iterator()));
    return std::regex_replace(text, script, "$1$2http://127.0.0.1:" + port + "/" + row);
}

std::string PluginName(const testing::TestParamInfo<std::string>& info)
{
    std::string name = info.param.substr(0, info.param.size() - 4);
    std::replace_if(name.begin(), name.end(), [](char c) { return !std::isalnum(static_cast<unsigned char>(c)); }, '_');
    return name;
}

class PluginStandIn : public testing::TestWithParam<std::string> {
protected:
    static void SetUpTestSuite()
    {
        s_port = ReadPeersFile(QX_STAND_IN_DIR "/ports")["http"];
        s_rows = ReadRows();
    }

    void SetUp() override
    {
        ASSERT_FALSE(s_port.empty()) << "the stand-in is not running: " << QX_STAND_IN_DIR;
        tree.services.connections = {&lan};
        tree.services.debug = true;  // the request lines reach the log
    }

    // The service of a copy of the plug-in that leads to the stand-in.
    CDdnsService* LoadService(const std::string& plugin, const std::string& rowName)
    {
        int count = 0;
        const std::string text = PointAtStandIn(ReadFile(std::filesystem::path(QX_PLUGINS_DIR) / plugin), s_port,
                                                rowName, count);
        EXPECT_GT(count, 0) << "no request URL to lead to the stand-in";
        // Only the stand-in may be asked: every URL left leads to it or is
        // one of the pages the user opens.
        std::stringstream lines(text);
        for (std::string line; std::getline(lines, line);) {
            if (line.find("://") == std::string::npos || line.find("://127.0.0.1:") != std::string::npos)
                continue;
            EXPECT_TRUE(line.rfind("WebSite=", 0) == 0 || line.rfind("Account=", 0) == 0) << "left as it was: " << line;
        }
        if (count == 0)
            return nullptr;
        // WritePlugin writes UTF-8 with its own byte-order mark.
        const std::string body = text.rfind("\xEF\xBB\xBF", 0) == 0 ? text.substr(3) : text;
        environment.WritePlugin(Wide(plugin), Wide(body));
        CDdnsService* service = tree.List()->AddService(L"", Wide(plugin));
        EXPECT_NE(service, nullptr) << "the plug-in is not accepted";
        return service;
    }

    // A host "home" in the row's domain under an account of its own whose
    // password names the case.
    CHost* MakeHost(CDdnsService* service, const std::string& answer, const Row& row)
    {
        auto* account = static_cast<CDdnsAccount*>(
            service->AppendChild(std::make_unique<CDdnsAccount>(service, L"user-" + Wide(answer))));
        account->SetLogin(kLogin);
        account->SetPassword(kPasswordPrefix + Wide(answer));
        std::unique_ptr<CHost> host = account->CreateHost(L"Home");
        host->SetHostName(kHostLabel);
        host->SetDomain(Wide(row.domain));
        host->NormalizeDomain();
        for (const std::string& setting : Split(row.settings, '&')) {
            const size_t eq = setting.find('=');
            if (eq == std::string::npos)
                continue;
            auto& settings = host->GetSettings();
            auto it = std::find_if(settings.begin(), settings.end(),
                                   [&](const CParameter& p) { return p.name == Wide(setting.substr(0, eq)); });
            EXPECT_NE(it, settings.end()) << "the plug-in has no setting " << setting.substr(0, eq);
            if (it != settings.end())
                it->value = Wide(setting.substr(eq + 1));
        }
        return static_cast<CHost*>(account->AppendChild(std::move(host)));
    }

    int Update(CHost* host)
    {
        EXPECT_TRUE(host->BeginUpdate(lan, true));
        EXPECT_TRUE(tree.services.PumpUntil([&] {
            return tree.services.queue.GetRunningCount() == 0 && tree.services.queue.GetQueuedCount() == 0;
        }));
        return host->GetStatus();
    }

    static inline std::string s_port;
    static inline Rows s_rows;
    FakeEnvironment environment;
    DdnsTree tree{environment};
    tree_test::FakeConnection lan{L"LAN", false, L"81.2.3.4"};
};

// Every case of the provider's row, each with a service, account and host
// of its own.
TEST_P(PluginStandIn, RequestAndAnswersMatchTheProvider)
{
    const std::string& plugin = GetParam();
    const auto rows = s_rows.find(plugin);
    ASSERT_NE(rows, s_rows.end()) << "the stand-in's table has no row for " << plugin;
    EXPECT_TRUE(rows->second.count("success")) << "the row has no answer for a successful update";
    CDdnsService* service = LoadService(plugin, rows->second.begin()->second.name);
    ASSERT_NE(service, nullptr);

    for (const auto& [answer, row] : rows->second) {
        SCOPED_TRACE(plugin + ", row " + row.name + ", case " + answer);
        CHost* host = MakeHost(service, answer, row);
        ASSERT_NE(host, nullptr);
        const std::string verdictFile = std::string(QX_STAND_IN_DIR) + "/last/" + row.name;
        std::filesystem::remove(verdictFile);
        tree.services.log.clear();
        const int status = Update(host);

        EXPECT_EQ(ReadFile(verdictFile), "case=" + answer);
        EXPECT_EQ(status, std::abs(row.status)) << utf::ToUtf8(host->GetErrorText());
        EXPECT_EQ(host->IsOnHold(), row.status < 0);

        // The password (or token) never reaches the log, as sent or as typed.
        const std::wstring password = kPasswordPrefix + Wide(answer);
        const std::wstring log = tree.services.LogText();
        EXPECT_NE(log.find(L"REQ"), std::wstring::npos) << "no request line logged";
        EXPECT_EQ(log.find(password), std::wstring::npos) << utf::ToUtf8(log);
        EXPECT_EQ(log.find(PercentEncode(password)), std::wstring::npos) << utf::ToUtf8(log);
    }
}

INSTANTIATE_TEST_SUITE_P(Shipped, PluginStandIn, testing::ValuesIn(ShippedPlugins()), PluginName);
TEST(ShippedPlugins, EveryFileLoadsUnderANameOfItsOwnWithTheSetVersion)
{
    FakeEnvironment environment;
    DdnsTree tree{environment};
    const std::vector<std::string> files = ShippedPlugins();
    EXPECT_GE(files.size(), 60u);
    for (const std::string& file : files)
        std::filesystem::copy_file(std::filesystem::path(QX_PLUGINS_DIR) / file, environment.PluginFolder() / file);

    CDdnsServices* services = tree.List();
    services->LoadAllServices();
    std::set<std::wstring> names;
    std::set<std::wstring> loaded;
    for (size_t i = 0; i < services->GetChildCount(); ++i) {
        const auto* service = static_cast<const CDdnsService*>(services->GetChild(i));
        EXPECT_TRUE(names.insert(service->GetName()).second) << "two plug-ins named " << utf::ToUtf8(service->GetName());
        loaded.insert(service->GetFileName());
    }
    for (const std::string& file : files)
        EXPECT_TRUE(loaded.count(Wide(file))) << file << " is not loaded";

    const CPluginSetVersion set = CPluginSetVersion::Read(Wide(QX_PLUGINS_DIR));
    EXPECT_TRUE(set.known);
    EXPECT_NE(set.timeStamp, L"n/a");
}

}  // namespace
