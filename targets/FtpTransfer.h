#pragma once
// The transfer of one FTP upload: logs on, stores the local file under a
// temporary name next to the remote file and renames it to the remote
// name, so that readers of the remote file never see half of it. A server
// that will not rename onto an existing file gets the old file deleted
// first. A failed transfer leaves no temporary file behind when the server
// lets it go.

#include <memory>
#include <string>

#include "ddns/WebTransfer.h"

class CFtpTransfer : public CWebTransfer {
public:
    // The name the file is stored under before the rename.
    static std::wstring TemporaryName(const std::wstring& remoteName);

    // localFile: kept alive by the transfer (a file that deletes itself)
    // until its calls have returned.
    CFtpTransfer(std::wstring server, unsigned port, std::wstring login, std::wstring password,
                 std::shared_ptr<const std::wstring> localFile, std::wstring remoteName);

    DWORD Run() override;

    // The server's last answer after a refusal (12003); empty otherwise.
    const std::wstring& GetServerMessage() const { return m_serverMessage; }

private:
    // The error of the failed call; keeps the server's answer with 12003.
    DWORD Failed();

    const std::wstring m_server;
    const unsigned m_port;
    const std::wstring m_login;
    const std::wstring m_password;
    const std::shared_ptr<const std::wstring> m_localFile;
    const std::wstring m_remoteName;
    std::wstring m_serverMessage;
};
