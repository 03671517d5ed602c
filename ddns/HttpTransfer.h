#pragma once
// The transfer of an HTTP(S) request (GET unless another method and a
// body are given): sends it with optional headers (again past certificate
// errors when asked to) and reads the answer's status and body.
//
// Redirects are followed here, one request at a time, at most kMaxRedirects
// of them (more fail with ERROR_HTTP_REDIRECT_FAILED), rather than by
// the Internet library: under Wine that follows them without limit, and a
// transfer that was given up cannot stop it.

#include <cstdint>
#include <string>
#include <vector>

#include "ddns/WebTransfer.h"

class CHttpTransfer : public CWebTransfer {
public:
    // The body is read up to its announced length, or this much when no
    // length is announced; a larger announced length is cut to kMaxBody.
    static constexpr size_t kDefaultBody = 40960;
    static constexpr size_t kMaxBody = 1024 * 1024;
    static constexpr int kMaxRedirects = 5;

    CHttpTransfer(std::wstring url, std::wstring headers, bool readBody, bool ignoreCertificateErrors);

    // Another method than GET, and the body it sends (may be empty).
    void SetMethod(std::wstring method, std::string body)
    {
        m_method = std::move(method);
        m_requestBody = std::move(body);
    }
    // Redirects to another server, port or scheme fail: for requests whose
    // headers or body carry secrets the transfer cannot tell apart.
    void KeepToOrigin(bool keep) { m_keepToOrigin = keep; }

    // Reads at most this much of the body, whether a length is announced
    // or not (a page read only for what it starts with).
    void SetBodyLimit(size_t limit) { m_bodyLimit = limit; }

    // A body read that fails counts as a failed transfer.
    DWORD Run() override;

    // The HTTP status of the answer; 0 when none arrived.
    int GetStatusCode() const { return m_statusCode; }
    std::vector<uint8_t>& Body() { return m_body; }

protected:
    // Reads the answer's body once the request is sent and not redirected.
    virtual DWORD ReadBody(HINTERNET request);

private:
    // One request for the URL; the request's handle stays in `request`.
    DWORD SendOne(const std::wstring& url, HINTERNET& request);
    // The address a redirect answer leads to; false when it names none.
    static bool FindRedirectTarget(HINTERNET request, const std::wstring& url, std::wstring& target);

    const std::wstring m_url;
    std::wstring m_headers;   // without credentials once redirected to another host
    std::wstring m_method = L"GET";
    std::string m_requestBody;
    bool m_keepToOrigin = false;
    const bool m_readBody;
    const bool m_ignoreCertificateErrors;
    size_t m_bodyLimit = 0;  // none
    int m_statusCode = 0;
    std::vector<uint8_t> m_body;
};
