#pragma once
// One FTP server and the login there; its children are the files (CFtpFile)
// uploaded to it.
//
// Registry and file values, besides those of every account: "UsePASV"
// (passive transfers, default 1), "Port" (default 21), "Server" (host name
// or address) and "AllowClearText". The system's FTP client logs on in
// clear text only (it has no TLS), so a login with a password is made only
// when the user allowed that in the account; an account without a login
// logs on anonymously.

#include <windows.h>

#include <cstdint>
#include <string>

#include "config/Account.h"

class CFtpAccount : public CAccount {
public:
    static constexpr DWORD kDefaultPort = 21;

    CFtpAccount(CItem* parent, std::wstring name);

    std::unique_ptr<CItem> CreateChild(const std::wstring& name) override;

    // "ftp://" and the server, with ":port" unless the port is 21.
    std::wstring GetServerDisplay() const;

    const std::wstring& GetServer() const { return m_server; }
    void SetServer(std::wstring server) { m_server = std::move(server); }
    DWORD GetPort() const { return m_port; }
    void SetPort(DWORD port) { m_port = port; }
    bool IsPassive() const { return m_passive; }
    void SetPassive(bool passive) { m_passive = passive; }
    bool IsClearTextAllowed() const { return m_allowClearText; }
    void SetClearTextAllowed(bool allowed) { m_allowClearText = allowed; }

protected:
    void ListFields(IFieldWalker& fields) override;

private:
    bool m_passive = true;
    std::uint32_t m_port = kDefaultPort;
    std::wstring m_server;
    bool m_allowClearText = false;
};
