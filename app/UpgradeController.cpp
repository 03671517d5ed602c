/*
 * Drives an upgrade as a chain of main-thread steps, each started by the one before it. StartCheck
 * configures m_upgrade and starts a worker that runs Check and posts kMsgUpgradeChecked.
 * OnCheckDone decides whether the offers count, then shows a balloon or a message, or calls
 * ProceedWithUpgrade. ProceedWithUpgrade lets the user choose through m_windows, creates the
 * progress window and starts a worker for Download that posts kMsgUpgradeDownloaded.
 * OnDownloadDone starts the upgrader and exits the engine. m_busy marks a running cycle, m_worker
 * holds at most one worker, and every failure ends in Reset.
 */
#include "app/UpgradeController.h"

#include "app/InstalledPackages.h"
#include "app/Quorvex.h"
#include "app/TrayIconView.h"
#include "config/Registry.h"
#include "core/Messages.h"
#include "app/QxLogFile.h"
#include "core/resource.h"
#include "ddns/PluginVersion.h"
#include "util/ErrorText.h"
#include "util/Folders.h"
#include "util/MessageBoxes.h"
#include "util/Resources.h"
#include "util/VersionInfo.h"

using Severity = CQxLogFile::Severity;

CUpgradeController::CUpgradeController(CQuorvex& engine) : m_engine(engine) {}

CUpgradeController::~CUpgradeController()
{
    // Cancel comes first so a running Check or Download is told to stop before the join waits for
    // it; destroying a joinable std::thread would terminate the program.
    Cancel();
    Join();
}

void CUpgradeController::Join()
{
    if (m_worker.joinable())
        m_worker.join();
}

void CUpgradeController::SetSettingsForTests(const CUpgrade::Settings& settings)
{
    m_testSettings = std::make_unique<CUpgrade::Settings>(settings);
}

CInstalledVersions CUpgradeController::GetInstalled() const
{
    CInstalledPackages::Program program;
    CVersionInfo info;
    FileVersion version{};
    if (info.Load(L"") && info.GetFixedVersion(version)) {
        program.version = MakePluginVersion(version[0], version[1], version[2], version[3]);
        if (info.GetLanguage() != 0)
            program.language = info.GetLanguage();
    }
    const DWORD language = m_engine.GetOptions().language;
    std::wstring folder;
    // The path is cut after its last backslash; with no backslash, find_last_of gives npos, npos +
    // 1 wraps to 0, and the folder becomes empty.
    if (GetModulePath(nullptr, folder))
        folder.resize(folder.find_last_of(L'\\') + 1);
    // A language option of 0 falls back to the user's interface language.
    return CInstalledPackages::Read(folder, program,
                                    static_cast<uint16_t>(language ? language : GetUserDefaultUILanguage()),
                                    CRegistry::ReadMachineString(L"", L"ID"));
}

void CUpgradeController::StartCheck(bool automatic)
{
    // A second check while one runs, or while a download runs, is ignored.
    if (m_busy)
        return;
    // Reaps a worker left from an earlier cycle, so the assignment to m_worker below never meets a
    // joinable thread.
    Join();
    const CQxOptions& options = m_engine.GetOptions();
    m_automatic = automatic;
    m_autoUpgrade = options.autoUpgrade != 0;
    // Manual checks report errors in message boxes; automatic ones only log.
    m_showMessages = !automatic;
    m_available = false;
    if (m_testSettings) {
        m_upgrade.Configure(*m_testSettings);
    } else {
        const UniqueRegKey key = CRegistry::OpenProgramKey(CRegistry::GetRoot(), false);
        m_upgrade.Configure(CUpgrade::ReadSettings(key.get(), options.acceptBetaUpgrade != 0, options.timeout * 1000,
                                                   options.useIEProxySettings != 0));
    }
    // Set before the thread starts; if it cannot start, Reset clears it again.
    m_busy = true;
    m_upgrade.Rearm();
    const HWND window = m_engine.GetMainWindow();
    // Computed here on the main thread and captured by value, so the worker needs nothing from the
    // engine but the window to post to.
    const CInstalledVersions installed = GetInstalled();
    try {
        m_worker = std::thread([this, window, installed] {
            const bool ok = m_upgrade.Check(installed);
            PostMessageW(window, kMsgUpgradeChecked, ok, 0);
        });
    } catch (const std::system_error&) {
        Report(IDS_UPGRADE_CHECK_FAILED);
        Reset(false);
    }
}

