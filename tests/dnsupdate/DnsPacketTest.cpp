/*
 * Unit tests of the DNS codec without a network. Names are checked as written in canonical form,
 * refused when DNS cannot carry them, read through compression pointers and rejected when
 * malformed. Whole packets are compared byte for byte with hand-built wire images (kUpdate,
 * kCompressedReply) made with Wire and Join, read back after writing, and cut at every length so
 * that Read must fail. Further tests cover the effective response code, reply matching,
 * identifiers, the size limit, stream growth, the two-octet TCP length prefix and response code
 * names.
 */
#include "dnsupdate/ARecord.h"
#include "dnsupdate/CNameRecord.h"
#include "dnsupdate/DnsFormatError.h"
#include "dnsupdate/DnsPacket.h"
#include "dnsupdate/DnsResponseCode.h"
#include "dnsupdate/DnsStream.h"
#include "dnsupdate/DnsTcpFraming.h"
#include "dnsupdate/MxRecord.h"
#include "dnsupdate/NsRecord.h"
#include "dnsupdate/PtrRecord.h"
#include "dnsupdate/SoaRecord.h"
#include "dnsupdate/SrvRecord.h"
#include "dnsupdate/TkeyRecord.h"
#include "dnsupdate/TsigRecord.h"
#include "dnsupdate/UnknownRecord.h"
#include "dnsupdate/ZoneRecord.h"
#include "tests/dnsupdate/WireBytes.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

using ::testing::ElementsAreArray;

namespace {

// Serialises into a fresh stream and copies the octets out, so the result outlives the stream.
std::vector<uint8_t> Written(const CDnsPacket& packet)
{
    CDnsStream stream;
    packet.Write(stream);
    return {stream.Bytes().begin(), stream.Bytes().end()};
}

// Gives the encoding of a single name alone, with no packet around it.
std::vector<uint8_t> NameBytes(std::wstring_view name)
{
    CDnsStream stream;
    stream.WriteName(name);
    return {stream.Bytes().begin(), stream.Bytes().end()};
}

// A reply as a server compresses it: every name after the question points
// back at an earlier one.
const std::vector<uint8_t> kCompressedReply = Wire({
    0xBE, 0xEF,              // ID
    0x84, 0x00,              // QR, opcode QUERY, AA; RCODE 0
    0, 1, 0, 3, 0, 1, 0, 3,  // QDCOUNT 1, ANCOUNT 3, NSCOUNT 1, ARCOUNT 3
    // question at offset 12: example.org SOA IN
    7, "example", 3, "org", 0, 0, 6, 0, 1,
    // answer at 29: example.org SOA
    0xC0, 12, 0, 6, 0, 1, 0, 0, 0x0E, 0x10, 0, 39,
    3, "ns1", 0xC0, 12,                  // MNAME at 41: ns1.example.org
    10, "hostmaster", 0xC0, 12,          // RNAME
    0, 0, 0, 1,                          // serial 1
    0, 0, 0x1C, 0x20,                    // refresh 7200
    0, 0, 0x0E, 0x10,                    // retry 3600
    0, 0x12, 0x75, 0,                    // expire 1209600
    0, 0, 1, 0x2C,                       // minimum 300
    // answer: example.org MX 10 mail.example.org
    0xC0, 12, 0, 15, 0, 1, 0, 0, 0x0E, 0x10, 0, 9,
    0, 10, 4, "mail", 0xC0, 12,
    // answer: www.example.org CNAME example.org
    3, "www", 0xC0, 12, 0, 5, 0, 1, 0, 0, 0x0E, 0x10, 0, 2,
    0xC0, 12,
    // authority: example.org NS ns1.example.org
    0xC0, 12, 0, 2, 0, 1, 0, 0, 0x0E, 0x10, 0, 2,
    0xC0, 41,
    // additional: ns1.example.org A 127.0.0.1
    0xC0, 41, 0, 1, 0, 1, 0, 0, 0x0E, 0x10, 0, 4,
    127, 0, 0, 1,
    // additional: _ldap._tcp.example.org SRV 0 100 389 dc1.example.org
    5, "_ldap", 4, "_tcp", 0xC0, 12, 0, 33, 0, 1, 0, 0, 0x0E, 0x10, 0, 12,
    0, 0, 0, 100, 0x01, 0x85, 3, "dc1", 0xC0, 12,
    // additional: ns1.example.org AAAA ::1 (a type this program does not read)
    0xC0, 41, 0, 28, 0, 1, 0, 0, 0x0E, 0x10, 0, 16,
    0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1,
});

// An update of example.org: delete the address records of web.example.org,
// then add 203.0.113.7 with TTL 3600.
const std::vector<uint8_t> kUpdate = Wire({
    0x12, 0x34,              // ID
    0x28, 0x00,              // QR 0, opcode UPDATE (5 << 3); RCODE 0
    0, 1, 0, 0, 0, 2, 0, 0,  // ZOCOUNT 1, PRCOUNT 0, UPCOUNT 2, ADCOUNT 0
    7, "example", 3, "org", 0, 0, 6, 0, 1,                      // zone example.org SOA IN
    3, "web", 7, "example", 3, "org", 0, 0, 1, 0, 0xFF,         // web.example.org A ANY
    0, 0, 0, 0, 0, 0,                                           //   TTL 0, RDLENGTH 0: delete the RRset
    3, "web", 7, "example", 3, "org", 0, 0, 1, 0, 1,            // web.example.org A IN
    0, 0, 0x0E, 0x10, 0, 4, 203, 0, 113, 7,                     //   TTL 3600, RDLENGTH 4, 203.0.113.7
});

// Builds with the packet classes the same message that kUpdate spells out in octets, so
// UpdateWrittenExactly can compare the two.
CDnsPacket BuildUpdate()
{
    // The constructor puts the zone into the single question entry; m_id is then overwritten
    // because constructed packets take a running identifier, and kUpdate fixes it at 0x1234.
    CDnsPacket update(dns::kOpcodeUpdate, L"example.org", dns::kTypeSoa);
    update.m_id = 0x1234;
    // An A record given only a name is written as class ANY, TTL 0 and no data, matching the
    // delete entry in kUpdate.
    update.m_authority.push_back(std::make_unique<CARecord>(L"web.example.org"));
    auto add = std::make_unique<CARecord>(L"web.example.org");
    add->m_class = dns::kClassIn;
    add->m_ttl = 3600;
    // A positive length is what makes the writer emit the address.
    add->m_rdLength = 4;
    // The octets CB 00 71 07, written high first, are 203 0 113 7.
    add->m_address = 0xCB007107;
    update.m_authority.push_back(std::move(add));
    return update;
}

}  // namespace

