/*
 * CConnectoid is one watched connection. Check asks the system for its address and posts
 * connected, disconnected or address-changed messages, carrying this pointer, to the window of its
 * CConnections set. The Handle methods react to those messages: they keep the set's connected
 * list, write the log and start online or offline update passes through the engine. Each started
 * item adds to m_pending, and failed items are kept in m_failed; both feed the set's counters.
 * When the last pending item finishes, ScheduleRetry may start the retry timer, and OnTimer then
 * runs Retry for the next attempt. Only the type and the name are stored.
 */
#include "detection/Connectoid.h"

#include <algorithm>

#include "core/Messages.h"
#include "core/QxOptions.h"
#include "core/QxTimerList.h"
#include "config/Data.h"
#include "config/IniFile.h"
#include "config/Registry.h"
#include "detection/ConnectionEngine.h"
#include "detection/ConnectionWindows.h"
#include "detection/Connections.h"
#include "detection/DetectionRules.h"
#include "util/FormatText.h"
#include "util/NoCase.h"
#include "util/Resources.h"
#include "core/resource.h"

namespace {

constexpr wchar_t kTypeValue[] = L"Type";
constexpr wchar_t kNameValue[] = L"Name";

constexpr unsigned kLogDisconnected = IDS_LOG_DISCONNECTED;
constexpr unsigned kLogConnected = IDS_LOG_CONNECTED;
constexpr unsigned kLogOffline = IDS_LOG_OFFLINE_MODE;
constexpr unsigned kLogAttempt = IDS_LOG_ATTEMPT;
constexpr unsigned kLogDropped = IDS_LOG_DROPPED;
constexpr unsigned kLogAddressChanged = IDS_LOG_ADDRESS_CHANGED;
constexpr unsigned kStatusWaitingRetry = IDS_STATUS_WAITING_RETRY;

}  // namespace

CConnectoid::CConnectoid(int type, std::wstring name) : m_name(std::move(name)), m_type(type) {}

CConnectoid::~CConnectoid()
{
    // Closing here deletes the retry timer and gives back the set's running-timer count before the
    // object goes away.
    Close();
}

CConnectionEngine* CConnectoid::GetEngine() const
{
    // Null while the connection belongs to no set; most methods below then return early or do only
    // their local part.
    return m_set ? &m_set->GetEngine() : nullptr;
}

bool CConnectoid::EditProperties(HWND parent)
{
    CConnectionWindows* windows = m_set ? m_set->GetWindows() : nullptr;
    return windows && windows->EditProperties(*this, parent);
}

bool CConnectoid::Create()
{
    CConnectionEngine* engine = GetEngine();
    if (!engine)
        return false;
    // The timer is made once, so calling Create again keeps it; its delay is the set's retry
    // delay. Only bad_alloc is turned into false, and any other exception passes on.
    if (!m_retryTimer) {
        try {
            m_retryTimer = engine->GetTimers().CreateTimer(*this, m_set->GetRetryDelay());
        } catch (const std::bad_alloc&) {
            return false;
        }
    }
    return true;
}

void CConnectoid::Close()
{
    m_failed.clear();
    if (m_retryTimer) {
        if (CConnectionEngine* engine = GetEngine()) {
            // An active timer still counts in the set, so the count is lowered before deletion to
            // keep the two matched.
            if (m_retryTimer->IsActive())
                m_set->RemoveRetryTimer();
            engine->GetTimers().DeleteTimer(m_retryTimer);
        }
        m_retryTimer = nullptr;
    }
}

// ---- Address ----

std::wstring CConnectoid::GetAddressCopy() const
{
    std::lock_guard guard(m_lock);
    // The caller gets a copy taken under the lock, not a reference into the guarded string.
    return m_address;
}

void CConnectoid::SetAddress(const std::wstring& address)
{
    std::lock_guard guard(m_lock);
    // An address that fails the rules is stored as empty, and SetAddress({}) clears it.
    m_address = detection_rules::IsValidAddress(address) ? address : std::wstring();
}

bool CConnectoid::MatchesName(std::wstring_view text) const
{
    return EqualsNoCase(GetName(), text);
}

bool CConnectoid::IsSame(const CConnectoid& other) const
{
    // Equal means the same type and names equal ignoring case.
    return m_type == other.m_type && other.MatchesName(GetName());
}

void CConnectoid::Post(UINT message)
{
    // Nothing is posted without a window. The receiver gets this pointer in lParam, which
    // CConnections::Contains can check.
    if (m_set && m_set->GetWindow())
        PostMessageW(m_set->GetWindow(), message, 0, reinterpret_cast<LPARAM>(this));
}

