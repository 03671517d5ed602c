/*
 * Handles SSDP discovery text. It builds the multicast M-SEARCH request and parses a received
 * datagram into an SsdpMessage with its kind, target, USN, location and max-age. It also decides
 * whether an announced type answers a search target. Parsing relies on ParseHttpHead and the HTTP
 * helpers for headers and URLs.
 */
#include "detection/Ssdp.h"

#include <algorithm>

#include "detection/UPnPHttp.h"

namespace upnp {

namespace {

// "urn:domain:device:Name:2" -> prefix "urn:domain:device:Name:" and 2.
bool SplitVersion(std::string_view type, std::string_view& prefix, int& version)
{
    if (type.substr(0, 4) != "urn:")
        return false;
    // The type starts with "urn:", so a colon is always found.
    const std::size_t colon = type.rfind(':');
    std::string_view digits = type.substr(colon + 1);
    // At most four digits, so the version stays at or below 9999.
    if (digits.empty() || digits.size() > 4 || digits.find_first_not_of("0123456789") != std::string_view::npos)
        return false;
    prefix = type.substr(0, colon + 1);
    version = 0;
    for (char c : digits)
        version = version * 10 + (c - '0');
    return true;
}

// Splits the header at commas and returns the first well-formed max-age; "no-cache, max-age=120"
// gives 120, and a missing or malformed value gives 1800.
int MaxAgeOf(std::string_view cacheControl)
{
    // "max-age=1800" among other directives.
    for (std::size_t pos = 0; pos < cacheControl.size();) {
        std::size_t comma = cacheControl.find(',', pos);
        if (comma == std::string_view::npos)
            comma = cacheControl.size();
        std::string_view part = TrimAscii(cacheControl.substr(pos, comma - pos));
        const std::size_t equals = part.find('=');
        if (equals != std::string_view::npos && EqualsAscii(TrimAscii(part.substr(0, equals)), "max-age")) {
            std::string_view digits = TrimAscii(part.substr(equals + 1));
            // At most nine digits, so stoi's result fits an int.
            if (!digits.empty() && digits.size() <= 9 && digits.find_first_not_of("0123456789") == std::string_view::npos)
                return std::stoi(std::string(digits));
        }
        pos = comma + 1;
    }
    return 1800;
}

}  // namespace

std::string BuildSearchRequest(std::string_view target, int mx)
{
    // An MX of 0 becomes 1, and 9 becomes 5.
    mx = std::clamp(mx, 1, 5);
    std::string text = "M-SEARCH * HTTP/1.1\r\nHOST: 239.255.255.250:1900\r\nMAN: \"ssdp:discover\"\r\nMX: ";
    text += std::to_string(mx);
    text += "\r\nST: ";
    text += target;
    text += "\r\n\r\n";
    return text;
}

std::string UdnOfUsn(std::string_view usn)
{
    usn = TrimAscii(usn);
    // "uuid:abc::upnp:rootdevice" gives "uuid:abc"; without "::" the whole trimmed USN is
    // returned.
    return std::string(usn.substr(0, usn.find("::")));
}

std::optional<SsdpMessage> ParseSsdpMessage(std::string_view datagram)
{
    const auto head = ParseHttpHead(datagram);
    if (!head)
        return std::nullopt;
    SsdpMessage message;
    const std::string method = head->Method();
    // The status is checked before the method, so any 200 reply is a search response.
    if (head->Status() == 200) {
        message.kind = SsdpMessage::Kind::Response;
        message.target = head->Header("ST").value_or("");
    } else if (method == "NOTIFY") {
        const std::string nts = head->Header("NTS").value_or("");
        if (EqualsAscii(nts, "ssdp:alive"))
            message.kind = SsdpMessage::Kind::Alive;
        else if (EqualsAscii(nts, "ssdp:byebye"))
            message.kind = SsdpMessage::Kind::ByeBye;
        else
            return std::nullopt;  // ssdp:update and others are not needed
        message.target = head->Header("NT").value_or("");
    } else if (method == "M-SEARCH") {
        message.kind = SsdpMessage::Kind::Search;
        message.target = head->Header("ST").value_or("");
        // A search needs only its target and returns before the USN and location checks.
        return message.target.empty() ? std::nullopt : std::optional(message);
    } else {
        return std::nullopt;
    }
    message.usn = head->Header("USN").value_or("");
    // The USN must start with "uuid:" and carry at least one character after it.
    if (message.target.empty() || message.usn.substr(0, 5) != "uuid:" || UdnOfUsn(message.usn).size() <= 5)
        return std::nullopt;
    // A byebye needs no location or max-age.
    if (message.kind != SsdpMessage::Kind::ByeBye) {
        message.location = head->Header("LOCATION").value_or("");
        if (!ParseHttpUrl(message.location))
            return std::nullopt;
        message.maxAge = MaxAgeOf(head->Header("CACHE-CONTROL").value_or(""));
    }
    return message;
}

bool MatchesTarget(std::string_view target, std::string_view announced, std::string_view usn)
{
    if (target.empty())
        return false;
    if (target == announced)
        return true;
    if (target.substr(0, 5) == "uuid:")
        return EqualsAscii(UdnOfUsn(usn), target) && (announced == kRootDevice || EqualsAscii(announced, target));
    std::string_view wantedPrefix, prefix;
    int wanted = 0, version = 0;
    // A search for version 1 matches an announced version 2 of the same type, but a search for
    // version 2 does not match an announced version 1.
    return SplitVersion(target, wantedPrefix, wanted) && SplitVersion(announced, prefix, version) &&
           wantedPrefix == prefix && version >= wanted;
}

}  // namespace upnp
