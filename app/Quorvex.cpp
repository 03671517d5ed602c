/*
 * The engine: one global instance owns the tray icon, status view, wait runner, setup and item
 * windows, connection set, update cycle, timers and profile. Initialize reads the version, program
 * folder and data-file versions. Start imports a pre-configuration or file argument, loads
 * options, log, connections and identities, runs the first-start assistants and sets the enabled
 * state. Suspend and Resume keep a count and act only on leaving and returning to 0. Imports run
 * inside CImportBatch, and Exit is deferred to the end of the outermost dispatch scope.
 */
#include "app/Quorvex.h"

#include "targets/Notifier.h"

#include <versionhelpers.h>

#include <objbase.h>

#include <algorithm>
#include <exception>
#include <string_view>
#include <vector>

#include "core/Messages.h"
#include "app/QxLogFile.h"
#include "app/OptionFields.h"
#include "app/AssistantSession.h"
#include "app/SetupSession.h"
#include "app/ServerListFactory.h"
#include "config/Data.h"
#include "config/FileFields.h"
#include "config/Identity.h"
#include "config/Profile.h"
#include "targets/SmtpNotifier.h"
#include "config/Servers.h"
#include "detection/Connections.h"
#include "detection/WebDetection.h"
#include "config/IniFile.h"
#include "config/Registry.h"
#include "config/RegistryFields.h"
#include "ddns/PluginCatalog.h"
#include "core/resource.h"
#include "util/Folders.h"
#include "util/FormatText.h"
#include "util/MessageBoxes.h"
#include "util/NoCase.h"
#include "util/Resources.h"
#include "util/UserRights.h"

// The single engine instance that wWinMain passes to the application object. It is constructed
// before wWinMain runs.
CQuorvex theQuorvex;

namespace {

using Severity = CQxLogFile::Severity;

constexpr wchar_t kOptionsKey[] = L"Options";
constexpr wchar_t kReportAddressesKey[] = L"Options\\ReportAddresses";
constexpr wchar_t kCustomSection[] = L"Custom";
constexpr wchar_t kPreconfigurationFile[] = L"~preconf.qcf";
constexpr wchar_t kGlobalValue[] = L"Global";
constexpr wchar_t kMakerContact[] = L"(+https://www.brenmoor.example/quorvex)";

constexpr int kUpgradePeriod = 86400;
constexpr int kInRowPeriod = 60;
constexpr int kHoldPeriod = 3601;

// "1.2.3.4" or "1, 2, 3, 4": up to four numbers, missing ones 0.
FileVersion ParseVersion(std::wstring_view text)
{
    FileVersion version{};
    size_t part = 0;
    bool inNumber = false;
    for (wchar_t c : text) {
        if (c >= L'0' && c <= L'9') {
            if (part >= version.size())
                break;
            version[part] = static_cast<WORD>(version[part] * 10 + (c - L'0'));
            inNumber = true;
        } else if (inNumber) {
            inNumber = false;
            ++part;
        }
    }
    return version;
}

// A value of section "Version" of a file of the program folder, at most 30
// characters.
std::wstring ReadVersionValue(const std::wstring& file, const wchar_t* key, const wchar_t* defaultValue)
{
    // Longer values are cut to fit the buffer. A missing file or key gives defaultValue.
    wchar_t text[31] = {};
    GetPrivateProfileStringW(L"Version", key, defaultValue, text, static_cast<DWORD>(std::size(text)), file.c_str());
    return text;
}

std::wstring LowerExtension(const std::wstring& path)
{
    const size_t dot = path.find_last_of(L'.');
    const size_t slash = path.find_last_of(L"\\/");
    // A dot before the last slash belongs to a folder name, so "C:\a.b\file" has no extension. The
    // result keeps its dot and is case-folded, so ".QCF" compares equal to ".qcf".
    if (dot == std::wstring::npos || (slash != std::wstring::npos && dot < slash))
        return {};
    return FoldCase(std::wstring_view(path).substr(dot));
}

// COM for the import or export worker thread, as a single-threaded apartment.
class CComApartment {
public:
    // SUCCEEDED counts both S_OK and S_FALSE, so each successful initialisation is matched by one
    // CoUninitialize.
    CComApartment() : m_initialized(SUCCEEDED(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED))) {}
    CComApartment(const CComApartment&) = delete;
    CComApartment& operator=(const CComApartment&) = delete;
    ~CComApartment()
    {
        if (m_initialized)
            CoUninitialize();
    }

private:
    bool m_initialized;
};

std::wstring ResolveText(const TrayText& text)
{
    // An id of 0 means the text is given literally instead of as a resource.
    return text.id != 0 ? LoadResourceString(text.id) : text.text;
}

}  // namespace

