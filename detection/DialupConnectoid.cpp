/*
 * Drives one phonebook dial-up connection through the engine's connectoid life. Create makes three
 * timers (schedule, drop check and redial), and ApplySettings normalizes the settings and starts
 * or stops those timers. OnConnected dials and reads the projected address, and after a failed
 * automatic dial it retries through the redial timer. OnDisconnected hangs up and may reconnect
 * after a drop. Every remote-access call goes through Api, which also logs the back-end
 * announcement once. The drop check runs a line test on its own thread and posts a disconnect
 * back, so it is joined before closing or destruction.
 */
#include "detection/DialupConnectoid.h"

#include <lmcons.h>

#include "config/IniFile.h"
#include "config/Registry.h"
#include "config/Section.h"
#include "core/Messages.h"
#include "core/QxTimer.h"
#include "core/QxTimerList.h"
#include "core/resource.h"
#include "detection/DeviceClasses.h"
#include "detection/ConnectionEngine.h"
#include "detection/ConnectionWindows.h"
#include "detection/Connections.h"
#include "detection/DialupApi.h"
#include "detection/ProprietaryConnectoid.h"
#include "detection/WebDetection.h"
#include "util/FormatText.h"
#include "util/Resources.h"

namespace {

constexpr wchar_t kAutoConnect[] = L"AutoConnect";
constexpr wchar_t kConnectOnLaunch[] = L"ConnectOnLaunch";
constexpr wchar_t kCheckDrop[] = L"CheckDrop";
constexpr wchar_t kCheckDropDelay[] = L"CheckDropDelay";
constexpr wchar_t kReconnectDrop[] = L"ReconnectDrop";
constexpr wchar_t kRedialAttempts[] = L"RedialAttempts";
constexpr wchar_t kRedialDelay[] = L"RedialDelay";
constexpr wchar_t kRedialLimited[] = L"RedialLimited";
constexpr wchar_t kSchedules[] = L"Schedules";
constexpr wchar_t kOptionsKey[] = L"Options";
constexpr wchar_t kRedialCountdown[] = L"RedialCountdown";
// Seconds the user has to cancel a scheduled hang-up.
constexpr int kHangUpCountdownSeconds = 10;
constexpr DWORD kRedialCountdownDefault = 10;
// Pause taken when a hang-up call answers non-zero, meaning the line was not hung up at once.
constexpr DWORD kHangUpSettleMs = 3000;
// A value that is no schedule entry: reading stops there.
constexpr DWORD kNoEntry = 0xFFFFFFFF;


// Reads values named 1, 2, 3 and so on until one fails to decode. A missing value reads as
// kNoEntry, which has bits outside any entry, so the list ends at the first gap. The result is
// then sorted and made one entry per minute.
bool ReadSchedule(const std::function<DWORD(const std::wstring&)>& read, std::vector<std::uint32_t>& schedule)
{
    schedule.clear();
    for (int n = 1;; ++n) {
        const DWORD value = read(std::to_wstring(n));
        if (!dialup_rules::Decode(value))
            break;
        schedule.push_back(value);
    }
    dialup_rules::Normalize(schedule);
    return true;
}

}  // namespace

CDialupConnectoid::CDialupConnectoid() : CDialupConnectoid(kDialup, std::wstring()) {}

CDialupConnectoid::CDialupConnectoid(std::wstring entry) : CDialupConnectoid(kDialup, std::move(entry)) {}

CDialupConnectoid::CDialupConnectoid(int type, std::wstring name) : CConnectoid(type, std::move(name)) {}

CDialupConnectoid::~CDialupConnectoid()
{
    // The drop-check thread captures this, so it has to end before the members are destroyed.
    JoinDropCheck();
}

CDialupApi& CDialupConnectoid::Api() const
{
    CDialupApi& api = CDialupApi::Get();
    if (CConnectionEngine* engine = GetEngine()) {
        // TakeAnnouncement is non-empty only once per process, so the back-end is logged at the
        // first call that has an engine.
        const std::wstring announcement = api.TakeAnnouncement();
        if (!announcement.empty())
            engine->WriteLog(CConnectionEngine::LogLevel::Information, announcement);
    }
    return api;
}

// ---- What the kind answers ----

