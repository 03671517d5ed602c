// The router-page gateway against status pages served by nginx on
// 127.0.0.1 (router-peers.sh): Basic authentication, credentials in the
// URL, extra header lines, and pages whose first address is private.
#include "detection/HttpGateway.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "detection/GatewaySet.h"
#include "detection/WebDetection.h"
#include "tests/ddns/PeersFile.h"

namespace {

class RouterPage : public testing::Test {
protected:
    void SetUp() override
    {
        m_peers = ReadPeersFile(QX_ROUTER_PEERS_FILE);
        ASSERT_FALSE(m_peers.empty()) << "the router pages are not served: " << QX_ROUTER_PEERS_FILE;
        CWebDetection::Get().SetCancelled(false);
    }

    std::wstring Url(const char* path) const
    {
        const std::string& port = m_peers.at("http");
        return L"http://127.0.0.1:" + std::wstring(port.begin(), port.end()) + std::wstring(path, path + strlen(path));
    }
    std::wstring Peer(const char* name) const
    {
        const std::string& value = m_peers.at(name);
        return std::wstring(value.begin(), value.end());
    }

    // One detection of a gateway with these settings: the address found,
    // or "-" for none.
    static std::wstring Detect(const CHttpGateway::Settings& settings, bool acceptPrivate = false,
                               const std::wstring& exclusions = L"")
    {
        CHttpGateway gateway(nullptr);
        gateway.SetSettings(settings);
        gateway.Detect(acceptPrivate, exclusions);
        std::wstring address;
        return gateway.GetAddress(address) ? address : L"-";
    }

    std::map<std::string, std::string> m_peers;
};

TEST_F(RouterPage, BasicAuthenticationWithRightAndWrongCredentials)
{
    CHttpGateway::Settings settings;
    settings.url = Url("/status.html");
    settings.login = Peer("user");
    settings.password = Peer("password");
    EXPECT_EQ(Detect(settings), L"81.2.3.4");

    settings.password = L"wrong";
    EXPECT_EQ(Detect(settings), L"-");
    settings.login.clear();
    settings.password.clear();
    EXPECT_EQ(Detect(settings), L"-");
}

TEST_F(RouterPage, ClearTextCredentialsTravelInTheUrl)
{
    CHttpGateway::Settings settings;
    settings.url = Url("/status.html");
    settings.login = Peer("user");
    settings.password = Peer("password");   // holds a ":", sent percent-encoded
    settings.clearTextAuth = true;
    EXPECT_EQ(Detect(settings), L"81.2.3.4");

    // Without a password nothing is sent: the page stays closed.
    settings.password.clear();
    EXPECT_EQ(Detect(settings), L"-");
}

TEST_F(RouterPage, ModelHeaderLinesCarryTheLogin)
{
    CHttpGateway::Settings settings;
    settings.url = Url("/header.html");
    settings.header = L"X-Router-Login: %login";
    EXPECT_EQ(Detect(settings), L"-");
    settings.login = Peer("user");
    EXPECT_EQ(Detect(settings), L"81.2.3.4");
}

TEST_F(RouterPage, PrivateAddressBeforeThePublicOneIsSkippedUnlessAccepted)
{
    CHttpGateway::Settings settings;
    settings.url = Url("/open.html");
    EXPECT_EQ(Detect(settings), L"81.2.3.4");
    EXPECT_EQ(Detect(settings, true), L"192.168.1.1");
    EXPECT_EQ(Detect(settings, false, L"81.2.3.*"), L"-");
}

TEST_F(RouterPage, FailedDetectionClearsTheResult)
{
    CHttpGateway gateway(nullptr);
    CHttpGateway::Settings settings;
    settings.url = Url("/open.html");
    gateway.SetSettings(settings);
    gateway.Detect(false, L"");
    EXPECT_TRUE(gateway.IsValid());
    settings.url = Url("/missing.html");
    gateway.SetSettings(settings);
    gateway.Detect(false, L"");
    std::wstring address;
    EXPECT_FALSE(gateway.GetAddress(address));
}

TEST_F(RouterPage, DetectionTestRunsOnePassOverTheListedGatewaysAndHandsThemBack)
{
    CHttpGateway disabled(nullptr);
    CHttpGateway::Settings settings;
    settings.url = Url("/open.html");
    disabled.SetSettings(settings);
    disabled.SetEnabled(false);
    CHttpGateway router(nullptr);
    settings.url = Url("/status.html");
    settings.login = Peer("user");
    settings.password = Peer("password");
    router.SetSettings(settings);
    router.SetInSet(true);
    const std::vector<CGateway*> listed{&disabled, &router};

    struct Case {
        bool acceptPrivate;
        const wchar_t* exclusions;
        bool haveLocal;
        const wchar_t* result;   // "-": the test fails
    } cases[] = {
        {false, L"", true, L"81.2.3.4"},
        {true, L"", true, L"192.168.1.1"},
        {false, L"81.2.3.*", true, L"-"},
        {false, L"", false, L"-"},   // the adapter has no address of its own
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::PrintToString(std::wstring(c.exclusions)));
        // A suspended engine's cancel flag does not stop a test.
        CWebDetection::Get().SetCancelled(true);
        int passes = 0;
        std::wstring address;
        const bool found = CGatewaySet::TestDetection(
            listed, c.acceptPrivate, c.exclusions,
            [&](const std::function<void()>& pass) {
                ++passes;
                pass();
            },
            [&] { return c.haveLocal; }, address);
        EXPECT_EQ(found ? address : L"-", c.result);
        EXPECT_EQ(passes, 1);
        // Handed back as they were: not deleted, marks kept.
        EXPECT_TRUE(router.IsInSet());
        EXPECT_FALSE(disabled.IsInSet());
        EXPECT_FALSE(disabled.IsValid()) << "a disabled gateway is not asked";
    }
    CWebDetection::Get().SetCancelled(false);
}

}  // namespace
