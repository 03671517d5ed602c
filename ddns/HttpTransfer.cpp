#include "ddns/HttpTransfer.h"

#include <algorithm>
#include <initializer_list>

#include "ddns/HttpAnswer.h"
#include "util/NoCase.h"
#include "util/PercentEncoding.h"
#include "util/Utf.h"

namespace {

// Certificate problems that the "ignore invalid certificates" option lets
// a request pass.
bool IsCertificateError(DWORD error)
{
    for (DWORD code : {12037u, 12038u, 12044u, 12045u, 12046u, 12055u, 12056u, 12057u, 12169u, 12170u})
        if (code == error)
            return true;
    return false;
}

// Ignore revocation problems, an unknown authority, a wrong usage, a wrong
// name and a wrong date.
constexpr DWORD kIgnoreCertificateFlags = 0x3380;
// One resend with all of them set answers every certificate error.
constexpr int kMaxCertificateRetries = 2;

bool IsRedirect(int status)
{
    return status == 301 || status == 302 || status == 303 || status == 307 || status == 308;
}

// Redirects lead to HTTP(S) addresses only.
bool IsHttpUrl(const std::wstring& url)
{
    const size_t colon = url.find(L':');
    return colon != std::wstring::npos &&
           (EqualsNoCase(url.substr(0, colon), L"http") || EqualsNoCase(url.substr(0, colon), L"https"));
}

// "scheme://host:port" of a URL, in lower case; empty when it cannot be read.
std::wstring OriginOf(const std::wstring& url)
{
    wchar_t host[INTERNET_MAX_HOST_NAME_LENGTH + 1] = {};
    URL_COMPONENTSW parts{};
    parts.dwStructSize = sizeof parts;
    parts.lpszHostName = host;
    parts.dwHostNameLength = static_cast<DWORD>(std::size(host));
    if (url.empty() || !InternetCrackUrlW(url.c_str(), static_cast<DWORD>(url.size()), 0, &parts))
        return {};
    return FoldCase(std::to_wstring(parts.nScheme) + L"://" + host + L":" + std::to_wstring(parts.nPort));
}

// The headers without their "Authorization" lines.
std::wstring WithoutAuthorization(const std::wstring& headers)
{
    std::wstring kept;
    size_t start = 0;
    while (start < headers.size()) {
        size_t end = headers.find(L'\n', start);
        end = end == std::wstring::npos ? headers.size() : end + 1;
        const std::wstring line = headers.substr(start, end - start);
        if (!EqualsNoCase(std::wstring_view(line).substr(0, 14), L"Authorization:"))
            kept += line;
        start = end;
    }
    return kept;
}

}  // namespace

CHttpTransfer::CHttpTransfer(std::wstring url, std::wstring headers, bool readBody, bool ignoreCertificateErrors)
    : m_url(std::move(url)),
      m_headers(std::move(headers)),
      m_readBody(readBody),
      m_ignoreCertificateErrors(ignoreCertificateErrors)
{
}

DWORD CHttpTransfer::Run()
{
    std::wstring url = m_url;
    for (int redirects = 0;; ++redirects) {
        HINTERNET request = nullptr;
        if (const DWORD error = SendOne(url, request))
            return error;
        std::wstring next;
        if (!IsRedirect(m_statusCode) || !FindRedirectTarget(request, url, next))
            return m_readBody ? ReadBody(request) : 0;
        if (redirects == kMaxRedirects || !IsHttpUrl(next))
            return ERROR_HTTP_REDIRECT_FAILED;
        // Credentials go only where they were meant to go: a redirect to
        // another host, port or scheme is followed without them.
        if (OriginOf(next) != OriginOf(url)) {
            if (m_keepToOrigin)
                return ERROR_HTTP_REDIRECT_FAILED;
            m_headers = WithoutAuthorization(m_headers);
        }
        // Only 307 and 308 repeat the request as it was; the others lead
        // to a page that is read.
        if (m_statusCode != 307 && m_statusCode != 308) {
            m_method = L"GET";
            m_requestBody.clear();
        }
        url = std::move(next);
    }
}

