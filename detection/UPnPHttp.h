#pragma once
// The HTTP pieces shared by SSDP, device descriptions, SOAP control and
// GENA events: a message head read from outside bytes, the body framed by
// Content-Length or chunks, and the http:// URLs devices give. OS-free.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace upnp {

// Caps on what a device may send us.
inline constexpr std::size_t kMaxHeadSize = 16 * 1024;
inline constexpr std::size_t kMaxBodySize = 256 * 1024;

struct HttpHead {
    // "HTTP/1.1 200 OK" or "NOTIFY * HTTP/1.1".
    std::string startLine;
    std::vector<std::pair<std::string, std::string>> headers;
    // Bytes of the head including its blank line.
    std::size_t size = 0;

    // The first header of that name (any letter case), trimmed; nothing when absent.
    std::optional<std::string> Header(std::string_view name) const;
    // The status of a response ("HTTP/1.x NNN ..."); -1 for anything else.
    int Status() const;
    // The method of a request ("NOTIFY", "M-SEARCH"); empty for a response.
    std::string Method() const;
};

// Reads the head of a message from the start of data. Nothing while the
// blank line has not arrived or when it is malformed or longer than the cap
// (see HeadIsBroken to tell these apart).
std::optional<HttpHead> ParseHttpHead(std::string_view data);
// The data can never become a valid head: too long without its end, or
// a complete head that does not parse.
bool HeadIsBroken(std::string_view data);

enum class BodyState { Incomplete, Complete, Broken };
// The body after the head: by Content-Length, by chunks, or (closed = the
// peer ended the connection) everything up to the end. Bodies above the
// cap are broken.
BodyState ReadBody(const HttpHead& head, std::string_view afterHead, bool closed, std::string& body);

struct HttpUrl {
    std::string host;  // name or dotted address, no brackets
    std::uint16_t port = 80;
    std::string path;  // starts with "/"; includes any query
};
// "http://host[:port][/path]"; nothing for any other scheme, an empty or
// bad host, a bad port or characters that do not belong in a request line.
std::optional<HttpUrl> ParseHttpUrl(std::string_view url);
// The HOST header's value for a URL: "host:port", an IPv6 host in brackets.
std::string HostHeader(const HttpUrl& url);
// A reference resolved against a base URL: absolute references are kept,
// "/x" replaces the path, "x" replaces the base's last segment.
std::string ResolveUrl(std::string_view base, std::string_view reference);

// The host part of any "scheme://[user@]host[:port]/..." URL (no brackets);
// empty when there is none.
std::string UrlHost(std::string_view url);

// Letter-case free comparison of ASCII texts.
bool EqualsAscii(std::string_view a, std::string_view b);
std::string_view TrimAscii(std::string_view text);

}  // namespace upnp