// The stop event is manual-reset and starts clear. Suspend sets it, Resume resets it, and the DNS
// environment hands it out as the cancel event. The status text starts as the offline text.
CQuorvex::CQuorvex()
    : m_trayIcon(std::make_unique<CTrayIconView>()),
      m_statusView(std::make_unique<CStatusView>()),
      m_waitRunner(std::make_unique<CWaitRunner>()),
      m_setupWindows(std::make_unique<CSetupWindows>()),
      m_connections(std::make_unique<CConnectionSet>()),
      m_cycle(std::make_unique<CUpdateCycle>(*this)),
      m_timers(*this),
      m_stopEvent(CreateEventW(nullptr, TRUE, FALSE, nullptr)),
      m_ddnsEnvironment(*this),
      m_profile(std::make_unique<CProfile>(this)),
      m_statusTextId(IDS_STATUS_OFFLINE)
{
    LARGE_INTEGER counter{};
    QueryPerformanceCounter(&counter);
    m_startCounter = counter.QuadPart;
    m_sessionEvents = std::make_unique<CSessionEvents>(*this);
    m_upgrade = std::make_unique<CUpgradeController>(*this);
}

CQuorvex::~CQuorvex()
{
    // The connections own timers of the timer list and use the cycle:
    // they go first. Items that ask for their connection afterwards find none.
    m_connections = std::make_unique<CConnectionSet>();
    m_cycle->SetConnections(nullptr);
}

void CQuorvex::SetTrayIcon(std::unique_ptr<CTrayIconView> trayIcon)
{
    m_trayIcon = std::move(trayIcon);
}

void CQuorvex::SetStatusView(std::unique_ptr<CStatusView> statusView)
{
    m_statusView = std::move(statusView);
}

void CQuorvex::SetWaitRunner(std::unique_ptr<CWaitRunner> waitRunner)
{
    m_waitRunner = std::move(waitRunner);
}

void CQuorvex::SetSetupWindows(std::unique_ptr<CSetupWindows> setupWindows)
{
    m_setupWindows = std::move(setupWindows);
}

void CQuorvex::SetItemWindows(std::unique_ptr<CItemWindows> itemWindows)
{
    m_itemWindows = std::move(itemWindows);
}

void CQuorvex::RunSetup()
{
    // Each call makes a short-lived session over the engine, so no session state survives between
    // runs.
    CSetupSession(*this).RunSetup();
}

bool CQuorvex::SetupConnections()
{
    return CSetupSession(*this).SetupConnections();
}

int CQuorvex::RunAccountAssistant()
{
    return CAssistantSession(*this).RunAccountAssistant();
}

bool CQuorvex::RunGettingStarted()
{
    return CAssistantSession(*this).RunGettingStarted();
}

void CQuorvex::SetConnections(std::unique_ptr<CConnectionSet> connections)
{
    m_connections = std::move(connections);
    // The cycle gets the set only when it is a CConnections. For any other set it gets nullptr.
    m_cycle->SetConnections(dynamic_cast<CConnections*>(m_connections.get()));
}

void CQuorvex::SetStartFlags(bool skip, bool debug, bool recover)
{
    m_skip = skip;
    m_debug = debug;
    m_recover = recover;
    QxLog().SetDebug(debug);
}

bool CQuorvex::Initialize()
{
    CRegistry::InitRoot();

    // The guard keeps a second call from making the timers again. A failed allocation makes
    // initialisation fail.
    if (!m_upgradeTimer) {
        try {
            m_upgradeTimer = m_timers.CreateEngineTimer(kUpgradePeriod);
            m_inRowTimer = m_timers.CreateEngineTimer(kInRowPeriod);
            m_holdTimer = m_timers.CreateEngineTimer(kHoldPeriod);
        } catch (const std::bad_alloc&) {
            return false;
        }
    }

    CVersionInfo version;
    // Without a version resource the version stays all zero and the build counts as a release.
    if (version.Load({})) {
        version.GetFixedVersion(m_version);
        m_preRelease = (version.GetFileFlags() & VS_FF_PRERELEASE) != 0;
        m_resourceLanguage = version.GetLanguage();
    }

    if (!GetModulePath(nullptr, m_programPath))
        return false;
    // The directory keeps its trailing backslash, so file names can be appended directly. For
    // example, "C:\Quorvex\Quorvex.exe" gives "C:\Quorvex\".
    m_programDirectory = m_programPath.substr(0, m_programPath.find_last_of(L'\\') + 1);

    m_userAgent = FormatText(L"Quorvex/%hu.%hu.%hu.%hu %s", m_version[0], m_version[1], m_version[2], m_version[3],
                             kMakerContact);

    const std::wstring pluginsFile = m_programDirectory + L"plugins.ver";
    m_pluginSetVersion = ParseVersion(ReadVersionValue(pluginsFile, L"FileVersion", L""));
    m_pluginSetTimeStamp = ReadVersionValue(pluginsFile, L"TimeStamp", L"n/a");
    m_routersVersion = ParseVersion(ReadVersionValue(m_programDirectory + L"routers.cfg", L"FileVersion", L""));
    // Without the file (or its version) every web detection fails; the
    // connections that need none still work.
    CWebDetection::Get().LoadScripts(m_programDirectory + L"scripts.cfg");
    return true;
}

std::wstring CQuorvex::GetVersionText(bool longForm) const
{
    if (!longForm)
        return FormatText(L"%d.%02d.%d.%d", m_version[0], m_version[1], m_version[2], m_version[3]);
    std::wstring text = FormatText(LoadResourceString(IDS_VERSION_LONG).c_str(), m_version[0], m_version[1],
                                   m_version[2], m_version[3]);
    if (m_preRelease)
        text += L" [BETA]";
    return text;
}

