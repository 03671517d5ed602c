#pragma once
// One SMTP server and the login there; its children are the e-mail items
// (CEmail) sent through it. Login and password empty: no login.
//
// Registry and file values, besides those of every account: "Email" (the
// sender), "Server", "Port" (default 25; 465 means TLS from the start),
// "SubjectTemplate", "OnlineTemplate", "OfflineTemplate" (account-wide
// defaults of its items), "AllowClearLogin" (PLAIN and LOGIN may send the
// password over an unencrypted connection; default 0) and
// "IgnoreInvalidCert" (a server certificate that fails its check is
// accepted; default 0), "Timeout" (seconds a reply may take; 0, the
// default: the client's own).

#include <windows.h>

#include <cstdint>
#include <string>

#include "config/Account.h"

class CSMTP;
class CSMTPMessage;

class CSmtpAccount : public CAccount {
public:
    static constexpr DWORD kDefaultPort = 25;

    CSmtpAccount(CItem* parent, std::wstring name);

    std::unique_ptr<CItem> CreateChild(const std::wstring& name) override;
    bool CanBeDefault() const override { return true; }
    bool IsDefault() const override;
    void SetAsDefault() override;

    // The client's server, port, login, password and security, and the
    // message's sender and reply-to address (named after the current
    // identity's user, or the program when it has none).
    void Configure(CSMTP& client, CSMTPMessage& message) const;

    const std::wstring& GetEmail() const { return m_email; }
    void SetEmail(std::wstring email) { m_email = std::move(email); }
    const std::wstring& GetServer() const { return m_server; }
    void SetServer(std::wstring server) { m_server = std::move(server); }
    DWORD GetPort() const { return m_port; }
    void SetPort(DWORD port) { m_port = port; }
    const std::wstring& GetSubjectTemplate() const { return m_subjectTemplate; }
    void SetSubjectTemplate(std::wstring text) { m_subjectTemplate = std::move(text); }
    const std::wstring& GetOnlineTemplate() const { return m_onlineTemplate; }
    void SetOnlineTemplate(std::wstring path) { m_onlineTemplate = std::move(path); }
    const std::wstring& GetOfflineTemplate() const { return m_offlineTemplate; }
    void SetOfflineTemplate(std::wstring path) { m_offlineTemplate = std::move(path); }
    bool GetAllowClearLogin() const { return m_allowClearLogin; }
    void SetAllowClearLogin(bool allow) { m_allowClearLogin = allow; }
    DWORD GetTimeout() const { return m_timeout; }
    void SetTimeout(DWORD seconds) { m_timeout = seconds; }
    bool GetIgnoreInvalidCert() const { return m_ignoreInvalidCert; }
    void SetIgnoreInvalidCert(bool ignore) { m_ignoreInvalidCert = ignore; }

protected:
    void ListFields(IFieldWalker& fields) override;

private:
    std::wstring m_email;
    std::wstring m_server;
    std::uint32_t m_port = kDefaultPort;
    std::wstring m_subjectTemplate;
    std::wstring m_onlineTemplate;
    std::wstring m_offlineTemplate;
    bool m_allowClearLogin = false;
    bool m_ignoreInvalidCert = false;
    std::uint32_t m_timeout = 0;
};
