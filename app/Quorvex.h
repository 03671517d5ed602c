#pragma once
// The engine: the one object that owns the program's state (options,
// timers, tray icon, status window, connections), starts the program, keeps
// it running or sleeping, and ends it.

#include <windows.h>

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/ConnectionSet.h"
#include "app/EngineDdnsEnvironment.h"
#include "core/QxEngineTimerSink.h"
#include "core/QxOptions.h"
#include "core/QxTimerList.h"
#include "app/StartupEntry.h"
#include "app/SessionEvents.h"
#include "app/SetupWindows.h"
#include "app/StatusView.h"
#include "app/TrayAppearance.h"
#include "app/TrayIconView.h"
#include "app/UpdateCycle.h"
#include "app/UpgradeController.h"
#include "app/WaitRunner.h"
#include "config/ItemServices.h"
#include "config/ItemWindows.h"
#include "config/UpdateQueue.h"
#include "util/InstanceManager.h"
#include "util/UniqueHandle.h"
#include "util/VersionInfo.h"

class CIdentity;
class CIniFile;
class CNotifier;
class CProfile;

class CQuorvex : public CQxEngineTimerSink, public CItemServices {
public:
    CQuorvex();
    CQuorvex(const CQuorvex&) = delete;
    CQuorvex& operator=(const CQuorvex&) = delete;
    ~CQuorvex() override;

    // The parts that show things or watch the network. Each has a default
    // that shows nothing (and, for the connections, knows none); the
    // windows and the connection collection replace them before Initialize.
    void SetTrayIcon(std::unique_ptr<CTrayIconView> trayIcon);
    void SetStatusView(std::unique_ptr<CStatusView> statusView);
    void SetWaitRunner(std::unique_ptr<CWaitRunner> waitRunner);
    void SetConnections(std::unique_ptr<CConnectionSet> connections);
    // The configuration windows: the setup sheet and the assistants, and
    // the items' property and information sheets. Without them nothing is
    // shown and every window counts as cancelled.
    void SetSetupWindows(std::unique_ptr<CSetupWindows> setupWindows);
    void SetItemWindows(std::unique_ptr<CItemWindows> itemWindows);
    CSetupWindows& GetSetupWindows() { return *m_setupWindows; }
    CTrayIconView& GetTrayIcon() { return *m_trayIcon; }
    CStatusView& GetStatusView() { return *m_statusView; }
    CWaitRunner& GetWaitRunner() { return *m_waitRunner; }
    CConnectionSet& GetConnections() { return *m_connections; }
    // The update cycle: connection events, passes, retries, commands.
    CUpdateCycle& GetCycle() { return *m_cycle; }
    CUpgradeController& GetUpgrade() { return *m_upgrade; }
    bool IsUpgradeCheckRunning() const { return m_upgrade && m_upgrade->IsRunning(); }
    CSessionEvents& GetSessionEvents() { return *m_sessionEvents; }
    // The window that receives the engine's messages and timers; Start
    // records it.
    void SetMainWindow(HWND window) { m_mainWindow = window; }

    // The main window handles each of its messages inside a dispatch
    // scope. An Exit asked for while a handler runs (the handler itself, a
    // connection's method, or a wait inside them that handles further
    // messages) only stops new updates and cancels the running ones; the
    // program ends when the outermost handler returns.
    class CDispatchScope {
    public:
        explicit CDispatchScope(CQuorvex& engine) : m_engine(engine) { ++m_engine.m_dispatchDepth; }
        CDispatchScope(const CDispatchScope&) = delete;
        CDispatchScope& operator=(const CDispatchScope&) = delete;
        ~CDispatchScope();

    private:
        CQuorvex& m_engine;
    };

    // Process-wide preparation before the main window exists: configuration
    // root, engine timers, version, program folder, version text and user
    // agent, versions of the plug-in set and of the router list.
    bool Initialize();
    // Loads everything and starts running; false ends the program.
    bool Start(HWND mainWindow, const std::wstring& fileArgument);

