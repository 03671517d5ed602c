#include "ddns/QxHttpWebRequest.h"

#include <algorithm>
#include <initializer_list>

#include "ddns/HttpAnswer.h"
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

}  // namespace

bool CQxHttpWebRequest::Send(const std::wstring& url, const std::wstring& headers, DWORD flags, bool readBody,
                             bool ignoreCertificateErrors)
{
    m_body.clear();
    m_statusCode = 0;
    m_url = url;
    m_headers = headers;
    m_readBody = readBody;
    m_ignoreCertificateErrors = ignoreCertificateErrors;
    return Execute(flags);
}

DWORD CQxHttpWebRequest::Run()
{
    wchar_t host[INTERNET_MAX_HOST_NAME_LENGTH + 1] = {};
    URL_COMPONENTSW parts{};
    parts.dwStructSize = sizeof parts;
    parts.lpszHostName = host;
    parts.dwHostNameLength = static_cast<DWORD>(std::size(host));
    parts.dwUrlPathLength = 1;  // pointers into the URL
    parts.dwExtraInfoLength = 1;
    if (m_url.empty() || !InternetCrackUrlW(m_url.c_str(), static_cast<DWORD>(m_url.size()), 0, &parts))
        return ERROR_INVALID_PARAMETER;
    std::wstring object(parts.lpszUrlPath ? std::wstring(parts.lpszUrlPath, parts.dwUrlPathLength) : L"/");
    if (parts.lpszExtraInfo)
        object.append(parts.lpszExtraInfo, parts.dwExtraInfoLength);
    if (object.empty())
        object = L"/";

    HINTERNET session = GetSession();
    HINTERNET connection =
        SetConnection(InternetConnectW(session, host, parts.nPort, nullptr, nullptr, INTERNET_SERVICE_HTTP, 0, 0));
    if (!connection)
        return ::GetLastError();
    DWORD flags = GetFlags();
    if (parts.nScheme == INTERNET_SCHEME_HTTPS)
        flags |= INTERNET_FLAG_SECURE;
    HINTERNET request = SetRequest(HttpOpenRequestW(connection, L"GET", object.c_str(), nullptr, nullptr, nullptr,
                                                    flags, 0));
    if (!request)
        return ::GetLastError();
    // Some Internet libraries do not pass the session's time-outs on.
    DWORD timeout = GetTimeout();
    for (DWORD option : {INTERNET_OPTION_CONNECT_TIMEOUT, INTERNET_OPTION_SEND_TIMEOUT, INTERNET_OPTION_RECEIVE_TIMEOUT})
        InternetSetOptionW(request, option, &timeout, sizeof timeout);

    for (int retries = 0;; ++retries) {
        if (HttpSendRequestW(request, m_headers.empty() ? nullptr : m_headers.c_str(),
                             static_cast<DWORD>(m_headers.size()), nullptr, 0))
            break;
        const DWORD error = ::GetLastError();
        if (IsCancelled() || !m_ignoreCertificateErrors || !IsCertificateError(error) ||
            retries >= kMaxCertificateRetries)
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
    if (HttpQueryInfoW(request, HTTP_QUERY_STATUS_CODE | HTTP_QUERY_FLAG_NUMBER, &status, &size, nullptr))
        m_statusCode = static_cast<int>(status);
    return m_readBody ? ReadBody(request) : 0;
}

DWORD CQxHttpWebRequest::ReadBody(HINTERNET request)
{
    DWORD announced = 0;
    DWORD size = sizeof announced;
    size_t length = kDefaultBody;
    if (HttpQueryInfoW(request, HTTP_QUERY_CONTENT_LENGTH | HTTP_QUERY_FLAG_NUMBER, &announced, &size, nullptr))
        length = std::min<size_t>(announced, kMaxBody);
    std::vector<uint8_t> body(length);
    size_t used = 0;
    while (used < length) {
        DWORD read = 0;
        if (!InternetReadFile(request, body.data() + used, static_cast<DWORD>(length - used), &read)) {
            const DWORD error = ::GetLastError();
            return error != 0 ? error : ERROR_INTERNET_CONNECTION_ABORTED;
        }
        if (read == 0)
            break;
        used += read;
    }
    body.resize(used);
    m_body = std::move(body);
    return 0;
}

std::wstring CQxHttpWebRequest::DecodeBody() const
{
    return utf::FromUtf8(std::string_view(reinterpret_cast<const char*>(m_body.data()), m_body.size()));
}

bool CQxHttpWebRequest::SaveBody(const std::wstring& path) const
{
    UniqueFile file(CreateFileW(path.c_str(), GENERIC_WRITE, FILE_SHARE_READ, nullptr, CREATE_NEW,
                                FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!file)
        return false;
    DWORD written = 0;
    return m_body.empty() ||
           (WriteFile(file.get(), m_body.data(), static_cast<DWORD>(m_body.size()), &written, nullptr) &&
            written == m_body.size());
}

bool CQxHttpWebRequest::FindMetaContent(const std::wstring& name, std::wstring& content) const
{
    return http_answer::FindMetaContent(DecodeBody(), name, content);
}
