// FTP files updated through the item's own path (BeginUpdate, the worker,
// the completion message) against the vsftpd of ftp-peers.sh: the uploaded
// bytes, with and without a template; the server's refusals with their
// status and text; a server that never answers; and the clear-text login
// that is made only when the account allows it.
#include "targets/TargetRules.h"
#include "tests/support/Winsock.h"
#include "tests/targets/FtpFileFixture.h"
#include "tests/targets/TargetPeers.h"
#include "tests/targets/TcpRelay.h"
#include "util/Utf.h"

#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>

using namespace item_rules;
using namespace target_rules;

namespace {

// Login and password the test peer is expected to accept; the clear-text test also searches the
// whole services log for this password.
constexpr wchar_t kUser[] = L"qxftptest";
constexpr wchar_t kPassword[] = L"ftp-secret";
// Prefix that every uploaded file is expected to start with, ahead of the address or the expanded
// template.
const std::string kBom = "\xEF\xBB\xBF";

// Reads the file whole in binary, so line ends and prefix bytes compare exactly; a file that
// cannot be opened reads as "(missing)", so a failed comparison shows why it failed.
std::string ReadBytes(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return in ? std::string(std::istreambuf_iterator<char>(in), {}) : std::string("(missing)");
}

// The update's files in the temporary folder.
std::set<std::wstring> TemporaryFiles()
{
    std::set<std::wstring> names;
    wchar_t folder[MAX_PATH + 1];
    GetTempPathW(MAX_PATH + 1, folder);
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        const std::wstring name = entry.path().filename().wstring();
        // rfind from position 0 can only match at the start, so this is a prefix test that
        // collects only names beginning with "tpl".
        if (name.rfind(L"tpl", 0) == 0)
            names.insert(name);
    }
    return names;
}

class FtpFilePeer : public FtpFileFixture {
protected:
    void SetUp() override
    {
        // The peers' settings give the server's port; an empty value means the server was never
        // started, and the assertion stops the test with a hint.
        auto values = LoadPeersEnv(QX_FTP_PEERS_DIR);
        ASSERT_FALSE(values["QX_FTP_PORT"].empty())
            << "no test peer: run the test through CTest, whose fixture ftp_peers starts it";
        m_port = static_cast<uint16_t>(std::stoi(values["QX_FTP_PORT"]));
        m_home = PeersPath(QX_FTP_PEERS_DIR) + "/home";
        // Ten seconds for the engine's own time-out; the dead-server test lowers it and then
        // raises it.
        m_environment.timeoutSeconds = 10;
    }

    // Reads the uploaded file straight from the server's home folder on disk, not back through
    // FTP.
    std::string Uploaded(const std::string& name) { return ReadBytes(m_home / name); }

    Winsock m_winsock;
    uint16_t m_port = 0;
    std::filesystem::path m_home;
};

TEST_F(FtpFilePeer, UploadsTheAddressAndReplacesTheFileAtTheNextUpdate)
{
    // Taken before any update, so the last check can show that both updates left no temporary
    // files behind.
    const auto before = TemporaryFiles();
    CFtpFile* file = AddFile(AddAccount(L"a", m_port, kUser, kPassword), L"address.txt");
    ASSERT_TRUE(Update(file));
    EXPECT_EQ(file->GetStatus(), kUpToDate) << utf::ToUtf8(file->GetErrorText());
    EXPECT_EQ(Uploaded("address.txt"), kBom + "203.0.113.9");

    // The same file gets a new address, so the second upload must replace the first text rather
    // than keep or append to it.
    m_lan.address = L"198.51.100.44";
    ASSERT_TRUE(Update(file));
    EXPECT_EQ(file->GetStatus(), kUpToDate) << utf::ToUtf8(file->GetErrorText());
    EXPECT_EQ(Uploaded("address.txt"), kBom + "198.51.100.44");
    // Nothing left behind, here or there.
    EXPECT_FALSE(std::filesystem::exists(m_home / "address.txt.upload"));
    EXPECT_EQ(TemporaryFiles(), before);
}

TEST_F(FtpFilePeer, UploadsTheTemplateExpandedWithTheNewAddress)
{
    wchar_t folder[MAX_PATH + 1];
    GetTempPathW(MAX_PATH + 1, folder);
    const std::filesystem::path templatePath = std::filesystem::path(folder) / L"qx-ftp-template.htm";
    {
        std::ofstream out(templatePath, std::ios::binary);
        out << "<p>IP=<Quorvex:i />;</p>\r\n<p>via <Quorvex:c /></p>\r\n";
    }
    CFtpFile* file = AddFile(AddAccount(L"a", m_port, kUser, kPassword), L"index.htm");
    file->SetOnlineTemplate(templatePath.wstring());
    ASSERT_TRUE(Update(file));
    EXPECT_EQ(file->GetStatus(), kUpToDate) << utf::ToUtf8(file->GetErrorText());
    EXPECT_EQ(Uploaded("index.htm"), kBom + "<p>IP=203.0.113.9;</p>\r\n<p>via LAN</p>\r\n");
    // Runs only if every ASSERT above passed; a failed one leaves the template in the temporary
    // folder.
    std::filesystem::remove(templatePath);
}

