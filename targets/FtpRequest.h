#pragma once
// An FTP upload on the Internet library, its transfer (CFtpTransfer) run
// on a thread of its own while the worker waits with the time-out and the
// cancel events of CQxWebRequest.

#include <memory>
#include <string>

#include "ddns/QxWebRequest.h"

class CFtpRequest : public CQxWebRequest {
public:
    static constexpr unsigned kDefaultPort = 21;

    // Uploads the local file to the remote name (logging on anonymously
    // without a login). The outcome is GetLastError: 0, the library's error,
    // 12002 on time-out or 1223 when cancelled. flags: INTERNET_FLAG_PASSIVE
    // or 0.
    bool Upload(const std::wstring& server, unsigned port, const std::wstring& login, const std::wstring& password,
                DWORD flags, std::shared_ptr<const std::wstring> localFile, const std::wstring& remoteName);

    // The server's answer after it refused the transfer (12003); else empty.
    const std::wstring& GetServerMessage() const { return m_serverMessage; }
    void ClearServerMessage() { m_serverMessage.clear(); }

private:
    std::wstring m_serverMessage;
};