    // The global options under "Options" (and "Options\Log"). Saving
    // writes "Global" first (see StoreGlobal).
    bool LoadOptions();
    bool SaveOptions();
    void ApplyOptions();
    // The options' sections of a configuration file: "Options" (every
    // option but "Enabled"), "Options\ReportAddresses" and "Options\Log".
    // Loading takes the defaults for missing keys.
    void SaveOptionsToFile(CIniFile& file);
    void LoadOptionsFromFile(const CIniFile& file);

    // The whole configuration to or from a ".qcf" file: 0, or the string id
    // of what went wrong. They run on a worker thread: see RunExport and
    // RunImport.
    UINT ExportConfiguration(const std::wstring& path);
    UINT ImportConfiguration(const std::wstring& path);
    // The same on a worker thread with its own COM apartment, while this
    // thread keeps handling messages behind the wait runner with the text.
    // A successful import's options are saved (and, while running, applied).
    UINT RunExport(const std::wstring& path, UINT waitTextId);
    UINT RunImport(const std::wstring& path, UINT waitTextId);

    // Several imports in a row (files dropped together): while the batch
    // lives the engine stays suspended and its status list empty; Import
    // runs one file as RunImport does but leaves the follow-up to the end
    // of the batch, which runs it once: the options of a successful import
    // applied and saved, the identities loaded again, the engine resumed
    // and an update of everything asked for. RunImport is a batch of one.
    class CImportBatch {
    public:
        explicit CImportBatch(CQuorvex& engine);
        CImportBatch(const CImportBatch&) = delete;
        CImportBatch& operator=(const CImportBatch&) = delete;
        ~CImportBatch();

        UINT Import(const std::wstring& path, UINT waitTextId);

    private:
        CQuorvex& m_engine;
        bool m_running;          // the engine had started: it was suspended
        bool m_imported = false; // some import succeeded
    };
    // The last import could not write "Global" and kept the configuration
    // where it was; ShowGlobalRefused tells the user why.
    bool IsImportGlobalRefused() const { return m_importGlobalRefused; }
    // The name that made the last import fail, for its message.
    const std::wstring& GetImportBadName() const { return m_importBadName; }
    void ShowGlobalRefused() const;

    // Loads the identities and takes the current one.
    void LoadProfile();
    CProfile& GetProfile() { return *m_profile; }
    // The identity whose items are updated; null when none could be set up.
    CIdentity* GetCurrentIdentity() const { return m_currentIdentity; }
    // The current identity's data items in status-list order.
    std::vector<CData*> GetCurrentDataItems() const;
    // Cancels every running and queued update and keeps handling messages
    // until all of them have reported, or until the wait limit.
    void CancelAndWaitForUpdates();
    // Keeps handling messages until done answers true, for at most the
    // wait limit; false, with a log line naming what, when it gave up.
    bool WaitUntil(UINT textId, const std::wstring& what, const std::function<bool()>& done);
    // How long a wait for updates or disconnections lasts at most: twice
    // the network time-out, so that a cancelled worker has all of its own
    // time-out to report.
    std::chrono::milliseconds GetWaitLimit() const;
    // Updates may start: the engine is not suspended and no exit is asked for.
    bool MayStartUpdates() const { return m_suspendCount == 0 && !m_exitRequested && !m_exiting; }

    // The commands that edit the configuration (see CSetupSession and
    // CAssistantSession).
    void RunSetup();
    bool SetupConnections();
    int RunAccountAssistant();
    bool RunGettingStarted();

    // Nested stop and restart of all automatic activity.
    void Suspend();
    void Resume();
    // The sleep (false) and wake-up (true) commands; "Enabled" keeps the
    // state across restarts.
    void SetEnabled(bool enabled);

