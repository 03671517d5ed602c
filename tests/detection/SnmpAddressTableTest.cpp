// The address walk against agents held in memory: well-behaved ones, and
// faulty ones that would keep a walk going for ever.
#include "detection/SnmpAddressTable.h"
#include "detection/SnmpSession.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>
#include <vector>

using namespace snmp;

namespace {

CSnmpOid Oid(const wchar_t* text)
{
    return CSnmpOid::Parse(text).value();
}

Value Address(std::uint8_t a, std::uint8_t b, std::uint8_t c, std::uint8_t d)
{
    Value value;
    value.kind = ValueKind::IpAddress;
    value.bytes = {a, b, c, d};
    return value;
}

Value Integer(std::int64_t number)
{
    Value value;
    value.kind = ValueKind::Integer;
    value.integer = number;
    return value;
}

Value Text(const std::string& text)
{
    Value value;
    value.kind = ValueKind::OctetString;
    value.bytes.assign(text.begin(), text.end());
    return value;
}

// An agent's MIB as an ordered map; GET-NEXT gives the next object after
// the one asked for, unless a test replaces it.
class CFakeSession : public CSnmpSession {
public:
    std::map<CSnmpOid, Value> mib;
    std::function<bool(const CSnmpOid&, VarBind&)> next;
    int requests = 0;

    bool Open(const std::wstring&, const std::wstring&) override { return true; }
    void Close() override {}
    bool Get(const CSnmpOid& oid, VarBind& result) override
    {
        ++requests;
        const auto found = mib.find(oid);
        if (found == mib.end())
            return false;
        result = {found->first, found->second};
        return true;
    }
    bool GetNext(const CSnmpOid& oid, VarBind& result) override
    {
        ++requests;
        if (next)
            return next(oid, result);
        const auto found = mib.upper_bound(oid);
        if (found == mib.end())
            return false;
        result = {found->first, found->second};
        return true;
    }

