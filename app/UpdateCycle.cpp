/*
 * Ties connection detection to the data items and to what the user sees. Connection events and
 * pass events arrive here. The cycle starts, cancels and releases item updates for a connection,
 * keeps the current addresses, shows balloons and plays sounds unless stealth is active, runs the
 * configured pages and commands, and blinks the Scroll Lock light on failures. Items come from
 * ForceUpdate's list while it is set, else from an injected source, else from the status view's
 * rows. After each pass, AfterPass waits for retries, arms the hold timer, hides the status window
 * or exits.
 */
#include "app/UpdateCycle.h"

#include <shellapi.h>

#include <string>

#include "core/Messages.h"
#include "app/Quorvex.h"
#include "app/QxLogFile.h"
#include "app/SoundEvents.h"
#include "config/Data.h"
#include "config/ItemRules.h"
#include "config/Registry.h"
#include "detection/Connections.h"
#include "detection/Connectoid.h"
#include "detection/DetectionRules.h"
#include "core/resource.h"
#include "util/Ansi.h"
#include "util/FormatText.h"
#include "util/NoCase.h"
#include "util/ProcessInfo.h"
#include "util/Resources.h"
#include "util/UniqueHandle.h"

namespace {

using Severity = CQxLogFile::Severity;

constexpr unsigned kErrorBalloonSeconds = 90;

// Statuses whose hold ends by itself; the hold timer comes back for them.
bool HoldsForAWhile(int status)
{
    return status == item_rules::kTooFrequent || status == item_rules::kServerFailure ||
           status == item_rules::kMaintenance;
}

}  // namespace

CUpdateCycle::CUpdateCycle(CQuorvex& engine)
    : m_engine(engine), m_commands([](const std::wstring& program, int result) {
          QxLog().Write(Severity::Debug, L"'%s' could not be started (%d)", program.c_str(), result);
      })
{
    // The list starts with one "(unavailable)" entry, so GetFirstAddress has a text before any
    // connection comes up.
    m_addresses.assign(1, LoadResourceString(IDS_UNAVAILABLE));
}

CUpdateCycle::~CUpdateCycle() = default;

std::vector<CData*> CUpdateCycle::Items() const
{
    // The forced list points at ForceUpdate's argument and is set only for the length of that
    // call.
    if (m_forcedItems)
        return *m_forcedItems;
    return m_itemSource ? m_itemSource() : m_engine.GetStatusView().GetRowItems(m_engine);
}

const CQxOptions& CUpdateCycle::GetOptions() const
{
    return m_engine.GetOptions();
}

bool CUpdateCycle::IsRecover() const
{
    return m_engine.IsRecover();
}

CQxTimerList& CUpdateCycle::GetTimers()
{
    return m_engine.GetTimers();
}

void CUpdateCycle::WriteLog(LogLevel level, const std::wstring& text)
{
    // Any level other than Warning and Debug is logged as information.
    const Severity severity = level == LogLevel::Warning ? Severity::Warning
                              : level == LogLevel::Debug ? Severity::Debug
                                                         : Severity::Information;
    QxLog().Write(severity, L"%s", text.c_str());
}

bool CUpdateCycle::ShowsBalloons() const
{
    // Stealth suppresses balloons whatever the option says.
    return GetOptions().showBalloons && !m_engine.IsStealthActive();
}

void CUpdateCycle::Balloon(const std::wstring& title, unsigned textId)
{
    if (ShowsBalloons())
        m_engine.GetTrayIcon().ShowBalloon(title, LoadResourceString(textId));
}

void CUpdateCycle::PlaySoundEvent(const wchar_t* name, bool repeat)
{
    if (!m_engine.IsStealthActive())
        m_engine.GetTrayIcon().PlaySoundEvent(name, repeat);
}

// ---- Items ----

int CUpdateCycle::StartItemUpdates(CConnectoid& connection, bool force)
{
    // A refused pass is remembered, so OnResumed starts it once the engine resumes; the result is
    // then 0 started.
    if (!m_engine.MayStartUpdates()) {
        m_passRefused = true;
        return 0;
    }
    int started = 0;
    // Items are started in row order; only those whose BeginUpdate accepts the connection are
    // counted.
    for (CData* item : Items())
        if (item->BeginUpdate(connection, force))
            ++started;
    return started;
}

