#pragma once
// The transfer of an HTTP(S) GET request: sends it with optional headers
// (again past certificate errors when asked to) and reads the answer's
// status and body.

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

    CHttpTransfer(std::wstring url, std::wstring headers, bool readBody, bool ignoreCertificateErrors);

    // A body read that fails counts as a failed transfer.
    DWORD Run() override;

    // The HTTP status of the answer; 0 when none arrived.
    int GetStatusCode() const { return m_statusCode; }
    std::vector<uint8_t>& Body() { return m_body; }

private:
    DWORD ReadBody(HINTERNET request);

    const std::wstring m_url;
    const std::wstring m_headers;
    const bool m_readBody;
    const bool m_ignoreCertificateErrors;
    int m_statusCode = 0;
    std::vector<uint8_t> m_body;
};