TEST(DnsName, WrittenCanonical)
{
    // Each case pairs a name as a user might type it with the exact octets WriteName must give.
    struct Case {
        const char* what;
        std::wstring name;
        std::vector<uint8_t> expected;
    };
    // The cases show the canonical form: surrounding dots and blanks dropped, letters lowered,
    // Latin-1 kept as single octets (capital E acute 0xC9 becomes 0xE9), anything beyond Latin-1
    // written as '?', and a label of 63 octets still accepted.
    const Case cases[] = {
        {"framed and capitalised", L".Host.Example.COM. ", Wire({4, "host", 7, "example", 3, "com", 0})},
        {"root", L"", Wire({0})},
        {"only dots and blanks", L" . ", Wire({0})},
        {"Latin-1 capital", L"\u00C9t\u00E9", Wire({3, 0xE9, 't', 0xE9, 0})},
        {"outside Latin-1", L"a\u4E2D", Wire({2, 'a', '?', 0})},
        {"63-octet label", std::wstring(63, L'a'),
         Join({Wire({63}), std::vector<uint8_t>(63, 'a'), Wire({0})})},
    };
    for (const Case& c : cases)
        EXPECT_THAT(NameBytes(c.name), ElementsAreArray(c.expected)) << c.what;
}

TEST(DnsName, RefusedWhenDnsCannotCarryIt)
{
    std::wstring longName;
    for (int i = 0; i < 64; ++i)
        longName += L"abc.";  // 64 labels of 4 octets: 257 octets with the root
    // Three limits: an empty label between two dots, a label of 64 octets where 63 is the most,
    // and a name longer than 255 octets.
    const std::wstring names[] = {L"a..b", std::wstring(64, L'a') + L".org", longName};
    for (const auto& name : names) {
        CDnsStream stream;
        EXPECT_THROW(stream.WriteName(name), CDnsFormatError) << name.size();
        // A refused name leaves nothing behind in the stream, so a half-written name cannot end up
        // in a packet.
        EXPECT_EQ(stream.Length(), 0u);
    }
}