void CUpdateCycle::CancelItems(CConnectoid& connection)
{
    const std::wstring name = connection.GetName();
    // Items are matched to the connection by name, ignoring case; items using other connections
    // keep running.
    for (CData* item : Items())
        if (EqualsNoCase(item->GetConnectionInUse(), name))
            item->Cancel();
}

void CUpdateCycle::ReleaseItems(CConnectoid& connection)
{
    for (CData* item : Items())
        item->Release(connection);
}

// ---- Connection events ----

void CUpdateCycle::OnFirstConnection(CConnectoid& connection)
{
    // The pages and commands get the address of the connection that came
    // up, not the "(unavailable)" of the moment before.
    std::wstring address = connection.GetAddressCopy();
    // When the connection knows no address yet, the first collected address is used, which may be
    // "(unavailable)".
    if (address.empty())
        address = GetFirstAddress();
    const CQxOptions& options = GetOptions();
    OpenConnectionPages(address);
    RunCommands(options.connectionCmd, address);
    CQxTimerList& timers = GetTimers();
    // The upgrade check starts only on the first connection, never in stealth, and not when the
    // program closes after the update.
    if (CQxTimer* upgrade = m_engine.GetUpgradeTimer()) {
        if (options.checkUpgrade && !m_engine.IsStealthActive() && !options.closeAfterUpdate) {
            timers.StartTimer(upgrade);
            QxLog().Write(Severity::Debug, L"Upgrade check due");
            m_engine.GetUpgrade().StartCheck(true);
        }
    }
    if (CQxTimer* inRow = m_engine.GetInRowTimer())
        options.updateAgainInRow ? timers.StartTimer(inRow) : timers.StopTimer(inRow);
}

void CUpdateCycle::OnConnectionAdded(CConnectoid& connection)
{
    Balloon(connection.GetName(), IDS_BALLOON_CONNECTED);
    PlaySoundEvent(CSoundEvents::kConnection, false);
    m_engine.RefreshStatus(true);
    CollectAddresses();
    m_engine.RefreshTrayIcon();
}

void CUpdateCycle::OnAddressChanged(CConnectoid& connection)
{
    Balloon(connection.GetName(), IDS_BALLOON_NEW_ADDRESS);
    connection.WaitForPendingUpdates();
    CollectAddresses();
    m_engine.RefreshTrayIcon();
    RunCommands(GetOptions().connectionCmd, GetFirstAddress());
}

void CUpdateCycle::OnConnectionRemoved(CConnectoid&)
{
    PlaySoundEvent(CSoundEvents::kDisconnection, false);
    m_engine.RefreshStatus(true);
    CollectAddresses();
    m_engine.RefreshTrayIcon();
}

void CUpdateCycle::ShowConnectionBalloon(CConnectoid& connection)
{
    Balloon(connection.GetName(), IDS_BALLOON_CONNECTED);
}

void CUpdateCycle::OnLastDisconnection()
{
    StopBlinking();
    CQxTimerList& timers = GetTimers();
    // All three timers are stopped; timers the engine does not have are skipped.
    for (CQxTimer* timer : {m_engine.GetUpgradeTimer(), m_engine.GetInRowTimer(), m_engine.GetHoldTimer()})
        if (timer)
            timers.StopTimer(timer);
    // Only a window that auto popup showed and that is not pinned is hidden again.
    if (GetOptions().autoPopup && m_engine.GetStatusView().IsShown() && !m_engine.IsPinned())
        m_engine.ShowStatusWindow(false);
    SetStatusText(IDS_STATUS_OFFLINE);
    RunCommands(GetOptions().disconnectionCmd, GetFirstAddress());
    // The flag is set by HangUpAndExit, which makes the last disconnection end the program.
    if (m_exitAfterDisconnection)
        m_engine.Exit();
}

// ---- Passes ----

void CUpdateCycle::SetBusy(bool busy)
{
    m_engine.GetStatusView().SetBusy(busy);
}

