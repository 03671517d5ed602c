#pragma once
// One update by scripted TCP dialogue over a (proxy-capable) socket:
// connect to the section's server, run its steps, close, and turn the
// outcome into an update status. A host of a TCP-script service calls Run
// on its worker thread; Cancel may come from the main thread through the
// socket and the cancel flag.

#include <atomic>
#include <cstdint>
#include <string>

#include "ddns/ScriptDialogue.h"
#include "ddns/WsServiceInformation.h"
#include "net/LineReader.h"

class CProxySocket;
class IScriptHost;

class CScriptUpdate : public IScriptConnection, private IByteSource {
public:
    CScriptUpdate(CProxySocket& socket, const std::atomic<bool>& cancelled) : m_socket(socket), m_cancelled(cancelled)
    {
    }

    // The status of the update (table of data-item statuses).
    int Run(IScriptHost& host, const CWsServiceInformation& section, unsigned long timeoutMs);
    // The system error that ended the update, 0 when none.
    uint32_t GetLastError() const { return m_lastError; }
    const std::wstring& GetLastReply() const { return m_lastReply; }

    // IScriptConnection: errors go to GetLastError; a set cancel flag
    // answers 0.
    int SendText(const std::string& bytes) override;
    int ReceiveReply(std::string& reply) override;

private:
    // IByteSource: the socket, until the cancel flag is set.
    int Receive(char* buffer, int capacity) override;

    CProxySocket& m_socket;
    const std::atomic<bool>& m_cancelled;
    uint32_t m_lastError = 0;
    std::wstring m_lastReply;
};