// The first name takes offsets 0 to 2, the label "b" 3 and 4, and its pointer 5 and 6.
TEST(DnsName, ReadThroughPointersAndOctets)
{
    // "a" at 0, then "b" + pointer to 0, then a label with octet 0xE9.
    CDnsStream stream(Wire({1, "a", 0, 1, "b", 0xC0, 0, 2, 0xE9, 'x', 0}));
    EXPECT_EQ(stream.ReadName(), L"a");
    EXPECT_EQ(stream.ReadName(), L"b.a");
    EXPECT_EQ(stream.Position(), 7u) << "reading goes on after the pointer";
    // An octet above 0x7F reads back as the wide character of the same value, the inverse of how
    // Latin-1 is written.
    EXPECT_EQ(stream.ReadName(), L"\u00E9x");
    EXPECT_EQ(stream.Remaining(), 0u);
}

TEST(DnsName, MalformedNamesFail)
{
    struct Case {
        const char* what;
        std::vector<uint8_t> bytes;
        size_t start;
    };
    // Pointers must point strictly backward to data already read. A top-bit pattern of 01 is
    // reserved. 300 octets of value 1 are 150 one-octet labels, which with the root make 301
    // octets, over 255.
    const Case cases[] = {
        {"pointer to itself", Wire({0xC0, 0}), 0},
        {"pointer forward", Wire({0xC0, 2, 0}), 0},
        {"pointer loop", Wire({1, "a", 0xC0, 0}), 0},
        {"label past the end", Wire({5, "ab"}), 0},
        {"no final zero", Wire({1, "a"}), 0},
        {"pointer cut short", Wire({0, 0xC0}), 1},
        {"reserved label type", Wire({0x40, 0}), 0},
        {"over 255 octets", Join({std::vector<uint8_t>(300, 1), Wire({0})}), 0},
    };
    for (const Case& c : cases) {
        CDnsStream stream(c.bytes);
        // Seeking first lets a case start inside the buffer: "pointer cut short" begins after a
        // root name at offset 0, where only one octet of the pointer is left.
        stream.Seek(c.start);
        EXPECT_THROW(stream.ReadName(), CDnsFormatError) << c.what;
    }
}

TEST(DnsPacket, UpdateWrittenExactly)
{
    EXPECT_THAT(Written(BuildUpdate()), ElementsAreArray(kUpdate));
}

// Both records are written with owner names lowered ("K1" becomes "k1"), class ANY and TTL 0; the
// TKEY expiration is not given but derived: 0x65000000 plus 86400 (0x15180) is 0x65015180.
TEST(DnsPacket, SignatureAndKeyRecordsWrittenExactly)
{
    CDnsPacket message(dns::kOpcodeQuery, L"K1", dns::kTypeTkey);
    message.m_id = 7;
    const uint8_t token[] = {0xAA, 0xBB, 0xCC};
    message.m_answers.push_back(std::make_unique<CTkeyRecord>(L"K1", L"gss.microsoft.com", token, 0x65000000));
    // The time signed takes 48 bits, so a value above 32 bits must survive whole; the fudge of 300
    // is never set here but appears in the expected octets.
    auto tsig = std::make_unique<CTsigRecord>(L"K1", dns::kAlgorithmHmacMd5, 0x0001'2345'6789);
    tsig->m_originalId = 7;
    tsig->m_mac.Assign(std::vector<uint8_t>(16, 0x5A));
    message.m_additional.push_back(std::move(tsig));

    const auto expected = Join({
        Wire({0, 7, 0x00, 0x00, 0, 1, 0, 1, 0, 0, 0, 1,   // ID 7, QUERY; 1 question, 1 answer, 1 additional
              2, "k1", 0, 0, 249, 0, 1}),                  // question k1 TKEY IN
        Wire({2, "k1", 0, 0, 249, 0, 0xFF, 0, 0, 0, 0,     // k1 TKEY ANY TTL 0
              0, 38,                                       // RDLENGTH: 19 + 4 + 4 + 2 + 2 + 2 + 3 + 2
              3, "gss", 9, "microsoft", 3, "com", 0,       // algorithm
              0x65, 0, 0, 0,                               // inception
              0x65, 0x01, 0x51, 0x80,                      // expiration: inception + 86400
              0, 3, 0, 0,                                  // mode GSS-API, error 0
              0, 3, 0xAA, 0xBB, 0xCC,                      // key data: the token
              0, 0}),                                      // no other data
        Wire({2, "k1", 0, 0, 250, 0, 0xFF, 0, 0, 0, 0,     // k1 TSIG ANY TTL 0
              0, 58,                                       // RDLENGTH: 26 + 6 + 2 + 2 + 16 + 2 + 2 + 2
              8, "hmac-md5", 7, "sig-alg", 3, "reg", 3, "int", 0,
              0x00, 0x01, 0x23, 0x45, 0x67, 0x89,          // time signed, 48 bits
              0x01, 0x2C,                                  // fudge 300
              0, 16}),                                     // MAC size
        std::vector<uint8_t>(16, 0x5A),                    // MAC
        Wire({0, 7, 0, 0, 0, 0}),                          // original ID 7, error 0, no other data
    });
    EXPECT_THAT(Written(message), ElementsAreArray(expected));
    // Writing stores the computed RDLENGTH back in the record, which was never set by hand.
    EXPECT_EQ(message.m_additional.back()->m_rdLength, 58);
}