bool CQuorvex::Start(HWND mainWindow, const std::wstring& fileArgument)
{
    // The pre-configuration comes first. Its batch saves the imported options, so LoadOptions
    // below reads them back.
    if (!ImportPreconfiguration())
        return false;
    if (!fileArgument.empty() && !HandleFileArgument(fileArgument))
        return false;

    m_connections->SetWindow(mainWindow);
    if (!m_statusView->Create())
        return false;
    if (!LoadOptions())
        return false;

    // A log that cannot be opened is reported, and the start goes on without it.
    if (QxLog().IsEnabled()) {
        if (QxLog().Open())
            QxLog().WriteId(Severity::Information, IDS_LOG_STARTING, GetVersionText(true).c_str());
        else
            MessageBoxFmt(nullptr, MB_OK | MB_ICONWARNING, IDS_LOG_CREATE_FAILED);
    }

    if (!m_connections->Load())
        return false;
    ApplyOptions();

    // Only from here do StartTick, PostResult and the report callback have a window to use. Each
    // of them checks it.
    m_mainWindow = mainWindow;
    if (m_options.stealthMode) {
        m_stealthActive = true;
        m_trayIcon->Remove();
    }

    LoadProfile();

    // From here on an import (the Getting Started assistant's) reloads the
    // identities itself.
    m_started = true;
    // First start: nothing configured, neither an item to update nor a
    // connection to watch. The Getting Started assistant sets up both (it
    // cannot be finished without them); cancelling it ends the start.
    // Finishing it has already resumed the engine.
    if (GetCurrentDataItems().empty() && m_connections->GetCount() == 0) {
        if (!RunGettingStarted())
            return false;
    }
    // Items to update but no connection to watch: they could never be
    // updated, so the user chooses a connection now or the start ends.
    if (!GetCurrentDataItems().empty() && m_connections->GetCount() == 0) {
        // The connection count, not the return value, decides whether the start goes on.
        SetupConnections();
        if (m_connections->GetCount() == 0)
            return false;
    }

    RefreshStatus(false);
    if (m_options.enabled) {
        if (!m_enabled)
            Resume();
        m_connections->DetectAll();
        // Dial-up entries set to connect at launch dial now.
        m_connections->StartupAll();
    } else if (m_enabled) {
        // Asleep (see below), after the assistant ran the engine again.
        Suspend();
        RefreshTrayIcon();
    } else {
        // Asleep: the wake-up command is what brings the count back to 0,
        // so that a configuration sheet's Suspend/Resume pair keeps it asleep.
        m_suspendCount = 1;
        RefreshTrayIcon();
    }
    m_sessionEvents->Register(mainWindow);
    return true;
}

bool CQuorvex::ImportPreconfiguration()
{
    const std::wstring path = m_programDirectory + kPreconfigurationFile;
    if (GetFileAttributesW(path.c_str()) == INVALID_FILE_ATTRIBUTES)
        return true;
    const UINT error = RunImport(path, IDS_WAIT_PRECONFIGURATION);
    // Imported once only, whatever came of it.
    DeleteFileW(path.c_str());
    // An import that worked but could not change "Global" still lets the start go on, after the
    // warning.
    if (error == 0) {
        if (m_importGlobalRefused)
            ShowGlobalRefused();
        return true;
    }
    ShowImportError(error, MB_ICONWARNING);
    return false;
}

bool CQuorvex::HandleFileArgument(const std::wstring& path)
{
    const std::wstring extension = LowerExtension(path);
    if (extension == L".dns")
        return InstallPlugin(path);
    if (extension == L".qcf")
        return ImportFileArgument(path);
    // Any other extension is ignored and does not stop the start.
    return true;
}

bool CQuorvex::ImportFileArgument(const std::wstring& path)
{
    CIniFile probe(path);
    // A file without Identities/Default is refused before the user is asked, so nothing has been
    // suspended or cleared for it.
    if (!probe.Read() || probe.GetString(L"Identities", L"Default", L"").empty()) {
        MessageBoxFmt(nullptr, MB_OK | MB_ICONERROR, IDS_UNSUPPORTED_FILE);
        return false;
    }
    // Declining the import also ends the start.
    if (MessageBoxFmt(nullptr, MB_YESNO | MB_ICONQUESTION, IDS_CONFIRM_IMPORT, path.c_str()) != IDYES)
        return false;
    const UINT error = RunImport(path, IDS_WAIT_IMPORT);
    if (error != 0) {
        ShowImportError(error, MB_ICONERROR);
        return false;
    }
    MessageBoxFmt(nullptr, MB_OK | MB_ICONINFORMATION, IDS_IMPORT_DONE);
    if (m_importGlobalRefused)
        ShowGlobalRefused();
    return true;
}

void CQuorvex::SaveOptionsToFile(CIniFile& file)
{
    CFileFields fields(file, m_recover, kOptionsKey);
    ListOptionFields(m_options, fields, CQxOptions::kNotSaved);
    // Addresses are stored under the value names "1", "2" and so on, in list order, which
    // LoadOptionsFromFile reads back.
    for (size_t i = 0; i < m_reportAddresses.size(); ++i)
        file.SetString(kReportAddressesKey, std::to_wstring(i + 1), m_reportAddresses[i]);
    QxLog().SaveToFile(file);
}