void CUpgradeController::OnOffersForTests(std::vector<CUpgradeInfo> offers)
{
    // No worker is started; OnCheckDone's Join then finds nothing to wait for.
    Reset(false);
    m_automatic = true;
    m_autoUpgrade = m_engine.GetOptions().autoUpgrade != 0;
    m_showMessages = false;
    m_busy = true;
    m_upgrade.GetOffers() = std::move(offers);
    OnCheckDone(true);
}

void CUpgradeController::OnCheckDone(bool ok)
{
    Join();
    // A report that arrives after Reset has ended the cycle is dropped.
    if (!m_busy)
        return;
    if (!ok) {
        Report(IDS_UPGRADE_CHECK_FAILED);
        Reset(false);
        return;
    }
    bool available = false;
    // A manual check counts any offer, an automatic one only preselected offers. Example: two
    // offers, neither preselected: automatic ends silently, manual goes on. With no offers at all,
    // a manual check shows IDS_UPGRADE_LATEST.
    for (const CUpgradeInfo& offer : m_upgrade.GetOffers())
        available = available || !m_automatic || offer.preselected;
    if (!available) {
        const bool manual = !m_automatic;
        Reset(false);
        if (manual)
            MessageBoxFmt(m_engine.GetMainWindow(), MB_OK | MB_ICONINFORMATION, IDS_UPGRADE_LATEST);
        return;
    }
    m_available = true;
    // Only the balloon: m_available stays true and the offers stay in m_upgrade (no Reset), so
    // ProceedWithUpgrade can continue from them later.
    if (m_automatic && !m_autoUpgrade) {
        m_engine.GetTrayIcon().ShowBalloon(LoadResourceString(IDS_APP_TITLE), LoadResourceString(IDS_UPGRADE_AVAILABLE));
        m_busy = false;
        return;
    }
    ProceedWithUpgrade();
}

void CUpgradeController::ProceedWithUpgrade()
{
    Join();
    m_busy = true;
    // Messages are off only for an automatic check with automatic upgrade; the chooser is then
    // skipped and the offers keep their selected flags.
    m_showMessages = !(m_automatic && m_autoUpgrade);
    if (m_showMessages) {
        bool autoUpgrade = m_autoUpgrade;
        bool checkUpgrade = m_engine.GetOptions().checkUpgrade != 0;
        if (!m_windows->ChoosePackages(m_engine.GetMainWindow(), m_upgrade.GetOffers(), autoUpgrade, checkUpgrade)) {
            Reset(false);
            return;
        }
        m_autoUpgrade = autoUpgrade;
        // The chooser may have changed both options; they are written back, saved and applied
        // before the download.
        m_engine.GetOptions().autoUpgrade = autoUpgrade ? 1 : 0;
        m_engine.GetOptions().checkUpgrade = checkUpgrade ? 1 : 0;
        m_engine.SaveOptions();
        m_engine.ApplyOptions();
    }
    bool chosen = false;
    for (const CUpgradeInfo& offer : m_upgrade.GetOffers())
        chosen = chosen || offer.selected;
    if (!chosen) {
        Reset(false);
        return;
    }
    m_upgrade.Rearm();
    m_userCancelled = false;
    const HWND window = m_engine.GetMainWindow();
    // The flag lets OnDownloadDone tell the user's cancel, which is only logged, from a failure,
    // which is reported.
    m_progress = m_windows->CreateProgressWindow(window, [this] {
        // The user's Cancel: the download stops, nothing of it runs.
        m_userCancelled = true;
        m_upgrade.Cancel();
    });
    if (!m_progress) {
        // Fail records the level, error code and reason that Report then logs and shows.
        m_upgrade.Fail(11, ERROR_NOT_ENOUGH_MEMORY, L"No progress window");
        Report(IDS_UPGRADE_DOWNLOAD_FAILED);
        Reset(false);
        return;
    }
    // With automatic upgrade the download runs with its window hidden.
    if (m_showMessages)
        m_progress->Show();
    try {
        // The worker gets a raw pointer; m_progress is reset only after a Join, so the window
        // outlives every report.
        m_worker = std::thread([this, window, progress = m_progress.get()] {
            const bool ok = m_upgrade.Download(progress);
            PostMessageW(window, kMsgUpgradeDownloaded, ok, 0);
        });
    } catch (const std::system_error&) {
        Report(IDS_UPGRADE_DOWNLOAD_FAILED);
        Reset(false);
    }
}

