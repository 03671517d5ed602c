// The sockets and the scripted update against real peers on 127.0.0.1
// (started by peers.sh before these tests): an echo server, a server that
// never answers, danted as a SOCKS 4/5 proxy, fake proxies that split their
// replies and a fictional update server.
#include "net/ProxySocket.h"

#include "FakeScriptHost.h"
#include "ddns/ScriptUpdate.h"

#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <map>
#include <memory>
#include <thread>
#include <vector>

#include "tests/ddns/FullListener.h"
#include "tests/ddns/PeersFile.h"

namespace {

std::map<std::string, std::string> ReadPeers()
{
    // Each peer's name maps to its value, mostly a port. The file is written when the peers start;
    // an empty map means they are not running.
    return ReadPeersFile(QX_DDNS_PEERS_FILE);
}

class SocketTest : public testing::Test {
protected:
    // Winsock is started once for the whole suite and balanced by WSACleanup after the last test.
    static void SetUpTestSuite()
    {
        WSADATA data;
        ASSERT_EQ(WSAStartup(MAKEWORD(2, 2), &data), 0);
    }
    static void TearDownTestSuite() { WSACleanup(); }

    void SetUp() override
    {
        // Read again for every test, so a missing peers file fails each test at once with its
        // path.
        m_peers = ReadPeers();
        ASSERT_FALSE(m_peers.empty()) << "the peers are not running: " << QX_DDNS_PEERS_FILE;
    }

    // at() throws for an unknown peer name, and the port text goes through stoi and is then
    // narrowed to 16 bits.
    uint16_t Port(const std::string& name) { return static_cast<uint16_t>(std::stoi(m_peers.at(name))); }
    // Copies each byte of the peer's value into one wide character.
    std::wstring Text(const std::string& name) { return std::wstring(m_peers.at(name).begin(), m_peers.at(name).end()); }

    // Points m_proxy at the local peer named by port. An empty password means the password from
    // the peers file is used.
    void UseProxy(ProxyType type, const std::string& port, const std::wstring& password = {})
    {
        ProxySettings settings;
        settings.type = type;
        settings.server = L"127.0.0.1";
        settings.port = Port(port);
        settings.userName = Text("user");
        settings.password = password.empty() ? Text("password") : password;
        m_proxy = settings;
    }

    // Reads until a line feed has arrived (or the peer closes or fails).
    static std::string ReadLine(CSyncSocket& socket)
    {
        std::string text;
        char buffer[256];
        // Stops at the first line feed anywhere in the data, so the result can hold more than one
        // line, or a partial line when the peer closes or fails.
        while (text.find('\n') == std::string::npos) {
            const int n = socket.Receive(buffer, sizeof buffer);
            if (n <= 0)
                break;
            text.append(buffer, static_cast<size_t>(n));
        }
        return text;
    }

    static void ExpectEcho(CSyncSocket& socket)
    {
        const std::string line = "ping through the wire\n";
        // Because this ASSERT sits in a void helper, a failure here returns only from ExpectEcho
        // and not from the test.
        ASSERT_EQ(socket.Send(line.data(), static_cast<int>(line.size())), static_cast<int>(line.size()));
        EXPECT_EQ(ReadLine(socket), line);
    }