    void RefreshTrayIcon();
    // The stealth command: no tray icon for the rest of this run.
    void EnterStealthMode();
    // The global status text (string id) of the status window.
    void SetStatusText(unsigned textId);
    unsigned GetStatusTextId() const { return m_statusTextId; }
    // Some update failed (tray icon 137) or none does.
    void SetFailures(bool failures);
    bool HasFailures() const { return m_failures; }
    void RefreshStatus(bool refreshRows);
    void RefreshIdentity();
    void RefreshRows();
    void ShowStatusWindow(bool show);
    // A pass shows the hidden status window by itself; stopping the
    // engine hides it again.
    void PopUpStatusWindow();
    // The pin of the status window: an automatically shown window stays
    // open after passes.
    bool IsPinned() const { return m_pinned; }
    void SetPinned(bool pinned) { m_pinned = pinned; }

    // "1.00 (Build 0.1)" (with " [BETA]" for a pre-release) or "1.00.0.1".
    std::wstring GetVersionText(bool longForm) const;

    // Ends the program: stops everything, removes the tray icon, destroys
    // the windows; destroying the main window ends the message loop. Inside
    // a dispatch scope it only asks for it (see CDispatchScope).
    void Exit();
    // Sleep now would break what runs: updates running or queued, error
    // reports being sent, an upgrade check.
    bool IsBusyForSleep() const;

    // The main window's one-second tick: the engine timers, and the updates
    // whose workers could not post their results.
    void Tick();
    // Another instance was started without switches: show the tray icon
    // again (even in stealth mode) with the "already running" balloon.
    void OnStartedAgain();
    // An update worker finished (status, data item).
    void OnUpdateResult(WPARAM status, LPARAM item);
    // A pass ended with failed updates: every notifier sends its report.
    void SendErrorReports();
    // A notifier's worker ended (message 0x8008); a notifier that is gone
    // since is ignored.
    void OnReportSent(LPARAM notifier);

    void OnEngineTimer(CQxTimer* timer) override;

    // What the item tree asks of the engine.
    bool PostResult(int result, CData* item) override;
    void WriteLog(LogLevel level, const std::wstring& text) override;
    bool IsDebug() const override { return m_debug; }
    bool IsRecover() const override { return m_recover; }
    CItemConnection* FindConnection(std::wstring_view name) override;
    CUpdateQueue& GetUpdateQueue() override { return m_updateQueue; }
    void RefreshStatusRow(CData* item) override;
    SYSTEMTIME Now() const override;
    ProxySettings GetProxySettings() const override { return m_options.GetProxySettings(); }
    std::unique_ptr<CServers> CreateServers(int type, CItem* parent) override;
    CItemWindows* GetItemWindows() override { return m_itemWindows.get(); }

    // The start-up switches.
    void SetStartFlags(bool skip, bool debug, bool recover);

    CQxOptions& GetOptions() { return m_options; }
    const CQxOptions& GetOptions() const { return m_options; }
    CInstanceManager& GetInstanceManager() { return m_instanceManager; }
    CQxTimerList& GetTimers() { return m_timers; }
    HWND GetMainWindow() const { return m_mainWindow; }
    bool IsEnabled() const { return m_enabled; }
    int GetSuspendCount() const { return m_suspendCount; }
    bool IsStealthActive() const { return m_stealthActive; }
    bool IsExiting() const { return m_exiting; }
    // The one-second tick runs.
    bool IsTicking() const { return m_ticking; }
    const std::vector<std::wstring>& GetReportAddresses() const { return m_reportAddresses; }
    void SetReportAddresses(std::vector<std::wstring> addresses) { m_reportAddresses = std::move(addresses); }
    // Signalled while the engine is suspended, for helpers that wait.
    HANDLE GetStopEvent() const { return m_stopEvent.get(); }
    const std::wstring& GetProgramDirectory() const { return m_programDirectory; }
    const std::wstring& GetCacheDirectory() const { return m_cacheDirectory; }
    const std::wstring& GetUserAgent() const { return m_userAgent; }
    const FileVersion& GetVersion() const { return m_version; }
    const FileVersion& GetPluginSetVersion() const { return m_pluginSetVersion; }
    const std::wstring& GetPluginSetTimeStamp() const { return m_pluginSetTimeStamp; }
    const FileVersion& GetRoutersVersion() const { return m_routersVersion; }
    CQxTimer* GetUpgradeTimer() const { return m_upgradeTimer; }
    CQxTimer* GetInRowTimer() const { return m_inRowTimer; }
    CQxTimer* GetHoldTimer() const { return m_holdTimer; }

