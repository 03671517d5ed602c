#include "detection/RouterPageRequest.h"

#include "ddns/HttpAnswer.h"
#include "util/PercentEncoding.h"
#include "util/Utf.h"

namespace router_page {

namespace {

constexpr std::wstring_view kSchemeEnd = L"://";

// Where the authority (user information, host and port) of a URL with a
// scheme begins and ends.
struct Authority {
    size_t begin = 0;
    size_t end = 0;
};

Authority FindAuthority(std::wstring_view url)
{
    const size_t scheme = url.find(kSchemeEnd);
    Authority authority;
    authority.begin = scheme == std::wstring_view::npos ? 0 : scheme + kSchemeEnd.size();
    authority.end = url.find_first_of(L"/?#", authority.begin);
    if (authority.end == std::wstring_view::npos)
        authority.end = url.size();
    return authority;
}

}  // namespace

std::wstring WithScheme(std::wstring_view url)
{
    // A scheme is letters (and digits, "+", "-", ".") before "://", with
    // nothing of a path or query before it.
    const size_t scheme = url.find(kSchemeEnd);
    if (scheme != std::wstring_view::npos && scheme > 0 &&
        url.substr(0, scheme).find_first_of(L"/?#@:") == std::wstring_view::npos)
        return std::wstring(url);
    return L"http://" + std::wstring(url);
}

std::wstring HostOf(std::wstring_view url)
{
    const std::wstring full = WithScheme(url);
    const Authority authority = FindAuthority(full);
    std::wstring_view host = std::wstring_view(full).substr(authority.begin, authority.end - authority.begin);
    if (const size_t at = host.rfind(L'@'); at != std::wstring_view::npos)
        host.remove_prefix(at + 1);
    if (!host.empty() && host.front() == L'[') {
        const size_t close = host.find(L']');
        // "[fe80::1]:8080" gives "fe80::1"; with no closing bracket everything after "[" is
        // returned.
        return std::wstring(close == std::wstring_view::npos ? host.substr(1) : host.substr(1, close - 1));
    }
    // Anything from the first colon on is the port and is cut off.
    return std::wstring(host.substr(0, host.find(L':')));
}

int PortOf(std::wstring_view url)
{
    const std::wstring full = WithScheme(url);
    const Authority authority = FindAuthority(full);
    std::wstring_view hostPort = std::wstring_view(full).substr(authority.begin, authority.end - authority.begin);
    if (const size_t at = hostPort.rfind(L'@'); at != std::wstring_view::npos)
        hostPort.remove_prefix(at + 1);
    // Dropping everything up to the last "]" keeps colons inside an IPv6 literal from being read
    // as the port.
    if (const size_t bracket = hostPort.rfind(L']'); bracket != std::wstring_view::npos)
        hostPort.remove_prefix(bracket + 1);
    const size_t colon = hostPort.rfind(L':');
    // No colon, an empty port or more than five characters yields 80, so the digit loop below
    // cannot overflow.
    if (colon == std::wstring_view::npos || colon + 1 == hostPort.size() || hostPort.size() - colon > 6)
        return 80;
    int port = 0;
    for (const wchar_t c : hostPort.substr(colon + 1)) {
        if (c < L'0' || c > L'9')
            return 80;
        port = port * 10 + (c - L'0');
    }
    // ":8080" gives 8080, while ":0" or ":99999" gives 80.
    return port >= 1 && port <= 65535 ? port : 80;
}

std::wstring ComposeUrl(std::wstring_view host, int port, std::wstring_view path)
{
    std::wstring url = L"http://" + std::wstring(host);
    if (port != 80)
        url += L':' + std::to_wstring(port);
    if (path.empty() || path.front() != L'/')
        url += L'/';
    return url + std::wstring(path);
}

std::wstring ClearTextUrl(std::wstring_view url, std::wstring_view login, std::wstring_view password)
{
    // When either part is empty the URL comes back as given, without a scheme added.
    if (login.empty() || password.empty())
        return std::wstring(url);
    std::wstring full = WithScheme(url);
    const Authority authority = FindAuthority(full);
    size_t hostBegin = authority.begin;
    const std::wstring_view hostPort = std::wstring_view(full).substr(authority.begin, authority.end - authority.begin);
    if (const size_t at = hostPort.rfind(L'@'); at != std::wstring_view::npos)
        hostBegin += at + 1;
    full.replace(authority.begin, hostBegin - authority.begin,
                 PercentEncode(login) + L':' + PercentEncode(password) + L'@');
    return full;
}

std::wstring RequestHeader(std::wstring_view header, std::wstring_view login, std::wstring_view password)
{
    std::wstring text;
    // One pass, so that a login holding "%password" stays as typed.
    constexpr std::wstring_view kLogin = L"%login";
    constexpr std::wstring_view kPassword = L"%password";
    for (size_t i = 0; i < header.size();) {
        if (header.substr(i, kPassword.size()) == kPassword) {
            text += password;
            i += kPassword.size();
        } else if (header.substr(i, kLogin.size()) == kLogin) {
            text += login;
            i += kLogin.size();
        } else {
            // Replacements are appended to the output and never rescanned, so a login or password
            // containing a placeholder stays literal.
            text += header[i++];
        }
    }
    if (!text.empty()) {
        // The lines end with one line break: an empty line would end the
        // request's header before the authorization.
        while (!text.empty() && (text.back() == L'\r' || text.back() == L'\n'))
            text.pop_back();
        text += L"\r\n";
    }
    return text + http_answer::BuildBasicAuthorization(utf::ToUtf8(http_answer::BasicCredentials(login, password)));
}

Credentials FinishCredentials(bool required, Credentials typed)
{
    // Without authentication everything is empty and clear text is off.
    if (!required)
        return {};
    // Example: {"admin", ""} becomes {"admin", "%20"}; the clearText flag is kept as typed.
    if (typed.login.empty())
        typed.login = L"%20";
    if (typed.password.empty())
        typed.password = L"%20";
    return typed;
}

}  // namespace router_page
