#include "detection/HttpGateway.h"

#include <gtest/gtest.h>

#include <memory>

#include "config/IniFile.h"
#include "config/Registry.h"
#include "config/Section.h"
#include "detection/Connections.h"
#include "detection/GatewayFactory.h"
#include "tests/detection/TestConnectoid.h"
#include "tests/support/RegistrySandbox.h"
#include "tests/support/Winsock.h"

using namespace connection_test;

namespace {

CHttpGateway::Settings RouterSettings()
{
    CHttpGateway::Settings settings;
    settings.id = 12;
    settings.device = L"Alpha 100";
    settings.url = L"http://192.168.1.1:8080/status.htm";
    settings.header = L"X-User: %login";
    settings.login = L"admin";
    settings.password = L"s3cr\u00e9t";
    settings.clearTextAuth = true;
    return settings;
}

void ExpectSameSettings(const CHttpGateway::Settings& a, const CHttpGateway::Settings& b)
{
    EXPECT_EQ(a.id, b.id);
    EXPECT_EQ(a.device, b.device);
    EXPECT_EQ(a.url, b.url);
    EXPECT_EQ(a.header, b.header);
    EXPECT_EQ(a.login, b.login);
    EXPECT_EQ(a.password, b.password);
    EXPECT_EQ(a.clearTextAuth, b.clearTextAuth);
}

class HttpGatewayStore : public testing::Test {
protected:
    CRegistrySandbox m_registry{L"QuorvexHttpGwTest"};
    FakeEngine engine;
    CConnections connections{engine};
    TestConnectoid* owner = nullptr;

