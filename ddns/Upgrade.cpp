/*
 * Runs an upgrade in stages on one HTTP request object: Check fetches and parses the version file
 * into m_offers, Download fetches each selected cabinet and its signature into a fresh temporary
 * folder, verifies it and unpacks it there, and StartUpgrader verifies every kept cabinet again
 * and launches the upgrader elevated. Each failing step records a numbered level, an error code
 * and a reason through Fail and returns false. Cancel sets m_stopped as well as cancelling the
 * request, and OpenSession checks that flag. DeleteFolder and Reset remove the folder and forget
 * the kept cabinets.
 */
#include "ddns/Upgrade.h"

#include <bcrypt.h>
#include <setupapi.h>
#include <shellapi.h>

#include <cwchar>

#include "ddns/CabinetMember.h"
#include "ddns/HttpFileTransfer.h"
#include "ddns/PackageSignature.h"
#include "util/UniqueHandle.h"

namespace {

// Request flags of a package download: those of the version file, the body
// taken as it comes.
constexpr DWORD kDownloadFlags = 0xC44C0300;

// Reads a REG_SZ value of up to 2047 characters. A missing value, a value of another type or a
// value too long for the buffer gives an empty string.
std::wstring ReadText(HKEY key, const wchar_t* name)
{
    wchar_t text[2048];
    DWORD size = sizeof text - sizeof(wchar_t);
    DWORD type = 0;
    if (RegQueryValueExW(key, name, nullptr, &type, reinterpret_cast<BYTE*>(text), &size) != ERROR_SUCCESS ||
        type != REG_SZ)
        return {};
    // A registry string need not end in a terminator, so one is written after the bytes read. For
    // "abc" stored with its terminator, size is 8 and text[4] is set; stored without it, size is 6
    // and text[3] is set.
    text[size / sizeof(wchar_t)] = L'\0';
    return text;
}

// What the cabinet walk reports back.
struct ExtractState {
    const std::wstring* folder;
    std::wstring refused;  // a member name that was not written
};

UINT CALLBACK ExtractCallback(PVOID context, UINT notification, UINT_PTR param1, UINT_PTR /*param2*/)
{
    // The context is the ExtractState that Extract passes to the cabinet walk.
    auto* state = static_cast<ExtractState*>(context);
    switch (notification) {
    case SPFILENOTIFY_FILEINCABINET: {
        auto* info = reinterpret_cast<FILE_IN_CABINET_INFO_W*>(param1);
        // Only plain member names are accepted. The first other name is recorded and the whole
        // walk stops.
        if (!IsPlainCabinetMemberName(info->NameInCabinet)) {
            state->refused = info->NameInCabinet;
            SetLastError(ERROR_INVALID_NAME);
            return FILEOP_ABORT;
        }
        const std::wstring target = *state->folder + L"\\" + info->NameInCabinet;
        // The path and its terminator must fit the MAX_PATH buffer that the walk supplies, so a
        // path of exactly MAX_PATH characters is refused too.
        if (target.size() >= MAX_PATH) {
            state->refused = info->NameInCabinet;
            SetLastError(ERROR_FILENAME_EXCED_RANGE);
            return FILEOP_ABORT;
        }
        wcscpy_s(info->FullTargetName, MAX_PATH, target.c_str());
        return FILEOP_DOIT;
    }
    case SPFILENOTIFY_FILEEXTRACTED: {
        const auto* paths = reinterpret_cast<FILEPATHS_W*>(param1);
        // Returning the extraction's own error lets a failed write end the walk.
        return paths->Win32Error;
    }
    case SPFILENOTIFY_NEEDNEWCABINET:
        // Packages come as one cabinet each.
        return ERROR_FILE_NOT_FOUND;
    default:
        return NO_ERROR;
    }
}

}  // namespace

std::vector<uint8_t> CUpgrade::PinnedKey()
{
    // The maker's release key (ECDSA P-256, x || y); its private half signs
    // the published packages and is kept away from the sources.
    return {
        0x5f, 0x33, 0x97, 0x39, 0x89, 0x4a, 0x0b, 0xc0,
        0xc3, 0xbe, 0x5c, 0xb1, 0x5b, 0xba, 0xbb, 0xe1,
        0xa8, 0x5e, 0x76, 0x22, 0xa6, 0xb6, 0xc2, 0xaa,
        0x43, 0xa6, 0x57, 0x4f, 0x0c, 0x47, 0x87, 0x85,
        0x6c, 0xe9, 0x94, 0x99, 0xf2, 0x28, 0xcd, 0x93,
        0xb7, 0xfe, 0xfd, 0xae, 0x82, 0x9b, 0x41, 0x42,
        0xfa, 0xdc, 0x98, 0xa2, 0xeb, 0x4f, 0xee, 0xaf,
        0x0f, 0x0b, 0x91, 0xb9, 0x6e, 0x40, 0x02, 0x4d,
    };
}

