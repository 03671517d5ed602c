// The upgrade check against an HTTPS server on 127.0.0.1 (upgrade-peers.sh)
// serving version files and signed cabinets; the "upgrader" of the packages
// records how it was started.
#include "ddns/Upgrade.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <thread>
#include <fstream>

#include "tests/ddns/PeersFile.h"
#include "ddns/PluginVersion.h"

namespace {

namespace fs = std::filesystem;

// Turns each pair of hex digits into one byte, so "0aff" gives {0x0a, 0xff}. A lone last digit is
// dropped. std::stoul throws if a pair does not start with a hex digit.
std::vector<uint8_t> FromHex(const std::string& hex)
{
    std::vector<uint8_t> bytes;
    for (size_t i = 0; i + 1 < hex.size(); i += 2)
        bytes.push_back(static_cast<uint8_t>(std::stoul(hex.substr(i, 2), nullptr, 16)));
    return bytes;
}

// Each char becomes one wchar_t with the same value. That suits ASCII text such as the port number
// read from the peers file.
std::wstring Widen(const std::string& text)
{
    return std::wstring(text.begin(), text.end());
}

// Keeps what the progress callbacks report so a test can check it once Download has returned. Only
// started is atomic, because the cancelling thread polls it while the download is still running.
class RecordingProgress : public IUpgradeProgress {
public:
    void OnPackage(size_t number, size_t count, const CUpgradeInfo&) override { packages.emplace_back(number, count); }
    void OnExtracting(const CUpgradeInfo&) override { ++extracting; }
    void OnBytes(uint64_t received, uint64_t size) override
    {
        // Stays true once any report is below the one before it: reports of 100 then 50 set it for
        // good.
        backwards = backwards || received < bytes;
        bytes = received, total = size;
        ++reports;
        // A report of 0 received bytes does not count as a start, so the cancelling thread waits
        // for real data.
        if (received > 0)
            started = true;
    }

    std::vector<std::pair<size_t, size_t>> packages;
    int extracting = 0;
    uint64_t bytes = 0;
    uint64_t total = 0;
    int reports = 0;
    bool backwards = false;
    std::atomic<bool> started{false};
};

class UpgradeTest : public testing::Test {
protected:
    // The peers file gives the server's port and the hex key of this run, and the assertions stop
    // the test early if the server script did not run. The record file is named after this
    // process, and it is removed first so a leftover from an earlier run cannot pass as a
    // recording. Its path is then put in the environment variable the recorder reads.
    void SetUp() override
    {
        auto peers = ReadPeersFile(QX_UPGRADE_PEERS_FILE);
        ASSERT_FALSE(peers["https"].empty()) << "upgrade-peers.sh did not run";
        m_base = L"https://127.0.0.1:" + Widen(peers["https"]) + L"/";
        m_key = FromHex(peers["key"]);
        // 64 bytes means the hex text held 128 digits.
        ASSERT_EQ(m_key.size(), 64u);
        m_record = fs::temp_directory_path() / ("qx-upgrade-record-" + std::to_string(GetCurrentProcessId()));
        fs::remove(m_record);
        SetEnvironmentVariableW(L"QX_UPGRADE_RECORD", m_record.c_str());
    }
    void TearDown() override { fs::remove(m_record); }

    // An upgrade that reads the named version file and trusts the run's key.
    void Configure(CUpgrade& upgrade, const std::wstring& versionFile)
    {
        // The beta address names a file the server does not have, so a test that turns on
        // acceptBeta sees Check fail.
        CUpgrade::Settings settings;
        settings.releaseUrl = m_base + versionFile;
        settings.betaUrl = m_base + L"missing.inf";
        settings.publicKey = m_key;
        settings.timeoutMs = 10000;
        settings.acceptCertificateErrors = true;  // the server's certificate is made for the run
        upgrade.Configure(settings);
    }

    static CInstalledVersions Installed(uint64_t program = MakePluginVersion(2, 0, 0, 0))
    {
        CInstalledVersions installed;
        installed.program = program;
        return installed;
    }