std::wstring CDialupConnectoid::GetDescription() const
{
    std::wstring text = GetName();
    if (!GetDescriptionText().empty())
        text += L"\n" + GetDescriptionText();
    return text;
}

unsigned CDialupConnectoid::GetTypeNameId() const
{
    return IDS_GROUP_DIALUP;
}

// Looks for the active connection whose entry name equals this entry's, ignoring case, and takes
// its IPv4 projection. It answers false when not connected, on any API error, or when the
// projection has no address. Only the first matching connection is examined.
bool CDialupConnectoid::GetAddress(std::wstring& address)
{
    CDialupApi& api = Api();
    std::vector<CDialupApi::Connection> connections;
    if (api.EnumConnections(connections) != 0)
        return false;
    const std::wstring name = GetName();
    for (const CDialupApi::Connection& connection : connections) {
        if (_wcsicmp(connection.entryName.c_str(), name.c_str()) != 0)
            continue;
        std::wstring projected;
        if (api.GetProjectedAddress(connection.handle, projected) != 0 || projected.empty())
            return false;
        address = projected;
        return true;
    }
    return false;
}

bool CDialupConnectoid::GetUserName(std::wstring& userName) const
{
    std::wstring saved;
    // A user name saved in the entry wins; otherwise the name of the user running the process is
    // used.
    if (Api().GetEntryUserName(GetName(), saved) == 0 && !saved.empty()) {
        userName = saved;
        return true;
    }
    wchar_t buffer[UNLEN + 1];
    DWORD size = UNLEN + 1;
    if (!::GetUserNameW(buffer, &size))
        return false;
    userName = buffer;
    return true;
}

bool CDialupConnectoid::LocateEntry()
{
    // Starts as absent so that any failure below leaves the entry marked missing.
    SetPresent(false);
    if (GetName().empty())
        return false;
    std::wstring device;
    std::wstring type;
    if (Api().GetEntryDevice(GetName(), device, type) != 0)
        return false;
    SetDescription(device);
    // The device type alone decides VPN, compared without case.
    m_vpn = _wcsicmp(type.c_str(), L"vpn") == 0;
    SetPresent(true);
    return true;
}

bool CDialupConnectoid::ShowSystemProperties()
{
    const HWND owner = GetSet() ? GetSet()->GetWindow() : nullptr;
    return Api().EditEntry(owner, GetName());
}

void CDialupConnectoid::OnDeviceArrival(const GUID& interfaceClass)
{
    // Only modem arrivals matter. When the entry is found again, the device is logged and the
    // entry passes to HandleConnected.
    if (!IsEqualGUID(interfaceClass, kModemClass) || !LocateEntry())
        return;
    if (CConnectionEngine* engine = GetEngine())
        engine->WriteLog(CConnectionEngine::LogLevel::Debug,
                         FormatText(LoadResourceString(IDS_LOG_DEVICE_PLUGGED).c_str(), GetDescriptionText().c_str()));
    HandleConnected();
}

void CDialupConnectoid::OnDeviceRemoval(const GUID& interfaceClass)
{
    if (!IsEqualGUID(interfaceClass, kModemClass))
        return;
    // The old device name is kept for the log. If the entry is still found, its device remains and
    // nothing happens; only a lost entry logs the removal and disconnects.
    const std::wstring device = GetDescriptionText();
    if (LocateEntry())
        return;
    if (CConnectionEngine* engine = GetEngine())
        engine->WriteLog(CConnectionEngine::LogLevel::Debug,
                         FormatText(LoadResourceString(IDS_LOG_DEVICE_UNPLUGGED).c_str(), device.c_str()));
    HandleDisconnected();
}

// ---- Life ----

bool CDialupConnectoid::Create()
{
    if (!CConnectoid::Create())
        return false;
    // A timer allocation failure makes Create answer false instead of throwing out of it.
    try {
        CreateTimers();
    } catch (const std::bad_alloc&) {
        return false;
    }
    ApplySettings();
    return true;
}

