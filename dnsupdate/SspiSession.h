#pragma once
// The GSS-API session of the system: a client context of the "Negotiate"
// security package (Kerberos underneath) with the credentials of the
// logged-on user, through the security support provider interface.

#include "dnsupdate/GssSession.h"

#include <windows.h>
#define SECURITY_WIN32
#include <security.h>

class CSspiSession final : public IGssSession {
public:
    CSspiSession() = default;
    CSspiSession(const CSspiSession&) = delete;
    CSspiSession& operator=(const CSspiSession&) = delete;
    ~CSspiSession() override;

    static std::unique_ptr<IGssSession> Create() { return std::make_unique<CSspiSession>(); }

    // Acquires the credentials on the first step. The context is deleted
    // when a step fails or the server did not prove its identity (1397).
    uint32_t Step(const std::wstring& target, std::span<const uint8_t> input, std::vector<uint8_t>& output,
                  bool& complete) override;
    bool MakeSignature(std::span<const uint8_t> data, CBinaryBuffer& signature) override;
    bool VerifySignature(std::span<const uint8_t> data, std::span<const uint8_t> signature) override;
    std::wstring GetPackageName() const override { return m_packageName; }

private:
    SECURITY_STATUS AcquireCredentials();
    void ReleaseCredentials();
    void DeleteContext();
    ULONG MaxTokenSize();

    std::wstring m_packageName;
    CtxtHandle m_context{};
    CredHandle m_credentials{};
    bool m_hasContext = false;
    bool m_hasCredentials = false;
    ULONG m_maxToken = 0;
};