    // Reads the record file as raw UTF-16 bytes, dropping an odd trailing byte. A missing file
    // gives an empty string, which the tests read as the upgrader never having run.
    std::wstring Recorded() const
    {
        std::ifstream in(m_record, std::ios::binary);
        const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        return std::wstring(reinterpret_cast<const wchar_t*>(bytes.data()), bytes.size() / sizeof(wchar_t));
    }

    std::wstring m_base;
    std::vector<uint8_t> m_key;
    fs::path m_record;
};

// An equal or higher installed version still lets Check succeed; it only leaves the offer list
// empty.
TEST_F(UpgradeTest, OffersOnlyAVersionAboveTheInstalledOne)
{
    struct Row {
        uint64_t installed;
        bool offered;
    } rows[] = {
        {MakePluginVersion(2, 0, 0, 0), true},
        {MakePluginVersion(2, 0, 0, 1), false},
        {MakePluginVersion(2, 1, 0, 0), false},
    };
    for (const Row& row : rows) {
        // A new CUpgrade for each row, so offers from one row cannot carry into the next.
        CUpgrade upgrade;
        Configure(upgrade, L"good.inf");
        ASSERT_TRUE(upgrade.Check(Installed(row.installed))) << upgrade.GetLevel() << ' ' << upgrade.GetError();
        EXPECT_EQ(upgrade.GetOffers().size(), row.offered ? 1u : 0u) << std::hex << row.installed;
    }
}

TEST_F(UpgradeTest, AMissingVersionFileOrAPlainHttpPackageOffersNothing)
{
    CUpgrade missing;
    Configure(missing, L"missing.inf");
    EXPECT_FALSE(missing.Check(Installed()));
    EXPECT_EQ(missing.GetLevel(), 4);  // status 404

    CUpgrade beta;
    Configure(beta, L"good.inf");
    CUpgrade::Settings settings = beta.GetSettings();
    settings.acceptBeta = true;  // the pre-release file is the missing one
    beta.Configure(settings);
    // The release file exists, but the missing pre-release file fails the check as a whole.
    EXPECT_FALSE(beta.Check(Installed()));

    CUpgrade plain;
    Configure(plain, L"plain.inf");
    // plain.inf reads fine, but its package address is plain http, so it yields no offer.
    ASSERT_TRUE(plain.Check(Installed()));
    EXPECT_TRUE(plain.GetOffers().empty());

    CUpgrade insecure;
    CUpgrade::Settings http;
    // All settings except the address keep their defaults. The expected level is
    // kLevelInsecureAddress rather than a connection failure, so the refusal comes from the
    // scheme.
    http.releaseUrl = L"http://127.0.0.1:1/good.inf";
    insecure.Configure(http);
    EXPECT_FALSE(insecure.Check(Installed()));
    EXPECT_EQ(insecure.GetLevel(), CUpgrade::kLevelInsecureAddress);
}

TEST_F(UpgradeTest, ANewerPackageIsDownloadedVerifiedUnpackedAndItsUpgraderStarted)
{
    CUpgrade upgrade;
    Configure(upgrade, L"good.inf");
    ASSERT_TRUE(upgrade.Check(Installed()));
    ASSERT_EQ(upgrade.GetOffers().size(), 1u);
    ASSERT_TRUE(upgrade.GetOffers()[0].selected);

    RecordingProgress progress;
    ASSERT_TRUE(upgrade.Download(&progress)) << upgrade.GetLevel() << ' ' << upgrade.GetError();
    const fs::path folder = upgrade.GetFolder();
    // One package out of one, numbered from 1.
    EXPECT_EQ(progress.packages, (std::vector<std::pair<size_t, size_t>>{{1, 1}}));
    EXPECT_EQ(progress.extracting, 1);
    EXPECT_GT(progress.bytes, 0u);
    EXPECT_TRUE(fs::exists(folder / "upgrade.exe"));
    EXPECT_TRUE(fs::exists(folder / "readme.txt"));
    EXPECT_NE(folder.filename().wstring().find(L"~qxupg-"), std::wstring::npos);

    HANDLE process = nullptr;
    // The name passed here comes back quoted in the upgrader's command line.
    ASSERT_TRUE(upgrade.StartUpgrader(nullptr, L"Quorvex", &process)) << upgrade.GetLevel() << ' ' << upgrade.GetError();
    ASSERT_NE(process, nullptr);
    EXPECT_EQ(WaitForSingleObject(process, 30000), WAIT_OBJECT_0);
    CloseHandle(process);

    wchar_t self[MAX_PATH];
    GetModuleFileNameW(nullptr, self, MAX_PATH);
    const std::wstring recorded = Recorded();
    // The command line must carry this process's id, the quoted name, the quoted path of this test
    // executable and then ID.
    const std::wstring expected =
        std::to_wstring(GetCurrentProcessId()) + L" \"Quorvex\" \"" + self + L"\" ID";
    EXPECT_NE(recorded.find(L"upgrade.exe"), std::wstring::npos) << recorded;
    EXPECT_NE(recorded.find(expected), std::wstring::npos) << recorded;

    // Once the upgrader runs, the program ends and leaves it its files.
    upgrade.Reset(true);
    // Reset(true) leaves the folder for the running upgrader, so the test removes it itself and
    // ignores any error.
    EXPECT_TRUE(fs::exists(folder / "upgrade.exe"));
    std::error_code ignored;
    fs::remove_all(folder, ignored);

    // The next download gets a folder of its own; a reset removes it.
    ASSERT_TRUE(upgrade.Check(Installed()));
    ASSERT_TRUE(upgrade.Download(nullptr));
    // Each download makes a new folder. Reset(false), unlike Reset(true), deletes it.
    EXPECT_NE(fs::path(upgrade.GetFolder()), folder);
    const fs::path second = upgrade.GetFolder();
    upgrade.Reset(false);
    EXPECT_FALSE(fs::exists(second));
}

// Every version file passes Check and offers one package, but Download must fail at the row's
// level. escape.inf and subdir.inf both fail at level 19.
TEST_F(UpgradeTest, RefusesPackagesThatAreNotGenuineOrReachOutOfTheirFolder)
{
    struct Row {
        const wchar_t* versionFile;
        int level;
    } rows[] = {
        {L"tampered.inf", CUpgrade::kLevelSignatureInvalid},
        {L"foreign.inf", CUpgrade::kLevelSignatureInvalid},
        {L"unsigned.inf", CUpgrade::kLevelSignatureMissing},
        {L"escape.inf", 19},
        {L"subdir.inf", 19},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(testing::PrintToString(std::wstring(row.versionFile)));
        CUpgrade upgrade;
        Configure(upgrade, row.versionFile);
        ASSERT_TRUE(upgrade.Check(Installed()));
        ASSERT_EQ(upgrade.GetOffers().size(), 1u);
        EXPECT_FALSE(upgrade.Download(nullptr));
        EXPECT_EQ(upgrade.GetLevel(), row.level);
        EXPECT_FALSE(upgrade.GetReason().empty());
        const fs::path folder = upgrade.GetFolder();
        // Whatever the failure, no upgrader may be left in the folder, no evil.exe beside the
        // folder and no zz inside it.
        EXPECT_FALSE(fs::exists(folder / "upgrade.exe"));
        EXPECT_FALSE(fs::exists(folder.parent_path() / "evil.exe"));
        EXPECT_FALSE(fs::exists(folder / "zz"));
        EXPECT_FALSE(upgrade.StartUpgrader(nullptr, L"Quorvex"));
        // The pause gives an upgrader that was wrongly started time to write its record before the
        // file is read.
        Sleep(200);
        EXPECT_TRUE(Recorded().empty()) << "the upgrader ran";
    }
}

// Appending one byte to the cabinet after a good download must make StartUpgrader fail with
// kLevelSignatureInvalid. So the package is checked again when the upgrader is started, not only
// when it is downloaded.
TEST_F(UpgradeTest, APackageChangedAfterItsDownloadIsNotStarted)
{
    CUpgrade upgrade;
    Configure(upgrade, L"good.inf");
    ASSERT_TRUE(upgrade.Check(Installed()));
    ASSERT_TRUE(upgrade.Download(nullptr));
    const fs::path cabinet = fs::path(upgrade.GetFolder()) / CUpgrade::kPackages / "package1.cab";
    ASSERT_TRUE(fs::exists(cabinet));
    std::ofstream(cabinet, std::ios::binary | std::ios::app) << "x";

    EXPECT_FALSE(upgrade.StartUpgrader(nullptr, L"Quorvex"));
    EXPECT_EQ(upgrade.GetLevel(), CUpgrade::kLevelSignatureInvalid);
    Sleep(200);
    EXPECT_TRUE(Recorded().empty()) << "the upgrader ran";
}

TEST_F(UpgradeTest, APackageOfSeveralMegabytesGoesToItsFileWithProgress)
{
    // 4 × 1048576 + 777 = 4195081 bytes. This is the size bulk.bin must have once unpacked, and
    // the cabinet holding it must be larger.
    constexpr uintmax_t kBulk = 4 * 1024 * 1024 + 777;
    struct Row {
        const wchar_t* versionFile;
        bool sized;
        DWORD timeoutMs;
    } rows[] = {
        {L"big.inf", true, 10000},
        {L"unsized-big.inf", false, 10000},
        // Takes about eight seconds: a download that keeps moving outlives
        // the time-out of a request.
        {L"slow-big.inf", true, 3000},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(testing::PrintToString(std::wstring(row.versionFile)));
        CUpgrade upgrade;
        Configure(upgrade, row.versionFile);
        CUpgrade::Settings settings = upgrade.GetSettings();
        // The slow row's 3-second time-out is far below its roughly eight-second transfer.
        settings.timeoutMs = row.timeoutMs;
        upgrade.Configure(settings);
        ASSERT_TRUE(upgrade.Check(Installed()));
        RecordingProgress progress;
        ASSERT_TRUE(upgrade.Download(&progress)) << upgrade.GetLevel() << ' ' << upgrade.GetError() << ' '
                                                 << testing::PrintToString(upgrade.GetReason());
        const fs::path folder = upgrade.GetFolder();
        const uintmax_t cabinet = fs::file_size(folder / CUpgrade::kPackages / "package1.cab");
        EXPECT_GT(cabinet, kBulk);
        // The last report must equal the cabinet's size. The total is that size when the server
        // announces it and 0 when it does not. There must be more than ten reports, and none may
        // go backwards.
        EXPECT_EQ(progress.bytes, cabinet);
        EXPECT_EQ(progress.total, row.sized ? cabinet : 0u);
        EXPECT_GT(progress.reports, 10);
        EXPECT_FALSE(progress.backwards);
        EXPECT_EQ(fs::file_size(folder / "bulk.bin"), kBulk);
        EXPECT_TRUE(fs::exists(folder / "upgrade.exe"));
        upgrade.Reset(false);
        EXPECT_FALSE(fs::exists(folder));
    }
}

TEST_F(UpgradeTest, APackageAboveTheBoundIsRefusedWhetherItsSizeIsAnnouncedOrNot)
{
    for (const wchar_t* versionFile : {L"big.inf", L"unsized-big.inf"}) {
        SCOPED_TRACE(testing::PrintToString(std::wstring(versionFile)));
        CUpgrade upgrade;
        Configure(upgrade, versionFile);
        CUpgrade::Settings settings = upgrade.GetSettings();
        // The bound is 1 MiB. Both the announced and the unannounced 4 MB package must fail at
        // level 13 with ERROR_FILE_TOO_LARGE.
        settings.maxPackage = 1024 * 1024;
        upgrade.Configure(settings);
        ASSERT_TRUE(upgrade.Check(Installed()));
        EXPECT_FALSE(upgrade.Download(nullptr));
        EXPECT_EQ(upgrade.GetLevel(), 13);
        EXPECT_EQ(upgrade.GetError(), static_cast<DWORD>(ERROR_FILE_TOO_LARGE));
        EXPECT_NE(upgrade.GetReason().find(L"larger than 1 MB"), std::wstring::npos)
            << testing::PrintToString(upgrade.GetReason());
        EXPECT_FALSE(fs::exists(fs::path(upgrade.GetFolder()) / "upgrade.exe"));
        EXPECT_FALSE(upgrade.StartUpgrader(nullptr, L"Quorvex"));
    }
}

TEST_F(UpgradeTest, ACancelledDownloadStopsAtOnceAndNothingOfItRuns)
{
    CUpgrade upgrade;
    Configure(upgrade, L"slow-big.inf");
    ASSERT_TRUE(upgrade.Check(Installed()));
    RecordingProgress progress;
    // The user's Cancel comes from another thread while bytes arrive.
    std::thread user([&] {
        // Waiting for the first bytes makes Cancel land during the transfer rather than before it
        // starts.
        while (!progress.started)
            Sleep(10);
        upgrade.Cancel();
    });
    const auto start = std::chrono::steady_clock::now();
    const bool done = upgrade.Download(&progress);
    const auto elapsed = std::chrono::steady_clock::now() - start;
    // The join comes before the checks, so the thread never outlives upgrade and progress, which
    // it captures by reference.
    user.join();
    EXPECT_FALSE(done);
    EXPECT_EQ(upgrade.GetError(), static_cast<DWORD>(ERROR_CANCELLED));
    EXPECT_LT(elapsed, std::chrono::seconds(4));  // the whole package takes eight
    EXPECT_EQ(progress.extracting, 0);
    EXPECT_FALSE(fs::exists(fs::path(upgrade.GetFolder()) / "upgrade.exe"));
    EXPECT_FALSE(upgrade.StartUpgrader(nullptr, L"Quorvex"));
    Sleep(200);
    EXPECT_TRUE(Recorded().empty()) << "the upgrader ran";
}

TEST(UpgradeSettings, TheVersionFilesAddressesAreSettingsWithTheMakersAsDefault)
{
    const wchar_t* path = L"Software\\QuorvexUpgradeTest";
    // Deleting the key tree first keeps values from an earlier run from hiding the defaults.
    RegDeleteTreeW(HKEY_CURRENT_USER, path);
    HKEY program = nullptr;
    ASSERT_EQ(RegCreateKeyExW(HKEY_CURRENT_USER, path, 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &program, nullptr),
              ERROR_SUCCESS);
    CUpgrade::Settings settings = CUpgrade::ReadSettings(program, false, 5000, false);
    EXPECT_EQ(settings.releaseUrl, CUpgrade::kReleaseUrl);
    EXPECT_EQ(settings.betaUrl, CUpgrade::kBetaUrl);
    EXPECT_EQ(settings.publicKey, CUpgrade::PinnedKey());
    EXPECT_FALSE(settings.acceptCertificateErrors);

    const std::wstring url = L"https://updates.example.org/qx.inf";
    HKEY options = nullptr;
    ASSERT_EQ(RegCreateKeyExW(program, L"Options", 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &options, nullptr),
              ERROR_SUCCESS);
    // The byte count includes the terminating null: (size + 1) × 2 bytes.
    RegSetValueExW(options, L"UpgradeUrl", 0, REG_SZ, reinterpret_cast<const BYTE*>(url.c_str()),
                   static_cast<DWORD>((url.size() + 1) * sizeof(wchar_t)));
    RegCloseKey(options);
    // Only UpgradeUrl was written, so betaUrl keeps its default. The second argument passed as
    // true turns up as acceptBeta.
    settings = CUpgrade::ReadSettings(program, true, 5000, false);
    EXPECT_EQ(settings.releaseUrl, url);
    EXPECT_EQ(settings.betaUrl, CUpgrade::kBetaUrl);
    EXPECT_TRUE(settings.acceptBeta);
    RegCloseKey(program);
    RegDeleteTreeW(HKEY_CURRENT_USER, path);
}

}  // namespace
