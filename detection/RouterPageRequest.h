#pragma once
// How the request for a router's status page is built from the gateway's
// settings: the page URL (with the credentials in it when the router wants
// them there) and the extra header lines (the model's own lines and Basic
// authorization). Needs no operating system.

#include <string>
#include <string_view>

namespace router_page {

// The URL with "http://" in front when it names no scheme of its own.
std::wstring WithScheme(std::wstring_view url);
// The host of a URL (with or without a scheme): no user information, no
// port, no brackets around an IPv6 literal. Empty when there is none.
std::wstring HostOf(std::wstring_view url);
// The port a URL names, 80 when it names none (or none that is usable).
int PortOf(std::wstring_view url);
// "http://host/path", with ":port" when the port is not 80.
std::wstring ComposeUrl(std::wstring_view host, int port, std::wstring_view path);

// The URL with login and password as its user information, each
// percent-encoded (so that "@", ":" or "/" in them cannot move the host);
// any user information already there is replaced. Unchanged unless both
// are non-empty.
std::wstring ClearTextUrl(std::wstring_view url, std::wstring_view login, std::wstring_view password);
// The header lines sent with the page request: the model's lines (with
// "%login" and "%password" replaced) ended by CR LF, then the Basic
// authorization of the credentials (none when both are empty).
std::wstring RequestHeader(std::wstring_view header, std::wstring_view login, std::wstring_view password);

// The credentials the assistant stores: with authentication required an
// empty login or password is kept as "%20"; without it none are kept and
// clear text is off.
struct Credentials {
    std::wstring login;
    std::wstring password;
    bool clearText = false;
};
Credentials FinishCredentials(bool required, Credentials typed);

}  // namespace router_page
