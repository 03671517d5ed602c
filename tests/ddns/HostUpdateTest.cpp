// Host updates through the real item path (BeginUpdate with a fake
// connection, the completion message pumped, OnResult) against real peers
// on 127.0.0.1: nginx as a fictional HTTP(S) update service (web-peers.sh)
// and a fictional scripted TCP service (peers.sh).
#include <gtest/gtest.h>

#include <cctype>
#include <chrono>
#include <fstream>
#include <sstream>
#include <thread>

#include "core/QxOptions.h"
#include "config/Registry.h"
#include "ddns/DdnsAccount.h"
#include "ddns/DdnsService.h"
#include "ddns/HttpHost.h"
#include "net/ProxySocket.h"
#include "ddns/WsHost.h"
#include "tests/ddns/FullListener.h"
#include "tests/ddns/HostFixture.h"
#include "tests/ddns/PeersFile.h"
#include "util/Base64.h"
#include "util/Md5.h"

using namespace host_test;
using namespace item_rules;

namespace {

class HostUpdate : public testing::Test {
protected:
    // The program starts Windows Sockets at start-up; so does this test.
    static void SetUpTestSuite()
    {
        // Asks for version 2.2 once for the whole suite, before any host opens a socket;
        // TearDownTestSuite balances it with WSACleanup.
        WSADATA data;
        ASSERT_EQ(WSAStartup(MAKEWORD(2, 2), &data), 0);
    }
    static void TearDownTestSuite() { WSACleanup(); }

    void SetUp() override
    {
        // A peers file maps peer names such as http or update to port strings; an empty map means
        // the file was not read, so every test stops here instead of failing later at a
        // connection.
        m_web = ReadPeersFile(QX_WEB_PEERS_FILE);
        m_tcp = ReadPeersFile(QX_DDNS_PEERS_FILE);
        ASSERT_FALSE(m_web.empty()) << "the web peers are not running: " << QX_WEB_PEERS_FILE;
        ASSERT_FALSE(m_tcp.empty()) << "the TCP peers are not running: " << QX_DDNS_PEERS_FILE;
        tree.services.connections = {&lan};
    }

    std::wstring Http(const std::string& path) const
    {
        return L"http://127.0.0.1:" + std::wstring(m_web.at("http").begin(), m_web.at("http").end()) +
               std::wstring(path.begin(), path.end());
    }
    std::wstring Port(const char* name) const
    {
        const std::string& port = m_web.at(name);
        return std::wstring(port.begin(), port.end());
    }

    // A service of its own for each plug-in text, with one account and one
    // host "home" in "fictional.test".
    CHost* MakeHost(const std::wstring& pluginText, const std::wstring& hostName = L"home",
                    const std::wstring& password = L"W3b-pass")
    {
        // The running count makes each plug-in file and service name new within the test, as
        // Case1.dns then Case2.dns, so hosts made by one test never share a service.
        const std::wstring name = L"Case" + std::to_wstring(++m_cases);
        environment.WritePlugin(name + L".dns", pluginText);
        CDdnsService* service = tree.List()->AddService(L"", name + L".dns");
        // AddService returns null when the plug-in text is not accepted; the EXPECT reports it and
        // callers stop on the null with ASSERT_NE.
        EXPECT_NE(service, nullptr) << "plug-in not accepted";
        if (!service)
            return nullptr;
        // AppendChild takes ownership and hands back the raw child, which stays valid while the
        // tree holds it.
        auto* account = static_cast<CDdnsAccount*>(
            service->AppendChild(std::make_unique<CDdnsAccount>(service, L"user")));
        account->SetLogin(L"webuser");
        account->SetPassword(password);
        std::unique_ptr<CHost> host = account->CreateHost(L"Home");
        // Host name and domain are both set before NormalizeDomain, and the host is normalized
        // before it joins the account.
        host->SetHostName(hostName);
        host->SetDomain(L"fictional.test");
        host->NormalizeDomain();
        return static_cast<CHost*>(account->AppendChild(std::move(host)));
    }
    // The default lines turn authentication off and list the good, badauth and toofast answers
    // that the status table below relies on.
    CHost* MakeHttpHost(const std::wstring& url, const std::wstring& service = L"Authentication=0\n",
                        const std::wstring& sections = L"[Dynamic]\nResponse=good\nResponse=badauth,2,3\n"
                                                       L"Response=toofast,1,13\n")
    {
        // Uses m_cases + 1 because MakeHost increments the counter itself, so Web1 goes with
        // Case1.dns.
        const std::wstring pluginName = L"Web" + std::to_wstring(m_cases + 1);
        return MakeHost(HttpPlugin(pluginName, url, service, sections));
    }

