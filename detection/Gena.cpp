/*
 * Builds GENA request texts for a service's event URL and reads the answers and notifications that
 * come back. Each builder starts from Start (request line plus HOST taken from the URL) and
 * appends headers; every caller value placed in a header is first checked by IsHeaderSafe, and an
 * empty string means the request was refused. Durations are held between 1 s and 86400 s, both
 * sent and received.
 */
#include "detection/Gena.h"

#include <algorithm>

#include "detection/UPnPHttp.h"
#include "detection/XmlReader.h"

namespace upnp {

namespace {

// Rejects empty text, spaces, control bytes such as CR and LF, non-ASCII bytes and angle brackets:
// "uuid:1234" passes, "a b" fails. So a value can neither add a header line nor close the CALLBACK
// brackets.
bool IsHeaderSafe(std::string_view text)
{
    if (text.empty())
        return false;
    for (char c : text) {
        const unsigned char u = static_cast<unsigned char>(c);
        if (u <= 32 || u >= 127 || c == '<' || c == '>')
            return false;
    }
    return true;
}

std::string Start(const char* method, std::string_view eventUrl)
{
    // An unparsable URL gives an empty request, which every builder treats as failure.
    const auto url = ParseHttpUrl(eventUrl);
    if (!url)
        return {};
    return std::string(method) + " " + url->path + " HTTP/1.1\r\nHOST: " + HostHeader(*url) + "\r\n";
}

// Example: 0 sends Second-1, 100000 sends Second-86400.
std::string Timeout(int seconds) { return "TIMEOUT: Second-" + std::to_string(std::clamp(seconds, 1, 86400)) + "\r\n"; }

}  // namespace

std::string BuildSubscribe(std::string_view eventUrl, std::string_view callbackUrl, int seconds)
{
    std::string request = Start("SUBSCRIBE", eventUrl);
    // The callback must also parse as an http URL, not merely be safe text.
    if (request.empty() || !IsHeaderSafe(callbackUrl) || !ParseHttpUrl(callbackUrl))
        return {};
    return request + "CALLBACK: <" + std::string(callbackUrl) + ">\r\nNT: upnp:event\r\n" + Timeout(seconds) +
           "CONTENT-LENGTH: 0\r\nCONNECTION: close\r\n\r\n";
}

std::string BuildRenew(std::string_view eventUrl, std::string_view sid, int seconds)
{
    std::string request = Start("SUBSCRIBE", eventUrl);
    if (request.empty() || !IsHeaderSafe(sid))
        return {};
    return request + "SID: " + std::string(sid) + "\r\n" + Timeout(seconds) +
           "CONTENT-LENGTH: 0\r\nCONNECTION: close\r\n\r\n";
}

std::string BuildUnsubscribe(std::string_view eventUrl, std::string_view sid)
{
    std::string request = Start("UNSUBSCRIBE", eventUrl);
    if (request.empty() || !IsHeaderSafe(sid))
        return {};
    return request + "SID: " + std::string(sid) + "\r\nCONTENT-LENGTH: 0\r\nCONNECTION: close\r\n\r\n";
}

std::optional<Subscription> ParseSubscribeAnswer(const HttpHead& head)
{
    if (head.Status() != 200)
        return std::nullopt;
    Subscription subscription;
    // A missing SID reads as empty, which IsHeaderSafe rejects.
    subscription.sid = head.Header("SID").value_or("");
    if (!IsHeaderSafe(subscription.sid))
        return std::nullopt;
    const std::string timeout = head.Header("TIMEOUT").value_or("");
    if (EqualsAscii(timeout, "infinite") || EqualsAscii(timeout, "Second-infinite")) {
        // An infinite grant is treated as one day, the largest duration this code uses.
        subscription.seconds = 86400;
        return subscription;
    }
    // Length 8 or more guarantees at least one character after "Second-"; e.g. "Second-1800"
    // leaves "1800" and gives 1800 s.
    if (timeout.size() < 8 || !EqualsAscii(std::string_view(timeout).substr(0, 7), "Second-"))
        return std::nullopt;
    const std::string digits = timeout.substr(7);
    // At most nine digits keeps std::stoi within int; "Second-0" is raised to 1 by the clamp.
    if (digits.empty() || digits.size() > 9 || digits.find_first_not_of("0123456789") != std::string::npos)
        return std::nullopt;
    subscription.seconds = std::clamp(std::stoi(digits), 1, 86400);
    return subscription;
}

std::optional<EventMessage> ParseEventMessage(const HttpHead& head, std::string_view body, std::string_view variable)
{
    if (head.Method() != "NOTIFY" || !EqualsAscii(head.Header("NT").value_or(""), "upnp:event") ||
        !EqualsAscii(head.Header("NTS").value_or(""), "upnp:propchange"))
        return std::nullopt;
    EventMessage message;
    message.sid = head.Header("SID").value_or("");
    if (message.sid.empty())
        return std::nullopt;
    const auto set = ParseXml(body);
    // The root element must be propertyset; anything else is not an event.
    if (!set || set->name != "propertyset")
        return std::nullopt;
    // The last property of that name wins (a set may carry several changes).
    bool found = false;
    for (const XmlElement& property : set->children) {
        if (property.name != "property")
            continue;
        if (const XmlElement* value = property.Child(variable)) {
            message.value = value->text;
            found = true;
        }
    }
    if (!found)
        return std::nullopt;
    return message;
}

std::string EventReply(bool accepted)
{
    // 412 tells the device the event was refused.
    return accepted ? "HTTP/1.1 200 OK\r\nContent-Length: 0\r\nConnection: close\r\n\r\n"
                    : "HTTP/1.1 412 Precondition Failed\r\nContent-Length: 0\r\nConnection: close\r\n\r\n";
}

}  // namespace upnp