void CQuorvex::LoadOptionsFromFile(const CIniFile& file)
{
    CFileFields fields(file, kOptionsKey);
    ListOptionFields(m_options, fields, CQxOptions::kNotSaved);
    m_reportAddresses.clear();
    // Reading stops at the first missing or empty number, so an empty address in the middle cuts
    // the list there.
    for (int n = 1;; ++n) {
        std::wstring address = file.GetString(kReportAddressesKey, std::to_wstring(n), L"");
        if (address.empty())
            break;
        m_reportAddresses.push_back(std::move(address));
    }
    QxLog().LoadFromFile(file);
}

void CQuorvex::BuildExport(CIniFile& file)
{
    // The custom ID and its About text are exported only when the machine has an ID.
    const std::wstring id = CRegistry::ReadMachineString(L"", L"ID");
    if (!id.empty()) {
        file.SetString(kCustomSection, L"ID", id);
        file.SetString(kCustomSection, L"About", CRegistry::ReadMachineString(L"", L"About"));
    }
    m_connections->SaveToFile(file);
    SaveOptionsToFile(file);
    m_profile->ExportIdentities(file);
}

UINT CQuorvex::ExportConfiguration(const std::wstring& path)
{
    // Any std::exception from building or writing is logged and turned into IDS_EXPORT_FAILED. 0
    // means success.
    try {
        CIniFile file(path);
        BuildExport(file);
        file.Write(GetVersionText(false));
        return 0;
    } catch (const std::exception& error) {
        QxLog().Write(Severity::Error, L"Export to %s failed: %hs", path.c_str(), error.what());
        return IDS_EXPORT_FAILED;
    }
}

UINT CQuorvex::ImportConfiguration(const std::wstring& path)
{
    try {
        CIniFile file(path);
        if (!file.Read())
            return IDS_IMPORT_BAD_FILE;
        // Nothing is written before every name has been found usable.
        m_importBadName.clear();
        m_importGlobalRefused = false;
        if (CProfile::FindInvalidName(file, m_importBadName))
            return IDS_IMPORT_BAD_NAME;
        const std::wstring id = file.GetString(kCustomSection, L"ID", L"");
        if (!id.empty()) {
            CRegistry::WriteMachineString(L"", L"ID", id);
            CRegistry::WriteMachineString(L"", L"About", file.GetString(kCustomSection, L"About", L""));
        }
        // The options come first because StoreGlobal below acts on the Global option that they
        // carry.
        LoadOptionsFromFile(file);
        // The root follows "Global" before anything is written to it, so
        // that the connections and identities go where they will be read.
        m_importGlobalRefused = !StoreGlobal();
        m_connections->LoadFromFile(file);
        // The file adds to what the registry holds and replaces items of the
        // same names; nothing else is removed.
        m_profile->LoadIdentities();
        // A non-zero result is a message id. ShowImportError formats it with m_importBadName as
        // its argument.
        return m_profile->ImportIdentities(file, m_importBadName);
    } catch (const std::exception& error) {
        QxLog().Write(Severity::Error, L"Import from %s failed: %hs", path.c_str(), error.what());
        return IDS_IMPORT_FAILED;
    }
}

UINT CQuorvex::RunExport(const std::wstring& path, UINT waitTextId)
{
    // The tree is read here, on the main thread, where it may change; the
    // worker only writes the file.
    CIniFile file(path);
    try {
        BuildExport(file);
    } catch (const std::exception& error) {
        QxLog().Write(Severity::Error, L"Export to %s failed: %hs", path.c_str(), error.what());
        return IDS_EXPORT_FAILED;
    }
    const std::wstring version = GetVersionText(false);
    // The worker gets its own COM apartment and only writes the file built above, so errors in
    // building never reach it.
    return m_waitRunner->Run(m_mainWindow, waitTextId, [&file, &path, &version]() -> UINT {
        CComApartment apartment;
        try {
            file.Write(version);
            return 0;
        } catch (const std::exception& error) {
            QxLog().Write(Severity::Error, L"Export to %s failed: %hs", path.c_str(), error.what());
            return IDS_EXPORT_FAILED;
        }
    });
}

UINT CQuorvex::RunImport(const std::wstring& path, UINT waitTextId)
{
    CImportBatch batch(*this);
    return batch.Import(path, waitTextId);
}

// m_running is copied from m_started, so an import at start-up, before Start sets m_started,
// neither suspends nor resumes the engine.
CQuorvex::CImportBatch::CImportBatch(CQuorvex& engine) : m_engine(engine), m_running(engine.m_started)
{
    // The import replaces the tree: no update may run meanwhile, and the
    // status list lets go of the items first.
    if (m_running)
        m_engine.Suspend();
    m_engine.m_statusView->ClearItems();
    // The current identity is dropped because the import replaces the identities. LoadProfile,
    // here in the destructor or later in Start, sets it again.
    m_engine.m_currentIdentity = nullptr;
}

UINT CQuorvex::CImportBatch::Import(const std::wstring& path, UINT waitTextId)
{
    const UINT error = m_engine.m_waitRunner->Run(m_engine.m_mainWindow, waitTextId, [this, &path] {
        CComApartment apartment;
        return m_engine.ImportConfiguration(path);
    });
    // Only a result of 0 marks the batch imported. After a failure the destructor neither applies
    // nor saves options.
    if (error == 0)
        m_imported = true;
    return error;
}

