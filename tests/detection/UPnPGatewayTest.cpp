/*
 * Tests CUPnPGateway against fake finder, device and service objects, with no network involved.
 * Fixture hands the gateway a finder factory that counts creations and returns a FakeFinder
 * recording into a shared FinderLog. Once Initialize has started a search, the test plays
 * announcements and removals through the callback captured there. Options such as UseUDN are
 * written to a sandboxed registry before Initialize reads them. QueryExternalAddress is also
 * tested directly on hand-built device trees.
 */
#include "detection/UPnPGateway.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "config/Registry.h"
#include "config/Section.h"
#include "detection/GatewaySet.h"
#include "tests/detection/TestConnectoid.h"
#include "tests/support/RegistrySandbox.h"

using namespace connection_test;

namespace {

// A service whose GetExternalIPAddress answers a given text or fails.
class FakeService : public IQxUPnPService {
public:
    // result decides the outcome of every InvokeAction; with the default S_OK each call hands back
    // answer.
    FakeService(std::wstring type, std::wstring answer, HRESULT result = S_OK)
        : type(std::move(type)), answer(std::move(answer)), result(result)
    {
    }
    std::wstring ServiceTypeIdentifier() const override { return type; }
    // Counts calls and checks that only GetExternalIPAddress is asked for. On success out is
    // replaced by the single answer; on failure out is left untouched, so the caller sees only the
    // HRESULT.
    HRESULT InvokeAction(const std::wstring& action, std::vector<std::wstring>& out) override
    {
        ++invoked;
        EXPECT_EQ(action, L"GetExternalIPAddress");
        if (SUCCEEDED(result))
            out = {answer};
        return result;
    }
    // Only stores the pointer and does not own it; tests later play state changes through it.
    HRESULT AddCallback(IQxUPnPServiceCallback* cb) override
    {
        callback = cb;
        return S_OK;
    }

    std::wstring type;
    std::wstring answer;
    HRESULT result;
    int invoked = 0;
    IQxUPnPServiceCallback* callback = nullptr;
};

// Fields are public so that tests can wire trees by hand; HasChildren is derived from children, so
// the two always agree.
class FakeDevice : public IQxUPnPDevice {
public:
    explicit FakeDevice(std::wstring udn, std::wstring model = L"", std::wstring presentation = L"")
        : udn(std::move(udn)), model(std::move(model)), presentation(std::move(presentation))
    {
    }
    std::wstring UniqueDeviceName() const override { return udn; }
    std::wstring ModelName() const override { return model; }
    std::wstring PresentationURL() const override { return presentation; }
    bool HasChildren() const override { return !children.empty(); }
    std::vector<std::shared_ptr<IQxUPnPDevice>> Children() const override { return children; }
    std::vector<std::shared_ptr<IQxUPnPService>> Services() const override { return services; }

    std::wstring udn, model, presentation;
    std::vector<std::shared_ptr<IQxUPnPDevice>> children;
    std::vector<std::shared_ptr<IQxUPnPService>> services;
};

// Records the search; the test plays the device's announcements.
struct FinderLog {
    std::wstring target;
    // Captured so the test can announce devices as if the finder had found them.
    IQxUPnPDeviceFinderCallback* callback = nullptr;
    // Set to the handle handed out, so an announcement can name the gateway's own search.
    LONG handle = 0;
    // Counts calls of the finder factory, which shows whether a new search was made.
    int created = 0;
    int cancelled = 0;
    // When set, StartAsyncFind fails, while CreateAsyncFind still succeeds and hands out a handle.
    bool failStart = false;
};

class FakeFinder : public IQxUPnPDeviceFinder {
public:
    explicit FakeFinder(FinderLog& log) : m_log(log) {}
    HRESULT CreateAsyncFind(const std::wstring& target, DWORD, IQxUPnPDeviceFinderCallback* callback,
                            LONG& handle) override
    {
        m_log.target = target;
        m_log.callback = callback;
        // The same handle goes to the caller and to the log, so Fixture::Announce reports under
        // the gateway's own search; handle + 1 (42) then stands for a foreign search.
        handle = m_log.handle = 41;
        return S_OK;
    }
    HRESULT StartAsyncFind(LONG) override { return m_log.failStart ? E_FAIL : S_OK; }
    HRESULT CancelAsyncFind(LONG) override
    {
        ++m_log.cancelled;
        return S_OK;
    }

private:
    // A reference into Fixture::log. Fixture declares log before gateway, so the gateway and its
    // finder are destroyed before the log.
    FinderLog& m_log;
};

class ListeningConnectoid : public TestConnectoid {
public:
    ListeningConnectoid() : TestConnectoid(L"LAN") {}
    // Counts the notifications the gateway sends its owning connectoid.
    void OnGatewayChanged() override { ++changes; }
    int changes = 0;
};

constexpr wchar_t kWanIp[] = L"urn:schemas-upnp-org:service:WANIPConnection:1";

struct Fixture {
    Fixture()
    {
        // The factory captures this, so the Fixture must not be moved or copied once built.
        gateway = std::make_unique<CUPnPGateway>(&owner, [this] {
            ++log.created;
            return std::make_unique<FakeFinder>(log);
        });
    }
    void UseUdn(DWORD on) { CRegistry::WriteNumber(L"Options", L"UseUDN", on); }
    // Needs Initialize to have run first; before that log.callback is null.
    void Announce(const std::shared_ptr<IQxUPnPDevice>& device) { log.callback->DeviceAdded(log.handle, device); }
    std::wstring Address()
    {
        std::wstring address;
        // "(none)" keeps a failed read apart from an empty address.
        return gateway->GetAddress(address) ? address : L"(none)";
    }

