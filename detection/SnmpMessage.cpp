/*
 * Encodes SNMP GetRequest-style messages in BER and decodes Response messages into Response and
 * VarBind values. EncodeRequest builds its message from the inside out: first the binding with a
 * Null value, then the binding list, then the PDU, then the outer message. Each layer is wrapped
 * with PutTlv. DecodeResponse reverses this with CBerReader. It rejects any element with the wrong
 * tag, any missing field and any trailing bytes. ClassifyAnswer then compares the result with the
 * request that was sent. AddressText and OctetText turn values into display text.
 */
#include "detection/SnmpMessage.h"

#include "detection/BerReader.h"
#include "util/Utf.h"

namespace snmp {

namespace {

constexpr std::uint8_t kInteger = 0x02;
constexpr std::uint8_t kOctetString = 0x04;
constexpr std::uint8_t kNull = 0x05;
constexpr std::uint8_t kObjectId = 0x06;
constexpr std::uint8_t kSequence = 0x30;

void PutTlv(std::vector<std::uint8_t>& out, std::uint8_t tag, std::span<const std::uint8_t> content)
{
    out.push_back(tag);
    const std::size_t length = content.size();
    // BER short form: a length below 128 fits in one byte.
    if (length < 0x80) {
        out.push_back(static_cast<std::uint8_t>(length));
    } else {
        // Long form: 0x80 plus the number of length bytes, then the length big-endian. For
        // example, 300 (0x012C) is written as 82 01 2C.
        std::uint8_t digits[sizeof(std::size_t)];
        int count = 0;
        for (std::size_t rest = length; rest != 0; rest >>= 8)
            digits[count++] = static_cast<std::uint8_t>(rest & 0xFF);
        out.push_back(static_cast<std::uint8_t>(0x80 | count));
        while (count > 0)
            out.push_back(digits[--count]);
    }
    out.insert(out.end(), content.begin(), content.end());
}

void PutInteger(std::vector<std::uint8_t>& out, std::int64_t value)
{
    // Minimal two's complement: drop leading bytes that only repeat the sign.
    std::uint8_t bytes[8];
    // Fills the bytes from the last one backwards, so bytes holds the value big-endian.
    for (int i = 7; i >= 0; --i, value >>= 8)
        bytes[i] = static_cast<std::uint8_t>(value & 0xFF);
    int first = 0;
    // A leading 00 can go only if the next byte still reads as positive, and a leading FF only if
    // the next reads as negative. So 128 keeps 00 80, -1 becomes FF, and 0 becomes a single 00. At
    // least one byte always remains.
    while (first < 7 && ((bytes[first] == 0x00 && !(bytes[first + 1] & 0x80)) ||
                         (bytes[first] == 0xFF && (bytes[first + 1] & 0x80))))
        ++first;
    PutTlv(out, kInteger, std::span<const std::uint8_t>(bytes + first, 8 - first));
}

std::optional<std::int32_t> ReadInt32(CBerReader& reader)
{
    const auto element = reader.Next(kInteger);
    if (!element)
        return std::nullopt;
    const auto value = CBerReader::ToSigned(element->content);
    // A well-formed integer that does not fit 32 bits is refused like a malformed one.
    if (!value || *value < INT32_MIN || *value > INT32_MAX)
        return std::nullopt;
    return static_cast<std::int32_t>(*value);
}

std::optional<Value> ReadValue(const CBerReader::Element& element)
{
    Value value;
    // The kind is taken from the tag before it is checked. Any tag not listed in the switch
    // returns nullopt, so an unknown kind never escapes.
    value.kind = static_cast<ValueKind>(element.tag);
    switch (element.tag) {
    case kInteger: {
        const auto integer = CBerReader::ToSigned(element.content);
        if (!integer)
            return std::nullopt;
        value.integer = *integer;
        return value;
    }
    case kOctetString:
    case static_cast<std::uint8_t>(ValueKind::Opaque):
        value.bytes.assign(element.content.begin(), element.content.end());
        return value;
    case static_cast<std::uint8_t>(ValueKind::IpAddress):
        // An IpAddress must be exactly four bytes.
        if (element.content.size() != 4)
            return std::nullopt;
        value.bytes.assign(element.content.begin(), element.content.end());
        return value;
    case kObjectId: {
        auto oid = CSnmpOid::Decode(element.content);
        if (!oid)
            return std::nullopt;
        value.oid = std::move(*oid);
        return value;
    }
    case static_cast<std::uint8_t>(ValueKind::Counter32):
    case static_cast<std::uint8_t>(ValueKind::Gauge32):
    case static_cast<std::uint8_t>(ValueKind::TimeTicks):
    case static_cast<std::uint8_t>(ValueKind::Counter64): {
        const auto number = CBerReader::ToUnsigned(element.content);
        if (!number)
            return std::nullopt;
        // Counter64 may use the full 64 bits. The other unsigned kinds are capped at 32 bits.
        if (element.tag != static_cast<std::uint8_t>(ValueKind::Counter64) && *number > 0xFFFFFFFFu)
            return std::nullopt;
        value.number = *number;
        return value;
    }
    case kNull:
    case static_cast<std::uint8_t>(ValueKind::NoSuchObject):
    case static_cast<std::uint8_t>(ValueKind::NoSuchInstance):
    case static_cast<std::uint8_t>(ValueKind::EndOfMibView):
        // Null and the three exception markers must have no content.
        if (!element.content.empty())
            return std::nullopt;
        return value;
    default:
        return std::nullopt;
    }
}

std::optional<VarBind> ReadBinding(std::span<const std::uint8_t> content)
{
    CBerReader reader(content);
    const auto name = reader.Next(kObjectId);
    if (!name)
        return std::nullopt;
    auto oid = CSnmpOid::Decode(name->content);
    const auto element = reader.Next();
    // A binding is exactly a name and one value, with nothing after them.
    if (!oid || !element || !reader.AtEnd())
        return std::nullopt;
    auto value = ReadValue(*element);
    if (!value)
        return std::nullopt;
    return VarBind{std::move(*oid), std::move(*value)};
}

}  // namespace

bool Value::IsException() const
{
    return kind == ValueKind::NoSuchObject || kind == ValueKind::NoSuchInstance || kind == ValueKind::EndOfMibView;
}

std::vector<std::uint8_t> EncodeRequest(Version version, std::string_view community, PduType type,
                                        std::int32_t requestId, const CSnmpOid& oid)
{
    std::vector<std::uint8_t> binding;
    PutTlv(binding, kObjectId, oid.Encode());
    // A request carries the identifier with a Null value.
    PutTlv(binding, kNull, {});
    std::vector<std::uint8_t> bindings;
    PutTlv(bindings, kSequence, binding);

    std::vector<std::uint8_t> pdu;
    PutInteger(pdu, requestId);
    PutInteger(pdu, 0);  // error status
    PutInteger(pdu, 0);  // error index
    PutTlv(pdu, kSequence, bindings);

    std::vector<std::uint8_t> message;
    // The version goes out as its enum's integer value.
    PutInteger(message, static_cast<std::int32_t>(version));
    PutTlv(message, kOctetString,
           std::span<const std::uint8_t>(reinterpret_cast<const std::uint8_t*>(community.data()), community.size()));
    PutTlv(message, static_cast<std::uint8_t>(type), pdu);

    std::vector<std::uint8_t> out;
    PutTlv(out, kSequence, message);
    return out;
}

std::optional<Response> DecodeResponse(std::span<const std::uint8_t> bytes)
{
    CBerReader outer(bytes);
    const auto message = outer.Next(kSequence);
    if (!message || !outer.AtEnd())
        return std::nullopt;

    CBerReader reader(message->content);
    Response response;
    const auto version = ReadInt32(reader);
    // Only versions 0 and 1 are accepted. Anything else makes the whole response undecodable.
    if (!version || (*version != 0 && *version != 1))
        return std::nullopt;
    response.version = static_cast<Version>(*version);
    const auto community = reader.Next(kOctetString);
    // Only a Response PDU tag is taken. Any other PDU type fails the decode.
    const auto pdu = reader.Next(static_cast<std::uint8_t>(PduType::Response));
    if (!community || !pdu || !reader.AtEnd())
        return std::nullopt;
    response.community.assign(community->content.begin(), community->content.end());

    CBerReader fields(pdu->content);
    const auto requestId = ReadInt32(fields);
    const auto errorStatus = ReadInt32(fields);
    const auto errorIndex = ReadInt32(fields);
    const auto list = fields.Next(kSequence);
    if (!requestId || !errorStatus || !errorIndex || !list || !fields.AtEnd())
        return std::nullopt;
    response.requestId = *requestId;
    response.errorStatus = *errorStatus;
    response.errorIndex = *errorIndex;

    CBerReader bindings(list->content);
    // One bad binding discards the whole response, not just that binding.
    while (!bindings.AtEnd()) {
        const auto entry = bindings.Next(kSequence);
        if (!entry)
            return std::nullopt;
        auto binding = ReadBinding(entry->content);
        if (!binding)
            return std::nullopt;
        response.bindings.push_back(std::move(*binding));
    }
    return response;
}

Answer ClassifyAnswer(const Response& response, Version version, std::int32_t requestId)
{
    // A reply with another version or request id is Unrelated. It tells nothing about this
    // request.
    if (response.version != version || response.requestId != requestId)
        return Answer::Unrelated;
    // Only the first binding is checked. An error status, no bindings or an exception value all
    // count as Refused.
    if (response.errorStatus != 0 || response.bindings.empty() || response.bindings[0].value.IsException())
        return Answer::Refused;
    return Answer::Value;
}

std::wstring AddressText(const Value& value)
{
    if (value.kind != ValueKind::IpAddress || value.bytes.size() != 4)
        return {};
    // Formats the four bytes as decimal dotted text, for example 10.0.0.1.
    std::wstring text;
    for (std::size_t i = 0; i < 4; ++i) {
        if (i)
            text += L'.';
        text += std::to_wstring(value.bytes[i]);
    }
    return text;
}

std::wstring OctetText(const Value& value)
{
    if (value.kind != ValueKind::OctetString)
        return {};
    std::string_view bytes(reinterpret_cast<const char*>(value.bytes.data()), value.bytes.size());
    // Anything from the first NUL byte onwards is dropped.
    if (const std::size_t nul = bytes.find('\0'); nul != std::string_view::npos)
        bytes = bytes.substr(0, nul);
    std::wstring text = utf::FromUtf8(bytes);
    // The text is kept only when re-encoding it as UTF-8 gives back the same bytes. Otherwise each
    // byte becomes the character with the same code from 0 to 255, so a byte such as 0xE9 becomes
    // é.
    if (utf::ToUtf8(text) == bytes)
        return text;
    text.clear();
    for (char c : bytes)
        text += static_cast<wchar_t>(static_cast<unsigned char>(c));
    return text;
}

}  // namespace snmp