CQuorvex::CImportBatch::~CImportBatch()
{
    if (m_imported) {
        // At start-up the options are applied once they are loaded.
        if (m_running)
            m_engine.ApplyOptions();
        // Also at start-up: the options are read from the registry next,
        // and a pre-configuration file is gone by the next start.
        m_engine.SaveOptions();
    }
    if (m_running) {
        m_engine.LoadProfile();
        m_engine.Resume();
        if (m_engine.m_mainWindow)
            PostMessageW(m_engine.m_mainWindow, kMsgUpdateAll, 0, 0);
    }
}

void CQuorvex::ShowImportError(UINT error, UINT icon)
{
    // The error id is the message's format, and the bad name is its argument. A message whose text
    // has no placeholder ignores the name.
    MessageBoxFmt(nullptr, MB_OK | icon, error, m_importBadName.c_str());
}

void CQuorvex::ShowGlobalRefused() const
{
    MessageBoxFmt(nullptr, MB_OK | MB_ICONWARNING, IDS_GLOBAL_NOT_CHANGED);
}

bool CQuorvex::InstallPlugin(const std::wstring& path)
{
    std::wstring source;
    if (!MakeFullPath(path, source))
        source = path;
    // Only NotAPlugin answers false, and so ends a start.
    switch (CPluginCatalog(m_programDirectory).Install(source)) {
    case CPluginCatalog::InstallResult::AlreadyInstalled:
        MessageBoxFmt(nullptr, MB_OK | MB_ICONINFORMATION, IDS_PLUGIN_ALREADY_INSTALLED);
        return true;
    case CPluginCatalog::InstallResult::NotAPlugin:
        MessageBoxFmt(nullptr, MB_OK | MB_ICONERROR, IDS_UNSUPPORTED_FILE);
        return false;
    case CPluginCatalog::InstallResult::Installed:
        MessageBoxFmt(nullptr, MB_OK | MB_ICONINFORMATION, IDS_PLUGIN_INSTALLED);
        return true;
    case CPluginCatalog::InstallResult::CopyFailed:
        break;
    }
    MessageBoxFmt(nullptr, MB_OK | MB_ICONERROR, IDS_PLUGIN_INSTALL_FAILED);
    return true;
}

bool CQuorvex::LoadOptions()
{
    // The skip flag is used once. It is cleared here, so a later LoadOptions reads every option.
    const bool skip = m_skip;
    m_skip = false;
    // Global is read from the machine's key even when there is no Options key, and defaults to 0.
    m_options.global = CRegistry::ReadMachineNumber(kOptionsKey, kGlobalValue, 0);
    if (skip) {
        m_options.stealthMode = 0;
        m_options.closeAfterUpdate = 0;
    }
    // Without an Options key the defaults stay, apart from Global and the values forced by skip.
    if (!CRegistry::SubKeyExists(L"", kOptionsKey))
        return true;

    CRegistryFields fields(FieldDirection::Load, kOptionsKey);
    // Machine-wide options are never loaded here. With skip set, options flagged kSkippable keep
    // their current values.
    ListOptionFields(m_options, fields, CQxOptions::kMachineWide | (skip ? unsigned{CQxOptions::kSkippable} : 0u));

    m_reportAddresses.clear();
    for (int n = 1;; ++n) {
        std::wstring address = CRegistry::ReadString(kReportAddressesKey, std::to_wstring(n), L"");
        if (address.empty())
            break;
        m_reportAddresses.push_back(std::move(address));
    }
    QxLog().LoadOptions();
    return true;
}

bool CQuorvex::StoreGlobal()
{
    const bool machineRoot = CRegistry::GetRoot() == HKEY_LOCAL_MACHINE;
    if (CRegistry::WriteMachineNumber(kOptionsKey, kGlobalValue, m_options.global)) {
        CRegistry::SetRoot(m_options.global ? HKEY_LOCAL_MACHINE : HKEY_CURRENT_USER);
        return true;
    }
    // Example: Global 1 under an HKCU root with a failed write resets Global to 0 and answers
    // false. Global 0 under HKCU with a failed write answers true.
    if ((m_options.global != 0) == machineRoot)
        return true;   // nothing was to change
    // Switching now would leave the configuration where it cannot be
    // written (or read back): it stays, and so does the option.
    m_options.global = machineRoot ? 1 : 0;
    QxLog().WriteId(Severity::Error, IDS_GLOBAL_NOT_CHANGED);
    return false;
}

bool CQuorvex::SaveOptions()
{
    // Global is stored first, so the other values go under the root it selects.
    bool saved = StoreGlobal();

    CRegistryFields fields(FieldDirection::Save, kOptionsKey);
    ListOptionFields(m_options, fields, CQxOptions::kMachineWide | CQxOptions::kNotSaved);
    // Each write is on the left of &&, so it is still attempted after an earlier failure, and
    // saved only gathers the failures.
    saved = fields.Saved() && saved;

    // The old numbered list is deleted first, so a shorter list leaves no stale numbers behind.
    saved = CRegistry::DeleteKey(kOptionsKey, L"ReportAddresses") && saved;
    for (size_t i = 0; i < m_reportAddresses.size(); ++i)
        saved = CRegistry::WriteString(kReportAddressesKey, std::to_wstring(i + 1), m_reportAddresses[i]) && saved;
    return QxLog().SaveOptions() && saved;
}