CUpgrade::Settings CUpgrade::ReadSettings(HKEY programKey, bool acceptBeta, DWORD timeoutMs, bool useSystemProxy)
{
    Settings settings;
    settings.acceptBeta = acceptBeta;
    settings.timeoutMs = timeoutMs;
    settings.useSystemProxy = useSystemProxy;
    settings.publicKey = PinnedKey();
    HKEY options = nullptr;
    // A missing key, or an empty or unreadable value, leaves the default addresses in place. The
    // opened key is closed when owner leaves this block.
    if (programKey && RegOpenKeyExW(programKey, L"Options", 0, KEY_READ, &options) == ERROR_SUCCESS) {
        const UniqueRegKey owner(options);
        if (std::wstring url = ReadText(options, L"UpgradeUrl"); !url.empty())
            settings.releaseUrl = std::move(url);
        if (std::wstring url = ReadText(options, L"BetaUpgradeUrl"); !url.empty())
            settings.betaUrl = std::move(url);
    }
    return settings;
}

CUpgrade::~CUpgrade()
{
    Reset(false);
}

bool CUpgrade::Fail(int level, DWORD error, std::wstring reason)
{
    // Returns false so that callers can write return Fail(...) at each failing step.
    m_level = level;
    m_error = error;
    m_reason = std::move(reason);
    return false;
}

void CUpgrade::Cancel()
{
    // The flag is set before the request is cancelled, so a worker that has not opened its session
    // yet still sees the cancel in OpenSession.
    m_stopped = true;
    CQxHttpWebRequest::Cancel();
}

bool CUpgrade::OpenSession(int level)
{
    // The level is chosen by the caller so that a session failure reports the stage it stopped: 2
    // for Check and 13 for Download.
    if (!Open(m_settings.userAgent, m_settings.timeoutMs, m_settings.useSystemProxy))
        return Fail(level, CQxWebRequest::GetLastError(), L"No Internet session");
    // Opening forgets a cancel that came before it.
    if (m_stopped) {
        Close();
        return Fail(level, ERROR_CANCELLED, L"Cancelled");
    }
    return true;
}

bool CUpgrade::Fetch(const std::wstring& url, size_t limit, std::vector<uint8_t>& body, int level)
{
    // Refused before any request is made, so nothing is ever fetched from a non-HTTPS address.
    if (!CVersionFile::IsSecureUrl(url))
        return Fail(kLevelInsecureAddress, ERROR_ACCESS_DENIED, L"Not an HTTPS address: " + url);
    SetBodyLimit(limit);
    if (!Send(url, L"Accept: */*\r\n\r\n", kDownloadFlags, true, m_settings.acceptCertificateErrors))
        return Fail(level, CQxWebRequest::GetLastError(), L"The request for " + url + L" failed");
    if (GetStatusCode() != 200)
        return Fail(level, ERROR_FILE_NOT_FOUND,
                    L"The server answered " + std::to_wstring(GetStatusCode()) + L" for " + url);
    // The body is copied out and the request's copy is cleared, so the next request starts empty.
    body = GetBody();
    ClearBody();
    return true;
}

bool CUpgrade::Check(const CInstalledVersions& installed)
{
    // The outcome of any earlier run is cleared, so the offers and the failure fields describe
    // this check only.
    m_offers.clear();
    m_level = 0;
    m_error = 0;
    m_reason.clear();
    if (!OpenSession(2))
        return false;
    const std::wstring& url = m_settings.acceptBeta ? m_settings.betaUrl : m_settings.releaseUrl;
    if (!CVersionFile::IsSecureUrl(url))
        return Fail(kLevelInsecureAddress, ERROR_ACCESS_DENIED, L"Not an HTTPS address: " + url);
    SetBodyLimit(0);
    const bool sent = Send(url, {}, kUpdateFlags, true, m_settings.acceptCertificateErrors);
    // The session is closed as soon as the request ends; the status and body are still read
    // afterwards from this object.
    Close();
    // Levels 3, 4 and 5 mark a failed request, a status other than 200 and an unreadable version
    // file.
    if (!sent)
        return Fail(3, CQxWebRequest::GetLastError(), L"The request for " + url + L" failed");
    if (GetStatusCode() != 200)
        return Fail(4, ERROR_FILE_NOT_FOUND,
                    L"The server answered " + std::to_wstring(GetStatusCode()) + L" for " + url);
    CVersionFile file;
    const bool read = file.Read(DecodeBody(), installed);
    ClearBody();
    if (!read)
        return Fail(5, file.GetLastError(), L"The version file cannot be read");
    m_offers = file.GetOffers();
    return true;
}