    bool WaitUntilIdle()
    {
        // Idle means no worker running and none queued; the completion message is handled while
        // pumping, so the host's result is in place once this returns true.
        return tree.services.PumpUntil([&] {
            return tree.services.queue.GetRunningCount() == 0 && tree.services.queue.GetQueuedCount() == 0;
        });
    }
    // One update pass of the LAN connection; the status it ended with.
    int Update(CHost* host)
    {
        // The pass must be accepted; otherwise the status read afterwards would be the previous
        // one.
        EXPECT_TRUE(host->BeginUpdate(lan, true));
        EXPECT_TRUE(WaitUntilIdle());
        return host->GetStatus();
    }

    // A host whose update is under way: its service answers after seconds
    // (at any path that begins with /nic/slow).
    CHost* StartSlowUpdate(const std::string& path = "/nic/slow")
    {
        CHost* host = MakeHttpHost(Http(path));
        if (!host || !host->BeginUpdate(lan, true))
            return nullptr;
        // The pause gives the worker time to send its request, so the cancel or delete that
        // follows meets a transfer under way.
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        return host;
    }

    std::string ReadAnswer(CHost* host) const
    {
        // Read as bytes so the answer's line ends stay as sent; if the file cannot be opened the
        // result is empty.
        std::ifstream in(std::filesystem::path(host->GetResponseFilePath()), std::ios::binary);
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }

    // Requests for the path the web server has answered (or given up) so far.
    static int Requests(const std::string& path)
    {
        std::ifstream log(std::string(QX_WEB_PEERS_DIR) + "/access.log");
        std::string line;
        int count = 0;
        while (std::getline(log, line))
            count += line.find("\"GET " + path + " HTTP") != std::string::npos;
        return count;
    }
    // Adds the process id, as /nic/loop-4242, so lines left by earlier runs in the shared log are
    // not counted.
    static std::string Unique(const std::string& path) { return path + "-" + std::to_string(GetCurrentProcessId()); }