void CQuorvex::ApplyOptions()
{
    // The startup entry is written under the current root, which StoreGlobal may have changed.
    if (!m_startupEntry.Apply(m_options.startup != 0, CRegistry::GetRoot(), m_programPath))
        QxLog().Write(Severity::Debug, L"The startup value could not be changed (%lu)", GetLastError());

    std::wstring folder;
    // The cache goes under the all-users folder for a global configuration and under the local one
    // otherwise. A CreateDirectoryW failure, such as for an existing folder, is not checked.
    if (GetAppDataFolder(m_options.global ? AppDataKind::AllUsers : AppDataKind::Local, folder)) {
        m_cacheDirectory = folder + L"\\Cache\\";
        CreateDirectoryW(m_cacheDirectory.c_str(), nullptr);
    }

    // Bounds are applied before the retry options and the timer rules read the values.
    m_options.ApplyBounds();
    m_connections->SetRetryOptions(m_options.failureLimited != 0, m_options.failureAttempts,
                                   m_options.failureDelay);
    ApplyTimerRules();

    if (!m_options.rememberPos)
        CRegistry::DeleteValue(L"Status", L"WindowPos");

    // The reports start afresh with the options' recipients.
    m_notifiers.clear();
    std::vector<CSMTPAddress> recipients;
    // Addresses that do not parse are dropped. With none left, or with sendReport off, no notifier
    // exists and SendErrorReports does nothing.
    for (const std::wstring& text : m_reportAddresses)
        if (std::optional<CSMTPAddress> recipient = CSMTPAddress::Parse(text))
            recipients.push_back(std::move(*recipient));
    if (m_options.sendReport && !recipients.empty() && m_profile) {
        // The callback keeps a pointer to m_mainWindow, not its value. It sees the window set
        // later, and posts nothing once Exit clears the window.
        HWND* window = &m_mainWindow;
        m_notifiers.push_back(std::make_unique<CSmtpNotifier>(
            *m_profile, *this, std::move(recipients), [window](CNotifier* notifier) {
                return *window && PostMessageW(*window, kMsgReportSent, 0, reinterpret_cast<LPARAM>(notifier));
            }));
    }
}

void CQuorvex::SendErrorReports()
{
    for (const auto& notifier : m_notifiers)
        notifier->Notify();
}

void CQuorvex::OnReportSent(LPARAM notifier)
{
    // The LPARAM is only compared with the live notifiers, so a message for a notifier already
    // cleared by ApplyOptions or Exit is ignored.
    for (const auto& known : m_notifiers) {
        if (reinterpret_cast<LPARAM>(known.get()) == notifier) {
            known->OnComplete();
            return;
        }
    }
}

void CQuorvex::ApplyTimerRules()
{
    // Before Initialize has made the timers there is nothing to start or stop.
    if (!m_upgradeTimer)
        return;
    const bool connections = m_connections->GetCount() > 0;
    // Upgrade checks need an administrator, except on Windows Vista and later.
    const bool mayUpgrade = IsUserAdmin() || IsWindowsVistaOrGreater();
    const bool upgrade = connections && m_options.checkUpgrade && !m_stealthActive &&
                         !m_options.closeAfterUpdate && mayUpgrade;
    const bool inRow = connections && m_options.updateAgainInRow;
    // Starting a running timer keeps its count; a change of state restarts it.
    upgrade ? m_timers.StartTimer(m_upgradeTimer) : m_timers.StopTimer(m_upgradeTimer);
    inRow ? m_timers.StartTimer(m_inRowTimer) : m_timers.StopTimer(m_inRowTimer);
}

void CQuorvex::LoadProfile()
{
    m_statusView->ClearItems();
    // After a failed load there is no current identity. The message is shown and the status view
    // is refreshed empty.
    if (!LoadIdentities())
        MessageBoxFmt(nullptr, MB_OK | MB_ICONERROR, IDS_PROFILE_NO_MEMORY);
    RefreshIdentity();
    RefreshRows();
}

bool CQuorvex::LoadIdentities()
{
    // The identity is cleared first, so an exception leaves it null instead of pointing into the
    // replaced identities.
    m_currentIdentity = nullptr;
    try {
        m_profile->LoadIdentities();
        m_currentIdentity = m_profile->GetCurrentIdentity();
        return true;
    } catch (const std::exception& error) {
        QxLog().Write(Severity::Error, L"The identities could not be loaded: %hs", error.what());
        return false;
    }
}

std::vector<CData*> CQuorvex::GetCurrentDataItems() const
{
    return m_currentIdentity ? m_currentIdentity->GetDataItems() : std::vector<CData*>{};
}

void CQuorvex::CancelAndWaitForUpdates()
{
    m_cycle->CancelAll();
    // The tick is stopped meanwhile: an update whose result could not be
    // posted is finished by the wait itself.
    CUpdateQueue& queue = m_updateQueue;
    WaitUntil(IDS_WAIT_UPDATES, L"the running updates", [&queue] {
        CData::FinishLostResults(queue);
        return queue.GetRunningCount() == 0 && queue.GetQueuedCount() == 0;
    });
}