// ---- Polling ----

void CConnectoid::Check()
{
    if (m_suspended || !m_set)
        return;
    std::wstring fresh;
    // Detection may answer anything: only a usable dotted address counts.
    const bool found = GetAddress(fresh) && detection_rules::IsValidAddress(fresh);
    // The system is asked even when detection is disabled; the answer is then dropped and no
    // message is posted.
    if (!m_set->GetEngine().GetOptions().enabled)
        return;
    using detection_rules::CheckOutcome;
    // The outcome is decided from the current connected flag, whether a valid address was found,
    // the stored address and the fresh one.
    switch (detection_rules::DecideCheck(m_connected, found, GetAddressCopy(), fresh)) {
    case CheckOutcome::Connected:
        SetAddress(fresh);
        Post(kMsgConnected);
        break;
    case CheckOutcome::Disconnected:
        Post(kMsgDisconnected);
        break;
    case CheckOutcome::AddressChanged:
        SetAddress(fresh);
        Post(kMsgAddressChanged);
        break;
    case CheckOutcome::None:
        break;
    }
}

// ---- State changes ----

void CConnectoid::HandleConnected()
{
    CConnectionEngine* engine = GetEngine();
    if (!engine)
        return;
    // A connected event that arrives during a running disconnection waits, handling messages,
    // until that disconnection ends. m_waitingForDisconnect marks the wait.
    if (m_disconnecting) {
        m_waitingForDisconnect = true;
        engine->WaitUntil(0, FormatText(L"the disconnection of '%s'", GetName().c_str()),
                          [this] { return !m_disconnecting; });
        m_waitingForDisconnect = false;
    }
    if (m_connected)
        return;
    // OnConnected always returns true. StartUpdates returns true only when no pass started, so
    // AfterPass runs here only when nothing is pending.
    if (OnConnected(1) && StartUpdates())
        engine->AfterPass();
}

bool CConnectoid::OnConnected(int reason)
{
    CConnectionEngine* engine = GetEngine();
    m_connected = true;
    m_lastReason = reason;
    m_online = true;
    m_disconnecting = false;
    m_dropped = false;
    m_attempt = 1;
    if (!engine)
        return true;
    // This is tested before AddConnected, so the first-connection step runs only when the list was
    // empty before this one joins.
    if (m_set->GetConnected().empty())
        engine->OnFirstConnection(*this);
    if (m_set->AddConnected(this))
        engine->OnConnectionAdded(*this);
    engine->WriteLog(CConnectionEngine::LogLevel::Information,
                     FormatText(LoadResourceString(kLogConnected).c_str(), GetName().c_str(), GetAddressCopy().c_str()));
    return true;
}

void CConnectoid::HandleAddressChanged()
{
    CConnectionEngine* engine = GetEngine();
    if (!engine || !m_connected)
        return;
    engine->WriteLog(
        CConnectionEngine::LogLevel::Information,
        FormatText(LoadResourceString(kLogAddressChanged).c_str(), GetName().c_str(), GetAddressCopy().c_str()));
    m_attempt = 1;
    engine->OnAddressChanged(*this);
    if (StartUpdates())
        engine->AfterPass();
}

void CConnectoid::HandleDisconnected()
{
    CConnectionEngine* engine = GetEngine();
    if (!engine || !m_connected)
        return;
    // Only a connection marked as dropped gets the dropped log line.
    if (m_dropped)
        engine->WriteLog(CConnectionEngine::LogLevel::Information,
                         FormatText(LoadResourceString(kLogDropped).c_str(), GetName().c_str()));
    m_connected = false;
    m_dropped = false;
    // When a Disconnect is already under way, the line is only marked down and that disconnection
    // finishes it.
    if (m_disconnecting)
        return;
    WaitForPendingUpdates();
    m_lastReason = 1;
    m_disconnecting = true;
    // The line may be back already (its connected event waits behind this
    // one): its hosts still have to hear that it went offline, over the
    // line that is up again.
    if (!m_connected && engine->GetOptions().updateDisconnection) {
        std::wstring address;
        if (GetAddress(address))
            m_connected = true;
    }
    // When offline updates start, the return leaves OnDisconnected for later, and m_disconnecting
    // stays true until then.
    if (m_connected && engine->GetOptions().updateDisconnection && !StartOfflineUpdates())
        return;
    // Reason 1 is the one used for system-reported changes, as in HandleConnected.
    OnDisconnected(1);
    // The system may have given the connection a new address meanwhile (an
    // address change noticed before this disconnection was handled finds
    // the connection down): ask again, or nothing may ever tell. Check
    // only posts; the answer is handled after this event.
    Check();
    engine->AfterPass();
}