    // Declared before tree, which keeps a reference to it and so must be built after it.
    FakeEnvironment environment;
    DdnsTree tree{environment};
    tree_test::FakeConnection lan{L"LAN", false, L"81.2.3.4"};
    std::map<std::string, std::string> m_web;
    std::map<std::string, std::string> m_tcp;
    int m_cases = 0;
};

TEST_F(HostUpdate, RequestCarriesEncodedValuesAndTheAnswerIsKept)
{
    // The echo path answers good followed by the path and query it received; note is typed string
    // and so is encoded, system is not.
    CHost* host = MakeHttpHost(Http("/nic/echo"), L"Authentication=0\n",
                               L"[Dynamic]\nResponse=good\n"
                               L"[Dynamic-Common]\nhost=%dnsname\nip=%ipaddr\nnote=\"a b&c\",string\nsystem=x&y\n");
    ASSERT_NE(host, nullptr);
    EXPECT_EQ(Update(host), kUpToDate);
    EXPECT_EQ(host->GetUpdateError(), 0u);
    EXPECT_EQ(host->GetLastUpdatedAddress(), L"81.2.3.4");
    EXPECT_EQ(host->GetStatistics().attempts, 1u);
    EXPECT_EQ(host->GetStatistics().successes, 1u);
    EXPECT_EQ(static_cast<CHttpHost*>(host)->GetHttpStatus(), 200);
    EXPECT_EQ(CRegistry::ReadString(host->GetKeyPath(), L"LastUpdatedIP", L""), L"81.2.3.4");

    const std::wstring answer = host->GetResponseFilePath();
    // The answer file is named from the full host name plus .htm, directly in the cache folder.
    EXPECT_EQ(answer, environment.CacheFolder().wstring() + L"\\home.fictional.test.htm");
    // The space and ampersand of the string value arrive as %20 and %26, while x&y of the untyped
    // value stays as written, and the values come in section order.
    EXPECT_EQ(ReadAnswer(host), "good /nic/echo?host=home.fictional.test&ip=81.2.3.4&note=a%20b%26c&system=x&y\n");
    EXPECT_EQ(CRegistry::ReadString(host->GetKeyPath(), L"ResponseFileName", L""), L"home.fictional.test.htm");

    // The next update lets the previous answer go first.
    EXPECT_EQ(Update(host), kUpToDate);
    // The second answer reuses the same file name, so no numbered copy appears beside it.
    EXPECT_EQ(host->GetResponseFilePath(), answer);
    EXPECT_FALSE(std::filesystem::exists(environment.CacheFolder() / L"home.fictional.test1.htm"));
    // Deleting the host also removes its answer file.
    host->OnDelete();
    EXPECT_FALSE(std::filesystem::exists(answer));
}

TEST_F(HostUpdate, AnswersAndStatusesDecideTheOutcome)
{
    // Each row is a service path, the status it must end with and whether the host must then be
    // held; a 404 holds the host like bad credentials, while a 500 or too frequent does not.
    struct Row {
        std::wstring url;
        int status;
        bool hold;
    } rows[] = {
        {Http("/nic/badauth"), kInvalidCredentials, true},
        {Http("/nic/toofast"), kTooFrequent, false},
        {Http("/nic/unknown"), kUpdateFailed, false},
        {Http("/nic/s401"), kInvalidCredentials, true},
        {Http("/nic/s404"), kUpdateFailed, true},
        {Http("/nic/s500"), kUpdateFailed, false},
        {L"http://127.0.0.1:" + Port("timeout") + L"/nic", kTimedOut, false},
    };
    // Each row makes a new host, so one attempt and no success are expected every time.
    for (const Row& row : rows) {
        SCOPED_TRACE(testing::Message() << "url " << testing::PrintToString(row.url));
        CHost* host = MakeHttpHost(row.url);
        ASSERT_NE(host, nullptr);
        EXPECT_EQ(Update(host), row.status);
        EXPECT_EQ(host->IsOnHold(), row.hold);
        EXPECT_EQ(host->GetStatistics().attempts, 1u);
        EXPECT_EQ(host->GetStatistics().successes, 0u);
        // A failed host is also marked as failed on the connection.
        EXPECT_TRUE(lan.IsFailed(host));
    }
}

TEST_F(HostUpdate, HeldHostIsSkippedByTheNextPass)
{
    CHost* host = MakeHttpHost(Http("/nic/badauth"));
    ASSERT_NE(host, nullptr);
    // Bad credentials hold the host, and a held host refuses the next pass until ClearHold; after
    // that it is tried again and fails the same way.
    EXPECT_EQ(Update(host), kInvalidCredentials);
    ASSERT_TRUE(host->IsOnHold());
    EXPECT_FALSE(host->BeginUpdate(lan, true));
    host->ClearHold();
    EXPECT_EQ(Update(host), kInvalidCredentials);
}

TEST_F(HostUpdate, MetaTagHoldsTheAnswer)
{
    // With a meta tag named, the answer is read from that tag and not from the body; here the tag
    // holds a good answer.
    CHost* meta = MakeHttpHost(Http("/nic/meta"), L"Authentication=0\n",
                               L"[Dynamic]\nMetatag=status\nResponse=nochg,1,13\nResponse=good 1.2.3.#\n");
    ASSERT_NE(meta, nullptr);
    EXPECT_EQ(Update(meta), kUpToDate);  // the body's "nochg" is not looked at

    CHost* missing = MakeHttpHost(Http("/nic/nometa"), L"Authentication=0\n",
                                  L"[Dynamic]\nMetatag=status\nResponse=good\n");
    ASSERT_NE(missing, nullptr);
    // A page without that tag fails the update although the server answered 200.
    EXPECT_EQ(Update(missing), kUpdateFailed);
    EXPECT_EQ(static_cast<CHttpHost*>(missing)->GetHttpStatus(), 200);
}

TEST_F(HostUpdate, BasicAuthenticationAndDebugLinesWithoutSecrets)
{
    // Debug logging writes the request and header lines that the checks below search.
    tree.services.debug = true;
    CHost* host = MakeHttpHost(Http("/nic/auth"), L"Authentication=1\n",
                               L"[Dynamic]\nResponse=good webuser\n[Dynamic-Common]\npass=%password\n");
    ASSERT_NE(host, nullptr);
    EXPECT_EQ(Update(host), kUpToDate);

    const std::wstring log = tree.services.LogText();
    // Both the Authorization header and the password parameter must appear masked with eight
    // stars.
    EXPECT_NE(log.find(L"'home.fictional.test': HDR Authorization: ********"), std::wstring::npos) << log;
    EXPECT_NE(log.find(L"'home.fictional.test': REQ " + Http("/nic/auth") + L"?pass=********"), std::wstring::npos)
        << log;
    // The Base64 of login:password is what basic authentication sends, so its absence from the log
    // shows the header was not written in encoded form either.
    const std::string encoded = CBase64::Encode(std::string_view("webuser:W3b-pass"));
    EXPECT_EQ(log.find(L"W3b-pass"), std::wstring::npos);
    EXPECT_EQ(log.find(std::wstring(encoded.begin(), encoded.end())), std::wstring::npos);

    // A wrong password makes the server answer 401; the host is then held and its error text
    // starts with the bracketed status, rfind at position 0 being a prefix test.
    static_cast<CDdnsAccount*>(host->GetParent())->SetPassword(L"wrong");
    EXPECT_EQ(Update(host), kInvalidCredentials);
    EXPECT_TRUE(host->IsOnHold());
    EXPECT_EQ(static_cast<CHttpHost*>(host)->GetHttpStatus(), 401);
    EXPECT_EQ(host->GetErrorText().rfind(L"[401] ", 0), 0u);
}

TEST_F(HostUpdate, ChallengeValuesReachTheUpdateRequest)
{
    // Authentication 2 first fetches a challenge whose answer supplies the salt, signature and
    // time that the update request carries.
    CHost* host = MakeHttpHost(Http("/nic/challenge"), L"Authentication=2\n",
                               L"[Dynamic]\nResponse=good\n"
                               L"[Dynamic-Common]\nsalt=%salt\nsign=%sign\nt=%timegen\nr=%md5password\n");
    ASSERT_NE(host, nullptr);
    EXPECT_EQ(Update(host), kUpToDate);
    // The expected %md5password is the lower-case hex MD5 of the password, then the MD5 of that
    // hex joined with a dot and the salt: md5(md5(W3b-pass) + .s4lt).
    const std::string inner = ToLowerHex(CMd5::Hash(AsBytes("W3b-pass")));
    const std::string response = ToLowerHex(CMd5::Hash(AsBytes(inner + ".s4lt")));
    EXPECT_EQ(ReadAnswer(host), "good /nic/challenge?salt=s4lt&sign=s1gn&t=1700000000&r=" + response + "\n");
}

TEST_F(HostUpdate, ChallengeWithoutSignatureSendsNoUpdate)
{
    // This path's challenge answer carries no signature.
    CHost* host = MakeHttpHost(Http("/nic/nosign"), L"Authentication=2\n",
                               L"[Dynamic]\nResponse=good\n[Dynamic-Common]\nhost=%hostname\n");
    ASSERT_NE(host, nullptr);
    EXPECT_EQ(Update(host), kUpdateFailed);
    // Only the challenge was asked for: the update request has parameters.
    std::ifstream log(std::string(QX_WEB_PEERS_DIR) + "/access.log");
    std::string line;
    int challenges = 0, updates = 0;
    // A request line without a question mark is the challenge, one with it an update with
    // parameters.
    while (std::getline(log, line)) {
        challenges += line.find("GET /nic/nosign HTTP") != std::string::npos;
        updates += line.find("GET /nic/nosign?") != std::string::npos;
    }
    EXPECT_GE(challenges, 1);
    EXPECT_EQ(updates, 0);
}

TEST_F(HostUpdate, NameLookUpRunsOnTheWorkerAndSparesUnneededRequests)
{
    // With name resolution on, a host loaded from the registry looks its name up on the worker
    // before its first update.
    environment.resolveHostNames = true;
    const std::string path = "/nic/echo-resolve-" + std::to_string(GetCurrentProcessId());
    CHost* made = MakeHost(HttpPlugin(L"Resolving", Http(path), L"Authentication=0\n",
                                      L"[Dynamic]\nResponse=good\n[Dynamic-Common]\nlast=%lastip\n"
                                      L"[Domains]\n*owndomain=dynamic\n"),
                           L"");
    ASSERT_NE(made, nullptr);
    // The whole name in the own domain: one that resolves here, to 127.0.0.1.
    made->SetHostName(L"");
    made->SetDomain(L"localhost");
    made->NormalizeDomain();
    ASSERT_EQ(made->GetDisplayName(), L"localhost");
    // Saving first lets each Reload build a new loaded host from the registry.
    ASSERT_TRUE(tree.profile->SaveIdentities());
    // A loaded host looks its name up before its first update.
    const auto loaded = [&] {
        // Each call replaces the profile, so a host pointer from an earlier call is not used after
        // it; the host is the first child of the service's first account.
        tree.Reload();
        CDdnsService* service = tree.List()->FindService(L"Resolving");
        return service ? static_cast<CHost*>(service->GetChild(0)->GetChild(0)) : nullptr;
    };

    // The name already points at the connection's address: the worker sends nothing.
    CHost* host = loaded();
    ASSERT_NE(host, nullptr);
    ASSERT_TRUE(host->IsResolvePending());
    // The loopback connection's address equals the resolved one, so the worker finds nothing to
    // publish.
    tree_test::FakeConnection loopback{L"LAN", false, L"127.0.0.1"};
    tree.services.connections = {&loopback};
    EXPECT_TRUE(host->BeginUpdate(loopback, false)) << "the user-interface thread does not look the name up";
    ASSERT_TRUE(WaitUntilIdle());
    EXPECT_EQ(host->GetStatus(), kUpToDate);
    EXPECT_FALSE(host->IsResolvePending());
    EXPECT_EQ(host->GetLastUpdatedAddress(), L"127.0.0.1");
    // An empty answer path shows that no request was sent.
    EXPECT_EQ(host->GetResponseFilePath(), L"") << "no request was sent";

    // Another address is sent, with the resolved one as the last published
    // (by the next update too when the first one did not get through).
    host = loaded();
    ASSERT_NE(host, nullptr);
    tree.services.connections = {&lan};
    EXPECT_TRUE(host->BeginUpdate(lan, false));
    host->Cancel();
    ASSERT_TRUE(WaitUntilIdle());
    ASSERT_EQ(host->GetStatus(), kCancelled);
    EXPECT_FALSE(host->IsResolvePending());
    EXPECT_TRUE(host->BeginUpdate(lan, false));
    ASSERT_TRUE(WaitUntilIdle());
    EXPECT_EQ(host->GetStatus(), kUpToDate);
    EXPECT_EQ(ReadAnswer(host), "good " + path + "?last=127.0.0.1\n");
    EXPECT_EQ(host->GetLastUpdatedAddress(), L"81.2.3.4");
}

TEST_F(HostUpdate, SlowAnswerTimesOut)
{
    // A one-second limit against a path that answers only after seconds.
    environment.timeoutSeconds = 1;
    CHost* host = MakeHttpHost(Http("/nic/slow"));
    ASSERT_NE(host, nullptr);
    EXPECT_EQ(Update(host), kTimedOut);
    EXPECT_EQ(host->GetUpdateError(), 12002u);
}

TEST_F(HostUpdate, RedirectsAreFollowedAFewTimes)
{
    // The moved path redirects to the echo path, so the answer names the path it was sent on to.
    CHost* moved = MakeHttpHost(Http("/nic/moved"));
    ASSERT_NE(moved, nullptr);
    EXPECT_EQ(Update(moved), kUpToDate);
    EXPECT_EQ(ReadAnswer(moved), "good /nic/echo/moved\n");

    // A service that sends the request back to itself is given up.
    const std::string loop = Unique("/nic/loop");
    // A path that redirects to itself; the pass ends not completed once the redirect limit is
    // passed.
    CHost* looping = MakeHttpHost(Http(loop));
    ASSERT_NE(looping, nullptr);
    EXPECT_EQ(Update(looping), kNotCompleted);
    EXPECT_EQ(looping->GetUpdateError(), 12156u);  // ERROR_HTTP_REDIRECT_FAILED
    EXPECT_EQ(Requests(loop), 6) << "the request and five redirects";
}

TEST_F(HostUpdate, CredentialsFollowARedirectOnlyToTheSameServer)
{
    // Both hosts use basic authentication and expect good followed by the login in the answer.
    const std::wstring account = L"Authentication=1\n";
    const std::wstring plugin = L"[Dynamic]\nResponse=good webuser\n";
    CHost* here = MakeHttpHost(Http("/nic/auth-here"), account, plugin);
    ASSERT_NE(here, nullptr);
    EXPECT_EQ(Update(here), kUpToDate);

    // Another host name, though the same server: the login is not sent there.
    CHost* away = MakeHttpHost(Http("/nic/auth-away"), account, plugin);
    ASSERT_NE(away, nullptr);
    // The 401 shows that the redirected request arrived without the login.
    EXPECT_EQ(Update(away), kInvalidCredentials);
    EXPECT_EQ(static_cast<CHttpHost*>(away)->GetHttpStatus(), 401);
}

TEST_F(HostUpdate, RestRequestsKeepTheirMethodThroughARedirectButNeverLeaveTheirServer)
{
    const std::wstring service = L"Authentication=0\nFormatVersion=2\n";
    // FormatVersion 2 lines give the request, a PUT method, a header with {password} and a JSON
    // body with {ipaddr}, its quotes written doubled inside the quoted value.
    const auto rest = [&](const std::string& path) {
        return L"[Dynamic]\nRequest=" + Http(path) + L"\nMethod=PUT\nHeader=\"X-Key: {password}\"\n"
               L"Body=\"{\"\"ip\"\":\"\"{ipaddr}\"\"}\"\nResponse=good /nic/echo/here\n";
    };
    CHost* here = MakeHttpHost(Http("/nic/unused"), service, rest("/nic/rest-here"));
    ASSERT_NE(here, nullptr);
    // rest-here redirects on the same host name and the PUT reaches the echo path, whose answer
    // names /nic/echo/here.
    EXPECT_EQ(Update(here), kUpToDate);

    // The secret key would go to another host name: not followed.
    CHost* away = MakeHttpHost(Http("/nic/unused"), service, rest("/nic/rest-away"));
    ASSERT_NE(away, nullptr);
    EXPECT_EQ(Update(away), kNotCompleted);
    EXPECT_EQ(away->GetUpdateError(), 12156u);  // ERROR_HTTP_REDIRECT_FAILED
    std::ifstream log(std::string(QX_WEB_PEERS_DIR) + "/access.log");
    const std::string served((std::istreambuf_iterator<char>(log)), std::istreambuf_iterator<char>());
    // The PUT reached rest-away, but its redirect target was never requested.
    EXPECT_NE(served.find("\"PUT /nic/rest-away HTTP"), std::string::npos);
    EXPECT_EQ(served.find("/nic/echo/away"), std::string::npos);
}

TEST_F(HostUpdate, TransferGivenUpSendsNoMoreRequests)
{
    // With a new answer every 0.4 s and a one-second limit only a few requests can start before
    // the time-out; four is the most allowed.
    environment.timeoutSeconds = 1;
    // Each answer redirects to the same address after 0.4 s.
    const std::string loop = Unique("/nic/slowloop");
    CHost* host = MakeHttpHost(Http(loop));
    ASSERT_NE(host, nullptr);
    EXPECT_EQ(Update(host), kTimedOut);
    // The request under way at the time-out is the last one.
    std::this_thread::sleep_for(std::chrono::milliseconds(1500));
    // The server logs a request only once it has answered it, so the wait lets the last one
    // appear; one second more must add none.
    const int sent = Requests(loop);
    EXPECT_LE(sent, 4);
    std::this_thread::sleep_for(std::chrono::seconds(1));
    EXPECT_EQ(Requests(loop), sent);
}

TEST_F(HostUpdate, TricklingAnswerIsNotReadPastTheTimeOut)
{
    // The server logs the request when the connection closes, so polling for that line measures
    // when the client gave up.
    environment.timeoutSeconds = 1;
    // A byte every half second for 15 s.
    const std::string path = Unique("/nic/trickle");
    CHost* host = MakeHttpHost(Http(path));
    ASSERT_NE(host, nullptr);
    const auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(Update(host), kTimedOut);
    // The web server logs the request once the connection is gone.
    while (Requests(path) == 0 && std::chrono::steady_clock::now() - start < std::chrono::seconds(10))
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    // Far below the 15 s the answer would last, so reading stopped near the one-second limit.
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(6)) << "the answer was read on";
}

