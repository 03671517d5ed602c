#pragma once
// One LDAP server and the name and password of a simple bind there; its
// children are the directory entries (CEntry) updated with it.
//
// Registry and file values, besides those of every account: "Port"
// (default 389), "Server" (host name or address), "Attribute" (the attribute
// that receives the address), "UseLDAPS" (TLS from the first byte, usually
// on port 636; without it the connection asks for StartTLS), "AllowClearText"
// (the user accepts that the password goes in clear text to a server that
// offers no TLS) and "IgnoreInvalidCert" (accept any server certificate).
// The login is the bind name; an empty login and password bind anonymously.

#include <windows.h>

#include <cstdint>
#include <string>

#include "config/Account.h"
#include "targets/Ldap.h"

class CLdapAccount : public CAccount {
public:
    static constexpr DWORD kDefaultPort = CLDAP::kDefaultPort;

    CLdapAccount(CItem* parent, std::wstring name);

    std::unique_ptr<CItem> CreateChild(const std::wstring& name) override;

    const std::wstring& GetServer() const { return m_server; }
    void SetServer(std::wstring server) { m_server = std::move(server); }
    DWORD GetPort() const { return m_port; }
    void SetPort(DWORD port) { m_port = port; }
    const std::wstring& GetAttribute() const { return m_attribute; }
    void SetAttribute(std::wstring attribute) { m_attribute = std::move(attribute); }
    const CLDAP::Security& GetSecurity() const { return m_security; }
    void SetSecurity(CLDAP::Security security) { m_security = security; }

protected:
    void ListFields(IFieldWalker& fields) override;

private:
    std::uint32_t m_port = kDefaultPort;
    std::wstring m_server;
    std::wstring m_attribute;
    CLDAP::Security m_security;
};
