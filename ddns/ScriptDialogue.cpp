/*
 * Runs a scripted text dialogue over a connection. For each step, the template is expanded and
 * sent, and then a reply is read and matched against the step's expected alternatives. A Result
 * step decides success or failure, and a Challenge step passes the challenge taken from its reply
 * to the host. Debug lines show the sent text in its display form and the replies with the
 * expander's secrets masked. StatusForError maps transfer error codes to dialogue statuses.
 */
#include "ddns/ScriptDialogue.h"

#include "ddns/MatchPattern.h"
#include "ddns/ScriptExpander.h"
#include "ddns/ScriptHost.h"
#include "util/SecretMask.h"
#include "util/Trim.h"

namespace {

constexpr uint32_t kFileNotFound = 2;
constexpr uint32_t kCancelledError = 1223;  // ERROR_CANCELLED
constexpr uint32_t kNetworkUnreachable = 10051;
constexpr uint32_t kNotConnected = 10057;
constexpr uint32_t kTimedOutError = 10060;
constexpr uint32_t kRefused = 10061;

std::wstring_view TrimSpace(std::wstring_view text)
{
    return text::Trim(text, L" \t\n\v\f\r");
}

// A reply for the debug output: without its line end.
std::wstring WithoutLineEnd(std::wstring text)
{
    // Removes every trailing CR and LF, so each debug line stays a single line.
    while (!text.empty() && (text.back() == L'\n' || text.back() == L'\r'))
        text.pop_back();
    return text;
}

}  // namespace

int CScriptDialogue::StatusForError(uint32_t error, int status)
{
    // Any error not listed keeps the status the caller passed in.
    switch (error) {
    case kFileNotFound:
    case kNetworkUnreachable:
    case kNotConnected:
    case kRefused:
        return kConnectionFailed;
    case kCancelledError:
        return kCancelled;
    case kTimedOutError:
        return kTimedOut;
    default:
        return status;
    }
}

bool CScriptDialogue::MatchReply(const CScriptCommand& step, std::wstring_view reply)
{
    const std::wstring_view expected = step.expected;
    if (expected.empty())
        return true;
    size_t pos = 0;
    // Using <= lets the text after the last "|" be tried. Empty alternatives, from "a||b" or a
    // trailing "|", are skipped; "OK|DONE" tries "OK" and then "DONE".
    while (pos <= expected.size()) {
        size_t end = expected.find(L'|', pos);
        if (end == std::wstring_view::npos)
            end = expected.size();
        const std::wstring_view alternative = expected.substr(pos, end - pos);
        if (!alternative.empty() && MatchPattern(reply, alternative))
            return true;
        pos = end + 1;
    }
    return false;
}

std::wstring CScriptDialogue::ExtractChallenge(std::wstring_view reply)
{
    struct Pair {
        wchar_t open, close;  // close 0: up to the end
    };
    // The pairs are tried in order, and the first one found decides. "+OK <abc>" gives "abc" and
    // "220 ready" gives "ready". A "<" without a ">" falls through to the next pair.
    constexpr Pair kPairs[] = {{L'<', L'>'}, {L'{', L'}'}, {L' ', 0}};
    std::wstring_view value;
    for (const Pair& pair : kPairs) {
        const size_t open = reply.find(pair.open);
        if (open == std::wstring_view::npos)
            continue;
        if (pair.close == 0) {
            value = reply.substr(open + 1);
            break;
        }
        const size_t close = reply.find(pair.close, open + 1);
        if (close != std::wstring_view::npos) {
            value = reply.substr(open + 1, close - open - 1);
            break;
        }
    }
    // Without any delimiter, the whole reply is trimmed and used.
    if (value.empty())
        value = reply;
    return std::wstring(TrimSpace(value));
}

int CScriptDialogue::Run(const std::vector<CScriptCommand>& steps)
{
    m_lastReply.clear();
    CScriptExpander expander(m_host);
    // The status stays kNotCompleted unless a Result step is reached. A send or receive failure
    // breaks out and leaves the status as it was.
    int status = kNotCompleted;
    for (const CScriptCommand& step : steps) {
        const CScriptExpander::Result text = expander.Expand(step.text);
        // A step whose expanded text is empty sends nothing but still reads a reply, unless it is
        // send-only.
        if (!text.text.empty()) {
            m_host.Debug(L"> " + WithoutLineEnd(text.display));
            if (m_connection.SendText(m_host.ToNarrow(text.text)) < 1)
                break;
        }
        if (step.kind == script_step::kSendOnly)
            continue;
        std::string bytes;
        if (m_connection.ReceiveReply(bytes) < 1)
            break;
        const std::wstring reply = m_host.FromNarrow(bytes);
        // Only the secrets the expander has collected by this step are masked.
        m_host.Debug(L"< " + WithoutLineEnd(MaskSecrets(reply, expander.GetSecrets())));
        // A mismatch ends the dialogue. Only a Result step turns it into kFailed, and the reply is
        // kept for the caller.
        if (!MatchReply(step, reply)) {
            if (step.kind == script_step::kResult)
                status = kFailed;
            m_lastReply = reply;
            break;
        }
        if (step.kind == script_step::kResult) {
            // The remaining steps still run after success; a later mismatch on a step that is not
            // a Result step leaves kSucceeded in place.
            status = kSucceeded;
            m_lastReply = reply;
        } else if (step.kind == script_step::kChallenge) {
            m_host.SetChallenge(ExtractChallenge(reply));
        }
    }
    return status;
}
