// The UPnP gateway against a real Internet gateway device (miniupnpd).
// Runs inside the LAN namespace that tests/e2e/upnp-peer.sh prepares; the
// script names a folder through which the test asks it to change the
// router (its WAN address, stopping and starting it). Skipped elsewhere.

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>

#include "config/Registry.h"
#include "detection/UPnPGateway.h"
#include "tests/support/RegistrySandbox.h"
#include "tests/support/Winsock.h"
#include "util/Utf.h"

namespace {

using namespace std::chrono_literals;

std::string Env(const char* name)
{
    const char* value = std::getenv(name);
    return value ? value : "";
}

// Asks the script for a change of the router and waits until it is made.
bool Router(const std::string& command)
{
    const std::string folder = Env("QX_UPNP_CONTROL");
    const std::string request = folder + "\\request.txt", reply = folder + "\\reply.txt";
    {
        std::ofstream out(request + ".tmp", std::ios::trunc | std::ios::binary);
        out << command << "\n";
    }
    if (!MoveFileExA((request + ".tmp").c_str(), request.c_str(), MOVEFILE_REPLACE_EXISTING))
        return false;
    for (int i = 0; i < 300; ++i) {
        std::ifstream in(reply);
        if (in) {
            std::string status;
            std::getline(in, status);
            in.close();
            DeleteFileA(reply.c_str());
            return status == "ok";
        }
        std::this_thread::sleep_for(50ms);
    }
    return false;
}

// The gateway's address once it is the expected one (empty: not valid).
bool WaitFor(CUPnPGateway& gateway, const std::wstring& expected, std::chrono::milliseconds limit)
{
    const auto end = std::chrono::steady_clock::now() + limit;
    for (;;) {
        std::wstring address;
        if (!gateway.GetAddress(address))
            address.clear();
        if (address == expected)
            return true;
        if (std::chrono::steady_clock::now() > end)
            return false;
        std::this_thread::sleep_for(20ms);
    }
}

class UPnPPeer : public testing::Test {
protected:
    void SetUp() override
    {
        if (Env("QX_UPNP_CONTROL").empty())
            GTEST_SKIP() << "needs the router of tests/e2e/upnp-peer.sh";
        udn = utf::FromUtf8(Env("QX_UPNP_UDN"));
        wan = utf::FromUtf8(Env("QX_UPNP_WAN"));
    }
    void UseUdn(DWORD on) { CRegistry::WriteNumber(L"Options", L"UseUDN", on); }

    Winsock winsock;
    CRegistrySandbox sandbox{L"QxUPnPPeer"};
    std::wstring udn;
    std::wstring wan;
};

TEST_F(UPnPPeer, FindsTheRouterAndReadsItsWanAddress)
{
    UseUdn(0);
    CUPnPGateway gateway(nullptr);
    ASSERT_TRUE(gateway.Initialize());
    ASSERT_TRUE(WaitFor(gateway, wan, 10s));
    EXPECT_EQ(gateway.GetUdn(), udn);
    EXPECT_EQ(gateway.GetName(), L"QX Test Router");
    EXPECT_EQ(gateway.GetAddressText(), L"192.168.77.1");
}

TEST_F(UPnPPeer, AWanAddressChangeArrivesByEventAndAByeByeEndsTheResult)
{
    UseUdn(0);
    CUPnPGateway gateway(nullptr);
    ASSERT_TRUE(gateway.Initialize());
    ASSERT_TRUE(WaitFor(gateway, wan, 10s));

    // Announcements come every 30 s: only the event is this quick.
    ASSERT_TRUE(Router("wan 81.2.4.5"));
    EXPECT_TRUE(WaitFor(gateway, L"81.2.4.5", 5s));
    ASSERT_TRUE(Router("wan " + utf::ToUtf8(wan)));
    EXPECT_TRUE(WaitFor(gateway, wan, 5s));

    ASSERT_TRUE(Router("stop"));
    EXPECT_TRUE(WaitFor(gateway, L"", 5s)) << "the byebye marks the result not valid";
    // Switched on again, the router announces itself and is heard.
    ASSERT_TRUE(Router("start"));
    EXPECT_TRUE(WaitFor(gateway, wan, 10s));
    // ... and its events reach the gateway again.
    ASSERT_TRUE(Router("wan 81.2.4.6"));
    EXPECT_TRUE(WaitFor(gateway, L"81.2.4.6", 5s));
    ASSERT_TRUE(Router("wan " + utf::ToUtf8(wan)));
}

TEST_F(UPnPPeer, BoundToAUdnOnlyThatDeviceIsHeard)
{
    UseUdn(1);
    CUPnPGateway other(nullptr);
    other.SetUdn(L"uuid:00000000-0000-0000-0000-000000000000");
    ASSERT_TRUE(other.Initialize());
    CUPnPGateway bound(nullptr);
    bound.SetUdn(udn);
    ASSERT_TRUE(bound.Initialize());
    EXPECT_TRUE(WaitFor(bound, wan, 10s));
    std::this_thread::sleep_for(3s);  // the other search is complete by now
    std::wstring address;
    EXPECT_FALSE(other.GetAddress(address));
}

// Stopping a search never hangs, also while the device is being asked.
TEST_F(UPnPPeer, CancellingIsQuick)
{
    UseUdn(0);
    for (int i = 0; i < 5; ++i) {
        CUPnPGateway gateway(nullptr);
        ASSERT_TRUE(gateway.Initialize());
        std::this_thread::sleep_for(std::chrono::milliseconds(20 * i));
        const auto start = std::chrono::steady_clock::now();
        gateway.Uninitialize();
        EXPECT_LT(std::chrono::steady_clock::now() - start, 1500ms);
    }
}

}  // namespace