void CDialupConnectoid::CreateTimers()
{
    CQxTimerList& timers = GetEngine()->GetTimers();
    // Each timer is created only if missing, so a second Create makes no duplicates. The drop and
    // redial periods come from the settings of that moment, and ApplySettings resets them later.
    if (!m_scheduleTimer)
        m_scheduleTimer = timers.CreateTimer(*this, kScheduleTick);
    if (!m_dropTimer)
        m_dropTimer = timers.CreateTimer(*this, static_cast<int>(m_settings.checkDropDelay));
    if (!m_redialTimer)
        m_redialTimer = timers.CreateTimer(*this, static_cast<int>(m_settings.redialDelay));
}

void CDialupConnectoid::Close()
{
    CConnectoid::Close();
    JoinDropCheck();
    DeleteTimers();
}

void CDialupConnectoid::DeleteTimers()
{
    CConnectionEngine* engine = GetEngine();
    // Pointers are cleared even without an engine, so a closed object keeps no timer.
    for (CQxTimer** timer : {&m_scheduleTimer, &m_dropTimer, &m_redialTimer}) {
        if (*timer && engine)
            engine->GetTimers().DeleteTimer(*timer);
        *timer = nullptr;
    }
}

void CDialupConnectoid::ApplySettings()
{
    // Refreshes the device and VPN flag. A checkDropDelay of 0 becomes the default and switches
    // the check off.
    LocateEntry();
    dialup_rules::NormalizeCheckDrop(m_settings.checkDropDelay, m_settings.checkDrop);
    if (m_dropTimer)
        m_dropTimer->SetPeriod(static_cast<int>(m_settings.checkDropDelay));
    // An attempt count at or past the new limit restarts at 1; for example, attempt 3 with the
    // limit lowered to 2 becomes 1.
    if (m_dialAttempt >= static_cast<int>(m_settings.redialAttempts))
        m_dialAttempt = 1;
    if (m_redialTimer)
        m_redialTimer->SetPeriod(static_cast<int>(m_settings.redialDelay));
    // Automatic connecting needs a schedule, so with an empty one the option is turned off.
    if (m_settings.autoConnect && m_schedule.empty())
        m_settings.autoConnect = false;
    UpdateTimers();
}

void CDialupConnectoid::SetSchedule(std::vector<std::uint32_t> schedule)
{
    dialup_rules::Normalize(schedule);
    m_schedule = std::move(schedule);
}

void CDialupConnectoid::SetTimerRunning(CQxTimer* timer, bool run)
{
    CConnectionEngine* engine = GetEngine();
    // Does nothing without a timer or engine, or when the timer is already in the wanted state.
    if (!timer || !engine || timer->IsActive() == run)
        return;
    if (run)
        engine->GetTimers().StartTimer(timer);
    else
        engine->GetTimers().StopTimer(timer);
}

void CDialupConnectoid::UpdateTimers()
{
    SetTimerRunning(m_scheduleTimer, m_settings.autoConnect);
    // The drop timer runs only while the line is up and the drop check is on.
    SetTimerRunning(m_dropTimer, IsConnected() && m_settings.checkDrop);
}

void CDialupConnectoid::WriteLog(unsigned textId, int number)
{
    if (CConnectionEngine* engine = GetEngine())
        engine->WriteLog(CConnectionEngine::LogLevel::Information,
                         FormatText(LoadResourceString(textId).c_str(), GetName().c_str(), number));
}

// ---- Dialling ----

bool CDialupConnectoid::Dial(int reason)
{
    // An existing dial counts as success, and no second dial is made.
    if (IsDialed())
        return true;
    CDialupApi& api = Api();
    api.LeaveOfflineMode();
    ULONG_PTR handle = 0;
    // Reason 1 dials unattended. The set's window, if any, owns the dial UI. A failure leaves no
    // dial handle.
    if (api.Dial(GetSet() ? GetSet()->GetWindow() : nullptr, GetName(), reason == 1, handle) != 0) {
        m_dialHandle = kNoDial;
        return false;
    }
    m_dialHandle = handle;
    return true;
}

void CDialupConnectoid::HangUp()
{
    if (!IsDialed())
        return;
    // Waits only when the hang-up did not end the line at once; the handle is dropped either way.
    if (Api().HangUp(m_dialHandle) != 0)
        Sleep(kHangUpSettleMs);
    m_dialHandle = kNoDial;
}