bool CUpgrade::CreateFolder()
{
    wchar_t temp[MAX_PATH + 1];
    const DWORD length = GetTempPathW(MAX_PATH + 1, temp);
    // The returned length excludes the terminator, and a length above MAX_PATH means the buffer
    // was too small.
    if (length == 0 || length > MAX_PATH)
        return Fail(8, ::GetLastError(), L"No temporary folder");
    // A new folder every time, under a name nobody can guess beforehand:
    // nothing left there by anyone else is ever taken for a package.
    for (int attempt = 0; attempt < 8; ++attempt) {
        uint8_t random[8];
        if (BCryptGenRandom(nullptr, random, sizeof random, BCRYPT_USE_SYSTEM_PREFERRED_RNG) < 0)
            return Fail(9, ERROR_GEN_FAILURE, L"No random name for the folder");
        // The temporary path ends in a backslash, so the prefix follows it directly. The eight
        // random bytes give 16 hex digits; for example, byte 0x0a adds "0a".
        std::wstring folder = std::wstring(temp) + L"~qxupg-";
        for (uint8_t b : random) {
            wchar_t hex[3];
            std::swprintf(hex, 3, L"%02x", b);
            folder += hex;
        }
        if (CreateDirectoryW(folder.c_str(), nullptr)) {
            // The folder is recorded before its subfolder is made, so DeleteFolder can remove it
            // if that fails.
            m_folder = std::move(folder);
            if (!CreateDirectoryW((m_folder + L"\\" + kPackages).c_str(), nullptr))
                return Fail(9, ::GetLastError(), L"The folder " + m_folder + L" cannot be used");
            return true;
        }
        // Only a name collision leads to another try, and at most eight are made; any other error
        // stops at once.
        if (::GetLastError() != ERROR_ALREADY_EXISTS)
            return Fail(9, ::GetLastError(), L"The folder " + folder + L" cannot be created");
    }
    return Fail(9, ERROR_ALREADY_EXISTS, L"No new temporary folder");
}

bool CUpgrade::Extract(const std::wstring& cabinet)
{
    ExtractState state{&m_folder, {}};
    const bool done = SetupIterateCabinetW(cabinet.c_str(), 0, ExtractCallback, &state);
    // Read at once, before any later call can overwrite the walk's error.
    const DWORD error = ::GetLastError();
    // Wine's walk reports success even when told to stop.
    if (!state.refused.empty())
        return Fail(19, ERROR_INVALID_NAME, L"The package holds a file outside its folder: " + state.refused);
    if (!done)
        return Fail(19, error ? error : ERROR_INVALID_DATA, L"The package cannot be unpacked");
    return true;
}

std::wstring CUpgrade::DescribeSize(uint64_t bytes)
{
    // Whole mebibytes, rounded down: 256 MiB gives "256 MB" and 1.5 MiB gives "1 MB".
    return std::to_wstring(bytes / (1024 * 1024)) + L" MB";
}

void CUpgrade::OnTransferActivity()
{
    // m_transfer is set only while Execute runs, so progress is reported only during a download.
    if (m_progress && m_transfer)
        m_progress->OnBytes(m_transfer->GetReceived(), m_transfer->GetSize());
}

