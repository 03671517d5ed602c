/*
 * Runs one data item's update and keeps its stored state. BeginUpdate checks the connection, the
 * include and ignore flags, any hold and the address. StartUpdate then either queues the item or
 * runs DoUpdate on a pool thread. The result is posted through the services and comes back to
 * OnResult on the thread that delivers it. OnResult records the status, writes the registry values
 * through one open key and starts the next queued item. Status, last error and the cancel, posted
 * and lost flags are atomics, because both the worker and that thread use them.
 */
#include "config/Data.h"

#include <new>

#include "config/Account.h"
#include "config/ArchiveFields.h"
#include "config/FileFields.h"
#include "config/Identity.h"
#include "config/Profile.h"
#include "config/IniFile.h"
#include "config/ItemConnection.h"
#include "config/ItemServices.h"
#include "config/MemoryArchive.h"
#include "config/Registry.h"
#include "config/RegistryFields.h"
#include "config/UpdateQueue.h"
#include "util/ErrorText.h"
#include "util/FormatText.h"
#include "util/NoCase.h"
#include "util/PoolThread.h"
#include "util/Resources.h"
#include "util/VersionInfo.h"
#include "core/resource.h"

using namespace item_rules;

namespace {

constexpr wchar_t kConnectoid[] = L"Connectoid";
constexpr wchar_t kConnectoid2[] = L"Connectoid2";
constexpr wchar_t kSwitchConnectoid[] = L"SwitchConnectoid";
constexpr wchar_t kLastUpdatedIp[] = L"LastUpdatedIP";
constexpr wchar_t kNumAttempts[] = L"NumAttempts";
constexpr wchar_t kNumUpdates[] = L"NumUpdates";
constexpr wchar_t kIgnoredValue[] = L"Ignored";
constexpr wchar_t kLastError[] = L"LastError";
constexpr wchar_t kLastUpdateTime[] = L"LastUpdateTime";
constexpr wchar_t kStatDate[] = L"StatDate";
constexpr wchar_t kNoAddress[] = L"0.0.0.0";

constexpr UINT kUnavailableId = 171;      // "(unavailable)"
constexpr DWORD kNotEnoughMemory = 8;     // ERROR_NOT_ENOUGH_MEMORY
constexpr DWORD kCancelledError = 1223;   // ERROR_CANCELLED
constexpr DWORD kInternalError = 1359;    // ERROR_INTERNAL_ERROR

// The text of an exception a worker caught.
std::string DescribeException(const std::exception_ptr& exception)
{
    try {
        std::rethrow_exception(exception);
    } catch (const std::exception& error) {
        return error.what();
    } catch (...) {
        return "unknown exception";
    }
}

// FILETIME of 1970-01-01 and its ticks per second.
constexpr int64_t kUnixEpoch = 116444736000000000LL;
constexpr int64_t kTicksPerSecond = 10000000LL;

}  // namespace

CData::CData(CItem* parent, std::wstring name, int image) : CItem(parent, std::move(name), image, image) {}

// Waits for any running worker and then takes the item out of the queue, so neither the pool
// thread nor the queue still holds this item once it is gone.
CData::~CData()
{
    StopWorker();
    if (m_services)
        m_services->GetUpdateQueue().Remove(this);
}

void CData::StopWorker()
{
    if (!m_workerRunning)
        return;
    Cancel();
    // Cancel changes the status only while an update is running; the cancel flag is set in every
    // case before the blocking join.
    m_cancelRequested.store(true);
    JoinWorker();
}

void CData::JoinWorker()
{
    if (!m_workerRunning)
        return;
    // The wait has no time limit. The event resets automatically, so this wait takes the signal
    // and the next worker starts with the event unsignalled.
    WaitForSingleObject(m_workerDone.get(), INFINITE);
    m_workerRunning = false;
}

// ---- Time ----

