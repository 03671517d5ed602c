/*
 * Checks the SNMP message layer without a network: OID text parsing and its BER content form, OID
 * ordering, byte-exact request encoding and response decoding. Expected bytes are written out by
 * hand. kAddressResponse is one fixed version 1 response, used whole, cut short or with one byte
 * changed. ResponseWith builds a minimal response around a single value, so each value-kind case
 * varies only that value. Decoding must refuse anything whose lengths, tags or contents do not fit
 * exactly.
 */
#include "detection/SnmpMessage.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

using namespace snmp;
using Bytes = std::vector<std::uint8_t>;

namespace {

// A literal that fails to parse records a test failure and yields an empty identifier, so the rest
// of the test still runs.
CSnmpOid Oid(const wchar_t* text)
{
    auto oid = CSnmpOid::Parse(text);
    EXPECT_TRUE(oid) << "bad test identifier";
    return oid.value_or(CSnmpOid{});
}

// Drops each wide character to one byte; used only to label failures for the ASCII literals here.
std::string Narrow(const std::wstring& text)
{
    return std::string(text.begin(), text.end());
}

// A version 1 response to a GET-NEXT in the address table: the agent's
// first address 203.0.113.9.
const Bytes kAddressResponse = {
    0x30, 0x31,                                      // message, 49 bytes
    0x02, 0x01, 0x00,                                //   version 1
    0x04, 0x06, 'p', 'u', 'b', 'l', 'i', 'c',        //   community
    0xA2, 0x24,                                      //   response PDU, 36 bytes
    0x02, 0x02, 0x12, 0x34,                          //     request id 0x1234
    0x02, 0x01, 0x00,                                //     error status
    0x02, 0x01, 0x00,                                //     error index
    0x30, 0x18,                                      //     bindings
    0x30, 0x16,                                      //       one binding
    0x06, 0x0E, 0x2B, 0x06, 0x01, 0x02, 0x01, 0x04,  //         1.3.6.1.2.1.4
    0x14, 0x01, 0x01, 0x81, 0x4B, 0x00, 0x71, 0x09,  //         .20.1.1.203.0.113.9
    0x40, 0x04, 0xCB, 0x00, 0x71, 0x09,              //         IpAddress
};

// A whole response around one binding given as its OID and value bytes.
Bytes ResponseWith(const Bytes& valueTlv, std::uint8_t version = 0x00)
{
    // The binding's OID is 1.3.6.1. Its first two numbers share one byte: 40 × 1 + 3 = 43 = 0x2B.
    Bytes binding = {0x06, 0x03, 0x2B, 0x06, 0x01};
    binding.insert(binding.end(), valueTlv.begin(), valueTlv.end());
    // Every layer uses the one-byte length form, which holds only while a length stays below 128.
    // The longest value here, the 11-byte counter64, gives a binding of 16, list 18, bindings 20,
    // pdu 29, body 37 and a 39-byte message.
    Bytes list = {0x30, static_cast<std::uint8_t>(binding.size())};
    list.insert(list.end(), binding.begin(), binding.end());
    Bytes bindings = {0x30, static_cast<std::uint8_t>(list.size())};
    bindings.insert(bindings.end(), list.begin(), list.end());
    // Request id 7, error status 0, error index 0.
    Bytes pdu = {0x02, 0x01, 0x07, 0x02, 0x01, 0x00, 0x02, 0x01, 0x00};
    pdu.insert(pdu.end(), bindings.begin(), bindings.end());
    // Community "c" and the response tag 0xA2. The version byte defaults to 0x00, the version 1
    // value.
    Bytes body = {0x02, 0x01, version, 0x04, 0x01, 'c', 0xA2, static_cast<std::uint8_t>(pdu.size())};
    body.insert(body.end(), pdu.begin(), pdu.end());
    Bytes message = {0x30, static_cast<std::uint8_t>(body.size())};
    message.insert(message.end(), body.begin(), body.end());
    return message;
}

// Parsing accepts dotted decimal with an optional leading dot and always gives text back with the
// dot. Numbers must fit 32 bits, the first may be 0, 1 or 2, and under 0 or 1 the second may not
// exceed 39.
TEST(SnmpOid, TextFormsThatParse)
{
    struct Case {
        const wchar_t* text;
        const wchar_t* canonical;  // null: refused
    } cases[] = {
        {L".1.3.6.1.2.1.1.5.0", L".1.3.6.1.2.1.1.5.0"},
        {L"1.3.6.1", L".1.3.6.1"},              // leading dot optional
        {L"2.999.4294967295", L".2.999.4294967295"},
        {L"0.39", L".0.39"},
        {L"1.40", nullptr},                    // second number too big under 0 and 1
        {L"3.1", nullptr},                     // first number above 2
        {L"1", nullptr},                       // one number
        {L"", nullptr},
        {L".", nullptr},
        {L"1.3..6", nullptr},
        {L"1.3.6.", nullptr},
        {L"1.3.-6", nullptr},
        {L"1.3.6.4294967296", nullptr},        // above 32 bits
        {L"1.3.6.99999999999999999999", nullptr},
        {L"1.3.6 ", nullptr},
        {L"iso.3.6", nullptr},
    };
    for (const Case& c : cases) {
        const auto oid = CSnmpOid::Parse(c.text);
        ASSERT_EQ(oid.has_value(), c.canonical != nullptr) << Narrow(c.text);
        if (oid) {
            EXPECT_EQ(oid->ToText(), c.canonical);
        }
    }
    // "1.3" has two numbers and the loop adds kMaxLength − 2 more, so longest has exactly
    // kMaxLength. One further number must be refused.
    std::wstring longest = L"1.3";
    for (std::size_t i = 2; i < CSnmpOid::kMaxLength; ++i)
        longest += L".7";
    EXPECT_TRUE(CSnmpOid::Parse(longest));
    EXPECT_FALSE(CSnmpOid::Parse(longest + L".7"));
}

// Each number after the first pair is written base 128, high groups first, with 0x80 set on all
// but the last byte: 128 is 0x81 0x00, 16383 is 0xFF 0x7F and 16384 is 0x81 0x80 0x00. The pair
// itself is written as 40 × first + second, so 2.100 gives 180, the two bytes 0x81 0x34.
TEST(SnmpOid, EncodesAndDecodesBerContent)
{
    struct Case {
        const wchar_t* text;
        Bytes content;
    } cases[] = {
        {L"1.3.6.1.2.1.1.5.0", {0x2B, 0x06, 0x01, 0x02, 0x01, 0x01, 0x05, 0x00}},
        {L"1.3.6.1.2.1.4.20.1.1.203.0.113.9",
         {0x2B, 0x06, 0x01, 0x02, 0x01, 0x04, 0x14, 0x01, 0x01, 0x81, 0x4B, 0x00, 0x71, 0x09}},
        {L"1.3.128.16383.16384", {0x2B, 0x81, 0x00, 0xFF, 0x7F, 0x81, 0x80, 0x00}},
        {L"1.3.4294967295", {0x2B, 0x8F, 0xFF, 0xFF, 0xFF, 0x7F}},
        {L"2.100.3", {0x81, 0x34, 0x03}},  // first two above 127 together
        {L"0.0", {0x00}},
    };
    for (const Case& c : cases) {
        const CSnmpOid oid = Oid(c.text);
        EXPECT_EQ(oid.Encode(), c.content) << Narrow(c.text);
        const auto decoded = CSnmpOid::Decode(c.content);
        ASSERT_TRUE(decoded) << Narrow(c.text);
        EXPECT_EQ(*decoded, oid) << Narrow(c.text);
    }
}

// Content is refused when it is empty, ends on a byte with 0x80 set, or starts a number with a
// bare 0x80 (a leading zero group). It is also refused when a number reaches 2^32 or more: 0x90
// 0x80 0x80 0x80 0x00 is 16 × 2^28.
TEST(SnmpOid, MalformedContentIsRefused)
{
    const Bytes cases[] = {
        {},                                  // empty
        {0x2B, 0x86},                        // last number unfinished
        {0x2B, 0x80, 0x01},                  // padded number
        {0x2B, 0x90, 0x80, 0x80, 0x80, 0x00},  // above 32 bits
        {0x2B, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x7F},
    };
    for (const Bytes& content : cases)
        EXPECT_FALSE(CSnmpOid::Decode(content)) << content.size() << " bytes";
    // A first byte 0x01 expands to two numbers, 0.1, and each further byte adds one, so n bytes
    // give n + 1 numbers. Dropping one byte leaves exactly kMaxLength.
    Bytes tooLong(CSnmpOid::kMaxLength, 0x01);  // 128 bytes give 129 numbers
    EXPECT_FALSE(CSnmpOid::Decode(tooLong));
    tooLong.pop_back();
    EXPECT_TRUE(CSnmpOid::Decode(tooLong));
}

// Comparison goes number by number. So 2 sorts before 10, a prefix before any longer identifier,
// and column 1 with a long index before column 2.
TEST(SnmpOid, OrdersNumberByNumberWithPrefixFirst)
{
    EXPECT_LT(Oid(L"1.3.6.1.2"), Oid(L"1.3.6.1.10"));  // not as text
    EXPECT_LT(Oid(L"1.3.6.1"), Oid(L"1.3.6.1.0"));
    EXPECT_LT(Oid(L"1.3.6.1.4.20.1.1.9.9.9.9"), Oid(L"1.3.6.1.4.20.1.2"));
    EXPECT_EQ(Oid(L".1.3.6"), Oid(L"1.3.6"));
    EXPECT_TRUE(Oid(L"1.3.6.1.2.1").StartsWith(Oid(L"1.3.6")));
    EXPECT_TRUE(Oid(L"1.3.6").StartsWith(Oid(L"1.3.6")));
    EXPECT_FALSE(Oid(L"1.3.6").StartsWith(Oid(L"1.3.6.1")));
    EXPECT_FALSE(Oid(L"1.3.7.1").StartsWith(Oid(L"1.3.6")));
    // Append adds the given numbers at the end, each as its own number.
    EXPECT_EQ(Oid(L"1.3.6").Append({1, 192}).ToText(), L".1.3.6.1.192");
}

// The encoder's output is compared byte for byte; the request carries one binding with the NULL
// value 0x05 0x00.
TEST(SnmpMessage, RequestsEncodeExactly)
{
    // GET sysName.0, version 1, community "public", request id 1.
    const Bytes get = {0x30, 0x26, 0x02, 0x01, 0x00, 0x04, 0x06, 'p',  'u',  'b',  'l',  'i',  'c',
                       0xA0, 0x19, 0x02, 0x01, 0x01, 0x02, 0x01, 0x00, 0x02, 0x01, 0x00, 0x30, 0x0E,
                       0x30, 0x0C, 0x06, 0x08, 0x2B, 0x06, 0x01, 0x02, 0x01, 0x01, 0x05, 0x00, 0x05, 0x00};
    EXPECT_EQ(EncodeRequest(Version::V1, "public", PduType::Get, 1, Oid(L".1.3.6.1.2.1.1.5.0")), get);

    // GET-NEXT, version 2c: only the version, the PDU tag and the id differ.
    Bytes next = get;
    // Offsets into get: 4 is the version, 13 the PDU tag and 17 the single byte of the request id.
    next[4] = 0x01;
    next[13] = 0xA1;
    next[17] = 0x05;
    EXPECT_EQ(EncodeRequest(Version::V2c, "public", PduType::GetNext, 5, Oid(L".1.3.6.1.2.1.1.5.0")), next);
}

// Integers use the fewest two's-complement bytes that keep the sign. So 128 needs a leading 0x00
// to stay positive, −129 is 0xFF 0x7F, and −1 fits in the one byte 0xFF.
TEST(SnmpMessage, RequestIdsAndLongCommunitiesUseMinimalForms)
{
    struct Case {
        std::int32_t id;
        Bytes integer;
    } cases[] = {
        {0, {0x02, 0x01, 0x00}},
        {127, {0x02, 0x01, 0x7F}},
        {128, {0x02, 0x02, 0x00, 0x80}},
        {-1, {0x02, 0x01, 0xFF}},
        {-129, {0x02, 0x02, 0xFF, 0x7F}},
        {0x7FFFFFFF, {0x02, 0x04, 0x7F, 0xFF, 0xFF, 0xFF}},
        {INT32_MIN, {0x02, 0x04, 0x80, 0x00, 0x00, 0x00}},
    };
    for (const Case& c : cases) {
        const Bytes request = EncodeRequest(Version::V1, "", PduType::Get, c.id, Oid(L"1.3"));
        // message header 2, version 3, empty community 2, PDU header 2
        const Bytes integer(request.begin() + 9, request.begin() + 9 + static_cast<long>(c.integer.size()));
        EXPECT_EQ(integer, c.integer) << c.id;
    }

    // A 300-byte community (0x012C) and the 327-byte message (0x147) both need the long length
    // form, 0x82 followed by two length bytes. The message is four header bytes plus 327: version
    // 3, community 304 and PDU 20.
    const std::string community(300, 'x');
    const Bytes request = EncodeRequest(Version::V1, community, PduType::Get, 1, Oid(L"1.3"));
    ASSERT_GT(request.size(), 12u);
    EXPECT_EQ((Bytes{request[0], request[1], request[2], request[3]}), (Bytes{0x30, 0x82, 0x01, 0x47}));
    EXPECT_EQ((Bytes{request[7], request[8], request[9], request[10]}), (Bytes{0x04, 0x82, 0x01, 0x2C}));
    EXPECT_EQ(request.size(), 4u + 0x147u);
}

// The fixed response is read back field by field, including the IpAddress value rendered as dotted
// text.
TEST(SnmpMessage, DecodesAResponse)
{
    const auto response = DecodeResponse(kAddressResponse);
    ASSERT_TRUE(response);
    EXPECT_EQ(response->version, Version::V1);
    EXPECT_EQ(response->community, "public");
    EXPECT_EQ(response->requestId, 0x1234);
    EXPECT_EQ(response->errorStatus, 0);
    EXPECT_EQ(response->errorIndex, 0);
    ASSERT_EQ(response->bindings.size(), 1u);
    EXPECT_EQ(response->bindings[0].oid.ToText(), L".1.3.6.1.2.1.4.20.1.1.203.0.113.9");
    EXPECT_EQ(response->bindings[0].value.kind, ValueKind::IpAddress);
    EXPECT_EQ(AddressText(response->bindings[0].value), L"203.0.113.9");
}

// Signed INTEGER values land in integer and the unsigned kinds in number. An unsigned value may
// carry one leading 0x00, which is why 0xFFFFFFFF takes five bytes and the largest counter64 nine.
TEST(SnmpMessage, DecodesEveryValueKindARouterReturns)
{
    struct Case {
        const char* name;
        Bytes tlv;
        ValueKind kind;
        std::int64_t integer;
        std::uint64_t number;
    } cases[] = {
        {"integer", {0x02, 0x01, 0x05}, ValueKind::Integer, 5, 0},
        {"negative integer", {0x02, 0x02, 0xFF, 0x38}, ValueKind::Integer, -200, 0},
        {"widest integer", {0x02, 0x08, 0x80, 0, 0, 0, 0, 0, 0, 0}, ValueKind::Integer, INT64_MIN, 0},
        {"octet string", {0x04, 0x02, 'r', '1'}, ValueKind::OctetString, 0, 0},
        {"empty octet string", {0x04, 0x00}, ValueKind::OctetString, 0, 0},
        {"null", {0x05, 0x00}, ValueKind::Null, 0, 0},
        {"object id", {0x06, 0x02, 0x2B, 0x06}, ValueKind::ObjectId, 0, 0},
        {"ip address", {0x40, 0x04, 192, 168, 1, 1}, ValueKind::IpAddress, 0, 0},
        {"counter", {0x41, 0x05, 0x00, 0xFF, 0xFF, 0xFF, 0xFF}, ValueKind::Counter32, 0, 0xFFFFFFFFu},
        {"gauge", {0x42, 0x01, 0x0A}, ValueKind::Gauge32, 0, 10},
        {"time ticks", {0x43, 0x02, 0x01, 0x00}, ValueKind::TimeTicks, 0, 256},
        {"counter64", {0x46, 0x09, 0x00, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF}, ValueKind::Counter64, 0,
         UINT64_MAX},
        {"no such object", {0x80, 0x00}, ValueKind::NoSuchObject, 0, 0},
        {"no such instance", {0x81, 0x00}, ValueKind::NoSuchInstance, 0, 0},
        {"end of view", {0x82, 0x00}, ValueKind::EndOfMibView, 0, 0},
    };
    for (const Case& c : cases) {
        // Each value sits in a response with version byte 0x01, the version 2c value. Tags from
        // 0x80 up are the exception kinds, and only an IpAddress gives address text.
        const auto response = DecodeResponse(ResponseWith(c.tlv, 0x01));
        ASSERT_TRUE(response) << c.name;
        ASSERT_EQ(response->bindings.size(), 1u) << c.name;
        const Value& value = response->bindings[0].value;
        EXPECT_EQ(value.kind, c.kind) << c.name;
        EXPECT_EQ(value.integer, c.integer) << c.name;
        EXPECT_EQ(value.number, c.number) << c.name;
        EXPECT_EQ(value.IsException(), c.tlv[0] >= 0x80) << c.name;
        EXPECT_EQ(AddressText(value).empty(), c.kind != ValueKind::IpAddress) << c.name;
    }
    // The octet string reads as text, and the object id content 0x2B 0x06 reads as .1.3.6.
    EXPECT_EQ(OctetText(DecodeResponse(ResponseWith({0x04, 0x02, 'r', '1'}))->bindings[0].value), L"r1");
    EXPECT_EQ(DecodeResponse(ResponseWith({0x06, 0x02, 0x2B, 0x06}))->bindings[0].value.oid.ToText(), L".1.3.6");
}

// ResponseWith wraps each value in an otherwise valid response, so a refusal here comes from the
// value alone. The causes are a wrong length for its kind, too many bytes for its width, content
// where none belongs, an unknown or constructed tag, or the 0x1F form that announces a tag longer
// than one byte.
TEST(SnmpMessage, RefusesValuesThatContradictTheirKind)
{
    struct Case {
        const char* name;
        Bytes tlv;
    } cases[] = {
        {"short address", {0x40, 0x03, 10, 0, 0}},
        {"long address", {0x40, 0x05, 10, 0, 0, 1, 2}},
        {"empty integer", {0x02, 0x00}},
        {"integer above 64 bits", {0x02, 0x09, 0x01, 0, 0, 0, 0, 0, 0, 0, 0}},
        {"counter above 32 bits", {0x41, 0x05, 0x01, 0x00, 0x00, 0x00, 0x00}},
        {"counter64 above 64 bits", {0x46, 0x09, 0x01, 0, 0, 0, 0, 0, 0, 0, 0}},
        {"null with content", {0x05, 0x01, 0x00}},
        {"exception with content", {0x82, 0x01, 0x00}},
        {"bad object id", {0x06, 0x01, 0x86}},
        {"unknown kind", {0x47, 0x00}},
        {"constructed value", {0x30, 0x00}},
        {"multi-byte tag", {0x1F, 0x01, 0x00}},
    };
    for (const Case& c : cases)
        EXPECT_FALSE(DecodeResponse(ResponseWith(c.tlv))) << c.name;
}

// Every prefix is refused, the empty one included, and so is one byte past the end: the outer
// length must cover the input exactly.
TEST(SnmpMessage, EveryTruncationAndAnyExtraByteIsRefused)
{
    for (std::size_t size = 0; size < kAddressResponse.size(); ++size) {
        const Bytes prefix(kAddressResponse.begin(), kAddressResponse.begin() + static_cast<long>(size));
        EXPECT_FALSE(DecodeResponse(prefix)) << size;
    }
    Bytes longer = kAddressResponse;
    longer.push_back(0x00);
    EXPECT_FALSE(DecodeResponse(longer));
}

TEST(SnmpMessage, RefusesMessagesThatAreNotResponsesItCanRead)
{
    // Copies the fixed response with one byte replaced. The offsets used are 1 the message length,
    // 4 the version, 13 the PDU tag, 14 the PDU length (0x25 is one more than the 36 bytes there)
    // and 27 the tag of the one binding.
    auto changed = [](std::size_t at, std::uint8_t byte) {
        Bytes bytes = kAddressResponse;
        bytes[at] = byte;
        return bytes;
    };
    struct Case {
        const char* name;
        Bytes bytes;
    } cases[] = {
        {"version 3", changed(4, 0x03)},
        {"a request, not a response", changed(13, 0xA0)},
        {"a trap", changed(13, 0xA4)},
        {"indefinite length", changed(1, 0x80)},
        {"length of five bytes", {0x30, 0x85, 0x00, 0x00, 0x00, 0x00, 0x31}},
        {"length past the end", {0x30, 0x84, 0xFF, 0xFF, 0xFF, 0xFF, 0x02, 0x01, 0x00}},
        {"PDU longer than the message", changed(14, 0x25)},
        {"binding list holding no sequence", changed(27, 0x31)},
        {"request id above 32 bits",
         {0x30, 0x16, 0x02, 0x01, 0x00, 0x04, 0x00, 0xA2, 0x0F, 0x02, 0x05, 0x01, 0x00, 0x00, 0x00, 0x00,
          0x02, 0x01, 0x00, 0x02, 0x01, 0x00, 0x30, 0x00}},
    };
    // Five-byte and indefinite lengths, lengths past the input and a five-byte request id are
    // refused, along with the wrong version and PDU types.
    for (const Case& c : cases)
        EXPECT_FALSE(DecodeResponse(c.bytes)) << c.name;

    // An empty binding list (a v1 error answer) is a readable response.
    const Bytes empty = {0x30, 0x12, 0x02, 0x01, 0x00, 0x04, 0x00, 0xA2, 0x0B, 0x02,
                         0x01, 0x01, 0x02, 0x01, 0x02, 0x02, 0x01, 0x01, 0x30, 0x00};
    const auto response = DecodeResponse(empty);
    ASSERT_TRUE(response);
    // The error fields are read as sent, status 2 and index 1, even with no binding for the index
    // to point at.
    EXPECT_EQ(response->errorStatus, 2);
    EXPECT_EQ(response->errorIndex, 1);
    EXPECT_TRUE(response->bindings.empty());
}

// OctetText cuts trailing NULs and reads valid UTF-8 as UTF-8; otherwise each byte becomes the
// character of the same number. An empty string, or a value that is not an octet string, gives
// empty text.
TEST(SnmpMessage, OctetStringsBecomeText)
{
    auto text = [](Bytes bytes) {
        Value value;
        value.kind = ValueKind::OctetString;
        value.bytes = std::move(bytes);
        return OctetText(value);
    };
    EXPECT_EQ(text({'e', 't', 'h', '0'}), L"eth0");
    EXPECT_EQ(text({'W', 'A', 'N', 0x00, 0x00}), L"WAN");  // trailing NUL of some agents
    EXPECT_EQ(text({0xC3, 0xA4, 'x'}), L"\u00E4x");       // UTF-8
    EXPECT_EQ(text({0xE4, 'x'}), L"\u00E4x");             // not UTF-8: one character per byte
    EXPECT_EQ(text({}), L"");
    Value number;
    number.kind = ValueKind::Integer;
    EXPECT_EQ(OctetText(number), L"");
}

}  // namespace