TEST_F(HostUpdate, CancelEndsTheWaitAtOnce)
{
    const std::string path = "/nic/slow-cancel-" + std::to_string(GetCurrentProcessId());
    CHost* host = StartSlowUpdate(path);
    ASSERT_NE(host, nullptr);
    host->Cancel();
    // Cancel sets the status at once, before the worker's completion is pumped, and the completion
    // keeps it.
    EXPECT_EQ(host->GetStatus(), kCancelled);
    ASSERT_TRUE(WaitUntilIdle());
    EXPECT_EQ(host->GetStatus(), kCancelled);
    EXPECT_EQ(host->GetUpdateError(), 1223u);
    // A cancelled pass is not counted as an attempt.
    EXPECT_EQ(host->GetStatistics().attempts, 0u);

    // The worker was done before the server answered (nginx logs a request
    // once it has answered it): the transfer was given up, not awaited.
    std::ifstream log(std::string(QX_WEB_PEERS_DIR) + "/access.log");
    // No log line may name the path: the server had not answered when the worker finished.
    std::string line;
    while (std::getline(log, line))
        EXPECT_EQ(line.find(path), std::string::npos) << line;
}

TEST_F(HostUpdate, ProgramWideCancelEndsEveryTransfer)
{
    CHost* host = StartSlowUpdate();
    ASSERT_NE(host, nullptr);
    // Signals the environment's shared cancel event instead of cancelling the host itself.
    environment.SignalCancel();
    ASSERT_TRUE(WaitUntilIdle());
    EXPECT_EQ(host->GetStatus(), kCancelled);
    EXPECT_EQ(host->GetUpdateError(), 1223u);
}