    std::map<std::string, std::string> m_peers;
    // The proxy of the sockets a test makes; none unless UseProxy says.
    ProxySettings m_proxy;
};

TEST_F(SocketTest, ConnectsByAddressAndByName)
{
    for (const wchar_t* host : {L"127.0.0.1", L"localhost"}) {
        CSyncSocket socket;
        ASSERT_TRUE(socket.Create());
        ASSERT_TRUE(socket.SetTimeout(5000));
        ASSERT_TRUE(socket.Connect(host, Port("echo"))) << WSAGetLastError();
        ExpectEcho(socket);
    }
    CSyncSocket bound;
    // Giving a local address binds the socket before it connects. Text that is not an address
    // makes Create fail and leaves the socket closed.
    ASSERT_TRUE(bound.Create(L"127.0.0.1"));
    ASSERT_TRUE(bound.Connect(L"127.0.0.1", Port("echo")));
    ExpectEcho(bound);
    CSyncSocket badLocal;
    EXPECT_FALSE(badLocal.Create(L"not an address"));
    EXPECT_FALSE(badLocal.IsOpen());
}

TEST_F(SocketTest, SendsEverything)
{
    CSyncSocket socket;
    ASSERT_TRUE(socket.Create());
    ASSERT_TRUE(socket.SetTimeout(5000));
    ASSERT_TRUE(socket.Connect(L"127.0.0.1", Port("echo")));
    // 64 KiB of letters sent in one call; Send must return the full length. The loop reads until
    // as many bytes have come back.
    std::string data(64 * 1024, '\0');
    for (size_t i = 0; i < data.size(); ++i)
        data[i] = static_cast<char>('a' + i % 26);
    ASSERT_EQ(socket.Send(data.data(), static_cast<int>(data.size())), static_cast<int>(data.size()));
    std::string back;
    char buffer[4096];
    while (back.size() < data.size()) {
        const int n = socket.Receive(buffer, sizeof buffer);
        ASSERT_GT(n, 0) << WSAGetLastError();
        back.append(buffer, static_cast<size_t>(n));
    }
    EXPECT_EQ(back, data);
    // Sending zero bytes on an open socket returns 0, not an error.
    EXPECT_EQ(socket.Send(buffer, 0), 0);
}

TEST_F(SocketTest, Failures)
{
    CSyncSocket none;
    char byte = 0;
    // Each call on a socket that Create never opened fails and sets WSAEBADF.
    EXPECT_EQ(none.Send(&byte, 1), -1);
    EXPECT_EQ(WSAGetLastError(), WSAEBADF);
    EXPECT_EQ(none.Receive(&byte, 1), -1);
    EXPECT_EQ(WSAGetLastError(), WSAEBADF);
    EXPECT_FALSE(none.SetTimeout(100));
    EXPECT_EQ(WSAGetLastError(), WSAEBADF);
    EXPECT_FALSE(none.Connect(L"127.0.0.1", Port("echo")));
    EXPECT_EQ(WSAGetLastError(), WSAEBADF);

    CSyncSocket refused;
    ASSERT_TRUE(refused.Create());
    EXPECT_FALSE(refused.Connect(L"127.0.0.1", Port("closed")));
    EXPECT_EQ(WSAGetLastError(), WSAECONNREFUSED);

    CSyncSocket unknown;
    ASSERT_TRUE(unknown.Create());
    // An empty host name makes Connect fail.
    EXPECT_FALSE(unknown.Connect(L"", Port("echo")));
}

TEST_F(SocketTest, ReceiveTimesOut)
{
    CSyncSocket socket;
    ASSERT_TRUE(socket.Create());
    ASSERT_TRUE(socket.SetTimeout(300));
    // GetTimeout returns the value given to SetTimeout, in milliseconds.
    EXPECT_EQ(socket.GetTimeout(), 300u);
    ASSERT_TRUE(socket.Connect(L"127.0.0.1", Port("silent")));
    char buffer[16];
    EXPECT_EQ(socket.Receive(buffer, sizeof buffer), -1);
    EXPECT_EQ(WSAGetLastError(), WSAETIMEDOUT);
    // The transfer was cancelled: the socket is still usable for sending.
    EXPECT_EQ(socket.Send("x", 1), 1);
}

TEST_F(SocketTest, CancelEndsAWaitAtOnce)
{
    CSyncSocket socket;
    ASSERT_TRUE(socket.Create());
    ASSERT_TRUE(socket.SetTimeout(60000));
    ASSERT_TRUE(socket.Connect(L"127.0.0.1", Port("silent")));
    // After 200 ms the cancel comes from another thread and ends the 60-second Receive with
    // ERROR_CANCELLED.
    std::thread canceller([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
        socket.Cancel();
    });
    char buffer[16];
    EXPECT_EQ(socket.Receive(buffer, sizeof buffer), -1);
    EXPECT_EQ(WSAGetLastError(), ERROR_CANCELLED);
    canceller.join();

    // A cancel left over from an earlier run is forgotten when the next one
    // starts.
    socket.Cancel();
    socket.ResetCancel();
    // The same object can be created again after a cancel, once ResetCancel has cleared it.
    ASSERT_TRUE(socket.Create());
    ASSERT_TRUE(socket.Connect(L"127.0.0.1", Port("echo")));
    ExpectEcho(socket);
}

TEST_F(SocketTest, ConnectTimesOutAndIsCancelled)
{
    FullListener listener;
    // A connect to this listener does not complete, so Connect ends only by time-out or cancel.
    // Port 0 means the listener could not be set up.
    ASSERT_NE(listener.Port(), 0);

    CSyncSocket timed;
    ASSERT_TRUE(timed.Create());
    ASSERT_TRUE(timed.SetTimeout(300));
    EXPECT_FALSE(timed.Connect(L"127.0.0.1", listener.Port()));
    EXPECT_EQ(WSAGetLastError(), WSAETIMEDOUT);

    CSyncSocket cancelled;
    ASSERT_TRUE(cancelled.Create());
    ASSERT_TRUE(cancelled.SetTimeout(60000));
    std::thread canceller([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
        cancelled.Cancel();
    });
    EXPECT_FALSE(cancelled.Connect(L"127.0.0.1", listener.Port()));
    EXPECT_EQ(WSAGetLastError(), ERROR_CANCELLED);
    canceller.join();

    // A cancel that comes before the socket is made (a worker that has not
    // got that far yet) ends the connect at once, not after the time-out.
    CSyncSocket early;
    // The cancel is made before Create and survives it. The 2-second check shows the connect ends
    // at once rather than after the 4-second time-out.
    early.Cancel();
    ASSERT_TRUE(early.Create());
    ASSERT_TRUE(early.SetTimeout(4000));
    const auto start = std::chrono::steady_clock::now();
    EXPECT_FALSE(early.Connect(L"127.0.0.1", listener.Port()));
    EXPECT_EQ(WSAGetLastError(), ERROR_CANCELLED);
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(2));
}