DWORD CHttpTransfer::SendOne(const std::wstring& url, HINTERNET& request)
{
    CloseHandles();  // those of the request that redirected here
    m_statusCode = 0;
    // Each request may wait: a transfer given up meanwhile sends no more.
    if (IsAbandoned())
        return ERROR_CANCELLED;
    wchar_t host[INTERNET_MAX_HOST_NAME_LENGTH + 1] = {};
    URL_COMPONENTSW parts{};
    parts.dwStructSize = sizeof parts;
    parts.lpszHostName = host;
    parts.dwHostNameLength = static_cast<DWORD>(std::size(host));
    parts.dwUrlPathLength = 1;  // pointers into the URL
    parts.dwExtraInfoLength = 1;
    parts.dwUserNameLength = 1;
    parts.dwPasswordLength = 1;
    if (url.empty() || !InternetCrackUrlW(url.c_str(), static_cast<DWORD>(url.size()), 0, &parts))
        return ERROR_INVALID_PARAMETER;
    std::wstring object(parts.lpszUrlPath ? std::wstring(parts.lpszUrlPath, parts.dwUrlPathLength) : L"/");
    if (parts.lpszExtraInfo)
        object.append(parts.lpszExtraInfo, parts.dwExtraInfoLength);
    if (object.empty())
        object = L"/";
    // Credentials in the URL ("user:password@host", percent-encoded) never
    // travel in the request line: they go as Basic authorization, unless
    // the request brings an authorization of its own.
    std::wstring headers = m_headers;
    const std::wstring user =
        parts.lpszUserName ? PercentDecode(std::wstring_view(parts.lpszUserName, parts.dwUserNameLength)) : L"";
    const std::wstring password =
        parts.lpszPassword ? PercentDecode(std::wstring_view(parts.lpszPassword, parts.dwPasswordLength)) : L"";
    if ((!user.empty() || !password.empty()) && WithoutAuthorization(headers) == headers)
        headers += http_answer::BuildBasicAuthorization(utf::ToUtf8(http_answer::BasicCredentials(user, password)));

    HINTERNET connection = SetConnection(
        InternetConnectW(GetSession(), host, parts.nPort, nullptr, nullptr, INTERNET_SERVICE_HTTP, 0, 0));
    if (!connection)
        return IsAbandoned() ? ERROR_CANCELLED : ::GetLastError();
    DWORD flags = GetFlags() | INTERNET_FLAG_NO_AUTO_REDIRECT;
    if (parts.nScheme == INTERNET_SCHEME_HTTPS)
        flags |= INTERNET_FLAG_SECURE;
    request = SetRequest(HttpOpenRequestW(connection, m_method.c_str(), object.c_str(), nullptr, nullptr, nullptr, flags, 0));
    if (!request)
        return IsAbandoned() ? ERROR_CANCELLED : ::GetLastError();
    // Some Internet libraries do not pass the session's time-outs on.
    DWORD timeout = GetTimeout();
    for (DWORD option : {INTERNET_OPTION_CONNECT_TIMEOUT, INTERNET_OPTION_SEND_TIMEOUT, INTERNET_OPTION_RECEIVE_TIMEOUT})
        InternetSetOptionW(request, option, &timeout, sizeof timeout);

    // After each call that may wait: a transfer given up meanwhile has lost
    // its handles and goes no further.
    for (int retries = 0;; ++retries) {
        const bool sent = HttpSendRequestW(request, headers.empty() ? nullptr : headers.c_str(),
                                           static_cast<DWORD>(headers.size()),
                                           m_requestBody.empty() ? nullptr : m_requestBody.data(),
                                           static_cast<DWORD>(m_requestBody.size()));
        const DWORD error = ::GetLastError();
        if (IsAbandoned())
            return ERROR_CANCELLED;
        if (sent)
            break;
        if (!m_ignoreCertificateErrors || !IsCertificateError(error) || retries >= kMaxCertificateRetries)
            return error;
        DWORD security = 0;
        DWORD size = sizeof security;
        if (!InternetQueryOptionW(request, INTERNET_OPTION_SECURITY_FLAGS, &security, &size))
            return error;
        security |= kIgnoreCertificateFlags;
        if (!InternetSetOptionW(request, INTERNET_OPTION_SECURITY_FLAGS, &security, sizeof security))
            return error;
    }

    DWORD status = 0;
    DWORD size = sizeof status;
    m_statusCode = HttpQueryInfoW(request, HTTP_QUERY_STATUS_CODE | HTTP_QUERY_FLAG_NUMBER, &status, &size, nullptr)
                       ? static_cast<int>(status)
                       : 0;
    return 0;
}

bool CHttpTransfer::FindRedirectTarget(HINTERNET request, const std::wstring& url, std::wstring& target)
{
    std::wstring location(INTERNET_MAX_URL_LENGTH, L'\0');
    DWORD size = static_cast<DWORD>(location.size() * sizeof(wchar_t));
    if (!HttpQueryInfoW(request, HTTP_QUERY_LOCATION, location.data(), &size, nullptr) || size == 0)
        return false;
    location.resize(size / sizeof(wchar_t));
    // The location may be relative to the URL that was asked for.
    target.assign(INTERNET_MAX_URL_LENGTH, L'\0');
    DWORD length = static_cast<DWORD>(target.size());
    if (!InternetCombineUrlW(url.c_str(), location.c_str(), target.data(), &length, ICU_NO_ENCODE))
        return false;
    target.resize(length);
    return true;
}

DWORD CHttpTransfer::ReadBody(HINTERNET request)
{
    DWORD announced = 0;
    DWORD size = sizeof announced;
    size_t length = m_bodyLimit ? m_bodyLimit : kDefaultBody;
    if (HttpQueryInfoW(request, HTTP_QUERY_CONTENT_LENGTH | HTTP_QUERY_FLAG_NUMBER, &announced, &size, nullptr))
        length = std::min<size_t>(announced, m_bodyLimit ? m_bodyLimit : kMaxBody);
    std::vector<uint8_t> body(length);
    size_t used = 0;
    while (used < length) {
        // Only what has arrived is read: under Wine a read waits until its
        // whole buffer is filled, so an answer that trickles in would keep a
        // transfer reading long after it was given up.
        DWORD available = 0;
        bool ok = InternetQueryDataAvailable(request, &available, 0, 0);
        DWORD read = 0;
        const DWORD piece = static_cast<DWORD>(std::min<size_t>(available, length - used));
        if (ok && piece > 0)
            ok = InternetReadFile(request, body.data() + used, piece, &read);
        const DWORD error = ::GetLastError();
        if (IsAbandoned())
            return ERROR_CANCELLED;
        if (!ok)
            return error != 0 ? error : ERROR_INTERNET_CONNECTION_ABORTED;
        if (read == 0)
            break;  // the end of the answer
        used += read;
    }
    body.resize(used);
    m_body = std::move(body);
    return 0;
}
