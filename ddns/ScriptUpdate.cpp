/*
 * Joins a proxy socket to CScriptDialogue, acting as its connection and as the byte source of the
 * line reader that splits replies. Run creates and connects the socket, runs the steps, then
 * closes the socket. SendText and Receive record the socket error of a failed call, and a success
 * clears it. The last error is then given to StatusForError together with the dialogue's status. A
 * set cancel flag makes every send and receive answer 0, which ends the dialogue.
 */
#include "ddns/ScriptUpdate.h"

#include "net/ProxySocket.h"
#include "ddns/ScriptHost.h"

int CScriptUpdate::Run(IScriptHost& host, const CWsServiceInformation& section, unsigned long timeoutMs)
{
    m_lastError = 0;
    m_lastReply.clear();
    // A failed Create returns its status directly, without StatusForError.
    if (!m_socket.Create()) {
        m_lastError = static_cast<uint32_t>(WSAGetLastError());
        return CScriptDialogue::kConnectionFailed;
    }
    m_socket.SetTimeout(timeoutMs);
    if (!m_socket.Connect(section.server, static_cast<uint16_t>(section.port))) {
        m_lastError = static_cast<uint32_t>(WSAGetLastError());
        m_socket.Close();
        return CScriptDialogue::StatusForError(m_lastError, CScriptDialogue::kConnectionFailed);
    }
    CScriptDialogue dialogue(host, *this);
    const int status = dialogue.Run(section.steps);
    m_lastReply = dialogue.GetLastReply();
    m_socket.Close();
    // m_lastError holds the error of the most recent failed call unless a later call succeeded, so
    // an early error that the dialogue recovered from is not passed on.
    return CScriptDialogue::StatusForError(m_lastError, status);
}

int CScriptUpdate::SendText(const std::string& bytes)
{
    // The flag is read before every send, so a cancel takes effect at the next step.
    if (m_cancelled)
        return 0;
    const int sent = m_socket.Send(bytes.data(), static_cast<int>(bytes.size()));
    if (sent < 0) {
        m_lastError = static_cast<uint32_t>(WSAGetLastError());
        return -1;
    }
    m_lastError = 0;
    return sent;
}

int CScriptUpdate::Receive(char* buffer, int capacity)
{
    if (m_cancelled)
        return 0;
    const int n = m_socket.Receive(buffer, capacity);
    if (n <= 0)
        m_lastError = static_cast<uint32_t>(WSAGetLastError());
    // Zero stays 0, and every negative count becomes -1.
    return n < 0 ? -1 : n;
}

int CScriptUpdate::ReceiveReply(std::string& reply)
{
    // Each reply starts afresh: nothing of an earlier one is kept.
    CLineReader reader(CLineReader::kScriptReplyCap);
    // ReadReply pulls bytes through Receive. A reply that arrives clears an error left by an
    // earlier receive.
    const int n = reader.ReadReply(*this, reply);
    if (n > 0)
        m_lastError = 0;
    return n;
}