bool CDialupConnectoid::OnConnected(int reason)
{
    // Dials only when not yet connected. The line is marked connected first and then dialled, and
    // its address is read. A dial without an address is hung up. Any failure unmarks the line and
    // may start the redial timer.
    if (!IsConnected()) {
        SetConnected(true);
        WriteLog(IDS_LOG_DIALING, m_dialAttempt);
        bool up = false;
        if (Dial(reason)) {
            std::wstring address;
            if (GetAddress(address)) {
                SetAddress(address);
                up = true;
            } else {
                HangUp();
            }
        }
        if (!up) {
            SetConnected(false);
            // With a limited automatic dial and 3 attempts, a failed attempt 1 starts the timer
            // and OnRedialTick raises the count to 2. After attempt 3 fails, MayRedial answers
            // false and redialling stops.
            if (dialup_rules::MayRedial(reason, m_settings.redialLimited, m_dialAttempt,
                                        static_cast<int>(m_settings.redialAttempts)))
                SetTimerRunning(m_redialTimer, true);
            return false;
        }
    }
    // Success, or a line already up, stops any pending redial and resets the attempt count before
    // the base class runs.
    SetTimerRunning(m_redialTimer, false);
    m_dialAttempt = 1;
    CConnectoid::OnConnected(reason);
    UpdateTimers();
    return true;
}

bool CDialupConnectoid::OnDisconnected(int reason)
{
    // Hangs up only a line this object dialled, after pending messages are handled; the hang-up is
    // logged only while still marked connected.
    if (IsDialed()) {
        if (CConnectionEngine* engine = GetEngine())
            engine->ProcessMessages();
        if (IsConnected())
            WriteLog(IDS_LOG_HANGING_UP);
        HangUp();
    }
    CConnectoid::OnDisconnected(reason);
    UpdateTimers();
    // Reason 1, a drop, reconnects when ReconnectDrop is set and the redial countdown answers
    // true.
    if (reason == 1 && m_settings.reconnectDrop && RunCountdown(1, -1))
        ConnectAutomatically();
    return true;
}

void CDialupConnectoid::ConnectAutomatically()
{
    CConnectionEngine* engine = GetEngine();
    // Updates start only after a successful connection, and AfterPass runs only when they started
    // and there is an engine.
    if (OnConnected(1) && StartUpdates() && engine)
        engine->AfterPass();
}

void CDialupConnectoid::OnStartup()
{
    if (m_settings.connectOnLaunch)
        ConnectAutomatically();
}

// kind 0: hang-up countdown (stops when the line went down), 1: redial
// countdown (stops when the line came up). seconds < 0: the option.
bool CDialupConnectoid::RunCountdown(int kind, int seconds)
{
    using Countdown = CConnectionWindows::Countdown;
    // A negative count reads the redial countdown from the Options key, defaulting to 10 seconds.
    if (seconds < 0)
        seconds = static_cast<int>(CRegistry::ReadNumber(kOptionsKey, kRedialCountdown, kRedialCountdownDefault));
    // The countdown stops when the awaited state arrives: the line going down for a hang-up, or
    // coming up for a redial.
    const std::function<bool()> stop = kind == 0 ? std::function<bool()>([this] { return !IsConnected(); })
                                                 : std::function<bool()>([this] { return IsConnected(); });
    CConnectionWindows* windows = GetSet() ? GetSet()->GetWindows() : nullptr;
    // Without windows there is no countdown. The answer is whether the stop state has not arrived;
    // for example, a redial goes ahead while the line is still down.
    if (!windows)
        return !stop();
    return windows->RunCountdown(kind == 0 ? Countdown::HangUp : Countdown::Redial, GetName(), seconds, stop);
}

// ---- Timers ----

void CDialupConnectoid::OnTimer(CQxTimer* timer)
{
    // The base retry timer goes to the base class; the other three are handled by this kind.
    if (timer == GetRetryTimer())
        CConnectoid::OnTimer(timer);
    else if (timer == m_scheduleTimer)
        OnScheduleTick();
    else if (timer == m_dropTimer)
        StartDropCheck();
    else if (timer == m_redialTimer)
        OnRedialTick();
}