// Every owner name after the question, and several names inside record data, come from pointers;
// NS and the additional A point to offset 41, which itself ends in a pointer to 12, so pointers
// are followed in chains.
TEST(DnsPacket, CompressedReplyReadsWhole)
{
    CDnsStream stream(kCompressedReply);
    CDnsPacket reply;
    ASSERT_TRUE(reply.Read(stream));

    EXPECT_EQ(reply.m_id, 0xBEEF);
    EXPECT_EQ(reply.m_qr, 1);
    EXPECT_EQ(reply.m_aa, 1);
    EXPECT_EQ(reply.m_opcode, 0);
    ASSERT_EQ(reply.m_zone.size(), 1u);
    EXPECT_EQ(reply.m_zone[0]->m_name, L"example.org");
    ASSERT_EQ(reply.m_answers.size(), 3u);
    ASSERT_EQ(reply.m_authority.size(), 1u);
    ASSERT_EQ(reply.m_additional.size(), 3u);

    // Read creates the record class that matches each type, so the cast tells whether the right
    // one was chosen.
    auto* soa = dynamic_cast<CSoaRecord*>(reply.m_answers[0].get());
    ASSERT_NE(soa, nullptr);
    EXPECT_EQ(soa->m_name, L"example.org");
    EXPECT_EQ(soa->m_ttl, 3600u);
    EXPECT_EQ(soa->m_primaryServer, L"ns1.example.org");
    EXPECT_EQ(soa->m_mailbox, L"hostmaster.example.org");
    EXPECT_EQ(soa->m_serial, 1u);
    EXPECT_EQ(soa->m_refresh, 7200u);
    EXPECT_EQ(soa->m_retry, 3600u);
    EXPECT_EQ(soa->m_expire, 1209600u);
    EXPECT_EQ(soa->m_minimum, 300u);

    auto* mx = dynamic_cast<CMxRecord*>(reply.m_answers[1].get());
    ASSERT_NE(mx, nullptr);
    EXPECT_EQ(mx->m_preference, 10);
    EXPECT_EQ(mx->m_exchange, L"mail.example.org");

    auto* cname = dynamic_cast<CCNameRecord*>(reply.m_answers[2].get());
    ASSERT_NE(cname, nullptr);
    EXPECT_EQ(cname->m_name, L"www.example.org");
    EXPECT_EQ(cname->m_target, L"example.org");

    auto* ns = dynamic_cast<CNsRecord*>(reply.m_authority[0].get());
    ASSERT_NE(ns, nullptr);
    EXPECT_EQ(ns->m_target, L"ns1.example.org");

    auto* a = dynamic_cast<CARecord*>(reply.m_additional[0].get());
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->m_name, L"ns1.example.org");
    // The octets 127, 0, 0, 1 become 0x7F000001, first octet highest.
    EXPECT_EQ(a->m_address, 0x7F000001u);

    auto* srv = dynamic_cast<CSrvRecord*>(reply.m_additional[1].get());
    ASSERT_NE(srv, nullptr);
    EXPECT_EQ(srv->m_name, L"_ldap._tcp.example.org");
    EXPECT_EQ(srv->m_priority, 0);
    EXPECT_EQ(srv->m_weight, 100);
    // The port octets 0x01, 0x85 give 1 times 256 plus 133, which is 389.
    EXPECT_EQ(srv->m_port, 389);
    EXPECT_EQ(srv->m_target, L"dc1.example.org");

    // A record of an unknown type is kept as it came, not a failure.
    auto* aaaa = dynamic_cast<CUnknownRecord*>(reply.m_additional[2].get());
    ASSERT_NE(aaaa, nullptr);
    EXPECT_EQ(aaaa->m_type, 28);
    EXPECT_EQ(aaaa->m_data.Size(), 16u);
    EXPECT_EQ(aaaa->m_data.Bytes().back(), 1);
}

