#pragma once
// Runs the steps of a scripted TCP dialogue over an open connection and
// decides the update status, as a host of a TCP-script service does it.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "ddns/ScriptCommand.h"

class IScriptHost;

// The connection a dialogue talks over.
class IScriptConnection {
public:
    virtual ~IScriptConnection() = default;
    // Sends all bytes: the count, or below 1 when the dialogue must end.
    virtual int SendText(const std::string& bytes) = 0;
    // One reply: the byte count, or below 1 when the dialogue must end.
    virtual int ReceiveReply(std::string& reply) = 0;
};

class CScriptDialogue {
public:
    // Update status values the dialogue decides.
    static constexpr int kNotCompleted = 3;
    static constexpr int kConnectionFailed = 5;
    static constexpr int kTimedOut = 6;
    static constexpr int kFailed = 22;
    static constexpr int kCancelled = 23;
    static constexpr int kSucceeded = 26;

    CScriptDialogue(IScriptHost& host, IScriptConnection& connection) : m_host(host), m_connection(connection) {}

    // The status after the steps: 3 when no result step matched yet, 26
    // when one did, 22 when a result step's reply did not match.
    int Run(const std::vector<CScriptCommand>& steps);
    // The reply that decided the outcome (empty when none did).
    const std::wstring& GetLastReply() const { return m_lastReply; }

    // The status for the socket error that ended a dialogue.
    static int StatusForError(uint32_t error, int status);

    // An empty expectation matches anything; otherwise any of its
    // "|"-separated alternatives must occur in the reply (MatchPattern).
    static bool MatchReply(const CScriptCommand& step, std::wstring_view reply);
    // The challenge in a reply: the text between "<" and ">", or "{" and
    // "}", or after the first blank; else the whole reply. Trimmed.
    static std::wstring ExtractChallenge(std::wstring_view reply);

private:
    IScriptHost& m_host;
    IScriptConnection& m_connection;
    std::wstring m_lastReply;
};