bool CUpgrade::FetchToFile(const std::wstring& url, const std::wstring& path)
{
    if (!CVersionFile::IsSecureUrl(url))
        return Fail(kLevelInsecureAddress, ERROR_ACCESS_DENIED, L"Not an HTTPS address: " + url);
    const auto transfer = std::make_shared<CHttpFileTransfer>(url, L"Accept: */*\r\n\r\n",
                                                              m_settings.acceptCertificateErrors, path,
                                                              m_settings.maxPackage);
    if (!transfer->GetActivity())
        return Fail(15, ::GetLastError(), L"No progress for the download of " + url);
    m_transfer = transfer;
    const bool done = Execute(transfer, kDownloadFlags);
    m_transfer.reset();
    // Taken right after Execute, before the transfer's own state is examined.
    const DWORD error = CQxWebRequest::GetLastError();
    // A transfer that was given up may still be writing its own results.
    const bool given = transfer->IsAbandoned();
    // When the transfer was abandoned, its failure field is not read, so the case falls through to
    // the generic message below.
    const CHttpFileTransfer::Failure failure = given ? CHttpFileTransfer::Failure::None : transfer->GetFailure();
    using Failure = CHttpFileTransfer::Failure;
    if (!done) {
        switch (failure) {
        case Failure::TooLarge:
            return Fail(13, ERROR_FILE_TOO_LARGE,
                        L"The package " + url + L" is larger than " + DescribeSize(m_settings.maxPackage));
        case Failure::File:
            return Fail(14, error, L"The package cannot be written to " + path);
        case Failure::Write:
            return Fail(17, error, L"The package cannot be written to " + path);
        case Failure::Read:
        case Failure::Truncated:
            return Fail(16, error, L"The package " + url + L" did not arrive whole");
        case Failure::None:
            break;
        }
        return Fail(13, error, error == ERROR_CANCELLED ? L"Cancelled" : L"The request for " + url + L" failed");
    }
    if (transfer->GetStatusCode() != 200)
        return Fail(13, ERROR_FILE_NOT_FOUND,
                    L"The server answered " + std::to_wstring(transfer->GetStatusCode()) + L" for " + url);
    // One last report with the final counts, since activity callbacks stop once Execute returns.
    if (m_progress)
        m_progress->OnBytes(transfer->GetReceived(), transfer->GetSize());
    return true;
}

bool CUpgrade::DownloadOne(const CUpgradeInfo& package, size_t number, IUpgradeProgress* progress)
{
    // Number 2, for example, gives "<folder>\packages\package2.cab".
    const std::wstring path = m_folder + L"\\" + kPackages + L"\\package" + std::to_wstring(number) + L".cab";
    m_progress = progress;
    const bool fetched = FetchToFile(package.url, path);
    m_progress = nullptr;
    if (!fetched)
        return false;
    std::vector<uint8_t> signature;
    // The level is set to kLevelSignatureMissing while the error code from Fetch is kept, and the
    // reason names the package instead of the signature address.
    if (!Fetch(package.url + L".sig", CPackageSignature::kSignatureSize + 1, signature, kLevelSignatureMissing))
        return Fail(kLevelSignatureMissing, m_error, L"The package " + package.url + L" is not signed");
    // Held open without sharing writes from the check to the end of the
    // unpacking: what is unpacked is what was checked.
    UniqueFile cabinet(CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                                   FILE_ATTRIBUTE_NORMAL, nullptr));
    // This handle stays open until the function returns, which includes the Extract call below.
    if (!cabinet)
        return Fail(14, ::GetLastError(), L"The package cannot be read from " + path);
    if (!CPackageSignature::VerifyFile(cabinet.get(), m_settings.maxPackage, signature, m_settings.publicKey))
        return Fail(kLevelSignatureInvalid, ::GetLastError(),
                    L"The package " + package.url + L" is not signed by the maker of the program");
    // Recorded before unpacking, so StartUpgrader checks this cabinet again even if the unpacking
    // fails.
    m_kept.push_back({path, signature});
    if (progress)
        progress->OnExtracting(package);
    // Members are plain names, so no package can reach the cabinets kept
    // in their subfolder.
    return Extract(path);
}

bool CUpgrade::Download(IUpgradeProgress* progress)
{
    m_level = 0;
    m_error = 0;
    m_reason.clear();
    // Any earlier download is removed first, so each run starts in a new folder with no kept
    // cabinets.
    DeleteFolder();
    if (!CreateFolder())
        return false;
    if (!OpenSession(13))
        return false;
    size_t count = 0;
    // The selected packages are counted first, so each OnPackage call can report number of count,
    // numbered from 1.
    for (const CUpgradeInfo& package : m_offers)
        count += package.selected ? 1 : 0;
    size_t number = 0;
    bool ok = true;
    for (const CUpgradeInfo& package : m_offers) {
        if (!package.selected)
            continue;
        ++number;
        if (progress)
            progress->OnPackage(number, count, package);
        // Stops at the first package that fails; its level and reason stay in place and the
        // packages after it are not fetched.
        if (!DownloadOne(package, number, progress)) {
            ok = false;
            break;
        }
    }
    // The session is closed after the loop on success and on failure alike.
    Close();
    return ok;
}