// Builds one record of each kind with data, writes them, reads them back, and writes the copy
// again.
TEST(DnsPacket, EveryRecordTypeReadsBackAsWritten)
{
    CDnsPacket message(dns::kOpcodeQuery, L"example.org", dns::kTypeSoa);
    // The length only needs to be positive for the data to be written; the real length is computed
    // when writing, as readA's length of 4 shows.
    auto withData = [](auto record) {
        record->m_class = dns::kClassIn;
        record->m_ttl = 60;
        record->m_rdLength = 1;  // any positive length: data follows
        return record;
    };
    auto a = withData(std::make_unique<CARecord>(L"a.example.org"));
    a->m_address = 0x01020304;
    auto ptr = withData(std::make_unique<CPtrRecord>(L"4.3.2.1.in-addr.arpa"));
    ptr->m_target = L"a.example.org";
    auto soa = withData(std::make_unique<CSoaRecord>(L"example.org"));
    soa->m_primaryServer = L"ns.example.org";
    soa->m_mailbox = L"root.example.org";
    soa->m_serial = 0xFFFFFFFF;
    // The TKEY is built by its own constructor and is left out of withData.
    auto tkey = std::make_unique<CTkeyRecord>(L"k", dns::kAlgorithmGss, std::vector<uint8_t>{1, 2}, 1000);
    tkey->m_error = 17;
    tkey->m_otherData.Assign(std::vector<uint8_t>{9});
    message.m_answers.push_back(std::move(a));
    message.m_answers.push_back(std::move(ptr));
    message.m_answers.push_back(std::move(soa));
    message.m_authority.push_back(std::move(tkey));

    const auto bytes = Written(message);
    CDnsStream stream(bytes);
    CDnsPacket copy;
    ASSERT_TRUE(copy.Read(stream));
    EXPECT_EQ(copy.m_id, message.m_id);
    // Writing the copy again must give identical octets, so reading keeps everything the writer
    // emits.
    EXPECT_THAT(Written(copy), ElementsAreArray(bytes));
    auto* readA = dynamic_cast<CARecord*>(copy.m_answers[0].get());
    ASSERT_NE(readA, nullptr);
    EXPECT_EQ(readA->m_address, 0x01020304u);
    EXPECT_EQ(readA->m_rdLength, 4);
    auto* readTkey = dynamic_cast<CTkeyRecord*>(copy.m_authority[0].get());
    ASSERT_NE(readTkey, nullptr);
    EXPECT_EQ(readTkey->m_algorithm, L"gss.microsoft.com");
    // Expiration is derived as inception plus one day: 1000 plus 86400.
    EXPECT_EQ(readTkey->m_expiration, 1000u + 86400u);
    EXPECT_EQ(readTkey->m_error, 17);
    EXPECT_EQ(readTkey->m_otherData.Size(), 1u);
}

// For each prefix, from 0 octets to one short of the whole, Read must return false; an exception
// escaping Read would fail the test as well.
TEST(DnsPacket, EveryTruncationFailsCleanly)
{
    for (const auto* message : {&kCompressedReply, &kUpdate}) {
        for (size_t n = 0; n < message->size(); ++n) {
            CDnsStream stream(std::vector<uint8_t>(message->begin(), message->begin() + n));
            CDnsPacket packet;
            EXPECT_FALSE(packet.Read(stream)) << "prefix of " << n << " octets";
        }
    }
}