int64_t CData::ToSeconds(const SYSTEMTIME& time)
{
    FILETIME fileTime{};
    // Years before 1900, and times Windows cannot convert, give 0. For example, 1970-01-01
    // 00:00:00 converts to exactly kUnixEpoch ticks, which gives 0; one day later gives 86400.
    if (time.wYear < 1900 || !SystemTimeToFileTime(&time, &fileTime))
        return 0;
    const int64_t ticks = static_cast<int64_t>((static_cast<uint64_t>(fileTime.dwHighDateTime) << 32) |
                                               fileTime.dwLowDateTime);
    return (ticks - kUnixEpoch) / kTicksPerSecond;
}

SYSTEMTIME CData::Now() const
{
    // The services' clock is used when the item has services; otherwise the local time is read.
    if (const CItemServices* services = GetServices())
        return services->Now();
    SYSTEMTIME now;
    GetLocalTime(&now);
    return now;
}

// ---- Tree ----

CAccount* CData::GetAccount() const
{
    // Climbs through every ancestor, so an account several levels up still counts; the nearest one
    // is returned.
    for (CItem* item = GetParent(); item; item = item->GetParent())
        if (item->IsAccount())
            return static_cast<CAccount*>(item);
    return nullptr;
}

bool CData::IsIncluded() const
{
    const CAccount* account = GetAccount();
    // An item with no account above it counts as included.
    return !account || account->IsIncluded();
}

void CData::RefreshStatusRow()
{
    if (CItemServices* services = GetServices())
        services->RefreshStatusRow(this);
}

void CData::ClearHold()
{
    m_onHold = false;
    RefreshStatusRow();
}

void CData::ResetStatistics()
{
    // The counters are zeroed in memory and the zeros are written to the registry at once, without
    // waiting for a save.
    m_stats = {};
    m_statisticsStart = {};
    WriteNumberNow(kNumAttempts, 0);
    WriteNumberNow(kNumUpdates, 0);
    WriteTimeNow(kStatDate, m_statisticsStart);
    RefreshStatusRow();
}

void CData::ToggleIgnored()
{
    m_ignored = !m_ignored;
    WriteNumberNow(kIgnoredValue, m_ignored ? 1 : 0);
    // Ignoring takes the item off its connection's failed list and drops any hold, unless the item
    // is not connected, which keeps that status. Clearing the flag stores only the flag.
    if (m_ignored && GetStatus() != kNotConnected) {
        if (CItemServices* services = GetServices())
            if (CItemConnection* connection = services->FindConnection(m_connectionInUse))
                connection->RemoveFailed(this);
        m_status.store(kIgnored);
        m_onHold = false;
    }
    RefreshStatusRow();
}

// ---- Storage ----

void CData::WriteNumberNow(const wchar_t* name, DWORD value) const
{
    // While OnResult holds the item's key open, writes go through that handle. Otherwise each
    // write opens the item's path, and an item with no key path writes nothing.
    if (m_resultKey) {
        CRegistry::WriteNumberIn(m_resultKey.get(), name, value);
        return;
    }
    const std::wstring path = GetKeyPath();
    if (!path.empty())
        CRegistry::WriteNumber(path, name, value);
}

void CData::WriteStringNow(const wchar_t* name, const std::wstring& text) const
{
    if (m_resultKey) {
        CRegistry::WriteStringIn(m_resultKey.get(), name, text);
        return;
    }
    const std::wstring path = GetKeyPath();
    if (!path.empty())
        CRegistry::WriteString(path, name, text);
}

void CData::WriteTimeNow(const wchar_t* name, const SYSTEMTIME& time) const
{
    if (m_resultKey) {
        CRegistry::WriteTimeIn(m_resultKey.get(), name, time);
        return;
    }
    const std::wstring path = GetKeyPath();
    if (!path.empty())
        CRegistry::WriteTime(path, name, time);
}

void CData::ListFields(IFieldWalker& fields)
{
    fields.Text(kConnectoid, m_binding.pattern1);
    fields.Text(kConnectoid2, m_binding.pattern2);
    fields.Integer(kSwitchConnectoid, m_binding.switchMode);
    fields.Text(kLastUpdatedIp, m_lastUpdatedAddress, kNoAddress);
    fields.Number(kNumAttempts, m_stats.attempts);
    fields.Number(kNumUpdates, m_stats.successes);
    fields.Flag(kIgnoredValue, m_ignored, false);
    // Set by workers; items are loaded and saved while none runs.
    std::uint32_t lastError = m_lastError.load();
    fields.Number(kLastError, lastError, 0, IFieldWalker::Scope::RegistryOnly);
    m_lastError.store(lastError);
    fields.Time(kLastUpdateTime, m_lastUpdateTime);
    fields.Time(kStatDate, m_statisticsStart);
}