TEST_F(HostUpdate, DeletingAHostDuringItsTransferWaitsForIt)
{
    CHost* host = StartSlowUpdate();
    ASSERT_NE(host, nullptr);
    // Destroying the host blocks until its worker has finished, so no worker runs right after.
    std::unique_ptr<CItem> removed = host->GetParent()->RemoveChild(host);
    removed.reset();
    EXPECT_EQ(tree.services.queue.GetRunningCount(), 0u);
    // Its completion message is dropped.
    ASSERT_TRUE(tree.services.PumpUntil([&] { return tree.services.dropped == 1; }));
}

TEST_F(HostUpdate, CertificatesAreCheckedUnlessTheOptionSaysOtherwise)
{
    // localhost with the https port; the peer's certificate is refused unless the option is set.
    const std::wstring url = L"https://localhost:" + Port("https") + L"/nic/echo";
    CHost* strict = MakeHttpHost(url);
    ASSERT_NE(strict, nullptr);
    EXPECT_TRUE(IsFailure(Update(strict)));
    // The error is checked only to lie in this range, not for one value.
    EXPECT_GE(strict->GetUpdateError(), 12037u);
    EXPECT_LE(strict->GetUpdateError(), 12170u);

    environment.ignoreInvalidCert = true;
    CHost* lenient = MakeHttpHost(url);
    ASSERT_NE(lenient, nullptr);
    EXPECT_EQ(Update(lenient), kUpToDate);
    EXPECT_EQ(ReadAnswer(lenient), "good /nic/echo\n");
}