TEST_F(FtpFilePeer, RefusalsGiveTheirStatusAndText)
{
    uint16_t closedPort = 0;  // a port nobody listens on any more
    {
        // The relay's port is read while the relay exists; once the block ends, that port serves
        // as one where nothing listens.
        TcpRelay gone(0);
        closedPort = gone.Port();
    }
    struct Case {
        const char* what;
        uint16_t port;
        const wchar_t* password;
        const wchar_t* fileName;
        DWORD error;
        int status;
        const char* text;  // a part of the error text
    } cases[] = {
        // The server's own answer is the text.
        {"refused folder", m_port, kPassword, L"locked/address.txt", 12003, kNotCompleted, "553 Could not create file"},
        {"wrong password", m_port, L"wrong", L"address.txt", 12015, kNotCompleted, "(12015)"},
        {"no server", 0, kPassword, L"address.txt", 12029, kConnectionFailed, "(12029)"},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A port of 0 in the table stands for that closed port, which is only known at run time.
        const uint16_t port = c.port != 0 ? c.port : closedPort;
        // Each case gets its own account (a1, a2, a3) and a fresh file, so no state carries over
        // from one case to the next.
        CFtpFile* file = AddFile(AddAccount(L"a" + std::to_wstring(++n), port, kUser, c.password), c.fileName);
        ASSERT_TRUE(Update(file));
        EXPECT_EQ(file->GetStatus(), c.status);
        EXPECT_EQ(file->GetUpdateError(), c.error);
        const std::string text = utf::ToUtf8(file->GetErrorText());
        // Only a part of the text is matched, so the server's reply or the bracketed code may sit
        // inside longer wording.
        EXPECT_NE(text.find(c.text), std::string::npos) << text;
    }
    // The refused upload must not have created the file on the server.
    EXPECT_FALSE(std::filesystem::exists(m_home / "locked" / "address.txt"));
}

TEST_F(FtpFilePeer, APasswordGoesInClearTextOnlyWhenTheAccountAllowsIt)
{
    {
        TcpRelay relay(m_port);
        // The last argument turns clear-text logins off for this account, while the relay forwards
        // to the same server.
        CFtpFile* file = AddFile(AddAccount(L"strict", relay.Port(), kUser, kPassword, false), L"strict.txt");
        ASSERT_TRUE(Update(file));
        EXPECT_EQ(file->GetStatus(), kConnectionFailed);
        EXPECT_EQ(file->GetUpdateError(), kErrorNoTls);
        EXPECT_NE(file->GetErrorText().find(L"clear text"), std::wstring::npos);
        // Nothing passed through the relay, so the update stopped before any login was sent.
        EXPECT_TRUE(relay.Captured().empty());
    }
    {
        TcpRelay relay(m_port);
        CFtpFile* file = AddFile(AddAccount(L"allowed", relay.Port(), kUser, kPassword, true), L"allowed.txt");
        ASSERT_TRUE(Update(file));
        EXPECT_EQ(file->GetStatus(), kUpToDate) << utf::ToUtf8(file->GetErrorText());
        // With clear text allowed, the relay sees the password command exactly as typed.
        EXPECT_TRUE(relay.Saw("PASS ftp-secret"));  // what the user accepted
    }
    // Whatever each update did, no line written to the services log may contain the password.
    for (const auto& line : m_services.log)
        EXPECT_EQ(line.text.find(kPassword), std::wstring::npos) << utf::ToUtf8(line.text);
}

TEST_F(FtpFilePeer, ADeadServerGivesUpByTheTimeOutAndOnCancel)
{
    TcpRelay dead(0);
    // Two seconds against a relay with no answering server; the check below allows up to six for
    // the whole update.
    m_environment.timeoutSeconds = 2;
    CFtpFile* file = AddFile(AddAccount(L"dead", dead.Port(), kUser, kPassword), L"address.txt");
    auto start = std::chrono::steady_clock::now();
    ASSERT_TRUE(Update(file));
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(6));
    EXPECT_EQ(file->GetStatus(), kTimedOut);
    EXPECT_EQ(file->GetUpdateError(), 12002u);

    // Sixty seconds is far beyond the two-second limit checked below, so only Cancel can end this
    // update in time.
    m_environment.timeoutSeconds = 60;
    ASSERT_TRUE(file->BeginUpdate(m_lan, true));
    // Gives the worker time to start connecting before it is cancelled.
    Sleep(300);
    start = std::chrono::steady_clock::now();
    file->Cancel();
    ASSERT_TRUE(WaitForEnd(file));
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(2));
    EXPECT_EQ(file->GetStatus(), kCancelled);
    EXPECT_EQ(file->GetUpdateError(), 1223u);
}

TEST(FtpAccount, ShowsItsServerWithThePortUnlessItIs21)
{
    CFtpAccount account(nullptr, L"a");
    account.SetServer(L"ftp.example.net");
    // With the default port 21 no port is shown; 2121 is appended after a colon.
    EXPECT_EQ(account.GetServerDisplay(), L"ftp://ftp.example.net");
    account.SetPort(2121);
    EXPECT_EQ(account.GetServerDisplay(), L"ftp://ftp.example.net:2121");
}

}  // namespace