TEST_F(SocketTest, CloseKeepsTheErrorAndMayRepeat)
{
    CSyncSocket socket;
    ASSERT_TRUE(socket.Create());
    ASSERT_TRUE(socket.Connect(L"127.0.0.1", Port("echo")));
    ASSERT_EQ(socket.Send("left unread\n", 12), 12);
    // The pause lets the echo arrive, so Close runs with unread data waiting. The last error set
    // just before it must survive, and a second Close must not fail.
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    WSASetLastError(WSAETIMEDOUT);
    socket.Close();
    EXPECT_EQ(WSAGetLastError(), WSAETIMEDOUT);
    EXPECT_FALSE(socket.IsOpen());
    socket.Close();
}

TEST_F(SocketTest, Socks4ThroughDante)
{
    UseProxy(ProxyType::Socks4, "socks");
    CProxySocket socket;
    socket.SetProxy(m_proxy);
    ASSERT_TRUE(socket.Create());
    ASSERT_TRUE(socket.SetTimeout(5000));
    // SOCKS 4 gets the target as an IP address.
    ASSERT_TRUE(socket.Connect(L"127.0.0.1", Port("echo"))) << WSAGetLastError();
    ExpectEcho(socket);
}

TEST_F(SocketTest, Socks5WithUserAndPasswordThroughDante)
{
    UseProxy(ProxyType::Socks5, "socks");
    CProxySocket socket;
    socket.SetProxy(m_proxy);
    ASSERT_TRUE(socket.Create());
    ASSERT_TRUE(socket.SetTimeout(5000));
    // Through SOCKS 5 the target is given by name. The wrong-password case below ends with
    // ERROR_ACCESS_DENIED.
    ASSERT_TRUE(socket.Connect(L"localhost", Port("echo"))) << WSAGetLastError();
    ExpectEcho(socket);

    ProxySettings wrongPassword = m_proxy;
    wrongPassword.password = L"wrong password";
    CProxySocket refused;
    refused.SetProxy(wrongPassword);
    ASSERT_TRUE(refused.Create());
    ASSERT_TRUE(refused.SetTimeout(5000));
    EXPECT_FALSE(refused.Connect(L"127.0.0.1", Port("echo")));
    EXPECT_EQ(WSAGetLastError(), ERROR_ACCESS_DENIED);
}