    // For tests: where the startup value lives, and the program it names.
    void SetStartupEntry(CStartupEntry entry) { m_startupEntry = std::move(entry); }

private:
    bool ImportPreconfiguration();
    bool HandleFileArgument(const std::wstring& path);
    bool ImportFileArgument(const std::wstring& path);
    // Everything an export writes, gathered on the main thread.
    void BuildExport(CIniFile& file);
    void ShowImportError(UINT error, UINT icon);
    // Writes the option "Global" under HKEY_LOCAL_MACHINE and makes the
    // configuration root follow it. When it cannot be written (that takes
    // an administrator) and the root would have changed, the root stays,
    // the option goes back to it, a log line says why, and it answers false.
    bool StoreGlobal();
    bool InstallPlugin(const std::wstring& path);
    // The identities of the profile from the registry; false when they
    // could not be set up.
    bool LoadIdentities();
    void StartTick();
    void StopTick();
    void ApplyTimerRules();

    // Owned helpers.
    CInstanceManager m_instanceManager;
    std::unique_ptr<CTrayIconView> m_trayIcon;
    std::unique_ptr<CStatusView> m_statusView;
    std::unique_ptr<CWaitRunner> m_waitRunner;
    std::unique_ptr<CSessionEvents> m_sessionEvents;
    std::unique_ptr<CSetupWindows> m_setupWindows;
    std::unique_ptr<CItemWindows> m_itemWindows;
    std::unique_ptr<CConnectionSet> m_connections;
    std::unique_ptr<CUpdateCycle> m_cycle;
    // Goes before what its worker and its windows use.
    std::unique_ptr<CUpgradeController> m_upgrade;
    CQxTimerList m_timers;
    CQxTimer* m_upgradeTimer = nullptr;
    CQxTimer* m_inRowTimer = nullptr;
    CQxTimer* m_holdTimer = nullptr;
    CStartupEntry m_startupEntry;
    UniqueKernelHandle m_stopEvent;

    CQxOptions m_options;
    std::vector<std::wstring> m_reportAddresses;

    // The configuration tree. The queue and the services' environment are
    // declared first: items use them until they are deleted.
    CUpdateQueue m_updateQueue;
    CEngineDdnsEnvironment m_ddnsEnvironment;
    std::unique_ptr<CProfile> m_profile;
    CIdentity* m_currentIdentity = nullptr;
    // The error reports of the options; they read the profile, so they go first.
    std::vector<std::unique_ptr<CNotifier>> m_notifiers;
    // The name that made the last import fail (for its message).
    std::wstring m_importBadName;
    // The last import kept the root: "Global" could not be written.
    bool m_importGlobalRefused = false;

    // Runtime state.
    HWND m_mainWindow = nullptr;
    bool m_enabled = false;
    int m_suspendCount = 0;
    bool m_stealthActive = false;
    bool m_statusAutoShown = false;
    bool m_pinned = false;
    bool m_skip = false;
    bool m_debug = false;
    bool m_recover = false;
    bool m_started = false;
    bool m_exiting = false;
    // Exit was asked for while a handler ran; the outermost one ends the program.
    bool m_exitRequested = false;
    // Main-window handlers on the stack (CDispatchScope).
    int m_dispatchDepth = 0;
    bool m_failures = false;
    bool m_ticking = false;
    unsigned m_statusTextId;
    FileVersion m_version{};
    bool m_preRelease = false;
    WORD m_resourceLanguage = 0;
    std::wstring m_programDirectory;
    std::wstring m_programPath;
    FileVersion m_pluginSetVersion{};
    std::wstring m_pluginSetTimeStamp;
    FileVersion m_routersVersion{};
    std::wstring m_userAgent;
    std::wstring m_cacheDirectory;
    std::int64_t m_startCounter = 0;
};

// The program's engine.
extern CQuorvex theQuorvex;
