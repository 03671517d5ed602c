/*
 * Tests how DNS update requests are built and how addresses are parsed. Changes writes a request
 * to a CDnsStream and reads it back. It checks that the header carries the update opcode and has
 * no prerequisite or additional records. It then turns the authority section into an ordered list
 * of deletions and additions, which ExpectChanges compares entry by entry. The tests show one SOA
 * zone entry per request, and for each host a deletion followed by an addition.
 */
#include "dnsupdate/ZoneUpdateMessage.h"

#include "dnsupdate/ARecord.h"
#include "dnsupdate/DnsStream.h"
#include "dnsupdate/ResourceRecord.h"
#include "dnsupdate/ZoneRecord.h"
#include "util/Utf.h"

#include <gtest/gtest.h>

using namespace zone_update;

namespace {

// One update record reduced to what the tests compare; a deletion always carries address 0 and TTL
// 0.
struct Change {
    std::wstring name;
    bool add;
    uint32_t address;
    uint32_t ttl;
};

// The update section as a list of deletions and additions, after a trip
// through the wire form.
std::vector<Change> Changes(const CDnsPacket& request)
{
    CDnsStream out;
    request.Write(out);
    // Parsing a fresh copy of the written bytes makes every check depend only on the wire form,
    // not on the objects that were built.
    CDnsStream in(std::vector<uint8_t>(out.Bytes().begin(), out.Bytes().end()));
    CDnsPacket read;
    EXPECT_TRUE(read.Read(in));
    EXPECT_EQ(read.m_opcode, dns::kOpcodeUpdate);
    EXPECT_TRUE(read.m_answers.empty()) << "no prerequisites";
    EXPECT_TRUE(read.m_additional.empty()) << "unsigned";
    std::vector<Change> changes;
    for (const auto& record : read.m_authority) {
        EXPECT_EQ(record->m_type, dns::kTypeA);
        // A failed cast is reported by EXPECT_NE, and the later `a ?` guard then records address 0
        // instead of dereferencing null.
        const auto* a = dynamic_cast<const CARecord*>(record.get());
        EXPECT_NE(a, nullptr);
        // Class ANY with TTL 0 and empty data is the DNS update form for deleting every A record
        // of the name; anything else must be a 4-byte IN A addition.
        if (record->m_class == dns::kClassAny) {
            EXPECT_EQ(record->m_ttl, 0u);
            EXPECT_EQ(record->m_rdLength, 0u);
            changes.push_back({record->m_name, false, 0, 0});
        } else {
            EXPECT_EQ(record->m_class, dns::kClassIn);
            EXPECT_EQ(record->m_rdLength, 4u);
            changes.push_back({record->m_name, true, a ? a->m_address : 0, record->m_ttl});
        }
    }
    return changes;
}

void ExpectChanges(const std::vector<Change>& actual, const std::vector<Change>& expected)
{
    ASSERT_EQ(actual.size(), expected.size());
    for (size_t i = 0; i < actual.size(); ++i) {
        SCOPED_TRACE(i);
        // Names are compared as UTF-8 so that a failure prints readable text rather than
        // wide-character code units.
        EXPECT_EQ(utf::ToUtf8(actual[i].name), utf::ToUtf8(expected[i].name));
        EXPECT_EQ(actual[i].add, expected[i].add);
        EXPECT_EQ(actual[i].address, expected[i].address);
        EXPECT_EQ(actual[i].ttl, expected[i].ttl);
    }
}

constexpr uint32_t kAddress = 0xCB007107;  // 203.0.113.7

}  // namespace

TEST(ZoneUpdateAddress, OnlyCompleteDottedDecimalAddresses)
{
    struct Case {
        const wchar_t* text;
        std::optional<uint32_t> address;
    };
    // The accepted form is exactly four dot-separated decimal parts from 0 to 255, each at most
    // three digits, with no spaces or signs; "010" is 10, while "0007" is rejected.
    const Case cases[] = {
        {L"203.0.113.7", kAddress},
        {L"0.0.0.0", 0u},
        {L"255.255.255.255", 0xFFFFFFFFu},
        {L"010.1.2.3", 0x0A010203u},  // decimal, not octal
        {L"", std::nullopt},
        {L"203.0.113", std::nullopt},
        {L"203.0.113.7.1", std::nullopt},
        {L"203.0.113.256", std::nullopt},
        {L"203.0.113.0007", std::nullopt},
        {L"203..113.7", std::nullopt},
        {L" 203.0.113.7", std::nullopt},
        {L"203.0.113.7 ", std::nullopt},
        {L"203.0.113.-7", std::nullopt},
        {L"203.0.113.x", std::nullopt},
        {L"host.example.org", std::nullopt},
        {L"(unavailable)", std::nullopt},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ParseAddress(c.text), c.address) << utf::ToUtf8(c.text);
}

TEST(ZoneUpdateMessage, ApexThenEachHostDeletedAndAdded)
{
    // Both ';' and ',' split names, and the spaces around them are dropped.
    EXPECT_EQ(SplitHostNames(L"web; ftp,mail"), (std::vector<std::wstring>{L"web", L"ftp", L"mail"}));
    // With the third argument true the zone apex is updated first; 3600 becomes the TTL of every
    // addition.
    CDnsPacket request = BuildRequest(L"example.org", L"web; ftp,mail", true, kAddress, 3600, false);
    ASSERT_EQ(request.m_zone.size(), 1u);
    EXPECT_EQ(request.m_zone[0]->m_name, L"example.org");
    EXPECT_EQ(request.m_zone[0]->m_type, dns::kTypeSoa);
    EXPECT_EQ(request.m_zone[0]->m_class, dns::kClassIn);
    ExpectChanges(Changes(request), {
                                        {L"example.org", false, 0, 0},
                                        {L"example.org", true, kAddress, 3600},
                                        {L"web.example.org", false, 0, 0},
                                        {L"web.example.org", true, kAddress, 3600},
                                        {L"ftp.example.org", false, 0, 0},
                                        {L"ftp.example.org", true, kAddress, 3600},
                                        {L"mail.example.org", false, 0, 0},
                                        {L"mail.example.org", true, kAddress, 3600},
                                    });
}

TEST(ZoneUpdateMessage, DeleteOnlySendsOnlyDeletions)
{
    // The empty name between the two commas is skipped; delete-only mode leaves out every
    // addition.
    ExpectChanges(Changes(BuildRequest(L"example.org", L"web,,mail", false, 0, 3600, true)),
                  {{L"web.example.org", false, 0, 0}, {L"mail.example.org", false, 0, 0}});
    // Without delete-only the offline address 0.0.0.0 is published as such.
    ExpectChanges(Changes(BuildRequest(L"example.org", L"web", false, 0, 60, false)),
                  {{L"web.example.org", false, 0, 0}, {L"web.example.org", true, 0, 60}});
}

TEST(ZoneUpdateMessage, NamesAreRelativeToTheZone)
{
    // A full name is taken as relative too: that is what the user typed.
    EXPECT_EQ(TargetNames(L"example.org", L"web.example.org", false),
              (std::vector<std::wstring>{L"web.example.org.example.org"}));
    // Nothing to change still makes a (harmless) update of the zone.
    CDnsPacket empty = BuildRequest(L"example.org", L" ;, ", false, kAddress, 3600, false);
    // Only separators and spaces yield no authority records, yet the zone section is still filled.
    EXPECT_TRUE(empty.m_authority.empty());
    EXPECT_EQ(empty.m_zone.size(), 1u);
    EXPECT_TRUE(Changes(empty).empty());
}
