/*
 * These tests check how a gateway set chooses an external address, and how a gateway keeps its own
 * detection result. TestGateway takes its result from SetResult and counts every GetAddress call,
 * ListeningConnectoid counts the change notices an owner receives, and MakeGateway builds a
 * gateway from an enabled flag and an optional result. The cases cover list order, passing over
 * gateways that are disabled or have no result, refusing private addresses unless they are
 * accepted, and falling back to a built-in gateway when the list is empty.
 */
#include "detection/GatewaySet.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "detection/Gateway.h"
#include "tests/detection/TestConnectoid.h"

using namespace connection_test;

namespace {

// A gateway whose result the test sets through SetResult; counts how often
// the set asks it.
class TestGateway : public CGateway {
public:
    // The owner may be null; the last test shows that a gateway without an owner still keeps its
    // result.
    explicit TestGateway(CConnectoid* owner = nullptr) : CGateway(kHttp, owner) {}
    std::wstring GetDescription() const override { return L"test"; }
    std::wstring GetAddressText() const override { return GetDevice(); }
    bool Initialize() override { return true; }
    void Uninitialize() override {}
    // The call is counted before the base class answers, so a test can prove that a disabled
    // gateway is never asked.
    bool GetAddress(std::wstring& address) override
    {
        ++asked;
        return CGateway::GetAddress(address);
    }

    int asked = 0;
};

// A connection that counts the gateway changes it is told of.
class ListeningConnectoid : public TestConnectoid {
public:
    ListeningConnectoid() : TestConnectoid(L"LAN") {}
    void OnGatewayChanged() override { ++changes; }

    int changes = 0;
};

struct GatewaySpec {
    bool enabled;
    std::optional<std::wstring> result;   // none: the last detection failed
};

// SetResult is called only when the spec has a result, so a spec without one leaves the gateway
// with no valid result, just as after a failed detection.
std::unique_ptr<TestGateway> MakeGateway(const GatewaySpec& spec)
{
    auto gateway = std::make_unique<TestGateway>();
    gateway->SetEnabled(spec.enabled);
    if (spec.result)
        gateway->SetResult(true, *spec.result);
    return gateway;
}

TEST(GatewaySet, TheFirstEnabledGatewayWithAResultGivesTheAddress)
{
    const struct {
        const char* what;
        std::vector<GatewaySpec> gateways;
        bool acceptPrivate;
        std::optional<std::wstring> expected;
    } cases[] = {
        {"the first in list order wins", {{true, L"81.1.1.1"}, {true, L"82.2.2.2"}}, false, L"81.1.1.1"},
        {"one without a result is passed over", {{true, std::nullopt}, {true, L"82.2.2.2"}}, false, L"82.2.2.2"},
        {"a disabled one is passed over", {{false, L"81.1.1.1"}, {true, L"82.2.2.2"}}, false, L"82.2.2.2"},
        {"none with a result", {{true, std::nullopt}, {false, L"81.1.1.1"}}, false, std::nullopt},
        {"a private result is refused, not passed over", {{true, L"192.168.1.2"}, {true, L"82.2.2.2"}}, false,
         std::nullopt},
        {"10.x is private too", {{true, L"10.0.0.7"}}, false, std::nullopt},
        {"172.32.x is not", {{true, L"172.32.0.1"}}, false, L"172.32.0.1"},
        {"a private result is taken when accepted", {{true, L"192.168.1.2"}, {true, L"82.2.2.2"}}, true,
         L"192.168.1.2"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        CGatewaySet set(nullptr);
        set.SetParameters(c.acceptPrivate, L"");
        std::vector<TestGateway*> gateways;
        for (const GatewaySpec& spec : c.gateways) {
            auto gateway = MakeGateway(spec);
            gateways.push_back(gateway.get());
            set.Add(std::move(gateway));
        }
        std::wstring address = L"untouched";
        EXPECT_EQ(set.GetAddress(address), c.expected.has_value());
        EXPECT_EQ(address, c.expected.value_or(L"untouched"));
        // Only disabled gateways are checked, because an enabled one may be asked even when its
        // result is passed over.
        for (size_t i = 0; i < gateways.size(); ++i) {
            if (!c.gateways[i].enabled) {
                EXPECT_EQ(gateways[i]->asked, 0) << "disabled gateway " << i << " was asked";
            }
        }
    }
}

TEST(GatewaySet, AnEmptyListAsksTheBuiltInGatewayOnly)
{
    CGatewaySet set(nullptr);
    std::wstring address;
    EXPECT_FALSE(set.GetAddress(address)) << "no built-in gateway yet";

    auto builtIn = MakeGateway({true, L"81.1.1.1"});
    TestGateway* web = builtIn.get();
    set.SetBuiltIn(std::move(builtIn));
    ASSERT_TRUE(set.GetAddress(address));
    EXPECT_EQ(address, L"81.1.1.1");

    // Once the list has a gateway of its own, the built-in one is no longer asked: its count,
    // reset to 0, stays at 0.
    set.Add(MakeGateway({true, L"82.2.2.2"}));
    web->asked = 0;
    ASSERT_TRUE(set.GetAddress(address));
    EXPECT_EQ(address, L"82.2.2.2");
    EXPECT_EQ(web->asked, 0);

    // Private results of the built-in gateway are refused as any other's.
    CGatewaySet privateSet(nullptr);
    privateSet.SetBuiltIn(MakeGateway({true, L"192.168.1.2"}));
    EXPECT_FALSE(privateSet.GetAddress(address));
}

TEST(Gateway, SetResultKeepsTheResultAndTellsTheOwnerOfChangesOnly)
{
    ListeningConnectoid owner;
    TestGateway gateway(&owner);
    const struct {
        const char* what;
        bool valid;
        const wchar_t* address;
        int changes;   // the owner's count afterwards
        std::optional<std::wstring> result;
    } steps[] = {
        {"failure after nothing", false, L"", 0, std::nullopt},
        {"0.0.0.0 is no address", true, L"0.0.0.0", 0, std::nullopt},
        {"an empty text is no address", true, L"", 0, std::nullopt},
        {"a first address", true, L"81.1.1.1", 1, L"81.1.1.1"},
        {"the same address again", true, L"81.1.1.1", 1, L"81.1.1.1"},
        {"another address", true, L"81.1.1.2", 2, L"81.1.1.2"},
        {"a failure after an address", false, L"", 3, std::nullopt},
        {"another failure", false, L"81.1.1.2", 3, std::nullopt},
        {"0.0.0.0 after a failure", true, L"0.0.0.0", 3, std::nullopt},
        {"an address again", true, L"81.1.1.2", 4, L"81.1.1.2"},
    };
    for (const auto& step : steps) {
        SCOPED_TRACE(step.what);
        gateway.SetResult(step.valid, step.address);
        EXPECT_EQ(owner.changes, step.changes);
        EXPECT_EQ(gateway.IsValid(), step.result.has_value());
        std::wstring address = L"untouched";
        EXPECT_EQ(gateway.GetAddress(address), step.result.has_value());
        EXPECT_EQ(address, step.result.value_or(L"untouched"));
    }
}

TEST(Gateway, SetResultWithoutOwnerOnlyKeepsTheResult)
{
    TestGateway gateway;
    gateway.SetResult(true, L"81.1.1.1");
    std::wstring address;
    ASSERT_TRUE(gateway.GetAddress(address));
    EXPECT_EQ(address, L"81.1.1.1");
}

}  // namespace
