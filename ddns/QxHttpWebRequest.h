#pragma once
// An HTTP(S) request with optional headers (GET, or another method with a
// body) that reads the answer's body and, when asked to, sends again past
// certificate errors.

#include <cstdint>
#include <string>
#include <vector>

#include "ddns/QxWebRequest.h"

class CQxHttpWebRequest : public CQxWebRequest {
public:
    // Reload, no cache write, keep-alive, no cookies, no automatic
    // authentication, no user interface, no-cache pragma.
    static constexpr DWORD kUpdateFlags = 0x844C0300;

    // Empties the body and runs the request. A body read that fails counts
    // as a failed request.
    bool Send(const std::wstring& url, const std::wstring& headers, DWORD flags, bool readBody,
              bool ignoreCertificateErrors, const std::wstring& method = L"GET", const std::string& body = {},
              bool keepToOrigin = false);

    // Reads at most this much of every body from now on (0: the transfer's
    // own limits).
    void SetBodyLimit(size_t limit) { m_bodyLimit = limit; }

    // The HTTP status of the last answer; 0 when none arrived.
    int GetStatusCode() const { return m_statusCode; }
    const std::vector<uint8_t>& GetBody() const { return m_body; }
    void ClearBody() { m_body.clear(); }
    // The body decoded as UTF-8.
    std::wstring DecodeBody() const;
    // Writes the body to a new file (others may read it meanwhile).
    bool SaveBody(const std::wstring& path) const;
    // The content of the named meta tag of the body.
    bool FindMetaContent(const std::wstring& name, std::wstring& content) const;

private:
    int m_statusCode = 0;
    size_t m_bodyLimit = 0;
    std::vector<uint8_t> m_body;
};
