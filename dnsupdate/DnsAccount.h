#pragma once
// One DNS server that takes dynamic updates, with the key that signs them;
// its children are the zones updated there.
//
// The account's login is the TSIG key name and its password the key value
// (the HMAC secret in Base64 text). Registry and file values, besides those
// of every account: "Server" (a host name or dotted address; for GSS-TSIG
// "server@domain"), "Port" (default 53) and "Auth" (0 unsigned, 1 TSIG
// HMAC-MD5, 2 GSS-TSIG, 3 to 7 TSIG HMAC-SHA1, -SHA224, -SHA256, -SHA384
// and -SHA512). Its zones are sub-keys (file: sub-sections) named
// after them.

#include <cstdint>
#include <windows.h>

#include <string>

#include "config/Account.h"

class CDnsAccount : public CAccount {
public:
    static constexpr DWORD kDefaultPort = 53;

    CDnsAccount(CItem* parent, std::wstring name);

    std::unique_ptr<CItem> CreateChild(const std::wstring& name) override;

    const std::wstring& GetServer() const { return m_server; }
    void SetServer(std::wstring server) { m_server = std::move(server); }
    DWORD GetPort() const { return m_port; }
    void SetPort(DWORD port) { m_port = port; }
    // A CDnsUpdate::Method; any other value is kept as 0.
    int GetMethod() const { return m_method; }
    void SetMethod(int method);

protected:
    void ListFields(IFieldWalker& fields) override;

private:
    std::wstring m_server;
    std::uint32_t m_port = kDefaultPort;
    int m_method = 0;
};