bool CConnectoid::Disconnect(int reason)
{
    CConnectionEngine* engine = GetEngine();
    // Disconnect returns false when a disconnection is already running or offline updates were
    // started. It returns true only after the disconnection is finished here.
    if (!engine || m_disconnecting)
        return false;
    WaitForPendingUpdates();
    m_lastReason = reason;
    m_disconnecting = true;
    if (m_connected && engine->GetOptions().updateDisconnection && !StartOfflineUpdates())
        return false;
    OnDisconnected(reason);
    engine->AfterPass();
    return true;
}

bool CConnectoid::OnDisconnected(int reason)
{
    m_connected = false;
    m_lastReason = reason;
    m_online = false;
    m_disconnecting = false;
    m_dropped = false;
    SetAddress({});
    CConnectionEngine* engine = GetEngine();
    if (!engine)
        return true;
    // The retry timer is stopped before the items are released, so the set's timer count drops
    // while the connection is still known.
    StopRetryTimer();
    engine->ReleaseItems(*this);
    engine->WriteLog(CConnectionEngine::LogLevel::Information,
                     FormatText(LoadResourceString(kLogDisconnected).c_str(), GetName().c_str()));
    if (m_set->RemoveConnected(this)) {
        engine->OnConnectionRemoved(*this);
        if (m_set->GetConnected().empty()) {
            engine->OnLastDisconnection();
        } else {
            // Items bound to "any" connection move to one that is still up.
            const std::vector<CConnectoid*> remaining = m_set->GetConnected();
            for (CConnectoid* other : remaining) {
                if (!m_set->Contains(other) || !other->IsConnected())
                    continue;
                engine->ShowConnectionBalloon(*other);
                if (other->StartUpdates())
                    engine->AfterPass();
            }
        }
    }
    return true;
}

void CConnectoid::WaitForPendingUpdates()
{
    CConnectionEngine* engine = GetEngine();
    if (!engine)
        return;
    // Queued messages are handled first, since finished items may bring m_pending to zero without
    // any cancelling.
    engine->ProcessMessages();
    if (m_pending <= 0)
        return;
    engine->CancelItems(*this);
    if (m_pending > 0)
        engine->WaitUntil(0, FormatText(L"the updates of '%s'", GetName().c_str()), [this] { return m_pending <= 0; });
}

// ---- Passes ----

bool CConnectoid::StartUpdates()
{
    // Returning true means no pass started: a connection being disconnected gets no online pass.
    if (m_disconnecting)
        return true;
    return StartPass(true);
}

bool CConnectoid::StartOfflineUpdates()
{
    if (!m_connected)
        return true;
    return StartPass(false);
}

// True means nothing was started (no engine or no items). False means items are running, and the
// offline note (for offline passes) and the attempt number are logged.
bool CConnectoid::StartPass(bool online)
{
    CConnectionEngine* engine = GetEngine();
    if (!engine)
        return true;
    m_online = online;
    engine->ClearCancelled();
    if (engine->StartItemUpdates(*this, false) == 0)
        return true;
    engine->OnUpdatesStarted();
    if (!online)
        engine->WriteLog(CConnectionEngine::LogLevel::Information,
                         FormatText(LoadResourceString(kLogOffline).c_str(), GetName().c_str()));
    engine->WriteLog(CConnectionEngine::LogLevel::Information,
                     FormatText(LoadResourceString(kLogAttempt).c_str(), GetName().c_str(), m_attempt));
    return false;
}

void CConnectoid::Retry()
{
    CConnectionEngine* engine = GetEngine();
    if (!engine)
        return;
    // A running timer is stopped and its count given back before the next attempt, which reuses
    // the current online or offline mode.
    if (m_retryTimer && m_retryTimer->IsActive()) {
        engine->GetTimers().StopTimer(m_retryTimer);
        m_set->RemoveRetryTimer();
    }
    ++m_attempt;
    engine->ClearCancelled();
    if (engine->StartItemUpdates(*this, false) > 0) {
        engine->OnUpdatesStarted();
        engine->WriteLog(CConnectionEngine::LogLevel::Information,
                         FormatText(LoadResourceString(kLogAttempt).c_str(), GetName().c_str(), m_attempt));
    }
}

void CConnectoid::ResetRetry()
{
    // Failed items are forgotten and the attempt count goes back to 1.
    m_failed.clear();
    if (IsRetryTimerRunning())
        GetEngine()->GetTimers().StopTimer(m_retryTimer);
    m_attempt = 1;
}