    void SetUp() override
    {
        auto connection = std::make_unique<TestConnectoid>(L"LAN");
        owner = connection.get();
        connections.Add(std::move(connection));
    }
};

TEST_F(HttpGatewayStore, RegistryKeepsEverySettingAndThePasswordOnlyEncrypted)
{
    CHttpGateway saved(owner);
    saved.SetSettings(RouterSettings());
    saved.SetEnabled(false);
    {
        CRegSection section(L"Gateways\\1", true);
        ASSERT_TRUE(saved.SaveToRegistry());
    }
    EXPECT_EQ(CRegistry::ReadNumber(L"Gateways\\1", L"Type", 0), static_cast<DWORD>(CGateway::kHttp));
    EXPECT_EQ(CRegistry::ReadString(L"Gateways\\1", L"Password", L"none"), L"none") << "not a plain string";
    EXPECT_EQ(CRegistry::ReadPassword(L"Gateways\\1", L"Password"), L"s3cr\u00e9t");

    std::unique_ptr<CGateway> loaded = CreateGateway(CGateway::kHttp, nullptr);
    ASSERT_NE(loaded, nullptr);
    {
        CRegSection section(L"Gateways\\1", true);
        loaded->LoadFromRegistry();
    }
    ExpectSameSettings(static_cast<CHttpGateway&>(*loaded).GetSettings(), RouterSettings());
    EXPECT_FALSE(loaded->IsEnabled());
}

TEST_F(HttpGatewayStore, ExportCarriesThePasswordInClearOnlyInRecoveryMode)
{
    for (bool recover : {false, true}) {
        SCOPED_TRACE(recover);
        engine.recover = recover;
        CHttpGateway saved(owner);
        saved.SetSettings(RouterSettings());
        CIniFile file;
        {
            CFileSection section(L"Gateway", true);
            saved.SaveToFile(file);
        }
        EXPECT_NE(file.GetString(L"Gateway", L"Password", L""), L"s3cr\u00e9t");
        EXPECT_EQ(file.GetString(L"Gateway", L"Password recovery", L""), recover ? L"s3cr\u00e9t" : L"");

        CHttpGateway loaded(nullptr);
        {
            CFileSection section(L"Gateway", true);
            loaded.LoadFromFile(file);
        }
        ExpectSameSettings(loaded.GetSettings(), RouterSettings());
    }
}

TEST(HttpGateway, TextsOfItsRow)
{
    CHttpGateway gateway(nullptr);
    gateway.SetSettings(RouterSettings());
    EXPECT_EQ(gateway.GetAddressText(), L"192.168.1.1");
    EXPECT_EQ(gateway.GetName(), L"Alpha 100");
    EXPECT_EQ(gateway.GetDescription(), L"HTTP Gateway @ 192.168.1.1\nAlpha 100");

    CHttpGateway::Settings custom;
    custom.url = L"router.example:81/wan";
    gateway.SetSettings(custom);
    EXPECT_EQ(gateway.GetName(), L"(Custom detection script)");
    EXPECT_EQ(gateway.GetAddressText(), L"router.example");
}

TEST(HttpGateway, RequestSendsCredentialsOneWayOnly)
{
    CHttpGateway::Settings settings = RouterSettings();
    settings.password = L"p@ss";
    EXPECT_EQ(CHttpGateway::RequestUrl(settings), L"http://admin:p%40ss@192.168.1.1:8080/status.htm");
    EXPECT_EQ(CHttpGateway::RequestHeader(settings), L"");

    // Clear text with an empty password: the URL unchanged and no header.
    settings.password.clear();
    EXPECT_EQ(CHttpGateway::RequestUrl(settings), settings.url);
    EXPECT_EQ(CHttpGateway::RequestHeader(settings), L"");

    settings.clearTextAuth = false;
    settings.password = L"pw";
    EXPECT_EQ(CHttpGateway::RequestUrl(settings), settings.url);
    // A page without a scheme is fetched over HTTP.
    settings.url = L"192.168.1.1/status.htm";
    EXPECT_EQ(CHttpGateway::RequestUrl(settings), L"http://192.168.1.1/status.htm");
    settings.clearTextAuth = true;
    EXPECT_EQ(CHttpGateway::RequestUrl(settings), L"http://admin:pw@192.168.1.1/status.htm");
    settings.password.clear();
    EXPECT_EQ(CHttpGateway::RequestUrl(settings), L"http://192.168.1.1/status.htm");
    settings.clearTextAuth = false;
    settings.password = L"pw";
    EXPECT_EQ(CHttpGateway::RequestHeader(settings),
              L"X-User: admin\r\nAuthorization: Basic YWRtaW46cHc=\r\n\r\n");
}

TEST(HttpGateway, LocalWhenTheRouterIsOnAPrivateAddress)
{
    Winsock winsock;
    struct Case {
        const wchar_t* url;
        bool local;
    } cases[] = {
        {L"http://192.168.1.1/s", true},
        {L"10.0.0.138:8080/s", true},
        {L"https://localhost/s", true},
        {L"http://81.2.3.4/s", false},
        {L"", false},
    };
    for (const Case& c : cases) {
        CHttpGateway gateway(nullptr);
        CHttpGateway::Settings settings;
        settings.url = c.url;
        gateway.SetSettings(settings);
        EXPECT_EQ(gateway.IsLocal(), c.local) << testing::PrintToString(std::wstring(c.url));
    }
}

TEST(HttpGateway, SameDeviceWhenTheHostsResolveAlike)
{
    Winsock winsock;
    auto make = [](const wchar_t* url) {
        auto gateway = std::make_unique<CHttpGateway>(nullptr);
        CHttpGateway::Settings settings;
        settings.url = url;
        gateway->SetSettings(settings);
        return gateway;
    };
    EXPECT_TRUE(make(L"http://127.0.0.1/a")->IsSameDevice(*make(L"localhost:81/b")));
    EXPECT_FALSE(make(L"http://127.0.0.1/a")->IsSameDevice(*make(L"http://127.0.0.2/a")));
    EXPECT_FALSE(make(L"")->IsSameDevice(*make(L"")));
}

}  // namespace
