#include "detection/RouterList.h"

#include <gtest/gtest.h>

#include "ddns/InfFile.h"

namespace {

CRouterList Load(std::wstring_view text)
{
    CInfFile file;
    EXPECT_TRUE(file.Parse(text));
    CRouterList list;
    list.LoadRouters(file);
    return list;
}

TEST(RouterList, ReadsModelsInFileOrderWithTheirSettings)
{
    const CRouterList list = Load(
        L"[Version]\nFileVersion = 1.0.0.3\n"
        L"[Routers]\n12 = Alpha 100\n7 = Beta\n"
        L"[Alpha 100]\nURL = /status.htm\nHeader = \"X-User: %login\"\nAuth = 1\nIP = 10.0.0.138\nPort = 8080\n"
        L"[Beta]\nURL = cgi/wan\n");
    ASSERT_EQ(list.GetRouters().size(), 2u);
    const CRouterList::Router& alpha = list.GetRouters()[0];
    EXPECT_EQ(alpha.id, 12);
    EXPECT_EQ(alpha.name, L"Alpha 100");
    EXPECT_EQ(alpha.url, L"/status.htm");
    EXPECT_EQ(alpha.header, L"X-User: %login");
    EXPECT_EQ(alpha.auth, CRouterList::kAuthClearText);
    EXPECT_EQ(alpha.ip, 0x0A00008Au);
    EXPECT_EQ(alpha.port, 8080);

    // The defaults, and a path without its leading "/".
    const CRouterList::Router& beta = list.GetRouters()[1];
    EXPECT_EQ(beta.id, 7);
    EXPECT_EQ(beta.url, L"/cgi/wan");
    EXPECT_EQ(beta.header, L"");
    EXPECT_EQ(beta.auth, CRouterList::kAuthBasic);
    EXPECT_EQ(beta.ip, CRouterList::kDefaultIp);
    EXPECT_EQ(beta.port, 80);

    EXPECT_EQ(list.Find(7), &beta);
    EXPECT_EQ(list.Find(99), nullptr);
}

TEST(RouterList, BadValuesFallBackAndModelsWithoutPageAreLeftOut)
{
    struct Case {
        const wchar_t* section;  // the body of the model's section
        bool listed;
        uint32_t ip;
        int port;
        int auth;
    } cases[] = {
        {L"URL = /s\nIP = 300.1.1.1\n", true, CRouterList::kDefaultIp, 80, 2},
        {L"URL = /s\nIP = router\n", true, CRouterList::kDefaultIp, 80, 2},
        {L"URL = /s\nIP = 192.168.0.1\nPort = 0\n", true, 0xC0A80001, 80, 2},
        {L"URL = /s\nPort = 70000\nAuth = 0\n", true, CRouterList::kDefaultIp, 80, 0},
        {L"URL = /s\nAuth = 5\n", true, CRouterList::kDefaultIp, 80, 5},
        {L"URL =\n", false, 0, 0, 0},
        {L"Header = X: y\n", false, 0, 0, 0},
    };
    for (const Case& c : cases) {
        const CRouterList list = Load(std::wstring(L"[Routers]\n3 = M\n[M]\n") + c.section);
        SCOPED_TRACE(std::string(c.section, c.section + wcslen(c.section)));
        ASSERT_EQ(list.GetRouters().size(), c.listed ? 1u : 0u);
        if (!c.listed)
            continue;
        EXPECT_EQ(list.GetRouters()[0].ip, c.ip);
        EXPECT_EQ(list.GetRouters()[0].port, c.port);
        EXPECT_EQ(list.GetRouters()[0].auth, c.auth);
    }
}

TEST(RouterList, KeyThatIsNoNumberGivesIdZeroAndMissingSectionIsSkipped)
{
    const CRouterList list = Load(L"[Routers]\nabc = M\n5 = Missing\n[M]\nURL = /x\n");
    ASSERT_EQ(list.GetRouters().size(), 1u);
    EXPECT_EQ(list.GetRouters()[0].id, 0);
    // ID 0 is a custom page, never a model.
    EXPECT_EQ(list.Find(0), nullptr);
}

TEST(RouterList, FileThatCannotBeOpenedGivesAnEmptyList)
{
    CRouterList list;
    EXPECT_FALSE(list.LoadRouters(std::filesystem::path(L"no such folder") / L"routers.cfg"));
    EXPECT_TRUE(list.GetRouters().empty());
}

}  // namespace
