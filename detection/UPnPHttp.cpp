#include "detection/UPnPHttp.h"

#include <cctype>

namespace upnp {

namespace {

// ASCII letters only; every other byte, including UTF-8 bytes, passes through unchanged.
char Lower(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

// Header names may hold any printable ASCII except space and colon, so a continuation line that
// starts with a blank makes the whole head invalid.
bool IsToken(char c)
{
    const unsigned char u = static_cast<unsigned char>(c);
    return u > 32 && u < 127 && c != ':';
}

// Request lines and URLs we send: no controls, blanks or bytes above ASCII.
bool IsUrlSafe(std::string_view text)
{
    for (char c : text) {
        const unsigned char u = static_cast<unsigned char>(c);
        // Space (32) is refused too, so a URL with a literal blank is rejected instead of being
        // split across the request line.
        if (u <= 32 || u >= 127)
            return false;
    }
    return true;
}

// Digits only: no sign, no blanks, no "0x" prefix, and empty text fails. The limit is checked
// after each digit, so the value stays below limit*base+16 and cannot wrap for the limits used
// here; "1F" in base 16 gives 1, then 31.
std::optional<std::size_t> ParseNumber(std::string_view text, int base, std::size_t limit)
{
    if (text.empty())
        return std::nullopt;
    std::size_t value = 0;
    for (char c : text) {
        int digit;
        if (c >= '0' && c <= '9')
            digit = c - '0';
        else if (base == 16 && Lower(c) >= 'a' && Lower(c) <= 'f')
            digit = Lower(c) - 'a' + 10;
        else
            return std::nullopt;
        value = value * base + digit;
        if (value > limit)
            return std::nullopt;
    }
    return value;
}

// Gives the offset just past whichever blank line, "\r\n\r\n" or "\n\n", ends first, so heads with
// bare LF endings are accepted; npos when neither occurs. For "A\r\n\r\nB\n\n" crlf is 1 and lf is
// 6, so 5 is returned.
std::size_t HeadEnd(std::string_view data)
{
    const std::size_t crlf = data.find("\r\n\r\n");
    const std::size_t lf = data.find("\n\n");
    if (crlf == std::string_view::npos && lf == std::string_view::npos)
        return std::string_view::npos;
    // Picks the CRLF form when its final newline comes before the LF pair's; the two can never end
    // on the same byte.
    if (lf == std::string_view::npos || (crlf != std::string_view::npos && crlf + 2 < lf + 1))
        return crlf + 4;
    return lf + 2;
}

// Rebuilds the body from the start of the data on every call, because the caller passes everything
// received so far. Each chunk is a hex size line (extensions after ';' dropped), that many bytes,
// then a line break; size zero ends the body, so "5\r\nhello\r\n0\r\n\r\n" gives "hello".
BodyState ReadChunks(std::string_view data, bool closed, std::string& body)
{
    body.clear();
    std::size_t pos = 0;
    for (;;) {
        const std::size_t eol = data.find('\n', pos);
        if (eol == std::string_view::npos)
            return (closed || data.size() - pos > 1024) ? BodyState::Broken : BodyState::Incomplete;
        std::string_view line = data.substr(pos, eol - pos);
        line = TrimAscii(line.substr(0, line.find(';')));
        const auto size = ParseNumber(line, 16, kMaxBodySize);
        // The running total is capped as well as each chunk, so many small chunks cannot together
        // pass kMaxBodySize.
        if (!size || body.size() + *size > kMaxBodySize)
            return BodyState::Broken;
        pos = eol + 1;
        if (*size == 0)
            return BodyState::Complete;  // trailers are not needed
        // Waiting for one byte beyond the chunk data guarantees that data[pos] below exists after
        // the data is consumed.
        if (data.size() - pos < *size + 1)
            return closed ? BodyState::Broken : BodyState::Incomplete;
        body.append(data.substr(pos, *size));
        pos += *size;
        // A CRLF or LF must follow the chunk data. A single byte that is not '\n' may still be the
        // '\r' of a CRLF, so only two or more wrong bytes count as broken.
        if (data.compare(pos, 2, "\r\n") == 0)
            pos += 2;
        else if (data[pos] == '\n')
            pos += 1;
        else if (data.size() - pos >= 2)
            return BodyState::Broken;
        else
            return closed ? BodyState::Broken : BodyState::Incomplete;
    }
}

}  // namespace

// Unequal lengths fail at once; only ASCII letters match across case.
bool EqualsAscii(std::string_view a, std::string_view b)
{
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (Lower(a[i]) != Lower(b[i]))
            return false;
    }
    return true;
}

// Blanks are space, tab, CR and LF; all-blank text gives an empty view into the caller's text.
std::string_view TrimAscii(std::string_view text)
{
    const std::size_t first = text.find_first_not_of(" \t\r\n");
    if (first == std::string_view::npos)
        return {};
    return text.substr(first, text.find_last_not_of(" \t\r\n") - first + 1);
}

// Searches in arrival order, so a repeated header yields its first value.
std::optional<std::string> HttpHead::Header(std::string_view name) const
{
    for (const auto& [key, value] : headers) {
        if (EqualsAscii(key, name))
            return value;
    }
    return std::nullopt;
}

// Needs "HTTP/1.", any minor-version character, a space and three decimal digits, then the end or
// a space: "HTTP/1.1 200 OK" and "HTTP/1.1 200" give 200, "NOTIFY * HTTP/1.1" gives -1.
int HttpHead::Status() const
{
    std::string_view line = startLine;
    if (line.size() < 12 || line.compare(0, 7, "HTTP/1.") != 0 || line[8] != ' ')
        return -1;
    const auto status = ParseNumber(line.substr(9, 3), 10, 999);
    if (!status || (line.size() > 12 && line[12] != ' '))
        return -1;
    return static_cast<int>(*status);
}

// Any start line that is not a status line counts as a request; ParseHttpHead guarantees a space
// in it, so the method is the text before that space.
std::string HttpHead::Method() const
{
    if (Status() >= 0)
        return {};
    return startLine.substr(0, startLine.find(' '));
}

// Only the first kMaxHeadSize bytes are searched for the blank line. A leading empty line leaves
// no start line and fails, and a header line with no name before its colon fails the whole head.
std::optional<HttpHead> ParseHttpHead(std::string_view data)
{
    const std::size_t end = HeadEnd(data.substr(0, kMaxHeadSize));
    if (end == std::string_view::npos)
        return std::nullopt;
    HttpHead head;
    head.size = end;
    std::string_view text = data.substr(0, end);
    bool first = true;
    while (!text.empty()) {
        const std::size_t eol = text.find('\n');
        std::string_view line = text.substr(0, eol);
        text = eol == std::string_view::npos ? std::string_view{} : text.substr(eol + 1);
        if (!line.empty() && line.back() == '\r')
            line.remove_suffix(1);
        if (line.empty())
            break;
        if (first) {
            // "METHOD target HTTP/1.x" or "HTTP/1.x status reason".
            if (line.find(' ') == std::string_view::npos || line.find('\0') != std::string_view::npos)
                return std::nullopt;
            head.startLine = std::string(line);
            first = false;
            continue;
        }
        const std::size_t colon = line.find(':');
        if (colon == 0 || colon == std::string_view::npos)
            return std::nullopt;
        std::string_view name = line.substr(0, colon);
        for (char c : name) {
            if (!IsToken(c))
                return std::nullopt;
        }
        // Values are trimmed and kept in order; repeated names are all stored.
        head.headers.emplace_back(std::string(name), std::string(TrimAscii(line.substr(colon + 1))));
    }
    if (first)
        return std::nullopt;
    return head;
}

// With no blank line inside the cap, the data is broken only once it has reached the cap, because
// fewer bytes may still be a head arriving.
bool HeadIsBroken(std::string_view data)
{
    const std::size_t end = HeadEnd(data.substr(0, kMaxHeadSize));
    if (end == std::string_view::npos)
        return data.size() >= kMaxHeadSize;
    return !ParseHttpHead(data);
}

// Chunked framing wins over Content-Length, but only when Transfer-Encoding is exactly "chunked"
// in any letter case; "gzip, chunked" falls through to Content-Length or close framing.
BodyState ReadBody(const HttpHead& head, std::string_view afterHead, bool closed, std::string& body)
{
    if (const auto coding = head.Header("Transfer-Encoding"); coding && EqualsAscii(*coding, "chunked"))
        return ReadChunks(afterHead, closed, body);
    if (const auto length = head.Header("Content-Length")) {
        const auto size = ParseNumber(*length, 10, kMaxBodySize);
        if (!size)
            return BodyState::Broken;
        // Bytes beyond Content-Length are ignored.
        if (afterHead.size() < *size)
            return closed ? BodyState::Broken : BodyState::Incomplete;
        body.assign(afterHead.substr(0, *size));
        return BodyState::Complete;
    }
    // Without framing the body ends only when the peer closes; an open connection that has already
    // sent more than the cap is broken early.
    if (afterHead.size() > kMaxBodySize)
        return BodyState::Broken;
    if (!closed)
        return BodyState::Incomplete;
    body.assign(afterHead);
    return BodyState::Complete;
}

std::optional<HttpUrl> ParseHttpUrl(std::string_view url)
{
    url = TrimAscii(url);
    // Needs at least one character after the scheme, which may be in any letter case; the safety
    // check covers the whole URL.
    if (url.size() < 8 || !EqualsAscii(url.substr(0, 7), "http://") || !IsUrlSafe(url))
        return std::nullopt;
    url.remove_prefix(7);
    const std::size_t slash = url.find_first_of("/?#");
    std::string_view authority = url.substr(0, slash);
    std::string_view path = slash == std::string_view::npos ? std::string_view{} : url.substr(slash);
    if (authority.find('@') != std::string_view::npos)
        return std::nullopt;
    HttpUrl result;
    std::string_view host = authority;
    std::string_view port;
    if (!authority.empty() && authority.front() == '[') {
        const std::size_t close = authority.find(']');
        if (close == std::string_view::npos)
            return std::nullopt;
        host = authority.substr(1, close - 1);
        std::string_view rest = authority.substr(close + 1);
        if (!rest.empty()) {
            if (rest.front() != ':')
                return std::nullopt;
            port = rest.substr(1);
        }
    } else if (const std::size_t colon = authority.rfind(':'); colon != std::string_view::npos) {
        host = authority.substr(0, colon);
        port = authority.substr(colon + 1);
    }
    if (host.empty() || (host.find_first_of(":/") != std::string_view::npos && authority.front() != '['))
        return std::nullopt;
    if (!port.empty()) {
        const auto number = ParseNumber(port, 10, 65535);
        if (!number || *number == 0)
            return std::nullopt;
        result.port = static_cast<std::uint16_t>(*number);
    }
    result.host = std::string(host);
    // The fragment is dropped; a path that starts with a query, such as "?x", becomes "/?x".
    const std::size_t fragment = path.find('#');
    path = path.substr(0, fragment);
    if (path.empty() || path.front() != '/')
        result.path = "/" + std::string(path);
    else
        result.path = std::string(path);
    return result;
}

// The port is always written, even 80; a host holding a colon is taken as IPv6, so "fe80::1" on
// port 80 gives "[fe80::1]:80".
std::string HostHeader(const HttpUrl& url)
{
    const std::string host = url.host.find(':') != std::string::npos ? "[" + url.host + "]" : url.host;
    return host + ":" + std::to_string(url.port);
}

std::string UrlHost(std::string_view url)
{
    url = TrimAscii(url);
    const std::size_t scheme = url.find("://");
    if (scheme == std::string_view::npos || scheme == 0)
        return {};
    std::string_view authority = url.substr(scheme + 3);
    authority = authority.substr(0, authority.find_first_of("/?#"));
    if (const std::size_t at = authority.rfind('@'); at != std::string_view::npos)
        authority.remove_prefix(at + 1);
    if (!authority.empty() && authority.front() == '[') {
        const std::size_t close = authority.find(']');
        return close == std::string_view::npos ? std::string() : std::string(authority.substr(1, close - 1));
    }
    std::string_view host = authority.substr(0, authority.find(':'));
    for (char c : host) {
        if (static_cast<unsigned char>(c) <= 32 || c == '"' || c == '<' || c == '>' || c == '\\')
            return {};
    }
    return std::string(host);
}

std::string ResolveUrl(std::string_view base, std::string_view reference)
{
    reference = TrimAscii(reference);
    const std::size_t colon = reference.find(':');
    if (colon != std::string_view::npos && reference.find_first_of("/?#") > colon)
        return std::string(reference);  // has a scheme
    base = TrimAscii(base);
    const std::size_t schemeEnd = base.find("://");
    if (schemeEnd == std::string_view::npos)
        return std::string(reference);
    if (reference.substr(0, 2) == "//")
        return std::string(base.substr(0, schemeEnd + 1)) + std::string(reference);
    const std::size_t pathStart = base.find_first_of("/?#", schemeEnd + 3);
    std::string_view origin = base.substr(0, pathStart);
    // An empty reference yields the whole base, query included.
    if (reference.empty())
        return std::string(base);
    if (reference.front() == '/')
        return std::string(origin) + std::string(reference);
    std::string_view path = pathStart == std::string_view::npos ? std::string_view{} : base.substr(pathStart);
    path = path.substr(0, path.find_first_of("?#"));
    const std::size_t lastSlash = path.rfind('/');
    std::string_view directory = lastSlash == std::string_view::npos ? std::string_view("/") : path.substr(0, lastSlash + 1);
    return std::string(origin) + std::string(directory) + std::string(reference);
}

}  // namespace upnp