std::chrono::milliseconds CQuorvex::GetWaitLimit() const
{
    // The limit is twice the timeout and at least 2 seconds. A timeout of 30 gives 60 s, and 0 or
    // a negative value gives 2 s.
    return std::chrono::seconds(2 * std::max<std::int64_t>(m_options.timeout, 1));
}

bool CQuorvex::WaitUntil(UINT textId, const std::wstring& what, const std::function<bool()>& done)
{
    const std::chrono::milliseconds limit = GetWaitLimit();
    if (m_waitRunner->WaitUntil(m_mainWindow, textId, limit, done))
        return true;
    // On timeout the wait gives up with only a warning. CancelAndWaitForUpdates ignores the result
    // and goes on.
    QxLog().Write(Severity::Warning, L"Gave up waiting for %s after %u seconds.",
                  what.c_str(), static_cast<unsigned>(std::chrono::duration_cast<std::chrono::seconds>(limit).count()));
    return false;
}

void CQuorvex::Suspend()
{
    // From here on no update starts (the count is no longer 0), and the
    // tick that fires retry timers and the watching that posts address
    // changes stop before the running updates are cancelled and waited for.
    if (m_suspendCount++ != 0)
        return;
    m_enabled = false;
    // The stop event is also the DNS services' cancel event, so setting it lets their transfers
    // end before the wait below.
    SetEvent(m_stopEvent.get());
    CWebDetection::Get().SetCancelled(true);
    StopTick();
    m_connections->StopWatching();
    CancelAndWaitForUpdates();
    m_connections->ResetRetries();
    // Nothing counts as failed any more: the tray icon and the keyboard
    // light say so.
    m_cycle->StopBlinking();
    SetFailures(false);
    // Only a window that PopUpStatusWindow showed is hidden again. A window the user opened stays.
    if (m_statusAutoShown) {
        m_statusAutoShown = false;
        ShowStatusWindow(false);
    }
}

void CQuorvex::Resume()
{
    // A Resume without a matching Suspend stays at 0 and still restarts the engine.
    if (m_suspendCount > 0)
        --m_suspendCount;
    if (m_suspendCount != 0)
        return;
    m_enabled = true;
    ResetEvent(m_stopEvent.get());
    // The transfer settings are set on every resume, so option changes made while suspended take
    // effect.
    CWebDetection::Get().SetTransferSettings(m_userAgent, m_options.useIEProxySettings != 0);
    CWebDetection::Get().SetCancelled(false);
    if (m_options.autoDetectConnection)
        m_connections->StartWatching();
    StartTick();
    RefreshTrayIcon();
    m_cycle->OnResumed();
}

void CQuorvex::StartTick()
{
    m_ticking = true;
    // Without a main window the tick counts as running but no timer exists. With a window, a
    // failed SetTimer is reported and the flag is cleared.
    if (m_mainWindow && !SetTimer(m_mainWindow, kTimerTick, kTickInterval, nullptr)) {
        m_ticking = false;
        MessageBoxFmt(nullptr, MB_OK | MB_ICONERROR, IDS_TIMER_FAILED);
    }
}

void CQuorvex::StopTick()
{
    if (m_ticking && m_mainWindow)
        KillTimer(m_mainWindow, kTimerTick);
    m_ticking = false;
}

void CQuorvex::SetEnabled(bool enabled)
{
    if (enabled)
        Resume();
    else
        Suspend();
    // The stored option follows m_enabled, not the request. Enabling while another Suspend is
    // still open stores 0.
    m_options.enabled = m_enabled ? 1 : 0;
    CRegistry::WriteNumber(kOptionsKey, L"Enabled", m_options.enabled);
    RefreshTrayIcon();
}

void CQuorvex::RefreshTrayIcon()
{
    // Nothing is shown in stealth mode, where the icon has been removed.
    if (m_stealthActive)
        return;
    TrayState state;
    state.enabled = m_enabled;
    state.addresses = m_connections->GetOnlineAddresses();
    state.online = m_connections->IsAnyOnline();
    state.failures = m_failures;
    DWORD major = 0, minor = 0;
    // Long tooltips need shell version 5 or later.
    state.longTooltips = GetShellVersion(major, minor) && major >= 5;
    state.longVersion = GetVersionText(true);
    state.shortVersion = GetVersionText(false);

    const TrayAppearance appearance = DescribeTrayIcon(state);
    std::wstring arguments[3];
    // At most three arguments are resolved. Any argument the format uses beyond those receives an
    // empty string.
    for (size_t i = 0; i < appearance.arguments.size() && i < std::size(arguments); ++i)
        arguments[i] = ResolveText(appearance.arguments[i]);
    const std::wstring format = LoadResourceString(appearance.tooltipId);
    m_trayIcon->SetTooltip(
        FormatText(format.c_str(), arguments[0].c_str(), arguments[1].c_str(), arguments[2].c_str()));
    m_trayIcon->SetIcons(appearance.icons);
    m_trayIcon->Update();
}

void CQuorvex::EnterStealthMode()
{
    m_stealthActive = true;
    m_trayIcon->Remove();
}

void CQuorvex::SetStatusText(unsigned textId)
{
    m_statusTextId = textId;
    RefreshStatus(false);
}