void CUpdateCycle::OnUpdatesStarted()
{
    ShowPending();
    SetStatusText(IDS_STATUS_UPDATING_SERVERS);
    SetBusy(true);
    // The status window is popped up only when it is not already shown.
    if (GetOptions().autoPopup && !m_engine.IsStealthActive() && !m_engine.GetStatusView().IsShown())
        m_engine.PopUpStatusWindow();
}

void CUpdateCycle::ShowPending()
{
    m_engine.GetStatusView().SetPendingCount(m_connections ? m_connections->GetPendingCount() : 0);
}

void CUpdateCycle::SetStatusText(unsigned textId)
{
    m_engine.SetStatusText(textId);
}

void CUpdateCycle::SetFailureIndication(bool failing)
{
    m_engine.SetFailures(failing);
    // A result that comes in while the engine is stopped lights nothing.
    if (failing && GetOptions().blinkIndicator && m_engine.MayStartUpdates())
        StartBlinking();
    else if (!failing)
        StopBlinking();
}

void CUpdateCycle::OnPassComplete()
{
    SetBusy(false);
    const std::vector<CData*> items = Items();
    if (ShowsBalloons()) {
        for (CData* item : items) {
            // The first item whose status has a help anchor gets the error balloon; the break
            // limits it to one balloon per pass.
            const int anchor = item_rules::GetStatusInfo(item->GetStatus()).helpAnchor;
            if (anchor == 0)
                continue;
            m_engine.GetTrayIcon().ShowErrorBalloon(
                item->GetStatusText(),
                FormatText(LoadResourceString(IDS_BALLOON_UPDATE_ERROR).c_str(), item->GetDisplayName().c_str()),
                anchor, kErrorBalloonSeconds);
            break;
        }
    }
    // Idle means no retry timer and nothing pending. For example, one retry timer makes idle
    // false, so no sound plays and AfterPass returns early.
    const bool idle = !m_connections || (m_connections->GetRetryTimerCount() == 0 && m_connections->GetPendingCount() == 0);
    // A cancelled pass plays no sound and sends no reports.
    if (!m_cancelled && idle) {
        if (!m_connections || m_connections->GetFailureCount() == 0) {
            PlaySoundEvent(CSoundEvents::kUpdateComplete, false);
        } else {
            SetStatusText(IDS_STATUS_SENDING_NOTIFICATIONS);
            m_engine.SendErrorReports();
            BOOL screenSaver = FALSE;
            // While the screen saver runs, the failure sound loops until the next sound, so it is
            // still playing when the user comes back.
            SystemParametersInfoW(SPI_GETSCREENSAVERRUNNING, 0, &screenSaver, 0);
            PlaySoundEvent(CSoundEvents::kUpdateFailed, screenSaver != FALSE);
        }
    }
    AfterPass();
}

void CUpdateCycle::AfterPass()
{
    if (m_connections) {
        // Disconnections are finished before the idle test; with retries or pending updates left,
        // the rest waits for a later pass.
        m_connections->FinishDisconnections();
        if (m_connections->GetRetryTimerCount() > 0 || m_connections->GetPendingCount() > 0)
            return;
    }
    const CQxOptions& options = GetOptions();
    // The hold timer is armed once if any held item has a status whose hold ends by itself.
    if (!m_cancelled && options.failureLimited && m_engine.GetHoldTimer()) {
        for (CData* item : Items()) {
            if (item->IsOnHold() && HoldsForAWhile(item->GetStatus())) {
                GetTimers().StartTimer(m_engine.GetHoldTimer());
                break;
            }
        }
    }
    if (m_connections && m_connections->IsAnyOnline())
        SetStatusText(IDS_STATUS_ONLINE);
    if (options.autoPopup && m_engine.GetStatusView().IsShown() && !m_engine.IsPinned())
        m_engine.ShowStatusWindow(false);
    // With closeAfterUpdate every finished pass ends the program.
    if (options.closeAfterUpdate)
        m_engine.Exit();
}

void CUpdateCycle::ForceUpdate(const std::vector<CData*>& items)
{
    if (!m_connections || items.empty())
        return;
    // The pointer is cleared as soon as UpdateAll returns, so Items falls back to the rows.
    m_forcedItems = &items;
    m_connections->UpdateAll(true);
    m_forcedItems = nullptr;
}

void CUpdateCycle::UpdateAllOnline()
{
    if (m_connections)
        m_connections->UpdateAll(false);
}

