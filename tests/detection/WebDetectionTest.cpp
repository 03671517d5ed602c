// The built-in web detection against real pages served by nginx
// (page-peers.sh): what is read out of a page, the pages taken in turn,
// cancelling, and the periodic detection of a gateway set.
#include "detection/WebDetection.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <fstream>
#include <string>
#include <thread>

#include "detection/AdapterConnectoid.h"
#include "detection/Gateway.h"
#include "detection/GatewaySet.h"
#include "detection/WebGateway.h"
#include "tests/ddns/PeersFile.h"

namespace {

std::wstring Page(const char* path)
{
    static const std::string port = ReadPeersFile(QX_PAGE_PEERS_FILE)["http"];
    return L"http://127.0.0.1:" + std::wstring(port.begin(), port.end()) + std::wstring(path, path + strlen(path));
}

// Writes a "scripts.cfg" listing the given pages and loads it.
void LoadScripts(std::initializer_list<const char*> pages)
{
    const std::wstring path = std::wstring(QX_PAGE_PEERS_DIR) + L"\\scripts.cfg";
    {
        std::wofstream out(path.c_str());
        out << L"[Version]\nFileVersion = 1.0.0.1\n[Detection]\n";
        for (const char* page : pages)
            out << L"IP = " << Page(page) << L"\n";
        out << L"ON = http://127.0.0.1/\n";
    }
    ASSERT_TRUE(CWebDetection::Get().LoadScripts(path));
}

class WebDetectionTest : public testing::Test {
protected:
    void SetUp() override { CWebDetection::Get().SetCancelled(false); }
    void TearDown() override { CWebDetection::Get().SetCancelled(false); }
};

TEST_F(WebDetectionTest, APageGivesItsFirstAcceptableAddress)
{
    const struct {
        const char* page;
        bool acceptPrivate;
        const wchar_t* exclusions;
        const wchar_t* expected;  // null: none
    } cases[] = {
        {"/plain", false, L"", L"203.0.113.7"},
        {"/mixed", false, L"", L"203.0.113.8"},
        {"/mixed", true, L"", L"192.168.0.10"},
        {"/mixed", false, L"203.0.113.*", nullptr},
        {"/none", false, L"", nullptr},
        {"/huge", false, L"", nullptr},    // the address lies beyond what is read
        {"/error", false, L"", nullptr},   // an error page, whatever it holds
        {"/missing", false, L"", nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.page);
        std::wstring address = L"stale";
        const bool found = CWebDetection::Get().FetchAndExtract(Page(c.page), L"", c.exclusions, c.acceptPrivate,
                                                                address);
        EXPECT_EQ(found, c.expected != nullptr);
        EXPECT_EQ(address, c.expected ? c.expected : L"");
    }
}

TEST_F(WebDetectionTest, DetectionMovesOnFromAFailingPageAndStartsAfterTheLastOneAsked)
{
    LoadScripts({"/none", "/plain", "/mixed"});
    std::wstring address;
    ASSERT_TRUE(CWebDetection::Get().DetectAddress(false, L"", address));
    EXPECT_EQ(address, L"203.0.113.7");
    ASSERT_TRUE(CWebDetection::Get().DetectAddress(false, L"", address));
    EXPECT_EQ(address, L"203.0.113.8") << "the next detection starts with the third page";
}

TEST_F(WebDetectionTest, CancellingEndsASlowPageAndAnyFurtherPage)
{
    LoadScripts({"/slow", "/plain"});
    std::thread canceller([] {
        std::this_thread::sleep_for(std::chrono::milliseconds(500));
        CWebDetection::Get().SetCancelled(true);
    });
    std::wstring address;
    EXPECT_FALSE(CWebDetection::Get().DetectAddress(false, L"", address));
    canceller.join();
    EXPECT_TRUE(address.empty()) << "the second page was not asked";
}

// The built-in gateway of an adapter's set finds the address by itself
// once the periodic detection runs, and stops with the set.
TEST_F(WebDetectionTest, PeriodicDetectionOfAnEmptyListUsesTheWebPages)
{
    LoadScripts({"/plain"});
    CAdapterConnectoid adapter(L"", L"00-11-22-33-44-55", 0);
    CGatewaySet set(&adapter);
    ASSERT_TRUE(set.Create());
    set.SetPeriodic(true, std::chrono::milliseconds(100));
    ASSERT_TRUE(set.NeedsPolling());
    ASSERT_TRUE(set.StartThread());
    std::wstring address;
    for (int i = 0; i < 200 && !set.GetAddress(address); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    EXPECT_EQ(address, L"203.0.113.7");
    set.Suspend(true);
}

}  // namespace