    // One row of ipAddrTable and, once per index, ifDescr.
    void AddAddress(Value address, std::uint32_t ifIndex, const std::string& description)
    {
        std::vector<std::uint32_t> index(address.bytes.begin(), address.bytes.end());
        mib[CSnmpAddressTable::AddressColumn().Append(index)] = address;
        mib[CSnmpAddressTable::IfIndexColumn().Append(index)] = Integer(ifIndex);
        mib[CSnmpAddressTable::AddressEntry().Append({3}).Append(index)] = Address(255, 255, 255, 0);
        mib[CSnmpAddressTable::IfDescrColumn().Append({ifIndex})] = Text(description);
    }
};

// A router with a LAN and a WAN interface, as its table lists them.
CFakeSession Router()
{
    CFakeSession router;
    router.mib[CSnmpAddressTable::SysName()] = Text("gw");
    router.AddAddress(Address(127, 0, 0, 1), 1, "lo");
    router.AddAddress(Address(192, 168, 1, 1), 2, "LAN");
    router.AddAddress(Address(81, 2, 3, 4), 3, "wan0");
    router.AddAddress(Address(81, 2, 3, 5), 3, "wan0");
    router.mib[Oid(L"1.3.6.1.2.1.5.1.0")] = Integer(7);  // the next table
    return router;
}

TEST(SnmpAddressTable, WalksTheAddressColumnInTableOrder)
{
    CFakeSession router = Router();
    EXPECT_EQ(CSnmpAddressTable::WalkAddresses(router, L""),
              (std::vector<std::wstring>{L"81.2.3.4", L"81.2.3.5", L"127.0.0.1", L"192.168.1.1"}));
    EXPECT_EQ(CSnmpAddressTable::ListInterfaces(router),
              (std::vector<std::wstring>{L"wan0", L"wan0", L"lo", L"LAN"}));
    std::wstring name;
    ASSERT_TRUE(CSnmpAddressTable::ReadSysName(router, name));
    EXPECT_EQ(name, L"gw");
}

TEST(SnmpAddressTable, FiltersByInterfaceDescription)
{
    struct Case {
        const wchar_t* description;
        std::vector<std::wstring> addresses;
    } cases[] = {
        {L"lan", {L"192.168.1.1"}},  // ignoring case
        {L"WAN0", {L"81.2.3.4", L"81.2.3.5"}},
        {L"dsl0", {}},               // no interface has it
    };
    for (const Case& c : cases) {
        CFakeSession router = Router();
        EXPECT_EQ(CSnmpAddressTable::WalkAddresses(router, c.description), c.addresses)
            << std::string(c.description, c.description + wcslen(c.description));
    }
}

TEST(SnmpAddressTable, AFailingInterfaceLookupEndsTheWalkWithWhatWasFound)
{
    CFakeSession router = Router();
    router.mib.erase(CSnmpAddressTable::IfDescrColumn().Append({1}));  // lo's description
    EXPECT_EQ(CSnmpAddressTable::WalkAddresses(router, L"wan0"),
              (std::vector<std::wstring>{L"81.2.3.4", L"81.2.3.5"}));
    EXPECT_EQ(CSnmpAddressTable::ListInterfaces(router), (std::vector<std::wstring>{L"wan0", L"wan0"}));

    CFakeSession oddIndex = Router();
    oddIndex.mib[CSnmpAddressTable::IfIndexColumn().Append({81, 2, 3, 4})] = Text("3");
    EXPECT_TRUE(CSnmpAddressTable::WalkAddresses(oddIndex, L"wan0").empty());
}

TEST(SnmpAddressTable, StopsAtTheFirstValueThatIsNoAddress)
{
    CFakeSession router = Router();
    router.mib[CSnmpAddressTable::AddressColumn().Append({100, 0, 0, 1})] = Text("100.0.0.1");
    EXPECT_EQ(CSnmpAddressTable::WalkAddresses(router, L""),
              (std::vector<std::wstring>{L"81.2.3.4", L"81.2.3.5"}));

    CFakeSession refusing = Router();
    refusing.next = [](const CSnmpOid&, VarBind&) { return false; };
    EXPECT_TRUE(CSnmpAddressTable::WalkAddresses(refusing, L"").empty());
    std::wstring name;
    refusing.mib.clear();
    EXPECT_FALSE(CSnmpAddressTable::ReadSysName(refusing, name));
}

TEST(SnmpAddressTable, OnlyValidUnicastAddressesCanBeReported)
{
    // What an agent may put in its table besides usable addresses.
    const std::vector<std::wstring> walked = {L"0.0.0.0",     L"224.0.0.1", L"255.255.255.255", L"127.0.0.1",
                                              L"192.168.1.1", L"81.2.3.4",  L"81.2.3.5"};
    struct Case {
        bool acceptPrivate;
        const wchar_t* exclusions;
        const wchar_t* chosen;
    } cases[] = {
        {false, L"", L"81.2.3.4"},
        {true, L"", L"127.0.0.1"},
        {false, L"81.2.3.4", L"81.2.3.5"},
        {false, L"81.2.3.*", L""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CSnmpAddressTable::FirstAcceptable(walked, c.acceptPrivate, c.exclusions), c.chosen)
            << c.acceptPrivate << " " << std::string(c.exclusions, c.exclusions + wcslen(c.exclusions));
    EXPECT_EQ(CSnmpAddressTable::FirstAcceptable({}, true, L""), L"");
}

TEST(SnmpAddressTable, FaultyAgentsCannotKeepTheWalkGoing)
{
    // Without its ifIndex column, the next column after the addresses holds
    // the net masks, IpAddress values too: they are not addresses.
    CFakeSession noIndex = Router();
    for (auto it = noIndex.mib.begin(); it != noIndex.mib.end();)
        it = it->first.StartsWith(CSnmpAddressTable::IfIndexColumn()) ? noIndex.mib.erase(it) : std::next(it);
    EXPECT_EQ(CSnmpAddressTable::WalkAddresses(noIndex, L"").size(), 4u);

    struct Case {
        const char* name;
        std::function<bool(const CSnmpOid&, VarBind&)> next;
        std::size_t addresses;
    } cases[] = {
        {"same identifier again",
         [](const CSnmpOid&, VarBind& out) {
             out = {Oid(L"1.3.6.1.2.1.4.20.1.1.81.2.3.4"), Address(81, 2, 3, 4)};
             return true;
         },
         1},
        {"going backwards",
         [](const CSnmpOid& asked, VarBind& out) {
             const bool first = asked == CSnmpAddressTable::AddressEntry();
             out = {first ? Oid(L"1.3.6.1.2.1.4.20.1.1.81.2.3.4") : Oid(L"1.3.6.1.2.1.4.20.1.1.10.0.0.1"),
                    Address(81, 2, 3, 4)};
             return true;
         },
         1},
        {"the column itself, no index",
         [](const CSnmpOid&, VarBind& out) {
             out = {CSnmpAddressTable::AddressColumn(), Address(81, 2, 3, 4)};
             return true;
         },
         0},
        {"outside the table",
         [](const CSnmpOid&, VarBind& out) {
             out = {Oid(L"1.3.6.1.2.1.4.21.1.1.0.0.0.0"), Address(81, 2, 3, 4)};
             return true;
         },
         0},
        {"an endless column",
         [](const CSnmpOid& asked, VarBind& out) {
             out = {asked.StartsWith(CSnmpAddressTable::AddressColumn()) ? asked.Append({1})
                                                                          : CSnmpAddressTable::AddressColumn().Append({1}),
                    Address(81, 2, 3, 4)};
             return true;
         },
         CSnmpAddressTable::kMaxAddresses},
    };
    for (const Case& c : cases) {
        CFakeSession agent;
        agent.next = c.next;
        EXPECT_EQ(CSnmpAddressTable::WalkAddresses(agent, L"").size(), c.addresses) << c.name;
        EXPECT_LE(agent.requests, static_cast<int>(CSnmpAddressTable::kMaxAddresses)) << c.name;
    }
}

}  // namespace
