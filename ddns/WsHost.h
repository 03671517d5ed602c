#pragma once
// A host of a scripted TCP service: one dialogue with the server of the
// host's mode (through the SOCKS proxy of the options, when one is set),
// run by CScriptUpdate. The reply that decided the update is kept for the
// status sheet.

#include <atomic>
#include <mutex>
#include <string>

#include "ddns/Host.h"
#include "net/ProxySocket.h"
#include "ddns/ScriptHost.h"

class CWsHost : public CHost, public IScriptHost {
public:
    CWsHost(CDdnsAccount* parent, std::wstring name);
    ~CWsHost() override;

    int DoUpdate() override;
    // Wakes the socket's wait at once.
    void Cancel() override;
    bool StartUpdate() override;
    // The last reply when there is one, else the text of the last error.
    std::wstring GetErrorText() const override;
    std::wstring GetLastReply() const;

    // IScriptHost.
    using CHost::ResolveVariable;
    bool ResolveVariable(int kind, std::wstring& value) override;
    bool FindParameterValue(std::wstring_view name, std::wstring& value, bool& secret) override;
    std::wstring GetPassword() override;
    std::wstring GetChallenge() override;
    void SetChallenge(const std::wstring& challenge) override;
    std::string ToNarrow(std::wstring_view text) override;
    std::wstring FromNarrow(std::string_view bytes) override;
    void Debug(const std::wstring& line) override;

private:
    CProxySocket m_socket;
    std::atomic<bool> m_cancelled{false};
    mutable std::mutex m_replyLock;
    std::wstring m_lastReply;
};