void CUpdateCycle::OnResumed()
{
    // Only a pass refused by MayStartUpdates is repeated on resume.
    if (!m_passRefused)
        return;
    m_passRefused = false;
    UpdateAllOnline();
}

void CUpdateCycle::OnConfigurationChanged()
{
    if (!m_connections)
        return;
    // Connections are checked again only when auto detection is on; the update of the online ones
    // runs either way.
    if (GetOptions().autoDetectConnection)
        m_connections->CheckAll();
    UpdateAllOnline();
}

void CUpdateCycle::CancelAll()
{
    m_cancelled = true;
    SetBusy(false);
    for (CData* item : Items())
        item->Cancel();
    ShowPending();
}

void CUpdateCycle::HangUpAndExit()
{
    m_exitAfterDisconnection = true;
    // Pending updates are cancelled and waited for before the connections are hung up and waited
    // for, then the program exits. The flag set above also makes OnLastDisconnection exit if it
    // runs during the wait.
    if (m_connections && m_connections->GetPendingCount() > 0) {
        CancelAll();
        m_connections->WaitForUpdates();
    }
    if (m_connections && m_connections->IsAnyOnline()) {
        m_connections->DisconnectAll();
        m_connections->WaitForDisconnections();
    }
    m_engine.Exit();
}

void CUpdateCycle::HangUp()
{
    // HangUp returns after starting the disconnections; the exit, when the flag asks for it, comes
    // from OnLastDisconnection.
    if (m_connections && m_connections->IsAnyOnline()) {
        m_connections->DisconnectAll();
        return;
    }
    if (m_exitAfterDisconnection)
        m_engine.Exit();
}

bool CUpdateCycle::OnEngineTimer(CQxTimer* timer)
{
    if (timer == m_engine.GetHoldTimer()) {
        // The hold timer fires once: it is stopped before the pass it starts.
        GetTimers().StopTimer(timer);
        UpdateAllOnline();
        return true;
    }
    if (timer == m_engine.GetInRowTimer()) {
        // The in-row timer keeps running, so old items are checked again at each tick.
        ForceOldUpdates();
        return true;
    }
    return false;
}

void CUpdateCycle::ForceOldUpdates()
{
    if (!m_connections || !m_engine.MayStartUpdates())
        return;
    // Ages are whole days, rounded down. With inRowDelay 3, an item last updated 4 days and 2
    // hours ago gives 4 >= 3 and is forced, while one 2.9 days old gives 2 and is skipped.
    const std::int64_t now = CData::ToSeconds(m_engine.Now());
    const std::int64_t days = GetOptions().inRowDelay;
    const std::vector<CConnectoid*> connected = m_connections->GetConnected();
    int started = 0;
    // Each item is offered to every connected connection; BeginUpdate decides whether it takes
    // that one.
    for (CConnectoid* connection : connected) {
        for (CData* item : Items()) {
            const SYSTEMTIME& last = item->GetLastUpdateTime();
            // Only up-to-date items are forced, and a year before 1999 counts as never updated.
            if (item->GetStatus() != item_rules::kUpToDate || last.wYear < 1999)
                continue;
            if ((now - CData::ToSeconds(last)) / 86400 >= days && item->BeginUpdate(*connection, true))
                ++started;
        }
    }
    if (started > 0)
        OnUpdatesStarted();
}

// ---- Waiting ----

void CUpdateCycle::ProcessMessages()
{
    MSG message;
    // Drains the queue. WM_QUIT is posted again so that the outer message loop ends too.
    while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
        if (message.message == WM_QUIT) {
            PostQuitMessage(static_cast<int>(message.wParam));
            break;
        }
        TranslateMessage(&message);
        DispatchMessageW(&message);
    }
}

bool CUpdateCycle::WaitUntil(unsigned textId, const std::wstring& what, const std::function<bool()>& done)
{
    return m_engine.WaitUntil(textId, what, done);
}

// ---- Side actions ----

std::wstring CUpdateCycle::GetFirstAddress() const
{
    // An empty list still yields "(unavailable)", loaded fresh from the resources.
    return m_addresses.empty() ? LoadResourceString(IDS_UNAVAILABLE) : m_addresses.front();
}