void CData::LoadFromRegistry()
{
    CRegistryFields fields(FieldDirection::Load);
    ListFields(fields);
    // Counts read on every load route go through ClampStatistics before they are used.
    ClampStatistics(m_stats);
}

bool CData::SaveToRegistry() const
{
    CRegistryFields fields(FieldDirection::Save);
    SaveFields(fields);
    return fields.Saved();
}

void CData::LoadFromFile(const CIniFile& file)
{
    CFileFields fields(file);
    ListFields(fields);
    ClampStatistics(m_stats);
}

void CData::SaveToFile(CIniFile& file) const
{
    CFileFields fields(file, false);
    SaveFields(fields);
}

void CData::WriteBinary(CMemoryArchive& archive) const
{
    archive.WriteString(GetLiteralName());
    CArchiveFields fields(archive, FieldDirection::Save);
    SaveFields(fields);
}

void CData::ReadBinary(CMemoryArchive& archive)
{
    SetName(archive.ReadString());
    CArchiveFields fields(archive, FieldDirection::Load);
    ListFields(fields);
    ClampStatistics(m_stats);
}

// ---- Update ----

bool CData::Matches(const CItemConnection& connection)
{
    return item_rules::Matches(m_binding, connection.GetName(), connection.IsVpn());
}

void CData::Release(CItemConnection& connection)
{
    // The item always leaves this connection's failed list. Only when item_rules::Release reports
    // the binding gone does the item lose its hold and become not connected.
    connection.RemoveFailed(this);
    const std::wstring name = connection.GetName();
    const bool unbound = item_rules::Release(m_binding, name);
    if (EqualsNoCase(m_connectionInUse, name))
        m_connectionInUse.clear();
    if (unbound) {
        m_onHold = false;
        m_status.store(kNotConnected);
        RefreshStatusRow();
    }
}

bool CData::BeginUpdate(CItemConnection& connection, bool force)
{
    CItemServices* services = GetServices();
    if (!services || !Matches(connection) || m_status.load() == kUpdating)
        return false;
    // A cancelled update still counts until its worker has reported or its
    // turn in the queue has come: starting again now would count it twice.
    const CUpdateQueue& queue = services->GetUpdateQueue();
    if (queue.IsRunning(this) || queue.IsQueued(this))
        return false;
    // Cleared before the early returns below, so an item ignored or held now carries no earlier
    // cancel into a later start.
    m_cancelRequested.store(false);
    if (!IsIncluded() || m_ignored) {
        m_status.store(kIgnored);
        RefreshStatusRow();
        return false;
    }
    if (m_onHold) {
        // A held item is retried only once HoldExpired, given the status and the seconds since the
        // hold began, allows it. Until then it counts as failed on this connection.
        if (!HoldExpired(m_status.load(), ToSeconds(Now()) - ToSeconds(m_holdTime))) {
            connection.AddFailed(this);
            return false;
        }
        m_onHold = false;
    }
    // Moving to another connection takes the item off the previous connection's failed list, so it
    // is not counted as failed in two places.
    if (!m_connectionInUse.empty())
        if (CItemConnection* previous = services->FindConnection(m_connectionInUse))
            previous->RemoveFailed(this);
    m_connectionInUse = connection.GetName();
    m_online = connection.IsOnline();
    // False means nothing is sent, for example when the address is already up to date. No pending
    // count is added in that case.
    if (!PrepareUpdate(connection.GetAddressCopy(), force)) {
        RefreshStatusRow();
        return false;
    }
    // The state of a running update is set before its worker starts: a
    // worker that ends at once must not have its result overwritten.
    const int previousStatus = m_status.load();
    m_status.store(kUpdating);
    m_lastError.store(0);
    m_cancelRequested.store(false);
    const bool started = StartUpdate();
    if (started) {
        connection.AddPending();
    } else {
        // The previous status is restored only if nothing replaced kUpdating. A worker that could
        // not start leaves kLowResource from StartUpdate; a missing services object or a cancel
        // keeps kUpdating, which is then rolled back.
        if (m_status.load() == kUpdating)
            m_status.store(previousStatus);
        m_lastError.store(kNotEnoughMemory);
        WriteNumberNow(kLastError, kNotEnoughMemory);
        connection.AddFailed(this);
    }
    RefreshStatusRow();
    return started;
}

