#pragma once
// The program's upgrade check: reads the maker's version file, downloads
// the chosen packages as cabinets, checks each one's signature against the
// program's own public key, unpacks them into a new folder of their own and
// starts the upgrader ("upgrade.exe") that they bring.
//
// Nothing downloaded is run unless it came over HTTPS with a valid
// signature: the signatures are checked when a cabinet arrives and again
// immediately before the upgrader starts.
//
// Check and Download are the bodies of the workers and run on a thread of
// their own; everything else belongs to the main thread.

#include <windows.h>

#include <atomic>
#include <memory>
#include <cstdint>
#include <string>
#include <vector>

#include "ddns/QxHttpWebRequest.h"
#include "ddns/UpgradeInfo.h"
#include "ddns/VersionFile.h"

// Told how a download goes (on the download worker's thread).
class IUpgradeProgress {
public:
    virtual ~IUpgradeProgress() = default;
    virtual void OnPackage(size_t number, size_t count, const CUpgradeInfo& package) = 0;
    virtual void OnExtracting(const CUpgradeInfo& package) = 0;
    virtual void OnBytes(uint64_t received, uint64_t size) = 0;
};

class CUpgrade : public CQxHttpWebRequest {
public:
    // Where the maker publishes the version files, unless the settings
    // "UpgradeUrl" and "BetaUpgradeUrl" name others.
    static constexpr const wchar_t* kReleaseUrl = L"https://www.brenmoor.example/quorvex/version.inf";
    static constexpr const wchar_t* kBetaUrl = L"https://www.brenmoor.example/quorvex/version-beta.inf";
    static constexpr const wchar_t* kUpgrader = L"upgrade.exe";
    // The subfolder of the downloaded cabinets (the unpacked files lie
    // beside it).
    static constexpr const wchar_t* kPackages = L"packages";
    // A package is a few megabytes and goes straight to its file; anything
    // past this bound is refused. Its signature file is 64 bytes.
    static constexpr uint64_t kMaxPackage = 256 * 1024 * 1024;

    struct Settings {
        std::wstring userAgent = L"Quorvex";
        DWORD timeoutMs = kDefaultTimeout;
        bool useSystemProxy = false;
        bool acceptBeta = false;
        std::wstring releaseUrl = kReleaseUrl;
        std::wstring betaUrl = kBetaUrl;
        // The public key that packages must be signed with (x || y).
        std::vector<uint8_t> publicKey;
        uint64_t maxPackage = kMaxPackage;
        // Only tests set these: a test server's own certificate is taken.
        bool acceptCertificateErrors = false;
    };

    // The maker's public key, built into the program.
    static std::vector<uint8_t> PinnedKey();
    // The settings of a check: the options, the version files' addresses of
    // the "Options" key below `programKey` (when set), the pinned key.
    static Settings ReadSettings(HKEY programKey, bool acceptBeta, DWORD timeoutMs, bool useSystemProxy);

    CUpgrade() = default;
    ~CUpgrade() override;

    void Configure(Settings settings) { m_settings = std::move(settings); }

    // Ends the running check or download, also one whose worker has not
    // reached its request yet. Rearm before the next one.
    void Cancel() override;
    void Rearm() { m_stopped = false; }
    const Settings& GetSettings() const { return m_settings; }

    // Check worker: fetches and reads the version file. True when it
    // arrived with status 200 and could be read; the offers then in
    // GetOffers.
    bool Check(const CInstalledVersions& installed);
    std::vector<CUpgradeInfo>& GetOffers() { return m_offers; }

    // Download worker: every selected package into a new folder of its own,
    // each one's signature checked before it is unpacked. True when every
    // selected package arrived, was genuine and was unpacked.
    bool Download(IUpgradeProgress* progress);

    // Checks every downloaded package again and starts the upgrader with
    // the process id, the title and the program's path. False (with the
    // level) when a package is no longer genuine or it cannot start.
    bool StartUpgrader(HWND owner, const std::wstring& title, HANDLE* process = nullptr);

    // Forgets the offers and deletes the downloaded files unless kept.
    void Reset(bool keepFiles);

    // The failure level of the last failed step and the error behind it.
    int GetLevel() const { return m_level; }
    DWORD GetError() const { return m_error; }
    // Why the last failed step failed, in words for the log and the user.
    const std::wstring& GetReason() const { return m_reason; }
    const std::wstring& GetFolder() const { return m_folder; }

    // Failure levels of the signature checks (beyond the usual ones).
    static constexpr int kLevelSignatureMissing = 22;
    static constexpr int kLevelSignatureInvalid = 23;
    static constexpr int kLevelInsecureAddress = 24;

    // Records a failure of a step of the caller's (always false).
    bool Fail(int level, DWORD error, std::wstring reason);

protected:
    void OnTransferActivity() override;

private:
    bool FetchToFile(const std::wstring& url, const std::wstring& path);
    static std::wstring DescribeSize(uint64_t bytes);
    bool OpenSession(int level);
    bool CreateFolder();
    bool Fetch(const std::wstring& url, size_t limit, std::vector<uint8_t>& body, int level);
    bool DownloadOne(const CUpgradeInfo& package, size_t number, IUpgradeProgress* progress);
    bool Extract(const std::wstring& cabinet);
    bool VerifyKept();
    void DeleteFolder();

    Settings m_settings;
    std::vector<CUpgradeInfo> m_offers;
    std::wstring m_folder;
    // The downloaded cabinets and their signatures, kept to be checked
    // again before the upgrader starts.
    struct Kept {
        std::wstring cabinet;
        std::vector<uint8_t> signature;
    };
    std::vector<Kept> m_kept;
    // The download under way and who hears about it (the worker's own).
    IUpgradeProgress* m_progress = nullptr;
    std::shared_ptr<class CHttpFileTransfer> m_transfer;
    std::atomic<bool> m_stopped{false};
    int m_level = 0;
    DWORD m_error = 0;
    std::wstring m_reason;
};