void CUpdateCycle::OpenConnectionPages(const std::wstring& address)
{
    // SplitUrls puts the address into each URL, and each URL is opened by the shell's default
    // handler.
    for (const std::wstring& url : detection_rules::SplitUrls(GetOptions().connectionUrl, address))
        ShellExecuteW(nullptr, L"open", url.c_str(), nullptr, nullptr, SW_SHOWNORMAL);
}

void CUpdateCycle::RunCommands(const std::wstring& list, const std::wstring& address)
{
    for (const detection_rules::Command& command : detection_rules::SplitCommands(list, address)) {
        // With testRunningApp, a program that is already running is not started again.
        if (GetOptions().testRunningApp && IsProgramRunning(command.program))
            continue;
        m_commands.Launch(command.program, command.parameters);
    }
}

void CUpdateCycle::CollectAddresses()
{
    m_addresses = m_connections ? m_connections->GetOnlineAddresses() : std::vector<std::wstring>();
    // The list always keeps at least one entry. Two addresses give the file text "a\nb\n".
    if (m_addresses.empty())
        m_addresses.assign(1, LoadResourceString(IDS_UNAVAILABLE));
    std::wstring text;
    for (const std::wstring& address : m_addresses)
        text += address + L'\n';
    m_engine.GetStatusView().SetAddresses(m_addresses);
    if (!GetOptions().ipFileName.empty() && !text.empty())
        WriteAddressFile(text);
}

void CUpdateCycle::WriteAddressFile(const std::wstring& text)
{
    // A nonzero IPLogAppend appends to the file; otherwise each call replaces it.
    const bool append = CRegistry::ReadNumber(L"Options", L"IPLogAppend", 0) != 0;
    UniqueFile file(CreateFileW(GetOptions().ipFileName.c_str(), append ? FILE_APPEND_DATA : GENERIC_WRITE,
                                FILE_SHARE_READ, nullptr, append ? OPEN_ALWAYS : CREATE_ALWAYS,
                                FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!file) {
        QxLog().Write(Severity::Debug, L"The address file %s could not be written (%lu)",
                      GetOptions().ipFileName.c_str(), GetLastError());
        return;
    }
    // The addresses and "(unavailable)" are plain ASCII in the program's
    // own texts; anything else is written in the ANSI code page.
    const std::string bytes = ToAnsi(text);
    DWORD written = 0;
    WriteFile(file.get(), bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr);
}

// ---- Keyboard light ----

void CUpdateCycle::StartBlinking()
{
    if (m_blinking || !m_connections || !m_connections->IsAnyOnline())
        return;
    // The light's state at the start is recorded so that StopBlinking can restore it.
    m_lightAtStart = (GetKeyState(VK_SCROLL) & 1) != 0;
    m_blinkPhase = m_lightAtStart;
    // Blinking counts as on only when the timer could be set.
    if (HWND window = m_engine.GetMainWindow())
        m_blinking = SetTimer(window, kTimerBlink, kBlinkInterval, nullptr) != 0;
}

namespace {

void PressScrollLock()
{
    // A press followed by a release toggles the Scroll Lock state once.
    keybd_event(VK_SCROLL, 0x46, KEYEVENTF_EXTENDEDKEY, 0);
    keybd_event(VK_SCROLL, 0x46, KEYEVENTF_EXTENDEDKEY | KEYEVENTF_KEYUP, 0);
}

}  // namespace

void CUpdateCycle::OnBlinkTick()
{
    if (!m_blinking)
        return;
    m_blinkPhase = !m_blinkPhase;
    // The key is pressed only when the light differs from the phase, so a toggle made by the user
    // in between is corrected at the next tick.
    if (((GetKeyState(VK_SCROLL) & 1) != 0) != m_blinkPhase)
        PressScrollLock();
}

void CUpdateCycle::StopBlinking()
{
    if (!m_blinking)
        return;
    m_blinking = false;
    if (HWND window = m_engine.GetMainWindow())
        KillTimer(window, kTimerBlink);
    // The light is put back to its state from before blinking began.
    if (((GetKeyState(VK_SCROLL) & 1) != 0) != m_lightAtStart)
        PressScrollLock();
}