bool CData::PrepareUpdate(std::wstring_view detectedAddress, bool force)
{
    AddressChoice choice = ChooseAddress(m_addresses, m_online, detectedAddress);
    // When no update is needed, the item is marked up to date and counted as a first-attempt
    // success, without contacting the server.
    if (!NeedsUpdate(choice.address, m_lastUpdatedAddress, m_status.load(), force)) {
        m_status.store(kUpToDate);
        CountAttempt(true);
        return false;
    }
    m_newAddress = std::move(choice.address);
    m_portText = PortText(choice.port);
    return true;
}

bool CData::StartUpdate()
{
    CItemServices* services = GetServices();
    if (!services)
        return false;
    // The services pointer is kept so the destructor, PostResult and OnResult can reach the queue
    // even if the parent link changes.
    m_services = services;
    CUpdateQueue& queue = services->GetUpdateQueue();
    // At the running limit the item waits in the queue. True still makes the caller count it as
    // pending; StartQueued calls StartUpdate again when its turn comes.
    if (!queue.CanStart()) {
        queue.Enqueue(this);
        return true;
    }
    // A cancel made while queued ends here. False makes StartQueued finish the item at once.
    if (m_cancelRequested.load())
        return false;
    // Any earlier worker still finishing is joined before the flags and the event are reused for a
    // new one.
    JoinWorker();
    m_workerException = nullptr;
    m_resultPosted.store(false);
    m_resultLost.store(false);
    if (!m_workerDone)  // automatic reset: JoinWorker's wait takes the signal
        m_workerDone.reset(CreateEventW(nullptr, FALSE, FALSE, nullptr));
    try {
        // After the signal the worker no longer touches the item.
        const HANDLE done = m_workerDone.get();
        // done is captured by value because the item may be gone after SetEvent. m_workerRunning
        // stays false if the event could not be made or the pool did not take the task.
        m_workerRunning = done && RunOnPoolThread([this, done] {
            RunWorker();
            SetEvent(done);
        });
    } catch (const std::bad_alloc&) {
        m_workerRunning = false;
    }
    if (!m_workerRunning) {
        m_status.store(kLowResource);
        m_lastError.store(kNotEnoughMemory);
        return false;
    }
    // Only a worker that really started is counted as running in the queue.
    queue.OnStarted(this);
    return true;
}

void CData::RunWorker()
{
    try {
        DoUpdate();
    } catch (...) {
        // An exception must not end the program: the update failed. A
        // worker that had posted its result already has been answered.
        m_workerException = std::current_exception();
        // If DoUpdate had posted its result before throwing, that result has already been sent;
        // posting again would deliver a second one.
        if (!m_resultPosted.load()) {
            SetUpdateError(kInternalError);
            PostResult(kUpdateFailed);
        }
    }
}

void CData::PostResult(int result)
{
    if (!m_services)
        return;
    // The flag is set before the post, so an exception after a successful post does not post a
    // second result.
    m_resultPosted.store(true);
    if (m_services->PostResult(result, this))
        return;
    // Only the main thread may finish the update; it looks on its tick.
    const DWORD error = ::GetLastError();
    // A failed post is remembered instead of answered. For example, a post failing with last error
    // 0 records kInternalError, and FinishLostResult later ends the update as failed.
    m_postError.store(error != 0 ? error : kInternalError);
    m_resultLost.store(true);
}

void CData::FinishLostResults(CUpdateQueue& queue)
{
    // Meant for the main thread: it checks each running item and finishes the ones whose result
    // was lost.
    for (CData* item : queue.GetRunning())
        item->FinishLostResult();
}