TEST_F(HostUpdate, AnswerFileStaysInTheCacheFolder)
{
    CHost* host = MakeHttpHost(Http("/nic/echo"));
    ASSERT_NE(host, nullptr);
    // A host name with parent-folder steps; the answer file must still land directly in the cache
    // folder and nothing two levels above it.
    host->SetHostName(L"..\\..\\escape");
    EXPECT_EQ(Update(host), kUpToDate);
    const std::filesystem::path answer = host->GetResponseFilePath();
    ASSERT_FALSE(answer.empty());
    EXPECT_EQ(answer.parent_path(), environment.CacheFolder());
    EXPECT_FALSE(std::filesystem::exists(environment.CacheFolder().parent_path().parent_path() /
                                         L"escape.fictional.test.htm"));
}

// Script hosts connect to the update peer over TCP and follow the plug-in's Script lines in turn.
class ScriptHostUpdate : public HostUpdate {
protected:
    // A host of a scripted service whose server is the fictional update
    // server, or the given port.
    CHost* MakeScriptHost(const std::wstring& password, std::string port = {})
    {
        // An empty port selects the update peer; a test passes another port to point the host
        // elsewhere.
        if (port.empty())
            port = m_tcp.at("update");
        // The dialogue waits for 200, sends LOGIN with login and password and expects OK, sends
        // UPDATE with host name and address and expects good, then sends QUIT.
        return MakeHost(L"[Version]\nSignature=\"$Windows NT$\"\n[Service]\nName=Scripted" +
                            std::to_wstring(m_cases + 1) +
                            L"\nWebSite=http://s.test/\nAccount=http://s.test/a\nTransport=2\n"
                            L"[Dynamic]\nServer=127.0.0.1\nPort=" + std::wstring(port.begin(), port.end()) +
                            L"\nScript=,200\nScript=LOGIN %login %password<cr>,OK\n"
                            L"Script=UPDATE %hostname %ipaddr<cr>,good,1\nScript=QUIT<cr>\n"
                            L"[Domains]\nfictional.test=dynamic\n",
                        L"home", password);
    }
};