    // Members are built in declaration order, so the sandbox exists before any registry access.
    // The gateway is made last, in the constructor body.
    CRegistrySandbox sandbox{L"QxUPnPTest"};
    ListeningConnectoid owner;
    FinderLog log;
    std::unique_ptr<CUPnPGateway> gateway;
};

// A router as miniupnpd describes one: IGD > WANDevice > WANConnectionDevice > WANIPConnection.
std::shared_ptr<FakeDevice> Router(const std::wstring& udn, const std::wstring& answer,
                                   std::shared_ptr<FakeService>* service = nullptr)
{
    auto wan = std::make_shared<FakeService>(kWanIp, answer);
    auto connection = std::make_shared<FakeDevice>(udn + L"-c");
    connection->services = {wan};
    auto wanDevice = std::make_shared<FakeDevice>(udn + L"-w");
    wanDevice->children = {connection};
    auto root = std::make_shared<FakeDevice>(udn, L"Model " + udn, L"http://192.168.1.1:80/index.html");
    root->children = {wanDevice};
    if (service)
        *service = wan;
    return root;
}

TEST(UPnPGateway, SearchTargetFollowsTheUseUdnOption)
{
    struct Case {
        DWORD useUdn;
        const wchar_t* udn;
        const wchar_t* target;
        bool bound;
    } cases[] = {
        {0, L"uuid:a", CUPnPGateway::kInternetGatewayDevice, false},
        {1, L"uuid:a", L"uuid:a", true},
        {1, L"", CUPnPGateway::kInternetGatewayDevice, true},  // no device chosen yet
    };
    for (const Case& c : cases) {
        Fixture f;
        f.UseUdn(c.useUdn);
        f.gateway->SetUdn(c.udn);
        ASSERT_TRUE(f.gateway->Initialize());
        EXPECT_EQ(f.log.target, c.target);
        EXPECT_EQ(f.gateway->IsBoundToUdn(), c.bound);
        // A second Initialize keeps the running search, so created stays 1; Suspend(true) then
        // cancels that search exactly once.
        EXPECT_TRUE(f.gateway->Initialize());  // a running search is kept
        EXPECT_EQ(f.log.created, 1);
        f.gateway->Suspend(true);
        EXPECT_EQ(f.log.cancelled, 1);
        EXPECT_FALSE(f.gateway->IsSearching());
    }
}

TEST(UPnPGateway, DisabledOrUnstartableGatewaysDoNotSearch)
{
    Fixture disabled;
    disabled.gateway->SetEnabled(false);
    // A disabled gateway reports success but never asks the factory for a finder.
    EXPECT_TRUE(disabled.gateway->Initialize());
    EXPECT_EQ(disabled.log.created, 0);

    Fixture failing;
    failing.log.failStart = true;
    // Creation succeeds but start fails. Initialize returns false and cancels the search it
    // created, so cancelled is 1.
    EXPECT_FALSE(failing.gateway->Initialize());
    EXPECT_EQ(failing.log.cancelled, 1);
    EXPECT_FALSE(failing.gateway->IsSearching());
}

TEST(UPnPGateway, AddressQueryTakesTheFirstWanServiceWithAValidAddress)
{
    auto lanDevice = std::make_shared<FakeDevice>(L"uuid:lan");
    // A LAN service that would answer is never asked, because only WAN connection service types
    // qualify.
    lanDevice->services = {std::make_shared<FakeService>(L"urn:schemas-upnp-org:service:LANHostConfigManagement:1",
                                                         L"10.0.0.1")};
    struct Case {
        const char* name;
        std::vector<std::shared_ptr<FakeService>> services;
        bool lanChildFirst;
        const wchar_t* address;  // empty: the query fails
    } cases[] = {
        {"LAN device before the WAN device", {std::make_shared<FakeService>(kWanIp, L"81.2.3.4")}, true, L"81.2.3.4"},
        {"PPP service, any case",
         {std::make_shared<FakeService>(L"urn:schemas-upnp-org:service:wanpppconnection:1", L"81.2.3.5")}, false,
         L"81.2.3.5"},
        {"a failing service, then one that answers",
         {std::make_shared<FakeService>(kWanIp, L"", E_FAIL), std::make_shared<FakeService>(kWanIp, L"81.2.3.6")},
         false, L"81.2.3.6"},
        {"text that is no address is skipped",
         {std::make_shared<FakeService>(kWanIp, L"81.2.3.7\"; calc"), std::make_shared<FakeService>(kWanIp, L"81.2.3.8")},
         false, L"81.2.3.8"},
        {"an empty answer (WAN down)", {std::make_shared<FakeService>(kWanIp, L"")}, false, L""},
        {"no WAN service", {}, true, L""},
    };
    for (const Case& c : cases) {
        auto wan = std::make_shared<FakeDevice>(L"uuid:wan");
        // The cases are tried in order: a failing service or an answer that is not an address
        // moves on to the next service. An empty answer ends with failure.
        wan->services.assign(c.services.begin(), c.services.end());
        FakeDevice root(L"uuid:root");
        if (c.lanChildFirst)
            root.children.push_back(lanDevice);
        root.children.push_back(wan);
        // The root's own services are not asked once it has children.
        root.services = {std::make_shared<FakeService>(kWanIp, L"99.9.9.9")};
        std::wstring address;
        const HRESULT hr = CUPnPGateway::QueryExternalAddress(root, address);
        // A non-empty expected address means the query must succeed; an empty one means it must
        // fail.
        EXPECT_EQ(SUCCEEDED(hr), *c.address != 0) << c.name;
        EXPECT_EQ(address, c.address) << c.name;
    }
}

TEST(UPnPGateway, AnnouncementsGiveTheAddressAndRemovalsTakeItBack)
{
    Fixture f;
    f.UseUdn(0);
    ASSERT_TRUE(f.gateway->Initialize());
    // With no device announced yet, the name is the searched type and the address text is
    // "(Default)".
    EXPECT_EQ(f.gateway->GetName(), L"InternetGatewayDevice");
    EXPECT_EQ(f.gateway->GetAddressText(), L"(Default)");

    f.Announce(Router(L"uuid:a", L"81.2.3.4"));
    EXPECT_EQ(f.Address(), L"81.2.3.4");
    // The first announcement gives one change. The second device and the removal in 369 each add
    // one, which makes the 3 checked in 371.
    EXPECT_EQ(f.owner.changes, 1);
    EXPECT_EQ(f.gateway->GetUdn(), L"uuid:a");
    EXPECT_EQ(f.gateway->GetName(), L"Model uuid:a");
    EXPECT_EQ(f.gateway->GetAddressText(), L"192.168.1.1");
    EXPECT_EQ(f.gateway->GetDescription(), L"Universal Plug-and-Play Gateway @ 192.168.1.1\nModel uuid:a");

    // Another search's report and another device's removal change nothing.
    f.log.callback->DeviceAdded(f.log.handle + 1, Router(L"uuid:x", L"81.9.9.9"));
    f.log.callback->DeviceRemoved(f.log.handle, L"uuid:other");
    EXPECT_EQ(f.Address(), L"81.2.3.4");

    // The latest device to announce itself becomes the gateway's device.
    f.Announce(Router(L"uuid:b", L"81.2.3.5"));
    EXPECT_EQ(f.gateway->GetUdn(), L"uuid:b");
    EXPECT_EQ(f.Address(), L"81.2.3.5");

    // The removal names uuid:b in upper case and still matches, so UDNs are compared without
    // regard to case.
    f.log.callback->DeviceRemoved(f.log.handle, L"UUID:B");
    EXPECT_EQ(f.Address(), L"(none)");
    EXPECT_EQ(f.owner.changes, 3);  // the connection hears that the router left

    // An announcement without an address leaves the result not valid.
    f.Announce(Router(L"uuid:b", L""));
    EXPECT_EQ(f.Address(), L"(none)");
}

TEST(UPnPGateway, BoundToItsDeviceEveryRemovalOfTheSearchCounts)
{
    Fixture f;
    f.UseUdn(1);
    f.gateway->SetUdn(L"uuid:chosen");
    ASSERT_TRUE(f.gateway->Initialize());
    f.Announce(Router(L"uuid:chosen", L"81.2.3.4"));
    EXPECT_EQ(f.gateway->GetUdn(), L"uuid:chosen");
    EXPECT_EQ(f.Address(), L"81.2.3.4");
    // Bound to uuid:chosen, the gateway accepts its device's removal from its own search and marks
    // the address not valid.
    f.log.callback->DeviceRemoved(f.log.handle, L"uuid:chosen");
    EXPECT_EQ(f.Address(), L"(none)");
}

TEST(UPnPGateway, EventsOfTheWanServiceReportTheNewAddressAtOnce)
{
    Fixture f;
    ASSERT_TRUE(f.gateway->Initialize());
    std::shared_ptr<FakeService> wan;
    f.Announce(Router(L"uuid:a", L"81.2.3.4", &wan));
    // The subscription goes to the service that answered the query, so only that service's events
    // count.
    ASSERT_NE(wan->callback, nullptr) << "the gateway subscribes to the service that answered";

    wan->callback->StateVariableChanged(*wan, L"ExternalIPAddress", L"81.2.3.99");
    EXPECT_EQ(f.Address(), L"81.2.3.99");
    // Trace: the announcement gives changes 1, the new address 2, the empty address 3. The invalid
    // text in 406 finds the result already not valid and adds none, so the count stays 3.
    EXPECT_EQ(f.owner.changes, 2);
    // Any variable other than ExternalIPAddress is ignored.
    wan->callback->StateVariableChanged(*wan, L"PortMappingNumberOfEntries", L"3");
    EXPECT_EQ(f.Address(), L"81.2.3.99");
    wan->callback->StateVariableChanged(*wan, L"ExternalIPAddress", L"");
    EXPECT_EQ(f.Address(), L"(none)");
    wan->callback->StateVariableChanged(*wan, L"ExternalIPAddress", L"81.2.3.4<script>");
    EXPECT_EQ(f.Address(), L"(none)");
    EXPECT_EQ(f.owner.changes, 3);
}

TEST(UPnPGateway, LoadedAndSavedWithItsDevice)
{
    CRegistrySandbox sandbox(L"QxUPnPTest");
    {
        // The CRegSection object chooses the key that CRegistry calls use within its scope.
        // Writing under Gateways\\1 of connection 1 lets LoadFromRegistry, run inside
        // Connections\\1, find the gateway.
        CRegSection section(L"Connections\\1\\Gateways\\1");
        CRegistry::WriteNumber(L"Type", 5);
        CRegistry::WriteNumber(L"Enabled", 0);
        CRegistry::WriteString(L"Device", L"Router 9");
        CRegistry::WriteString(L"UDN", L"uuid:r9");
    }
    CGatewaySet set(nullptr);
    {
        CRegSection section(L"Connections\\1");
        set.LoadFromRegistry();
    }
    ASSERT_EQ(set.GetGateways().size(), 1u);
    // Type 5 is loaded as a CUPnPGateway, which makes this cast hold; the check in 428 confirms
    // the type.
    auto& gateway = static_cast<CUPnPGateway&>(*set.GetGateways()[0]);
    EXPECT_EQ(gateway.GetType(), CGateway::kUPnP);
    EXPECT_EQ(gateway.GetUdn(), L"uuid:r9");
    EXPECT_EQ(gateway.GetName(), L"Router 9");
    // With Enabled 0, loading starts no search.
    EXPECT_FALSE(gateway.IsSearching());  // not enabled
    {
        CRegSection section(L"Connections\\2");
        // Saving inside Connections\\2 writes the same Type, UDN and Device values under that key,
        // which 436 to 439 read back.
        ASSERT_TRUE(set.SaveToRegistry());
    }
    CRegSection section(L"Connections\\2\\Gateways\\1");
    EXPECT_EQ(CRegistry::ReadNumber(L"Type", 0), 5u);
    EXPECT_EQ(CRegistry::ReadString(L"UDN", L""), L"uuid:r9");
    EXPECT_EQ(CRegistry::ReadString(L"Device", L""), L"Router 9");
}

}  // namespace
