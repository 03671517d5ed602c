/*
 * Covers the script side of the updater. That includes the template expander, with its %variables,
 * $settings, <cr> marks and @ hash calls and the masked display copy it produces. It also covers
 * the dialogue that sends expanded steps over a connection and matches the replies, challenge
 * extraction, the mapping from error codes to results, and MatchPattern. CFakeScriptHost supplies
 * fixed values such as login alice and password s3cret and collects debug lines. CFakeConnection
 * replays queued replies and records what was sent.
 */
#include <gtest/gtest.h>

#include <deque>

#include "FakeScriptHost.h"
#include "ddns/MatchPattern.h"
#include "ddns/ScriptDialogue.h"
#include "ddns/ScriptExpander.h"
#include "util/Md5.h"

namespace {

// Lower-case hex MD5 of the UTF-8 bytes, returned as wide text, for building expected values.
std::wstring Md5Hex(const std::string& text)
{
    return ToLowerHexW(CMd5::Hash(AsBytes(text)));
}

TEST(ScriptExpander, Expands)
{
    // "%%", "$$" and "@@" each escape their sign. Names match without letter case. An unknown
    // %name stays as text, but an unknown $name expands to nothing. <cr> in any case gives CRLF.
    // @name(...) hashes its argument: an unknown name uses MD5, and an empty name returns the
    // argument unchanged. Arguments nest with balanced parentheses. @gnudip ignores its argument
    // and hashes the password's MD5 with the host's challenge. Text that is not a complete call
    // keeps its "@".
    struct Case {
        const wchar_t* templateText;
        std::wstring text;
    } cases[] = {
        {L"%ipaddr<cr>", L"203.0.113.7\r\n"},
        {L"100%% sure", L"100% sure"},
        {L"%HOSTNAMEx", L"homex"},  // only the variable's name is taken
        {L"%nothing 50%", L"%nothing 50%"},
        {L"%tld", L""},  // a variable without value
        {L"$$5 for $user", L"$5 for alice"},
        {L"x$user", L"xalice"},
        {L"$user(1) $user%ipaddr", L"alice(1) alice203.0.113.7"},
        {L"[$missing]", L"["},  // "]" does not end a name
        {L"[$missing end", L"[ end"},
        {L"a $ b", L"a $ b"},
        {L"<CR><b><cr", L"\r\n<b><cr"},
        {L"@@home", L"@home"},
        {L"@md5(%password)", Md5Hex("s3cret")},
        {L"@(x)", L"x"},
        {L"@bogus(x)", Md5Hex("x")},
        {L"@ MD5 (abc)", L"900150983cd24fb0d6963f7d28e17f72"},
        {L"@SHA256(abc)", L"ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad"},
        {L"@sha384(abc)",
         L"cb00753f45a35e8bb5a03d699ac65007272c32ab0eded1631a8b605a43ff5bed8086072ba1e7cc2358baeca134c825a7"},
        {L"@sha512(abc)",
         L"ddaf35a193617abacc417349ae20413112e6fa4e89a97ea20a9eeee64b55d39a2192992a274fc1a836ba3c23a3feebbd454d4423643ce80e2a9ac94fa54ca49f"},
        {L"@md5(@(a)b)", Md5Hex("ab")},
        {L"@md5(x(y)z)!", Md5Hex("x(y)z") + L"!"},
        {L"@md5(%login:%password)", Md5Hex("alice:s3cret")},
        {L"@gnudip(ignored)", Md5Hex(utf::ToUtf8(Md5Hex("s3cret")) + ".1234567890")},
        // Not calls: the "@" stays.
        {L"mail alice@example.com (home)", L"mail alice@example.com (home)"},
        {L"@md5(unbalanced", L"@md5(unbalanced"},
        {L"a@b", L"a@b"},
    };
    for (const Case& c : cases) {
        CFakeScriptHost host;
        CScriptExpander expander(host);
        EXPECT_EQ(expander.Expand(c.templateText).text, c.text) << std::wstring(c.templateText).size();
    }
}

TEST(ScriptExpander, MasksSecretsForDisplay)
{
    // Anything built from the password or the key setting shows as eight asterisks, including
    // hashes of it and calls wrapped around it. A hash of plain text stays visible, and @gnudip is
    // masked even with an empty argument.
    struct Case {
        const wchar_t* templateText;
        const wchar_t* display;
    } cases[] = {
        {L"PASS %password<cr>", L"PASS ********\r\n"},
        {L"AUTH %login @md5(%login:%password)", L"AUTH alice ********"},
        {L"KEY $key $user", L"KEY ******** alice"},
        {L"RESP @gnudip()", L"RESP ********"},
        {L"HASH @md5(abc)", L"HASH 900150983cd24fb0d6963f7d28e17f72"},
        {L"NEST @(@md5(%password))", L"NEST ********"},
    };
    for (const Case& c : cases) {
        CFakeScriptHost host;
        CScriptExpander expander(host);
        const auto result = expander.Expand(c.templateText);
        EXPECT_EQ(result.display, c.display);
        // GetSecrets lists what the expansion treated as secret; none of it may appear in the
        // display.
        for (const std::wstring& secret : expander.GetSecrets())
            EXPECT_EQ(result.display.find(secret), std::wstring::npos);
    }
}

TEST(ScriptExpander, DeepNestingStopsAsText)
{
    std::wstring deep;
    // Two hundred nested calls go past the nesting limit, so the x survives and the outer calls
    // are left as text.
    for (int i = 0; i < 200; ++i)
        deep += L"@(";
    deep += L"x";
    deep += std::wstring(200, L')');
    CFakeScriptHost host;
    CScriptExpander expander(host);
    const std::wstring text = expander.Expand(deep).text;
    EXPECT_NE(text.find(L"x"), std::wstring::npos);
    EXPECT_NE(text.find(L"@("), std::wstring::npos) << "calls beyond the nesting limit stay text";
}

// Replies given in advance; what was sent is kept.
class CFakeConnection : public IScriptConnection {
public:
    std::deque<std::string> replies;
    std::vector<std::string> sent;
    // With -1 no send fails. Otherwise the send whose index equals failSendAt returns -1 and is
    // not recorded.
    int failSendAt = -1;