TEST_F(ScriptHostUpdate, DialogueUpdatesTheHost)
{
    CHost* host = MakeScriptHost(L"s3cret");
    ASSERT_NE(host, nullptr);
    // The update peer accepts alice with s3cret; any other password is refused.
    static_cast<CDdnsAccount*>(host->GetParent())->SetLogin(L"alice");
    EXPECT_EQ(Update(host), kUpToDate);
    EXPECT_EQ(host->GetLastUpdatedAddress(), L"81.2.3.4");
    // The last reply is the server's whole line, CR LF included.
    EXPECT_EQ(static_cast<CWsHost*>(host)->GetLastReply(), L"good home 81.2.3.4\r\n");
}

TEST_F(ScriptHostUpdate, RefusedLoginEndsTheDialogue)
{
    CHost* host = MakeScriptHost(L"wrong");
    ASSERT_NE(host, nullptr);
    static_cast<CDdnsAccount*>(host->GetParent())->SetLogin(L"alice");
    // A refused login ends the pass not completed, and the server's reply line becomes the error
    // text.
    EXPECT_EQ(Update(host), kNotCompleted);
    EXPECT_EQ(host->GetErrorText(), L"ERR bad login\r\n");
}

TEST_F(ScriptHostUpdate, CancelBeforeTheWorkerConnectsEndsTheUpdateAtOnce)
{
    FullListener listener;  // a connect to it waits until the time-out
    ASSERT_NE(listener.Port(), 0);
    // The four-second limit is the bound the cancel must beat by a wide margin.
    environment.timeoutSeconds = 4;
    CHost* host = MakeScriptHost(L"s3cret", std::to_string(listener.Port()));
    ASSERT_NE(host, nullptr);
    const auto start = std::chrono::steady_clock::now();
    ASSERT_TRUE(host->BeginUpdate(lan, true));
    host->Cancel();  // as a rule before the worker has made its socket
    ASSERT_TRUE(WaitUntilIdle());
    EXPECT_EQ(host->GetStatus(), kCancelled);
    EXPECT_EQ(host->GetUpdateError(), 1223u);
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(2)) << "not at the time-out";
}

TEST_F(ScriptHostUpdate, LateCancelDoesNotEndTheNextUpdate)
{
    CHost* host = MakeScriptHost(L"s3cret");
    ASSERT_NE(host, nullptr);
    static_cast<CDdnsAccount*>(host->GetParent())->SetLogin(L"alice");
    // The wait below lets the worker post its completion while nothing handles it.
    ASSERT_TRUE(host->BeginUpdate(lan, true));
    // The worker has reported but its result is not handled yet: the update
    // still counts as running, and the cancel reaches the idle socket.
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    MSG msg;
    // PM_NOREMOVE only peeks, so the completion stays queued; MsgWaitForMultipleObjects sleeps up
    // to 20 ms or until a message arrives, and the loop gives up after ten seconds.
    while (!PeekMessageW(&msg, nullptr, 0, 0, PM_NOREMOVE) && std::chrono::steady_clock::now() < end)
        MsgWaitForMultipleObjects(0, nullptr, FALSE, 20, QS_ALLINPUT);
    // The result is still unhandled, so the host reports updating.
    ASSERT_EQ(host->GetStatus(), kUpdating);
    host->Cancel();
    ASSERT_TRUE(WaitUntilIdle());

    // The late cancel must not carry over: the next pass succeeds with no error.
    EXPECT_EQ(Update(host), kUpToDate);
    EXPECT_EQ(host->GetUpdateError(), 0u);
}