TEST(DnsPacket, RecordLengthMustMatchItsData)
{
    struct Case {
        const char* what;
        std::vector<uint8_t> record;
    };
    // Each record has the root as owner. The RDLENGTH must equal what the type's data takes: an A
    // record needs exactly 4 octets; the NS record (type 2) claims 2 octets but its name needs 5;
    // a TSIG (type 250) with no data at all is refused.
    const Case cases[] = {
        {"A with 3 octets", Wire({0, 0, 1, 0, 1, 0, 0, 0, 0, 0, 3, 1, 2, 3})},
        {"A with 5 octets", Wire({0, 0, 1, 0, 1, 0, 0, 0, 0, 0, 5, 1, 2, 3, 4, 5})},
        {"name runs past the data", Wire({0, 0, 2, 0, 1, 0, 0, 0, 0, 0, 2, 3, 'a', 'b', 'c', 0})},
        {"signature without data", Wire({0, 0, 250, 0, 0xFF, 0, 0, 0, 0, 0, 0})},
    };
    for (const Case& c : cases) {
        // A header with ID 1, only the QR bit set and a single answer, so the record under test
        // follows the 12 header octets directly.
        CDnsStream stream(Join({Wire({0, 1, 0x80, 0, 0, 0, 0, 1, 0, 0, 0, 0}), c.record}));
        CDnsPacket packet;
        EXPECT_FALSE(packet.Read(stream)) << c.what;
    }
}

TEST(DnsPacket, EffectiveResponseCode)
{
    struct Case {
        const char* what;
        int rcode;
        int tsigError;  // -1: no TSIG record
        int tkeyError;  // -1: no TKEY answer
        int expected;
    };
    // The cases show the order: a nonzero TSIG error is chosen over a TKEY error, a nonzero TKEY
    // error over a zero header code, and zero errors in both records leave the header code as it
    // is.
    const Case cases[] = {
        {"signature error wins", 0, 16, 17, 16},
        {"key exchange error", 0, 0, 17, 17},
        {"header code", 5, -1, -1, 5},
        {"header code with clean records", 5, 0, 0, 5},
        {"success", 0, 0, -1, 0},
    };
    for (const Case& c : cases) {
        CDnsPacket reply;
        reply.m_rcode = static_cast<uint8_t>(c.rcode);
        if (c.tkeyError >= 0) {
            auto tkey = std::make_unique<CTkeyRecord>(L"k", dns::kAlgorithmGss, std::span<const uint8_t>(), 0);
            tkey->m_error = static_cast<uint16_t>(c.tkeyError);
            reply.m_answers.push_back(std::move(tkey));
        }
        if (c.tsigError >= 0) {
            auto tsig = std::make_unique<CTsigRecord>(L"k", dns::kAlgorithmHmacMd5, 0);
            tsig->m_error = static_cast<uint16_t>(c.tsigError);
            reply.m_additional.push_back(std::move(tsig));
        }
        EXPECT_EQ(reply.GetResponseCode(), c.expected) << c.what;
    }
}

TEST(DnsPacket, ReplyMustMatchRequest)
{
    CDnsPacket request(dns::kOpcodeUpdate, L"example.org", dns::kTypeSoa);
    struct Case {
        const char* what;
        int idOffset;
        uint8_t qr;
        uint8_t opcode;
        bool expected;
    };
    // A reply matches only with the same identifier, the QR bit set and the same opcode; a change
    // in any one of them makes IsReplyTo false.
    const Case cases[] = {
        {"matching reply", 0, 1, dns::kOpcodeUpdate, true},
        {"other identifier", 1, 1, dns::kOpcodeUpdate, false},
        {"not a response", 0, 0, dns::kOpcodeUpdate, false},
        {"other opcode", 0, 1, dns::kOpcodeQuery, false},
    };
    for (const Case& c : cases) {
        CDnsPacket reply;
        // The cast keeps the offset identifier within 16 bits, as the header holds it.
        reply.m_id = static_cast<uint16_t>(request.m_id + c.idOffset);
        reply.m_qr = c.qr;
        reply.m_opcode = c.opcode;
        EXPECT_EQ(reply.IsReplyTo(request), c.expected) << c.what;
    }
}