    int SendText(const std::string& bytes) override
    {
        if (static_cast<int>(sent.size()) == failSendAt)
            return -1;
        sent.push_back(bytes);
        return static_cast<int>(bytes.size());
    }
    int ReceiveReply(std::string& reply) override
    {
        if (replies.empty())
            return 0;  // the peer closed
        reply = replies.front();
        replies.pop_front();
        return static_cast<int>(reply.size());
    }
};

using Steps = std::vector<CScriptCommand>;

TEST(ScriptDialogue, ResultStepDecides)
{
    CFakeScriptHost host;
    CFakeConnection connection;
    connection.replies = {"200 ready\r\n", "NOCHG 203.0.113.7\r\n"};
    CScriptDialogue dialogue(host, connection);
    // A step is text to send, a reply pattern and a kind. Kind 0 with no text only waits for a
    // reply matching "200". Kind 1 is the result step: "|" separates alternatives, matched without
    // letter case. The kind-3 QUIT is sent afterwards and succeeds with no reply left to read.
    const Steps steps = {{L"", L"200", 0}, {L"UPDATE %hostname %ipaddr<cr>", L"good|nochg", 1}, {L"QUIT<cr>", L"", 3}};
    EXPECT_EQ(dialogue.Run(steps), CScriptDialogue::kSucceeded);
    // The last reply is the result step's, kept raw with its CRLF.
    EXPECT_EQ(dialogue.GetLastReply(), L"NOCHG 203.0.113.7\r\n");
    EXPECT_EQ(connection.sent, (std::vector<std::string>{"UPDATE home 203.0.113.7\r\n", "QUIT\r\n"}));
}

TEST(ScriptDialogue, MismatchesAndEarlyEnds)
{
    // A result mismatch gives 22 and skips the later kind-3 step. A plain step's mismatch stops
    // with 3 before the next step is sent. A close before any reply gives 3, but a close after the
    // result matched still succeeds. A failed first send gives 3 with nothing recorded. One
    // matching alternative is enough, with "#" as a digit. An empty expectation matches any reply,
    // and an empty step sends nothing.
    struct Case {
        const char* name;
        std::deque<std::string> replies;
        Steps steps;
        int failSendAt;
        int status;
        std::wstring lastReply;
        size_t sent;
    } cases[] = {
        {"ResultMismatch", {"badauth\n"}, {{L"A", L"good", 1}, {L"B", L"", 3}}, -1, 22, L"badauth\n", 1},
        {"PlainMismatchStops", {"500 no\n"}, {{L"A", L"200", 0}, {L"B", L"ok", 1}}, -1, 3, L"500 no\n", 1},
        {"ClosedBeforeReply", {}, {{L"A", L"ok", 1}}, -1, 3, L"", 1},
        {"ClosedAfterResult", {"ok\n"}, {{L"A", L"ok", 1}, {L"B", L"x", 0}}, -1, 26, L"ok\n", 2},
        {"SendFails", {"ok\n"}, {{L"A", L"ok", 1}}, 0, 3, L"", 0},
        {"WildcardAlternatives", {"CODE 7x9\n"}, {{L"A", L"|nope||code #x#", 1}}, -1, 26, L"CODE 7x9\n", 1},
        {"EmptyExpectationMatches", {"anything\n"}, {{L"", L"", 1}}, -1, 26, L"anything\n", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CFakeScriptHost host;
        CFakeConnection connection;
        connection.replies = c.replies;
        connection.failSendAt = c.failSendAt;
        CScriptDialogue dialogue(host, connection);
        EXPECT_EQ(dialogue.Run(c.steps), c.status);
        EXPECT_EQ(dialogue.GetLastReply(), c.lastReply);
        EXPECT_EQ(connection.sent.size(), c.sent);
    }
}

TEST(ScriptDialogue, ChallengeFeedsTheNextStep)
{
    CFakeScriptHost host;
    CFakeConnection connection;
    connection.replies = {"SALT <9f8e7d>\r\n", "OK\r\n"};
    CScriptDialogue dialogue(host, connection);
    // Kind 2 reads a reply and stores the extracted challenge in the host. The next step's @gnudip
    // then uses it: MD5 of the password's hex MD5, a dot, and the challenge.
    const Steps steps = {{L"", L"salt", 2}, {L"%login:@gnudip()<cr>", L"ok", 1}};
    EXPECT_EQ(dialogue.Run(steps), CScriptDialogue::kSucceeded);
    EXPECT_EQ(host.challenge, L"9f8e7d");
    const std::string response = utf::ToUtf8(Md5Hex(utf::ToUtf8(Md5Hex("s3cret")) + ".9f8e7d"));
    EXPECT_EQ(connection.sent, (std::vector<std::string>{"alice:" + response + "\r\n"}));
}

TEST(ScriptDialogue, DebugLinesNeverShowSecrets)
{
    CFakeScriptHost host;
    CFakeConnection connection;
    // A server that echoes what it got, password included.
    connection.replies = {"+OK\r\n", "+OK got s3cret and k3y-v4lue\r\n"};
    CScriptDialogue dialogue(host, connection);
    const Steps steps = {{L"USER %login<cr>", L"+OK", 0}, {L"PASS %password $key<cr>", L"+OK", 1}};
    EXPECT_EQ(dialogue.Run(steps), CScriptDialogue::kSucceeded);
    // Each exchange logs a ">" line for what was sent and a "<" line for the reply. Both drop the
    // CRLF and mask every secret, including secrets the server echoes back.
    ASSERT_EQ(host.debug.size(), 4u);
    EXPECT_EQ(host.debug[0], L"> USER alice");
    EXPECT_EQ(host.debug[2], L"> PASS ******** ********");
    EXPECT_EQ(host.debug[3], L"< +OK got ******** and ********");
    for (const std::wstring& line : host.debug) {
        EXPECT_EQ(line.find(L"s3cret"), std::wstring::npos);
        EXPECT_EQ(line.find(L"k3y-v4lue"), std::wstring::npos);
    }
}

TEST(ScriptDialogue, Challenges)
{
    // A value inside {...} or <...> is taken from the brackets. Plain text is trimmed of spaces
    // and CRLF, and the empty pair "<>" comes back as is.
    struct Case {
        const wchar_t* reply;
        const wchar_t* value;
    } cases[] = {
        {L"CHALLENGE <abc123>\r\n", L"abc123"},
        {L"x {k 1} y <z", L"k 1"},
        {L"<open only", L"only"},
        {L"single\r\n", L"single"},
        {L"<>", L"<>"},
        {L"  spaced out  ", L"spaced out"},
        {L"", L""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CScriptDialogue::ExtractChallenge(c.reply), c.value) << std::wstring(c.reply).size();
}

TEST(ScriptDialogue, RepliesAndErrors)
{
    struct Case {
        uint32_t error;
        int status;
    } cases[] = {{0, 26}, {2, 5}, {10051, 5}, {10057, 5}, {10061, 5}, {1223, 23}, {10060, 6}, {10054, 26}};
    for (const Case& c : cases)
        EXPECT_EQ(CScriptDialogue::StatusForError(c.error, 26), c.status) << c.error;
}

TEST(MatchPattern, Table)
{
    struct Case {
        const wchar_t* text;
        const wchar_t* pattern;
        bool match;
    } cases[] = {
        {L"Update GOOD 1.2.3.4", L"good", true},
        {L"status: 911", L"9#1", true},
        {L"abc", L"####", false},
        {L"abc", L"", true},
        {L"", L"", false},
        {L"", L"a", false},
        {L"\u00C9T\u00C9", L"\u00E9t\u00E9", true},
        {L"nochg", L"nochange", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(MatchPattern(c.text, c.pattern), c.match) << std::wstring(c.pattern).size();
}

}  // namespace