void CQuorvex::SetFailures(bool failures)
{
    m_failures = failures;
    RefreshTrayIcon();
}

void CQuorvex::RefreshStatus(bool refreshRows)
{
    m_statusView->RefreshStatus(m_statusTextId, refreshRows);
}

void CQuorvex::RefreshIdentity()
{
    m_statusView->RefreshIdentity();
}

void CQuorvex::RefreshRows()
{
    m_statusView->RefreshRows();
}

void CQuorvex::ShowStatusWindow(bool show)
{
    m_statusAutoShown = false;
    m_statusView->Show(show);
}

void CQuorvex::PopUpStatusWindow()
{
    ShowStatusWindow(true);
    m_statusAutoShown = true;
}

void CQuorvex::Tick()
{
    m_timers.Tick();
    // An update whose result could not be posted is finished here, on the
    // thread that owns the tree; this also ends a wait for it. Last: like
    // any result, it may end the program (close after update).
    CData::FinishLostResults(m_updateQueue);
}

void CQuorvex::OnStartedAgain()
{
    // A second start leaves stealth mode, so the icon is shown again for the balloon.
    m_stealthActive = false;
    RefreshTrayIcon();
    m_trayIcon->ShowBalloon(LoadResourceString(IDS_APP_TITLE), LoadResourceString(IDS_ALREADY_RUNNING));
    MessageBeep(MB_ICONINFORMATION);
}

void CQuorvex::OnUpdateResult(WPARAM status, LPARAM item)
{
    // A result of an item that is no longer running (deleted meanwhile) is
    // dropped: the pointer may not be used.
    auto* data = reinterpret_cast<CData*>(item);
    if (m_updateQueue.IsRunning(data))
        data->OnResult(static_cast<int>(status));
}

bool CQuorvex::PostResult(int result, CData* item)
{
    // Without a window, GetLastError gives ERROR_INVALID_WINDOW_HANDLE, as after a failed
    // PostMessageW.
    if (!m_mainWindow) {
        ::SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return false;
    }
    return PostMessageW(m_mainWindow, kMsgUpdateResult, static_cast<WPARAM>(result), reinterpret_cast<LPARAM>(item));
}

void CQuorvex::WriteLog(LogLevel level, const std::wstring& text)
{
    // Any level other than Error and Debug is logged as information.
    const Severity severity = level == LogLevel::Error   ? Severity::Error
                              : level == LogLevel::Debug ? Severity::Debug
                                                         : Severity::Information;
    QxLog().Write(severity, L"%s", text.c_str());
}

CItemConnection* CQuorvex::FindConnection(std::wstring_view name)
{
    return m_connections->Find(name);
}

void CQuorvex::RefreshStatusRow(CData* item)
{
    m_statusView->RefreshRow(item);
}

SYSTEMTIME CQuorvex::Now() const
{
    SYSTEMTIME now;
    GetLocalTime(&now);
    return now;
}

std::unique_ptr<CServers> CQuorvex::CreateServers(int type, CItem* parent)
{
    return CreateServerList(type, parent, &m_ddnsEnvironment);
}

void CQuorvex::OnEngineTimer(CQxTimer* timer)
{
    // The cycle handles its own timers first. Of the rest only the upgrade timer acts, and any
    // other timer is ignored.
    if (m_cycle->OnEngineTimer(timer))
        return;
    if (timer == m_upgradeTimer) {
        QxLog().Write(Severity::Debug, L"Upgrade check due");
        m_upgrade->StartCheck(true);
    }
}

CQuorvex::CDispatchScope::~CDispatchScope()
{
    // Leaving the outermost handler runs an exit that was requested inside it.
    if (--m_engine.m_dispatchDepth == 0 && m_engine.m_exitRequested)
        m_engine.Exit();
}

bool CQuorvex::IsBusyForSleep() const
{
    return m_connections->GetPendingCount() > 0 || CNotifier::GetRunningCount() > 0 || IsUpgradeCheckRunning();
}

void CQuorvex::Exit()
{
    // Any call after the first has begun does nothing, including a nested call during the shutdown
    // itself.
    if (m_exiting)
        return;
    if (m_dispatchDepth > 0) {
        // Whatever is on the stack still uses the connections and items:
        // only make its waits end soon.
        if (!m_exitRequested) {
            m_exitRequested = true;
            QxLog().Write(Severity::Debug, L"Exit when the running handlers are done");
            m_cycle->CancelAll();
        }
        return;
    }
    // The flag is set before Suspend, so a call reached during the waits below returns at once.
    m_exiting = true;
    Suspend();
    // A report still being sent ends now.
    for (const auto& notifier : m_notifiers)
        notifier->Cancel();
    m_notifiers.clear();
    m_cycle->StopBlinking();
    m_connections->Destroy();
    m_trayIcon->Remove();
    m_statusView->Destroy();
    if (QxLog().IsEnabled())
        QxLog().WriteId(Severity::Information, IDS_LOG_SHUTTING_DOWN);
    m_sessionEvents->Unregister();
    if (m_mainWindow)
        DestroyWindow(m_mainWindow);
    // Clearing the handle stops PostResult and the report callback from posting afterwards.
    m_mainWindow = nullptr;
}