void CUpgradeController::OnDownloadDone(bool ok)
{
    Join();
    if (!m_busy)
        return;
    if (m_progress)
        m_progress->Hide();
    // Order matters: the user's cancel is only logged, any other failure is reported, and success
    // asks for confirmation unless automatic upgrade is on.
    if (!ok && m_userCancelled) {
        QxLog().Write(Severity::Information, L"The download of the update files was cancelled");
        Reset(false);
        return;
    }
    if (!ok) {
        Report(IDS_UPGRADE_DOWNLOAD_FAILED);
        Reset(false);
        return;
    }
    // Taken before the question box so the upgrader is owned by the window active before it.
    const HWND owner = GetActiveWindow();
    if (!m_autoUpgrade &&
        MessageBoxFmt(m_engine.GetMainWindow(), MB_YESNO | MB_ICONQUESTION, IDS_UPGRADE_PROCEED) != IDYES) {
        Reset(false);
        return;
    }
    m_progress.reset();
    if (!m_upgrade.StartUpgrader(owner, LoadResourceString(IDS_APP_TITLE))) {
        Report(IDS_UPGRADE_INSTALL_FAILED);
        Reset(false);
        return;
    }
    QxLog().Write(Severity::Information, L"Upgrade started from %s", m_upgrade.GetFolder().c_str());
    // The upgrader replaces the program's files: the program makes way.
    Reset(true);
    m_engine.Exit();
}

void CUpgradeController::Cancel()
{
    m_upgrade.Cancel();
}

void CUpgradeController::Reset(bool keepFiles)
{
    // Cancel and Join come before destroying the progress window, since the worker reports to it
    // until it has ended.
    Cancel();
    Join();
    m_progress.reset();
    m_upgrade.Reset(keepFiles);
    m_busy = false;
    m_available = false;
}

void CUpgradeController::Report(UINT messageId)
{
    // The log always gets the text and reason; debug mode adds the error text and level; the box,
    // only when messages are on, stacks text, reason (if any) and the level line.
    const std::wstring text = LoadResourceString(messageId);
    const std::wstring error = GetErrorText(static_cast<HRESULT>(m_upgrade.GetError()));
    QxLog().Write(Severity::Error, L"%s: %s", text.c_str(), m_upgrade.GetReason().c_str());
    if (m_engine.IsDebug())
        QxLog().Write(Severity::Debug, L"%s [%d]", error.c_str(), m_upgrade.GetLevel());
    if (!m_showMessages)
        return;
    std::wstring message = text;
    if (!m_upgrade.GetReason().empty())
        message += L"\n" + m_upgrade.GetReason();
    wchar_t level[512];
    swprintf(level, 512, LoadResourceString(IDS_UPGRADE_LEVEL).c_str(), m_upgrade.GetLevel(), error.c_str());
    ShowMessageBox(m_engine.GetMainWindow(), message + L"\n" + level, MB_OK | MB_ICONERROR);
}