TEST_F(SocketTest, RepliesSplitAcrossSegmentsAreReadWhole)
{
    for (auto [type, peer] : {std::pair{ProxyType::Socks5, "split5"}, std::pair{ProxyType::Socks4, "split4"}}) {
        SCOPED_TRACE(peer);
        UseProxy(type, peer);
        CProxySocket socket;
        socket.SetProxy(m_proxy);
        ASSERT_TRUE(socket.Create());
        ASSERT_TRUE(socket.SetTimeout(5000));
        // The split peers deliver their proxy replies in pieces. The first bytes read after
        // Connect must be HELLO, so every piece of the reply has to be read inside Connect.
        ASSERT_TRUE(socket.Connect(L"127.0.0.1", 1234)) << WSAGetLastError();
        EXPECT_EQ(ReadLine(socket), "HELLO\n") << "nothing of the reply is left in the tunnel";
    }
}

TEST_F(SocketTest, ProxyRefusals)
{
    struct Case {
        ProxyType type;
        const char* peer;
        int error;
    } cases[] = {
        {ProxyType::Socks5, "noauth5", ERROR_ACCESS_DENIED},  // only user and password will do
        {ProxyType::Socks4, "reject4", ERROR_ACCESS_DENIED},
        {ProxyType::Socks5, "closed", WSAECONNREFUSED},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.peer);
        UseProxy(c.type, c.peer);
        CProxySocket socket;
        socket.SetProxy(m_proxy);
        ASSERT_TRUE(socket.Create());
        ASSERT_TRUE(socket.SetTimeout(5000));
        EXPECT_FALSE(socket.Connect(L"127.0.0.1", Port("echo")));
        EXPECT_EQ(WSAGetLastError(), c.error);
    }
    // SOCKS 5 user-and-password authentication carries at most 255 bytes of password, so 256
    // characters fail with ERROR_INVALID_PARAMETER before any authentication.
    UseProxy(ProxyType::Socks5, "socks", std::wstring(256, L'p'));
    CProxySocket tooLong;
    tooLong.SetProxy(m_proxy);
    ASSERT_TRUE(tooLong.Create());
    ASSERT_TRUE(tooLong.SetTimeout(5000));
    EXPECT_FALSE(tooLong.Connect(L"127.0.0.1", Port("echo")));
    EXPECT_EQ(WSAGetLastError(), ERROR_INVALID_PARAMETER);
}

class ScriptUpdateTest : public SocketTest {
protected:
    // A script section aimed at a local peer; each test adds its own steps, and some change the
    // server.
    CWsServiceInformation Section(const std::string& peer)
    {
        CWsServiceInformation section;
        section.server = L"127.0.0.1";
        section.port = Port(peer);
        return section;
    }

    CFakeScriptHost m_host;
    // The cancel flag given to every CScriptUpdate; once set, it stays set for the rest of the
    // test.
    std::atomic<bool> m_cancelled{false};
};