// The same dialogue through danted, with the proxy set as the engine sets
// it from the options.
class ProxiedScriptHostUpdate : public ScriptHostUpdate {
protected:
    // Fills the options and takes the proxy settings from them, so the mapping from options to
    // proxy type is exercised; the port comes from the named peer and stoul throws if it is not a
    // number.
    void UseProxyOptions(uint32_t type, const std::string& port, const std::wstring& user,
                         const std::wstring& password)
    {
        CQxOptions options;
        options.proxyType = type;
        options.proxyServer = L"127.0.0.1";
        options.proxyPort = static_cast<uint32_t>(std::stoul(m_tcp.at(port)));
        options.proxyUserName = user;
        options.proxyPassword = password;
        environment.proxy = options.GetProxySettings();
    }
    std::wstring ProxyUser() const { return Wide(m_tcp.at("user")); }
    std::wstring ProxyPassword() const { return Wide(m_tcp.at("password")); }
    // Widens byte by byte, which suits the ASCII values of the peers file.
    static std::wstring Wide(const std::string& text) { return std::wstring(text.begin(), text.end()); }

    // Connections danted made to the update server so far.
    int ProxiedConnections() const
    {
        // The proxy's log is shared, so callers compare counts taken before and after.
        std::ifstream log(std::string(QX_DDNS_PEERS_DIR) + "/danted.out");
        const std::string target = "127.0.0.1." + m_tcp.at("update");
        std::string line;
        int count = 0;
        while (std::getline(log, line)) {
            // Trailing white space such as a CR is dropped so ends_with can match the target.
            while (!line.empty() && std::isspace(static_cast<unsigned char>(line.back())))
                line.pop_back();
            // A connect line counts only when it ends with the update peer written as
            // address.port.
            count += line.find("tcp/connect") != std::string::npos && line.ends_with(" " + target);
        }
        return count;
    }
    CHost* MakeAliceHost()
    {
        CHost* host = MakeScriptHost(L"s3cret");
        if (host)
            static_cast<CDdnsAccount*>(host->GetParent())->SetLogin(L"alice");
        return host;
    }
};

TEST_F(ProxiedScriptHostUpdate, DialogueThroughTheProxy)
{
    // Each row sets the option type and credentials and names the SOCKS version the settings must
    // pick.
    struct Row {
        const char* name;
        uint32_t optionType;
        bool credentials;
        ProxyType used;
    } rows[] = {
        {"SOCKS 4", CQxOptions::kProxyAnonymous, false, ProxyType::Socks4},
        // Without credentials a SOCKS 5 proxy is asked as SOCKS 4.
        {"SOCKS 5 without credentials", CQxOptions::kProxyWithLogin, false, ProxyType::Socks4},
        {"SOCKS 5 with user name and password", CQxOptions::kProxyWithLogin, true, ProxyType::Socks5},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        UseProxyOptions(row.optionType, "socks", row.credentials ? ProxyUser() : L"",
                        row.credentials ? ProxyPassword() : L"");
        EXPECT_EQ(environment.proxy.type, row.used);
        CHost* host = MakeAliceHost();
        ASSERT_NE(host, nullptr);
        // The count before the update shows that this row's dialogue added exactly one proxied
        // connection.
        const int before = ProxiedConnections();
        EXPECT_EQ(Update(host), kUpToDate);
        EXPECT_EQ(host->GetUpdateError(), 0u);
        EXPECT_EQ(static_cast<CWsHost*>(host)->GetLastReply(), L"good home 81.2.3.4\r\n");
        EXPECT_EQ(ProxiedConnections(), before + 1) << "the dialogue went through danted";
    }
}

TEST_F(ProxiedScriptHostUpdate, RefusingProxyFailsTheConnection)
{
    // One row uses the right user with a wrong password, the other a peer that rejects SOCKS 4
    // requests.
    struct Row {
        const char* name;
        uint32_t optionType;
        std::string peer;
        std::wstring password;
    } rows[] = {
        {"wrong SOCKS 5 password", CQxOptions::kProxyWithLogin, "socks", L"wrong password"},
        {"SOCKS 4 request rejected", CQxOptions::kProxyAnonymous, "reject4", L""},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        UseProxyOptions(row.optionType, row.peer, row.password.empty() ? L"" : ProxyUser(), row.password);
        CHost* host = MakeAliceHost();
        ASSERT_NE(host, nullptr);
        // A refused proxy fails the connection without holding the host, and the error is access
        // denied.
        EXPECT_EQ(Update(host), kConnectionFailed);
        EXPECT_FALSE(host->IsOnHold());
        EXPECT_EQ(host->GetUpdateError(), static_cast<DWORD>(ERROR_ACCESS_DENIED));
        EXPECT_EQ(host->GetStatusText(), L"Connection failed");
        // No reply came: the status sheet shows the system's text.
        const std::wstring error = host->GetErrorText();
        EXPECT_GT(error.size(), 4u) << "a message before the number";
        // The error text ends with the error number in parentheses after the system's message.
        EXPECT_EQ(error.substr(error.size() - 4), L" (5)") << testing::PrintToString(error);
        EXPECT_TRUE(lan.IsFailed(host));
    }
}

}  // namespace