bool CData::FinishLostResult()
{
    if (!m_resultLost.load())
        return false;
    // The worker must have ended before its failure is recorded and the update finished.
    JoinWorker();
    m_resultLost.store(false);
    const DWORD error = m_postError.load();
    if (CItemServices* services = GetServices())
        services->WriteLog(CItemServices::LogLevel::Error,
                           FormatText(L"'%s': the result of the update could not be passed on (%s); the update "
                                      L"counts as failed.",
                                      GetDisplayName().c_str(), ::GetErrorText(static_cast<HRESULT>(error)).c_str()));
    m_lastError.store(error);
    OnResult(kUpdateFailed);
    return true;
}

void CData::Cancel()
{
    if (m_status.load() != kUpdating)
        return;
    // Only marks the update as cancelled; the worker is not stopped here. StopWorker is the one
    // that joins it.
    m_cancelRequested.store(true);
    m_status.store(kCancelled);
    m_lastError.store(kCancelledError);
}

void CData::OnResult(int result)
{
    // The item leaves the running set first, so the slot it frees is already open when StartQueued
    // runs.
    if (m_services)
        m_services->GetUpdateQueue().TakeFinished(this);
    // The next waiting item starts first: its worker's start (slow under
    // Wine) then overlaps this item's bookkeeping, which writes the registry.
    StartQueued();
    JoinWorker();
    if (m_workerException) {
        // Rethrowing is the only way to reach what() of a stored exception; anything not derived
        // from std::exception is reported with a fixed text instead.
        if (CItemServices* services = GetServices())
            services->WriteLog(CItemServices::LogLevel::Error,
                               FormatText(L"'%s': the update stopped on an unexpected error: %hs",
                                          GetDisplayName().c_str(), DescribeException(m_workerException).c_str()));
        m_workerException = nullptr;
    }
    const Result recorded = InterpretResult(result);
    m_status.store(recorded.status);
    m_onHold = recorded.hold;
    // The values a result writes (up to six) go through one open of the
    // item's key: each open and close is a round trip to the server under
    // Wine.
    const std::wstring path = GetKeyPath();
    if (!path.empty())
        m_resultKey = CRegistry::OpenForWriting(path);
    // A held result only records when the hold began and keeps the last address. An up-to-date
    // result stores the new address and the time, both in memory and in the registry.
    if (recorded.hold) {
        m_holdTime = Now();
    } else if (recorded.status == kUpToDate) {
        m_lastUpdatedAddress = m_newAddress;
        m_lastUpdateTime = Now();
        WriteStringNow(kLastUpdatedIp, m_lastUpdatedAddress);
        WriteTimeNow(kLastUpdateTime, m_lastUpdateTime);
    }
    FinishOwn();
    // The key is closed only after FinishOwn, so the last error and the counters written there
    // also go through the open key.
    m_resultKey.reset();
    StartQueued();
}

void CData::Finish()
{
    FinishOwn();
    StartQueued();
}

void CData::StartQueued()
{
    if (!m_services)
        return;
    // Start the next waiting item; one that cannot start finishes at once.
    CUpdateQueue& queue = m_services->GetUpdateQueue();
    // An item whose StartUpdate fails, such as one cancelled while queued, is finished on the spot
    // and the next one is tried. A successful start, or an empty queue, ends the loop.
    while (queue.CanStart()) {
        CData* next = queue.PopNext();
        if (!next || next->StartUpdate())
            break;
        next->FinishOwn();
    }
}