// Each constructed packet, with or without arguments, takes the identifier after the previous one,
// wrapping within 16 bits.
TEST(DnsPacket, IdentifiersFollowOneAnother)
{
    CDnsPacket first;
    CDnsPacket second(dns::kOpcodeQuery, L"x", dns::kTypeA);
    EXPECT_EQ(static_cast<uint16_t>(first.m_id + 1), second.m_id);
}

TEST(DnsPacket, OversizedMessageRefused)
{
    CDnsPacket message(dns::kOpcodeQuery, L"example.org", dns::kTypeSoa);
    // Each name is 186 characters and encodes in 188 octets; with type, class, TTL and length each
    // record takes 198 octets, so 400 of them come to 79200, past 65535, the most a two-octet
    // length can state.
    for (int i = 0; i < 400; ++i)  // about 80000 octets
        message.m_answers.push_back(std::make_unique<CARecord>(std::wstring(60, L'a') + L"." + std::wstring(60, L'b') +
                                                               L"." + std::wstring(60, L'c') + L".org"));
    CDnsStream stream;
    EXPECT_THROW(message.Write(stream), CDnsFormatError);
}

// After 256 octets the test expects one more octet to need room, so capacity must rise by at least
// kGrowth over its previous value.
TEST(DnsStream, GrowsByTheStep)
{
    CDnsStream stream;
    EXPECT_GE(stream.Capacity(), CDnsStream::kInitialSize);
    stream.WriteBytes(std::vector<uint8_t>(256, 1));
    const size_t before = stream.Capacity();
    stream.WriteUInt8(2);
    EXPECT_GE(stream.Capacity(), before + CDnsStream::kGrowth);
    EXPECT_EQ(stream.Length(), 257u);
    EXPECT_EQ(stream.Bytes()[256], 2);
}

TEST(DnsTcpFraming, LengthPrefixBothWays)
{
    // Framing prepends the length as two octets, high first; here the message is short enough for
    // the high octet to be 0.
    const auto framed = CDnsTcpFraming::Frame(kUpdate);
    ASSERT_EQ(framed.size(), kUpdate.size() + 2);
    EXPECT_EQ(framed[0], 0);
    EXPECT_EQ(framed[1], kUpdate.size());

    // Byte by byte, then followed by the start of the next message.
    CDnsTcpFraming reader;
    // Each single octet is taken; until the last one arrives the message is incomplete and Missing
    // says how many octets are still due.
    for (size_t i = 0; i + 1 < framed.size(); ++i) {
        EXPECT_EQ(reader.Feed(std::span(framed).subspan(i, 1)), 1u);
        EXPECT_FALSE(reader.IsComplete());
        EXPECT_GE(reader.Missing(), 1u);
    }
    std::vector<uint8_t> tail = {framed.back(), 0, 5};
    // Of the three octets only the last of the message is consumed; the 0 and 5 that start the
    // next frame are left for the caller.
    EXPECT_EQ(reader.Feed(tail), 1u);
    EXPECT_TRUE(reader.IsComplete());
    EXPECT_EQ(reader.Missing(), 0u);
    EXPECT_THAT(reader.Message(), ElementsAreArray(kUpdate));

    // 65536 octets cannot be stated in two octets, so framing refuses them.
    EXPECT_THROW(CDnsTcpFraming::Frame(std::vector<uint8_t>(65536)), CDnsFormatError);
}

TEST(DnsResponseCode, NamesTheCode)
{
    // Known codes give their names; an unassigned code (12), a negative one and one out of range
    // give an empty string.
    const std::pair<int, const wchar_t*> cases[] = {
        {0, L"NOERROR"}, {5, L"REFUSED"}, {9, L"NOTAUTH"}, {10, L"NOTZONE"}, {16, L"BADSIG"},
        {17, L"BADKEY"}, {18, L"BADTIME"}, {12, L""}, {-1, L""}, {4096, L""},
    };
    for (const auto& [code, name] : cases)
        EXPECT_EQ(DnsResponseCodeName(code), name) << code;
}