TEST_F(ScriptUpdateTest, UpdatesThroughADialogue)
{
    CWsServiceInformation section = Section("update");
    // Each step holds text to send, the expected reply (alternatives separated by '|') and a kind.
    // The empty first text only waits for the greeting, kind 1 is the result and kind 3 sends
    // without waiting.
    section.steps = {{L"", L"200", 0},
                     {L"LOGIN %login %password<cr>", L"OK", 0},
                     {L"UPDATE %hostname %ipaddr<cr>", L"good|nochg", 1},
                     {L"QUIT<cr>", L"", 3}};
    for (bool throughProxy : {false, true}) {
        SCOPED_TRACE(throughProxy ? "through SOCKS 5" : "direct");
        if (throughProxy)
            UseProxy(ProxyType::Socks5, "socks");
        CProxySocket socket;
        socket.SetProxy(m_proxy);
        CScriptUpdate update(socket, m_cancelled);
        // 26 is the success result. The last reply is the result step's reply, line end included,
        // and Run closes the socket when it is done.
        EXPECT_EQ(update.Run(m_host, section, 5000), 26);
        EXPECT_EQ(update.GetLastError(), 0u);
        EXPECT_EQ(update.GetLastReply(), L"good home 203.0.113.7\r\n");
        EXPECT_FALSE(socket.IsOpen());
    }

    // m_proxy is still set to SOCKS 5 from the loop, so this run also goes through the proxy. The
    // wrong password makes LOGIN fail to match "OK".
    m_host.variables[param_kind::kPassword] = L"wrong";
    CProxySocket socket;
    socket.SetProxy(m_proxy);
    CScriptUpdate refused(socket, m_cancelled);
    EXPECT_EQ(refused.Run(m_host, section, 5000), 3) << "a plain step that fails ends the dialogue";
    EXPECT_EQ(refused.GetLastReply(), L"ERR bad login\r\n");
}

TEST_F(ScriptUpdateTest, RepliesEndAtALineFeedOrAFullBuffer)
{
    CProxySocket socket;
    socket.SetProxy(m_proxy);
    CScriptUpdate update(socket, m_cancelled);
    CWsServiceInformation split = Section("split");
    split.steps = {{L"", L"good", 1}};
    // The same CScriptUpdate object runs twice. A reply that arrives in pieces is gathered up to
    // its line feed.
    EXPECT_EQ(update.Run(m_host, split, 5000), 26);
    EXPECT_EQ(update.GetLastReply(), L"good\r\n") << "a reply split across segments is read whole";

    CWsServiceInformation longReply = Section("long");
    longReply.steps = {{L"", L"xxx", 1}};
    EXPECT_EQ(update.Run(m_host, longReply, 5000), 26);
    // A reply with no line feed stops at 1023 characters.
    EXPECT_EQ(update.GetLastReply(), std::wstring(1023, L'x'));
}

TEST_F(ScriptUpdateTest, FailuresGiveTheirStatus)
{
    struct Case {
        const char* name;
        std::string peer;
        std::wstring server;
        unsigned long timeout;
        int status;
        uint32_t error;
    } cases[] = {
        {"Refused", "closed", L"127.0.0.1", 5000, 5, WSAECONNREFUSED},
        {"NoServer", "closed", L"", 5000, 5, WSAHOST_NOT_FOUND},
        {"TimedOut", "silent", L"127.0.0.1", 300, 6, WSAETIMEDOUT},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CWsServiceInformation section = Section(c.peer);
        section.server = c.server;
        section.steps = {{L"HELLO<cr>", L"ok", 1}};
        CProxySocket socket;
        socket.SetProxy(m_proxy);
        CScriptUpdate update(socket, m_cancelled);
        EXPECT_EQ(update.Run(m_host, section, c.timeout), c.status);
        EXPECT_EQ(update.GetLastError(), c.error);
    }
}

TEST_F(ScriptUpdateTest, Cancelled)
{
    CWsServiceInformation section = Section("silent");
    section.steps = {{L"HELLO<cr>", L"ok", 1}};
    CProxySocket socket;
    socket.SetProxy(m_proxy);
    CScriptUpdate update(socket, m_cancelled);
    std::thread canceller([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        // The flag is set before Cancel, so the wait ends with status 23 and ERROR_CANCELLED.
        m_cancelled = true;
        socket.Cancel();
    });
    EXPECT_EQ(update.Run(m_host, section, 60000), 23);
    EXPECT_EQ(update.GetLastError(), static_cast<uint32_t>(ERROR_CANCELLED));
    canceller.join();

    // With the flag already set nothing is sent.
    EXPECT_EQ(update.Run(m_host, section, 5000), 3);
    EXPECT_EQ(update.GetLastError(), 0u);
}

}  // namespace