void CData::FinishOwn()
{
    const DWORD lastError = m_lastError.load();
    WriteNumberNow(kLastError, lastError);
    CItemServices* services = GetServices();
    if (services) {
        const auto level = lastError != 0 ? CItemServices::LogLevel::Error : CItemServices::LogLevel::Information;
        services->WriteLog(level, FormatText(L"'%s': %s. %s.", GetDisplayName().c_str(),
                                             GetNewAddressText().c_str(), GetStatusText().c_str()));
        if (lastError != 0 && services->IsDebug())
            services->WriteLog(CItemServices::LogLevel::Debug, GetErrorText());
        if (!m_connectionInUse.empty()) {
            if (CItemConnection* connection = services->FindConnection(m_connectionInUse)) {
                // An attempt counts as a first attempt only when the connection reports attempt
                // number 1.
                CountAttempt(connection->GetAttemptNumber() == 1);
                // Any status ordered below kUpToDate counts as a failure on the connection; the
                // others take the item off its failed list.
                if (m_status.load() < kUpToDate)
                    connection->AddFailed(this);
                else
                    connection->RemoveFailed(this);
                // Each finished update on a known connection reports done once, matching the
                // AddPending that BeginUpdate made for it.
                connection->OnItemDone();
            }
        }
    }
    RefreshStatusRow();
}

void CData::CountAttempt(bool firstAttempt)
{
    // item_rules::CountAttempt reports which values changed, and only those are written to the
    // registry.
    const CountChanges changes = item_rules::CountAttempt(m_stats, m_status.load(), firstAttempt);
    if (changes.attempts)
        WriteNumberNow(kNumAttempts, m_stats.attempts);
    if (changes.statisticsStart) {
        m_statisticsStart = Now();
        WriteTimeNow(kStatDate, m_statisticsStart);
    }
    if (changes.successes)
        WriteNumberNow(kNumUpdates, m_stats.successes);
    RefreshStatusRow();
}

// ---- Texts ----

std::wstring CData::GetErrorText() const
{
    return ::GetErrorText(static_cast<HRESULT>(m_lastError.load()));
}

std::wstring CData::GetTagValue(wchar_t letter) const
{
    // Each one-letter tag gives a value from the item or the program. An unknown letter gives a
    // visible error marker, for example "#TAGERROR:x#".
    switch (letter) {
    case L'%':
        return L"%";
    case L'c':
        return m_connectionInUse;
    case L'i':
        return m_newAddress;
    case L's':
        return LoadResourceString(m_online ? IDS_STATUS_ONLINE : IDS_STATUS_OFFLINE);
    case L't':
        return FormatSystemTime(Now(), L"%#c");
    case L'u': {
        const CIdentity* identity = CProfile::FindCurrentIdentity(*this);
        if (identity && !identity->GetUserName().empty())
            return identity->GetUserName();
        return LoadResourceString(IDS_APP_TITLE);
    }
    case L'v': {
        CVersionInfo info;
        FileVersion version{};
        // If the version cannot be read, the tag is empty.
        if (!info.Load(L"") || !info.GetFixedVersion(version))
            return {};
        return FormatText(L"%d.%02d.%d.%d", version[0], version[1], version[2], version[3]);
    }
    default:
        return FormatText(L"#TAGERROR:%c#", letter);
    }
}

std::wstring CData::GetNewAddressText() const
{
    if (m_status.load() == kNotConnected)
        return LoadResourceString(kUnavailableId);
    return m_newAddress.empty() ? m_lastUpdatedAddress : m_newAddress;
}

// Only the updating status text is a format string: the new address is put into it, so the row
// shows which address is on its way.
std::wstring CData::GetStatusText() const
{
    const int status = m_status.load();
    const std::wstring text = LoadResourceString(GetStatusInfo(status).textId);
    if (status == kUpdating)
        return FormatText(text.c_str(), m_newAddress.c_str());
    return text;
}

float CData::GetAvailability() const
{
    return item_rules::GetAvailability(m_stats);
}

std::wstring CData::GetLastUpdateText() const
{
    if (m_lastUpdateTime.wYear < 1999)
        return LoadResourceString(kUnavailableId);
    wchar_t date[128] = {};
    wchar_t time[64] = {};
    // Both calls write into fixed buffers of 128 and 64 characters and their results are not
    // checked; a failure leaves the buffer empty.
    GetDateFormatW(LOCALE_USER_DEFAULT, DATE_LONGDATE, &m_lastUpdateTime, nullptr, date, 128);
    GetTimeFormatW(LOCALE_USER_DEFAULT, 0, &m_lastUpdateTime, nullptr, time, 64);
    return FormatText(L"%s @ %s", date, time);
}