void CDialupConnectoid::OnScheduleTick()
{
    // A clock set by a test replaces the local time.
    const SYSTEMTIME now = m_clock ? m_clock() : [] {
        SYSTEMTIME local;
        GetLocalTime(&local);
        return local;
    }();
    const dialup_rules::LocalMinute minute{now.wYear, now.wMonth, now.wDay, now.wHour, now.wMinute};
    // Decide reports a hang-up only once per minute, through m_lastHangUp, so later ticks in that
    // minute start no second countdown.
    switch (dialup_rules::Decide(m_schedule, IsConnected(), minute, m_lastHangUp)) {
    case dialup_rules::ScheduledAction::HangUp:
        // A scheduled hang-up first runs a 10-second countdown and disconnects only when the
        // countdown answers true.
        if (RunCountdown(0, kHangUpCountdownSeconds)) {
            WriteLog(IDS_LOG_SCHEDULED_DISCONNECT);
            Disconnect(0);
        }
        break;
    case dialup_rules::ScheduledAction::Dial:
        WriteLog(IDS_LOG_SCHEDULED_CONNECT);
        ConnectAutomatically();
        break;
    case dialup_rules::ScheduledAction::None:
        break;
    }
}

void CDialupConnectoid::OnRedialTick()
{
    // The count rises before the timer stops. If the line is already connected, no countdown runs,
    // and OnConnected then finds the line up and resets the count to 1.
    ++m_dialAttempt;
    SetTimerRunning(m_redialTimer, false);
    if (!IsConnected() && !RunCountdown(1, -1))
        return;
    ConnectAutomatically();
}

void CDialupConnectoid::StartDropCheck()
{
    // At most one check runs at a time; the finished previous thread is joined before a new one
    // starts.
    if (m_checkRunning)
        return;
    JoinDropCheck();
    LineTest test = m_lineTest;
    if (!test)
        test = [](const std::wstring& address) { return CWebDetection::Get().OnlineTest(address); };
    // The thread gets its own copies of the test and the address.
    const std::wstring address = GetAddressCopy();
    m_checkRunning = true;
    try {
        m_checkThread = std::thread([this, test, address] {
            // A failed test marks the line dropped and posts kMsgDisconnected, so the disconnect
            // is handled where that message is processed.
            if (!test(address)) {
                SetDropped(true);
                Post(kMsgDisconnected);
            }
            m_checkRunning = false;
        });
    } catch (const std::system_error&) {
        // If the thread cannot start, the flag is reset so that a later tick can try again.
        m_checkRunning = false;
    }
}

void CDialupConnectoid::JoinDropCheck()
{
    if (m_checkThread.joinable())
        m_checkThread.join();
}

// ---- Persistence ----

void CDialupConnectoid::LoadFromRegistry()
{
    CConnectoid::LoadFromRegistry();
    // Missing values take the same defaults as Settings.
    m_settings.autoConnect = CRegistry::ReadNumber(kAutoConnect, 0) != 0;
    m_settings.connectOnLaunch = CRegistry::ReadNumber(kConnectOnLaunch, 0) != 0;
    m_settings.checkDrop = CRegistry::ReadNumber(kCheckDrop, 0) != 0;
    m_settings.checkDropDelay = CRegistry::ReadNumber(kCheckDropDelay, dialup_rules::kDefaultCheckDropDelay);
    m_settings.reconnectDrop = CRegistry::ReadNumber(kReconnectDrop, 0) != 0;
    m_settings.redialAttempts = CRegistry::ReadNumber(kRedialAttempts, 3);
    m_settings.redialDelay = CRegistry::ReadNumber(kRedialDelay, 60);
    m_settings.redialLimited = CRegistry::ReadNumber(kRedialLimited, 1) != 0;
    CRegSection section(kSchedules);
    // The schedule is read from the Schedules section.
    ReadSchedule([](const std::wstring& name) { return CRegistry::ReadNumber(name, kNoEntry); }, m_schedule);
}

