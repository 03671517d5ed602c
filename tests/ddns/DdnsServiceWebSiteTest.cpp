// A plug-in's "WebSite" is outside input: the shell opens only web
// addresses from it, never a file or a program.

#include <gtest/gtest.h>

#include "ddns/DdnsService.h"
#include "ddns/DdnsServices.h"
#include "tests/ddns/HostFixture.h"

using namespace host_test;

namespace {

TEST(DdnsServiceWebSite, OnlyWebAddressesAreHandedToTheShell)
{
    FakeEnvironment environment;
    DdnsTree tree{environment};
    for (const wchar_t* site : {L"file:///C:/windows/system32/calc.exe", L"C:\\windows\\system32\\calc.exe",
                                L"calc.exe"}) {
        std::wstring plugin = HttpPlugin(L"Fictional", L"http://localhost/nic");
        plugin.replace(plugin.find(L"http://www.fictional.test/\n"), 27, std::wstring(site) + L"\n");
        environment.WritePlugin(L"fictional.dns", plugin);
        CDdnsService* service = tree.List()->AddService(L"", L"fictional.dns");
        ASSERT_TRUE(service) << site;
        EXPECT_TRUE(service->HasWebSite());
        EXPECT_FALSE(service->OpenWebSiteUrl()) << site;
        tree.List()->DeleteChildren();
    }
}

}  // namespace