bool CUpgrade::VerifyKept()
{
    // Having no cabinet counts as a failure, so the upgrader never starts without a verified
    // package.
    if (m_kept.empty())
        return Fail(kLevelSignatureMissing, ERROR_FILE_NOT_FOUND, L"No package was downloaded");
    for (const Kept& kept : m_kept) {
        UniqueFile cabinet(CreateFileW(kept.cabinet.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                                       FILE_ATTRIBUTE_NORMAL, nullptr));
        if (!cabinet)
            return Fail(kLevelSignatureInvalid, ::GetLastError(), L"A downloaded package is gone");
        if (!CPackageSignature::VerifyFile(cabinet.get(), m_settings.maxPackage, kept.signature, m_settings.publicKey))
            return Fail(kLevelSignatureInvalid, ::GetLastError(), L"A downloaded package was changed");
    }
    return true;
}

bool CUpgrade::StartUpgrader(HWND owner, const std::wstring& title, HANDLE* process)
{
    // Checked again now: the folder may have been written to since.
    if (!VerifyKept())
        return false;
    wchar_t program[MAX_PATH];
    const DWORD length = GetModuleFileNameW(nullptr, program, MAX_PATH);
    // A length of MAX_PATH means the path was cut short.
    if (length == 0 || length >= MAX_PATH)
        return Fail(20, ::GetLastError(), L"The program's own path cannot be read");
    const std::wstring upgrader = m_folder + L"\\" + kUpgrader;
    // The extra 64 characters leave room for the process id, the quotes, the spaces and the
    // trailing " ID". The string is then cut to the length swprintf returns, for example 1234
    // "Title" "C:\Prog\app.exe" ID.
    std::wstring parameters(64 + title.size() + length, L'\0');
    parameters.resize(static_cast<size_t>(std::swprintf(parameters.data(), parameters.size(), L"%lu \"%ls\" \"%ls\" ID",
                                                        GetCurrentProcessId(), title.c_str(), program)));
    SHELLEXECUTEINFOW info{};
    info.cbSize = sizeof info;
    info.fMask = SEE_MASK_NOCLOSEPROCESS | SEE_MASK_FLAG_NO_UI;
    info.hwnd = owner;
    // The "runas" verb asks for elevation. The working folder is the unpacked folder, where the
    // upgrader lies.
    info.lpVerb = L"runas";
    info.lpFile = upgrader.c_str();
    info.lpParameters = parameters.c_str();
    info.lpDirectory = m_folder.c_str();
    info.nShow = SW_SHOWNORMAL;
    if (!ShellExecuteExW(&info))
        return Fail(21, ::GetLastError(), L"The upgrader cannot be started");
    // The caller then owns the process handle and must close it; otherwise it is closed here.
    if (process)
        *process = info.hProcess;
    else if (info.hProcess)
        CloseHandle(info.hProcess);
    return true;
}

namespace {

// Deletes the files of a folder, then the folder.
void DeleteFlatFolder(const std::wstring& folder)
{
    WIN32_FIND_DATAW data;
    UniqueFindFile find(FindFirstFileW((folder + L"\\*").c_str(), &data));
    if (find) {
        do {
            // Only files are deleted and subfolders are skipped, so the folder is removed only if
            // it holds no subfolder.
            if (!(data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY))
                DeleteFileW((folder + L"\\" + data.cFileName).c_str());
        } while (FindNextFileW(find.get(), &data));
    }
    // The search handle is closed before the folder is removed.
    find.reset();
    RemoveDirectoryW(folder.c_str());
}

}  // namespace

void CUpgrade::DeleteFolder()
{
    if (!m_folder.empty()) {
        // The packages subfolder goes first, because the folder can only be removed once it is
        // empty.
        DeleteFlatFolder(m_folder + L"\\" + kPackages);
        DeleteFlatFolder(m_folder);
    }
    m_folder.clear();
    m_kept.clear();
}

void CUpgrade::Reset(bool keepFiles)
{
    Close();
    ClearBody();
    m_offers.clear();
    // With keepFiles the folder and cabinets stay on disk and only their paths are forgotten, so a
    // later DeleteFolder will not remove them.
    if (keepFiles) {
        m_kept.clear();
        m_folder.clear();
    } else {
        DeleteFolder();
    }
}
