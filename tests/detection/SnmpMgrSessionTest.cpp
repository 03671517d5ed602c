// The system's SNMP manager cannot be called under Wine (it aborts the
// process): what runs here is the choice of the session and the reading
// of the bindings the manager hands back.
#include "detection/SnmpMgrSession.h"

#include <gtest/gtest.h>

#include <vector>

#include "detection/SnmpSessionFactory.h"
#include "detection/SnmpUdpSession.h"

namespace {

TEST(SnmpSessionChoice, UnderWineTheProgramsOwnClientIsUsed)
{
    // ASSERT rather than EXPECT: the remaining checks describe the choice made under Wine, so the
    // test stops if ntdll exports no wine_get_version.
    ASSERT_NE(GetProcAddress(GetModuleHandleW(L"ntdll.dll"), "wine_get_version"), nullptr) << "runs under Wine";
    // Both the standard port and a high port must yield a CSnmpUdpSession from the factory; the
    // port is streamed with any failure to tell the two cases apart.
    for (std::uint16_t port : {std::uint16_t{161}, std::uint16_t{16161}}) {
        CSnmpSession::Options options;
        options.port = port;
        const std::unique_ptr<CSnmpSession> session = CreateSnmpSession(options);
        EXPECT_NE(dynamic_cast<CSnmpUdpSession*>(session.get()), nullptr) << port;
    }
    // The manager knows the standard port and version 1 only.
    CSnmpSession::Options highPort;
    highPort.port = 16161;
    EXPECT_EQ(CSnmpMgrSession::Create(highPort), nullptr);
    // Each refused option set differs from the defaults in one field only, so each null result has
    // a single cause.
    CSnmpSession::Options v2c;
    v2c.version = snmp::Version::V2c;
    EXPECT_EQ(CSnmpMgrSession::Create(v2c), nullptr);
}

TEST(SnmpSessionChoice, BindingsOfTheManagerAreReadWithTheirKind)
{
    // One name is shared by every case so that only the value varies; the loop expects it back as
    // dotted text with a leading dot.
    UINT name[] = {1, 3, 6, 1, 2, 1, 4, 20, 1, 1, 81, 2, 3, 4};
    BYTE address[] = {81, 2, 3, 4};
    BYTE shortAddress[] = {81, 2, 3};
    BYTE text[] = {'w', 'a', 'n', '0'};
    UINT object[] = {1, 3, 6};

    struct Case {
        const char* name;
        AsnAny value;
        bool readable;
        std::wstring address;
        std::wstring text;
    };
    // Value-initialising the AsnAny zeroes the union, so kinds without content carry no stale
    // pointer or length.
    auto any = [](BYTE type) {
        AsnAny value{};
        value.asnType = type;
        return value;
    };
    std::vector<Case> cases;
    {
        AsnAny value = any(ASN_IPADDRESS);
        value.asnValue.address = {address, 4, FALSE};
        cases.push_back({"address", value, true, L"81.2.3.4", L""});
    }
    {
        AsnAny value = any(ASN_IPADDRESS);
        value.asnValue.address = {shortAddress, 3, FALSE};
        cases.push_back({"short address", value, false, L"", L""});
    }
    {
        AsnAny value = any(ASN_OCTETSTRING);
        value.asnValue.string = {text, 4, FALSE};
        cases.push_back({"text", value, true, L"", L"wan0"});
    }
    {
        AsnAny value = any(ASN_OCTETSTRING);
        // A length of four with no buffer behind it must be refused rather than read.
        value.asnValue.string = {nullptr, 4, FALSE};
        cases.push_back({"text without bytes", value, false, L"", L""});
    }
    {
        AsnAny value = any(ASN_OBJECTIDENTIFIER);
        value.asnValue.object = {3, object};
        cases.push_back({"object id", value, true, L"", L""});
    }
    cases.push_back({"integer", any(ASN_INTEGER), true, L"", L""});
    cases.push_back({"end of view", any(SNMP_EXCEPTION_ENDOFMIBVIEW), true, L"", L""});
    cases.push_back({"unknown kind", any(0x47), false, L"", L""});

    for (const Case& c : cases) {
        SnmpVarBind binding{};
        binding.name = {static_cast<UINT>(std::size(name)), name};
        binding.value = c.value;
        snmp::VarBind result;
        // ASSERT stops the whole test at the first case whose readability differs; unreadable
        // cases check nothing more.
        ASSERT_EQ(CSnmpMgrSession::Convert(binding, result), c.readable) << c.name;
        if (!c.readable)
            continue;
        EXPECT_EQ(result.oid.ToText(), L".1.3.6.1.2.1.4.20.1.1.81.2.3.4") << c.name;
        // The converted kind keeps the numeric value of the ASN type byte, so a cast back compares
        // them directly.
        EXPECT_EQ(static_cast<BYTE>(result.value.kind), c.value.asnType) << c.name;
        // AddressText and OctetText give empty text for kinds they do not apply to, so each case
        // names the one non-empty result it expects, if any.
        EXPECT_EQ(snmp::AddressText(result.value), c.address) << c.name;
        EXPECT_EQ(snmp::OctetText(result.value), c.text) << c.name;
    }
}

}  // namespace