bool CDialupConnectoid::SaveToRegistry() const
{
    bool ok = CConnectoid::SaveToRegistry();
    // Each write runs even after an earlier failure, and ok tells whether all of them worked.
    ok = CRegistry::WriteNumber(kAutoConnect, m_settings.autoConnect ? 1 : 0) && ok;
    ok = CRegistry::WriteNumber(kConnectOnLaunch, m_settings.connectOnLaunch ? 1 : 0) && ok;
    ok = CRegistry::WriteNumber(kCheckDrop, m_settings.checkDrop ? 1 : 0) && ok;
    ok = CRegistry::WriteNumber(kCheckDropDelay, m_settings.checkDropDelay) && ok;
    ok = CRegistry::WriteNumber(kReconnectDrop, m_settings.reconnectDrop ? 1 : 0) && ok;
    ok = CRegistry::WriteNumber(kRedialAttempts, m_settings.redialAttempts) && ok;
    ok = CRegistry::WriteNumber(kRedialDelay, m_settings.redialDelay) && ok;
    ok = CRegistry::WriteNumber(kRedialLimited, m_settings.redialLimited ? 1 : 0) && ok;
    // The old Schedules key is deleted first so that no entries remain past the new count. A list
    // shrinking from 5 to 3 would otherwise keep 4 and 5, and the loader would read them back.
    CRegistry::DeleteKey(CRegSection::GetCurrentPath(), kSchedules);
    CRegSection section(kSchedules);
    for (size_t i = 0; i < m_schedule.size(); ++i)
        ok = CRegistry::WriteNumber(std::to_wstring(i + 1), m_schedule[i]) && ok;
    return ok;
}

void CDialupConnectoid::LoadFromFile(const CIniFile& file)
{
    CConnectoid::LoadFromFile(file);
    m_settings.autoConnect = file.GetInteger(kAutoConnect, 0) != 0;
    m_settings.connectOnLaunch = file.GetInteger(kConnectOnLaunch, 0) != 0;
    m_settings.checkDrop = file.GetInteger(kCheckDrop, 0) != 0;
    m_settings.checkDropDelay =
        static_cast<unsigned>(file.GetInteger(kCheckDropDelay, static_cast<int>(dialup_rules::kDefaultCheckDropDelay)));
    m_settings.reconnectDrop = file.GetInteger(kReconnectDrop, 0) != 0;
    m_settings.redialAttempts = static_cast<unsigned>(file.GetInteger(kRedialAttempts, 3));
    m_settings.redialDelay = static_cast<unsigned>(file.GetInteger(kRedialDelay, 60));
    m_settings.redialLimited = file.GetInteger(kRedialLimited, 1) != 0;
    CFileSection section(kSchedules);
    // The kNoEntry default goes through int and back to the same bits, so the list still ends at
    // the first missing number.
    ReadSchedule(
        [&file](const std::wstring& name) { return static_cast<DWORD>(file.GetInteger(name, static_cast<int>(kNoEntry))); },
        m_schedule);
}

void CDialupConnectoid::SaveToFile(CIniFile& file) const
{
    CConnectoid::SaveToFile(file);
    file.SetInteger(kAutoConnect, m_settings.autoConnect ? 1 : 0);
    file.SetInteger(kConnectOnLaunch, m_settings.connectOnLaunch ? 1 : 0);
    file.SetInteger(kCheckDrop, m_settings.checkDrop ? 1 : 0);
    file.SetInteger(kCheckDropDelay, static_cast<int>(m_settings.checkDropDelay));
    file.SetInteger(kReconnectDrop, m_settings.reconnectDrop ? 1 : 0);
    file.SetInteger(kRedialAttempts, static_cast<int>(m_settings.redialAttempts));
    file.SetInteger(kRedialDelay, static_cast<int>(m_settings.redialDelay));
    file.SetInteger(kRedialLimited, m_settings.redialLimited ? 1 : 0);
    CFileSection section(kSchedules);
    for (size_t i = 0; i < m_schedule.size(); ++i)
        file.SetInteger(std::to_wstring(i + 1), static_cast<int>(m_schedule[i]));
}

// ---- Discovery and notification ----

void CDialupConnectoid::EnumerateEntries(std::vector<std::unique_ptr<CConnectoid>>& found)
{
    std::vector<std::wstring> names;
    // A failed phonebook enumeration adds no entries, but the proprietary dialers are still added.
    if (CDialupApi::Get().EnumEntries(names) == 0) {
        for (const std::wstring& name : names)
            found.push_back(std::make_unique<CDialupConnectoid>(name));
    }
    CProprietaryConnectoid::EnumerateDialers(found);
}

DWORD CDialupConnectoid::RegisterNotification(HANDLE event)
{
    // Answers 50 when the back-end has no such notification; the caller then polls.
    return CDialupApi::Get().RegisterConnectionNotification(event);
}