void CConnectoid::OnTimer(CQxTimer* timer)
{
    if (timer == m_retryTimer)
        Retry();
}

bool CConnectoid::IsRetryTimerRunning() const
{
    return m_retryTimer && m_retryTimer->IsActive();
}

void CConnectoid::StopRetryTimer()
{
    if (!IsRetryTimerRunning())
        return;
    CConnectionEngine* engine = GetEngine();
    engine->GetTimers().StopTimer(m_retryTimer);
    m_attempt = 1;
    // The set's pass ends when the last running retry timer of all connections stops.
    if (m_set->RemoveRetryTimer())
        engine->OnPassComplete();
}

bool CConnectoid::ScheduleRetry()
{
    CConnectionEngine* engine = GetEngine();
    if (!engine)
        return false;
    const CQxOptions& options = engine->GetOptions();
    // DecideRetry takes the connected flag, the failed items not on hold, the limit option, the
    // attempt number, the allowed attempts and whether the timer runs. It returns whether to reset
    // attempts, to start the timer and to retry.
    const auto decision =
        detection_rules::DecideRetry(m_connected, CountFailed(), options.failureLimited != 0, m_attempt,
                                     static_cast<int>(options.failureAttempts), IsRetryTimerRunning());
    if (decision.resetAttempts)
        m_attempt = 1;
    // The timer is counted in the set and stopped before it is started again.
    if (decision.startTimer && m_retryTimer) {
        m_set->AddRetryTimer();
        m_retryTimer->Stop();
        engine->GetTimers().StartTimer(m_retryTimer);
    }
    return decision.retry;
}

// ---- Item bookkeeping ----

bool CConnectoid::IsFailed(const CData* item) const
{
    return std::find(m_failed.begin(), m_failed.end(), item) != m_failed.end();
}

size_t CConnectoid::CountFailed() const
{
    // Items on hold are not counted as failures for retry decisions.
    return static_cast<size_t>(
        std::count_if(m_failed.begin(), m_failed.end(), [](const CData* item) { return !item->IsOnHold(); }));
}

void CConnectoid::AddFailed(CData* item)
{
    // A duplicate is ignored, so the set's failure count rises once per item. AddFailure returning
    // true (0 to 1) turns the indication on.
    if (IsFailed(item))
        return;
    m_failed.push_back(item);
    if (m_set && m_set->AddFailure())
        m_set->GetEngine().SetFailureIndication(true);
}

void CConnectoid::RemoveFailed(CData* item)
{
    const auto found = std::find(m_failed.begin(), m_failed.end(), item);
    if (found != m_failed.end()) {
        m_failed.erase(found);
        // The indication goes off only when the set's count reaches zero and some connection is
        // online.
        if (m_set && m_set->RemoveFailure() && m_set->IsAnyOnline())
            m_set->GetEngine().SetFailureIndication(false);
    }
    // This runs even when the item was not in the list. With no counted failures and nothing
    // pending, the retry timer has nothing left to wait for.
    if (m_set && CountFailed() == 0 && m_pending == 0)
        StopRetryTimer();
}

void CConnectoid::AddPending()
{
    ++m_pending;
    if (m_set)
        m_set->AddPending();
}

void CConnectoid::OnItemDone()
{
    CConnectionEngine* engine = GetEngine();
    // The count never goes below zero.
    if (m_pending > 0)
        --m_pending;
    if (!engine)
        return;
    // A retry is considered only when this connection's last pending item finishes, the updates
    // were not cancelled and update-again-on-failure is on.
    if (m_pending == 0 && !engine->IsCancelled() && engine->GetOptions().updateAgainFailure && ScheduleRetry())
        engine->SetStatusText(kStatusWaitingRetry);
    // The set's pass completes when its pending count across all connections reaches zero.
    if (m_set->RemovePending())
        engine->OnPassComplete();
    engine->ShowPending();
}

// ---- Storage ----

void CConnectoid::LoadFromRegistry()
{
    // The current name is the default, so a missing value keeps it.
    m_name = CRegistry::ReadString(kNameValue, m_name);
}

bool CConnectoid::SaveToRegistry() const
{
    // Both values are written even when the first write fails; the result is true only if both
    // succeed.
    bool ok = CRegistry::WriteNumber(kTypeValue, static_cast<DWORD>(m_type));
    return CRegistry::WriteString(kNameValue, m_name) && ok;
}

void CConnectoid::LoadFromFile(const CIniFile& file)
{
    m_name = file.GetString(kNameValue, m_name);
}

void CConnectoid::SaveToFile(CIniFile& file) const
{
    file.SetInteger(kTypeValue, m_type);
    file.SetString(kNameValue, m_name);
}
