/*
 * Owns the list of watched connections and saves and loads it to and from the registry and files.
 * Entries that fail to load are set aside in m_kept, and saving writes them back among the live
 * ones by position. It also holds the candidate list used for selection. A worker thread waits on
 * one event per registered system notification, or polls on a timer, and posts
 * kMsgConnectionsChanged to the window. HandleMessage queues these and the per-connection messages
 * and runs them one at a time on the main thread, while m_connected and the pending, retry-timer
 * and failure counters track the connected state.
 */
#include "detection/Connections.h"

#include <algorithm>

#include "core/Messages.h"
#include "core/QxOptions.h"
#include "core/QxTimer.h"
#include "core/QxTimerList.h"
#include "config/IniFile.h"
#include "config/KeySwap.h"
#include "config/Registry.h"
#include "config/Section.h"
#include "detection/AdapterConnectoid.h"
#include "detection/DialupConnectoid.h"
#include "detection/RRasConnectoid.h"
#include "detection/ConnectionEngine.h"
#include "detection/Connectoid.h"
#include "detection/ConnectoidFactory.h"
#include "util/ErrorText.h"
#include "util/FormatText.h"
#include "util/MessageBoxes.h"
#include "util/NoCase.h"
#include "util/Resources.h"
#include "core/resource.h"

namespace {

constexpr wchar_t kConnectionsKey[] = L"Connections";
constexpr wchar_t kTypeValue[] = L"Type";
constexpr wchar_t kNameValue[] = L"Name";
constexpr unsigned kThreadFailedId = IDS_DETECTION_THREAD_FAILED;
constexpr unsigned kWaitDisconnectionsId = IDS_WAIT_DISCONNECTIONS;
constexpr unsigned kWaitUpdatesId = IDS_WAIT_UPDATES;

// No-op for sources that have no unregister or rearm step.
void Nothing() {}

// "Connections\3": the key or section of the list's entry number n.
std::wstring NumberedKey(std::wstring_view list, int n)
{
    return std::wstring(list) + L'\\' + std::to_wstring(n);
}

}  // namespace

// A system notification of changes of one family of connections.
struct CConnections::Source {
    // Family the source covers; the thread posts it as the message's wParam.
    int family;
    const wchar_t* name;
    DWORD (*registerEvent)(HANDLE event);   // 0 or the error
    void (*unregister)();
    void (*rearm)();                        // after each signal
    // Whether the family is checked on each poll interval when registration answers
    // ERROR_NOT_SUPPORTED.
    bool pollable;
    std::wstring (*failureText)(DWORD error);   // nullptr: the generic warning
};

namespace {

// Returns the source table, which ends at an entry with a null name.
const CConnections::Source* Sources();

}  // namespace

// Families 1 to 3 get their default enumerators here; SetEnumerator can replace them later.
CConnections::CConnections(CConnectionEngine& engine) : m_engine(engine)
{
    SetEnumerator(CConnectoid::kDialup, [](std::vector<std::unique_ptr<CConnectoid>>& found) {
        CDialupConnectoid::EnumerateEntries(found);
    });
    SetEnumerator(CConnectoid::kAdapter, [](std::vector<std::unique_ptr<CConnectoid>>& found) {
        CAdapterConnectoid::EnumerateAdapters(found);
    });
    SetEnumerator(CConnectoid::kDemandDial, [](std::vector<std::unique_ptr<CConnectoid>>& found) {
        CRRasConnectoid::EnumerateInterfaces(found);
    });
}

CConnections::~CConnections()
{
    // Joins the thread and undoes the registrations before the connections they report on are
    // destroyed.
    StopWatching();
    DiscardCandidates();
    ClearList();
}

void CConnections::ClearList()
{
    // The queue and m_connected hold raw pointers into m_connections, so they are emptied before
    // the objects go.
    m_kept.Clear();
    m_waitingEvents.clear();
    m_connected.clear();
    // Each connection is closed before its object is destroyed by the clear.
    for (auto& connection : m_connections)
        connection->Close();
    m_connections.clear();
}

void CConnections::SetEnumerator(int family, Enumerator enumerator)
{
    // Other family numbers are ignored; m_enumerators is indexed by the family number itself.
    if (family >= 1 && family <= 3)
        m_enumerators[family] = std::move(enumerator);
}

// ---- Persistence ----

bool CConnections::Load()
{
    // An out-of-memory failure shows an error instead of propagating, and Load answers true either
    // way.
    try {
        LoadFromRegistry();
    } catch (const std::bad_alloc&) {
        MessageBoxFmt(nullptr, MB_OK | MB_ICONERROR, IDS_OUT_OF_MEMORY);
    }
    return true;
}

void CConnections::LoadFromRegistry()
{
    ClearList();
    CKeySwap(kConnectionsKey).Recover();
    // Entries are numbered from 1 with no gaps: the first missing subkey, or a missing Type value
    // (kMissing), ends the list.
    for (int n = 1;; ++n) {
        const std::wstring key = NumberedKey(kConnectionsKey, n);
        if (!CRegistry::SubKeyExists(kConnectionsKey, std::to_wstring(n)))
            break;
        constexpr DWORD kMissing = 0xFFFFFFFFu;
        const DWORD type = CRegistry::ReadNumber(key, kTypeValue, kMissing);
        if (type == kMissing)
            break;
        std::unique_ptr<CConnectoid> connection;
        try {
            connection = CreateConnectoid(static_cast<int>(type));
        } catch (const std::bad_alloc&) {
            // The list is emptied so no half-built one is left, and the error goes on to Load.
            ClearList();
            throw;
        }
        if (connection) {
            connection->Attach(this);
            // The connection's LoadFromRegistry takes no key; the entry's key is set up by this
            // section object, which lives through the call.
            CRegSection section(key, true);
            connection->LoadFromRegistry();
        }
        if (connection && connection->Create())
            m_connections.push_back(std::move(connection));
        else
            m_kept.Add(m_connections.size(), CKeptEntry::FromRegistry(key));
    }
}

bool CConnections::SaveToRegistry() const
{
    // Entries go under the swap's temporary name; any failure abandons it, and only a full success
    // is committed.
    CKeySwap swap(kConnectionsKey);
    if (!swap.Begin())
        return false;
    const std::wstring& base = swap.GetTemporaryName();
    // Save numbers live connections and kept entries together from 1. The first callback gets an
    // index into m_connections and the second gets a kept entry.
    bool ok = m_kept.Save(
        m_connections.size(),
        [&](int number, size_t index) {
            CRegSection section(NumberedKey(base, number), true);
            return m_connections[index]->SaveToRegistry();
        },
        [&](int number, const CKeptEntry& kept) { return kept.SaveToRegistry(NumberedKey(base, number)); });
    // An empty list still leaves an (empty) key behind.
    ok = ok && CRegistry::WriteString(base, L"", L"");
    if (!ok) {
        swap.Abandon();
        return false;
    }
    return swap.Commit();
}

void CConnections::SaveToFile(CIniFile& file) const
{
    // Uses the same interleaving as SaveToRegistry but into file sections, and every callback
    // reports success.
    m_kept.Save(
        m_connections.size(),
        [&](int number, size_t index) {
            CFileSection section(NumberedKey(kConnectionsKey, number), true);
            m_connections[index]->SaveToFile(file);
            return true;
        },
        [&](int number, const CKeptEntry& kept) {
            kept.SaveToFile(file, NumberedKey(kConnectionsKey, number));
            return true;
        });
}

void CConnections::LoadFromFile(const CIniFile& file)
{
    // Present connections are suspended for the import and resumed after it.
    SuspendAll(true);
    for (int n = 1;; ++n) {
        const std::wstring name = NumberedKey(kConnectionsKey, n);
        CFileSection section(name, true);
        // A missing or negative Type ends the import, since the numbering has no gaps.
        const int type = file.GetInteger(kTypeValue, -1);
        if (type < 0)
            break;
        std::unique_ptr<CConnectoid> connection = CreateConnectoid(type);
        if (connection) {
            connection->Attach(this);
            connection->LoadFromFile(file);
        }
        if (!connection || !connection->Create()) {
            // Kept for the next export unless the same connection is kept already.
            if (!IsKept(type, file.GetString(kNameValue)))
                m_kept.Add(m_connections.size(), CKeptEntry::FromFile(file, name));
            continue;
        }
        // A connection that IsSame as one already listed is not added, and the duplicate is
        // destroyed at the end of this iteration.
        const bool known = std::any_of(m_connections.begin(), m_connections.end(),
                                       [&](const auto& existing) { return existing->IsSame(*connection); });
        if (!known)
            m_connections.push_back(std::move(connection));
    }
    SuspendAll(false);
    // The imported list is the configured one from now on.
    SaveToRegistry();
}

bool CConnections::IsKept(int type, std::wstring_view name) const
{
    // A kept entry is read back through the file's form, whatever its origin.
    for (size_t i = 0; i < m_kept.GetCount(); ++i) {
        CIniFile copy;
        m_kept.GetAt(i).SaveToFile(copy, kConnectionsKey);
        // Type must match exactly and Name ignoring case; e.g. a kept entry of type 2 named "LAN"
        // matches type 2 with "lan".
        if (copy.GetInteger(kConnectionsKey, kTypeValue, -1) == type &&
            EqualsNoCase(copy.GetString(kConnectionsKey, kNameValue, L""), name))
            return true;
    }
    return false;
}

void CConnections::Destroy()
{
    // Same teardown, in the same order, as the destructor.
    StopWatching();
    DiscardCandidates();
    ClearList();
}

// ---- The list ----

void CConnections::Add(std::unique_ptr<CConnectoid> connection)
{
    // Attach ties the connection to this list before it joins, as every other insertion here does.
    connection->Attach(this);
    m_connections.push_back(std::move(connection));
}

CItemConnection* CConnections::Find(std::wstring_view name)
{
    return FindByName(name);
}

CConnectoid* CConnections::FindByName(std::wstring_view name) const
{
    // Returns the first case-insensitive name match, or null when there is none.
    for (const auto& connection : m_connections)
        if (EqualsNoCase(connection->GetName(), name))
            return connection.get();
    return nullptr;
}

CConnectoid* CConnections::GetPresent(std::size_t n) const
{
    // Counts from 0 over present connections only; e.g. with the list present, absent, present, n
    // = 1 gives the third entry.
    for (const auto& connection : m_connections)
        if (connection->IsPresent() && n-- == 0)
            return connection.get();
    return nullptr;
}

bool CConnections::HasFamily(int family) const
{
    return std::any_of(m_connections.begin(), m_connections.end(),
                       [family](const auto& connection) { return connection->GetFamily() == family; });
}

bool CConnections::Contains(const CConnectoid* connection) const
{
    // Checks pointer identity only, which lets raw pointers from messages and from copies of
    // m_connected be tested before use.
    return std::any_of(m_connections.begin(), m_connections.end(),
                       [connection](const auto& known) { return known.get() == connection; });
}

// ---- Candidates ----

void CConnections::Enumerate()
{
    // Starts from an empty candidate list; an exception from an enumerator or from Create leaves
    // none, with m_candidatesBuilt false.
    DiscardCandidates();
    try {
        for (int family = 1; family <= 3; ++family) {
            std::vector<std::unique_ptr<CConnectoid>> found;
            if (m_enumerators[family])
                m_enumerators[family](found);
            // Runs even for a family without an enumerator, so its configured connections that are
            // not present are still listed.
            MergeFamily(family, found);
        }
        m_candidatesBuilt = true;
    } catch (...) {
        DiscardCandidates();
    }
}

void CConnections::MergeFamily(int family, std::vector<std::unique_ptr<CConnectoid>>& found)
{
    for (auto& fresh : found)
        if (!AddCandidate(std::move(fresh)))
            break;
    found.clear();
    // Configured connections of this family that are not present are listed as candidates too.
    for (const auto& connection : m_connections)
        if (connection->GetFamily() == family && !connection->IsPresent())
            AddExistingCandidate(connection.get());
}

bool CConnections::AddCandidate(std::unique_ptr<CConnectoid> fresh)
{
    fresh->Attach(this);
    for (const auto& connection : m_connections) {
        // A find matching a configured connection lists that connection instead; the fresh object
        // is destroyed on return.
        if (connection->IsSame(*fresh)) {
            AddExistingCandidate(connection.get());
            return true;
        }
    }
    if (!fresh->Create())
        return false;
    // New finds start unselected and unconfigured, while configured ones start selected, so
    // committing without changes keeps the current list.
    fresh->SetSelected(false);
    fresh->SetConfigured(false);
    m_candidates.push_back(fresh.get());
    m_ownedCandidates.push_back(std::move(fresh));
    return true;
}

void CConnections::AddExistingCandidate(CConnectoid* connection)
{
    // A connection is listed only once, even when both the matching pass and the not-present pass
    // reach it.
    if (std::find(m_candidates.begin(), m_candidates.end(), connection) != m_candidates.end())
        return;
    connection->SetConfigured(true);
    connection->SetSelected(true);
    m_candidates.push_back(connection);
}

void CConnections::CommitSelection()
{
    // Ownership is taken by pointer out of both lists. Selected candidates are kept; unselected
    // ones are destroyed, and a configured one that is connected first gets OnDisconnected.
    std::vector<std::unique_ptr<CConnectoid>> kept;
    std::vector<std::unique_ptr<CConnectoid>> dropped;
    auto take = [&](CConnectoid* candidate) -> std::unique_ptr<CConnectoid> {
        // Taking leaves a null slot behind: null slots in m_connections are skipped below, and
        // those in m_ownedCandidates go with its clear.
        for (auto* list : {&m_connections, &m_ownedCandidates})
            for (auto& owned : *list)
                if (owned.get() == candidate)
                    return std::move(owned);
        return nullptr;
    };
    for (CConnectoid* candidate : m_candidates) {
        std::unique_ptr<CConnectoid> owned = take(candidate);
        if (!owned)
            continue;
        if (candidate->IsSelected()) {
            kept.push_back(std::move(owned));
            continue;
        }
        // The disconnection runs while the object still exists, before it moves to dropped.
        if (candidate->IsConfigured() && candidate->IsConnected())
            candidate->OnDisconnected(0);
        dropped.push_back(std::move(owned));
    }
    // Watched connections that were not among the candidates stay.
    for (auto& owned : m_connections)
        if (owned)
            kept.insert(kept.begin(), std::move(owned));
    // Pointers leave m_connected before dropped.clear destroys the objects, so no dangling pointer
    // remains in it.
    for (auto& connection : dropped)
        RemoveConnected(connection.get());
    dropped.clear();
    m_connections = std::move(kept);
    m_ownedCandidates.clear();
    m_candidates.clear();
    m_candidatesBuilt = false;
}

void CConnections::DiscardCandidates()
{
    m_ownedCandidates.clear();
    m_candidates.clear();
    m_candidatesBuilt = false;
}

// ---- Detection ----

namespace {

// These wrappers give the adapter family's static members plain function pointers for the table.
DWORD RegisterAdapterSource(HANDLE event)
{
    return CAdapterConnectoid::RegisterNotification(event);
}

void UnregisterAdapterSource()
{
    CAdapterConnectoid::UnregisterNotification();
}

void RearmAdapterSource()
{
    CAdapterConnectoid::RenewNotification();
}

const CConnections::Source* Sources()
{
    // One entry per family, ending at the entry with a null name. Family 1 needs neither
    // unregister nor rearm. Only family 3 is not polled when unsupported, and only it has its own
    // failure text.
    static const CConnections::Source sources[] = {
        {1, L"RasConnectionNotification", CDialupConnectoid::RegisterNotification, Nothing, Nothing, true, nullptr},
        {2, L"NotifyAddrChange", RegisterAdapterSource, UnregisterAdapterSource, RearmAdapterSource, true, nullptr},
        {3, L"MprAdminRegisterConnectionNotification", CRRasConnectoid::RegisterNotification,
         CRRasConnectoid::UnregisterNotification, Nothing, false, CRRasConnectoid::RegistrationFailureText},
        {0, nullptr, nullptr, nullptr, nullptr, false, nullptr},
    };
    return sources;
}

}  // namespace

void CConnections::StartWatching()
{
    if (IsWatching())
        return;
    // Resumes the present connections, which StopWatching suspends.
    SuspendAll(false);
    // Auto-reset event placed at index 0 of the wait array, so a wait result of index 0 always
    // means stop.
    m_stopEvent.reset(CreateEventW(nullptr, FALSE, FALSE, nullptr));
    if (!m_stopEvent)
        return;
    m_handles.assign(1, m_stopEvent.get());
    // m_registered runs parallel to m_handles, and its null first slot pairs with the stop event.
    m_registered.assign(1, nullptr);
    for (const Source* source = Sources(); source->name; ++source) {
        // Only families that have a watched connection register.
        if (!HasFamily(source->family))
            continue;
        UniqueKernelHandle event(CreateEventW(nullptr, FALSE, FALSE, nullptr));
        // A source whose event cannot be made is skipped without a warning.
        if (!event)
            continue;
        const DWORD error = source->registerEvent(event.get());
        if (error == 0) {
            m_handles.push_back(event.get());
            m_registered.push_back(source);
            // The raw handle stays valid in m_handles as long as m_events owns it.
            m_events.push_back(std::move(event));
        } else if (error == ERROR_NOT_SUPPORTED) {
            if (source->pollable)
                m_polledFamilies.push_back(source->family);
        } else if (source->failureText) {
            m_engine.WriteLog(CConnectionEngine::LogLevel::Warning, source->failureText(error));
        } else {
            m_engine.WriteLog(CConnectionEngine::LogLevel::Warning,
                              FormatText(L"%s failed, error=%s", source->name, GetErrorText(error).c_str()));
        }
    }
    // With nothing to wait for or poll, no thread starts and the stop event is released again.
    if (m_handles.size() == 1 && m_polledFamilies.empty()) {
        StopWatching();
        return;
    }
    try {
        m_thread = std::thread([this] { ThreadLoop(); });
    } catch (const std::system_error&) {
        // The thread could not start: every registration is undone and a warning is shown.
        StopWatching();
        MessageBoxFmt(nullptr, MB_OK | MB_ICONWARNING, kThreadFailedId);
    }
}

void CConnections::ThreadLoop()
{
    SetThreadPriority(GetCurrentThread(), THREAD_PRIORITY_LOWEST);
    // Without polled families the wait has no timeout. With them, each kPollInterval that passes
    // without a signal posts one change message per polled family.
    const DWORD timeout = m_polledFamilies.empty() ? INFINITE : kPollInterval;
    for (;;) {
        const DWORD result =
            WaitForMultipleObjects(static_cast<DWORD>(m_handles.size()), m_handles.data(), FALSE, timeout);
        if (result == WAIT_TIMEOUT) {
            for (int family : m_polledFamilies)
                PostMessageW(m_window, kMsgConnectionsChanged, static_cast<WPARAM>(family), 0);
            continue;
        }
        const DWORD index = result - WAIT_OBJECT_0;
        // Index 0 is the stop event, and any other non-object result, such as WAIT_FAILED, wraps
        // to an index past the array; both end the thread.
        if (index == 0 || index >= m_handles.size())
            return;
        // The adapter notification signals once per request, so it is asked again before the next
        // wait; the other families' rearm does nothing.
        m_registered[index]->rearm();
        // The family goes in wParam, and HandleEvent then checks only that family's present
        // connections.
        PostMessageW(m_window, kMsgConnectionsChanged, static_cast<WPARAM>(m_registered[index]->family), 0);
    }
}

void CConnections::StopWatching()
{
    // Suspends present connections first; StartWatching resumes them.
    SuspendAll(true);
    if (m_thread.joinable()) {
        // The thread must be gone before the handles and sources it reads are released below.
        SetEvent(m_stopEvent.get());
        m_thread.join();
    }
    m_stopEvent.reset();
    Unregister();
    m_handles.clear();
    m_registered.clear();
    m_events.clear();
    m_polledFamilies.clear();
}

void CConnections::Unregister()
{
    // Only sources that registered successfully are listed, and the null first slot is skipped.
    for (const Source* source : m_registered)
        if (source)
            source->unregister();
}

void CConnections::CheckAll()
{
    for (const auto& connection : m_connections)
        if (connection->IsPresent())
            connection->Check();
}

// A handler may change the list: its length is read again after each call.
void CConnections::OnDeviceArrival(const GUID& interfaceClass)
{
    // Arrival goes only to connections not present, and removal below only to present ones.
    for (std::size_t i = 0; i < m_connections.size(); ++i)
        if (!m_connections[i]->IsPresent())
            m_connections[i]->OnDeviceArrival(interfaceClass);
}

void CConnections::OnDeviceRemoval(const GUID& interfaceClass)
{
    for (std::size_t i = 0; i < m_connections.size(); ++i)
        if (m_connections[i]->IsPresent())
            m_connections[i]->OnDeviceRemoval(interfaceClass);
}

void CConnections::CheckFamily(int family)
{
    for (const auto& connection : m_connections)
        if (connection->IsPresent() && connection->GetFamily() == family)
            connection->Check();
}

void CConnections::StartupAll()
{
    for (const auto& connection : m_connections)
        if (connection->IsPresent())
            connection->OnStartup();
}

void CConnections::SuspendAll(bool suspend)
{
    for (const auto& connection : m_connections)
        if (connection->IsPresent())
            connection->Suspend(suspend);
}

void CConnections::RefreshNames()
{
    for (const auto& connection : m_connections)
        connection->RefreshName();
}

bool CConnections::HandleMessage(UINT message, WPARAM wParam, LPARAM lParam)
{
    // Any other message is left to the caller, with false.
    if (message != kMsgConnectionsChanged && message != kMsgConnected && message != kMsgDisconnected &&
        message != kMsgAddressChanged)
        return false;
    // Every accepted event is queued, even when nothing is running, so events are handled strictly
    // in arrival order.
    m_waitingEvents.push_back({message, wParam, lParam});
    // A handler on the stack takes this one in turn once it is done, so a
    // nested wait never decides the fate of a later event.
    if (m_handlingEvent)
        return true;
    m_handlingEvent = true;
    // The loop also picks up events queued by nested calls while HandleEvent ran.
    while (!m_waitingEvents.empty()) {
        // Copied because it is popped before it is handled, so nested calls see the queue without
        // it.
        const Event event = m_waitingEvents.front();
        m_waitingEvents.pop_front();
        HandleEvent(event);
    }
    m_handlingEvent = false;
    return true;
}

void CConnections::HandleEvent(const Event& event)
{
    if (event.message == kMsgConnectionsChanged) {
        // wParam holds the family posted by the detection thread.
        CheckFamily(static_cast<int>(event.wParam));
        return;
    }
    // A message may outlive its connection (removed meanwhile): only known
    // pointers are used.
    auto* connection = reinterpret_cast<CConnectoid*>(event.lParam);
    if (!Contains(connection))
        return;
    if (event.message == kMsgConnected)
        connection->HandleConnected();
    else if (event.message == kMsgDisconnected)
        connection->HandleDisconnected();
    else
        connection->HandleAddressChanged();
}

// ---- Connected connections ----

std::vector<std::wstring> CConnections::GetOnlineAddresses() const
{
    std::vector<std::wstring> addresses;
    for (const CConnectoid* connection : m_connected) {
        std::wstring address = connection->GetAddressCopy();
        // Connections with an empty address are left out.
        if (!address.empty())
            addresses.push_back(std::move(address));
    }
    return addresses;
}

bool CConnections::AddConnected(CConnectoid* connection)
{
    // A duplicate add changes nothing and answers false; RemoveConnected likewise answers false
    // for a pointer it does not hold.
    if (std::find(m_connected.begin(), m_connected.end(), connection) != m_connected.end())
        return false;
    m_connected.push_back(connection);
    return true;
}

bool CConnections::RemoveConnected(CConnectoid* connection)
{
    const auto found = std::find(m_connected.begin(), m_connected.end(), connection);
    if (found == m_connected.end())
        return false;
    m_connected.erase(found);
    return true;
}

std::wstring CConnections::GetSummary() const
{
    std::wstring summary;
    // One "name: address" line per connected connection, ended by CRLF, in the order they joined.
    for (const CConnectoid* connection : m_connected)
        summary += connection->GetName() + L": " + connection->GetAddressCopy() + L"\r\n";
    return summary;
}

int CConnections::ConnectAll()
{
    // Goes by index and reads the size on each step. AfterPass runs once for each connection that
    // accepted OnConnected and also started updates. The result counts all connected connections
    // afterwards, not only those connected here.
    for (size_t i = 0; i < m_connections.size(); ++i) {
        CConnectoid* connection = m_connections[i].get();
        if (!connection->IsConnected() && connection->OnConnected(0) && connection->StartUpdates())
            m_engine.AfterPass();
    }
    return static_cast<int>(m_connected.size());
}

int CConnections::DisconnectAll()
{
    // Iterates a copy, since Disconnect may change m_connected; Contains skips pointers whose
    // connection has left the list.
    const std::vector<CConnectoid*> connected = m_connected;
    for (CConnectoid* connection : connected)
        if (Contains(connection) && !connection->IsDisconnecting())
            connection->Disconnect(0);
    return static_cast<int>(m_connected.size());
}

int CConnections::StartOfflineAll()
{
    // Iterates a copy of the connected list; the result is the pending-update count afterwards.
    const std::vector<CConnectoid*> connected = m_connected;
    for (CConnectoid* connection : connected)
        connection->StartOfflineUpdates();
    return m_pending;
}

int CConnections::UpdateAll(bool force)
{
    int started = 0;
    const std::vector<CConnectoid*> connected = m_connected;
    for (CConnectoid* connection : connected) {
        // Cleared per connection, so a Cancel raised while one connection's updates start does not
        // carry over to the next.
        m_engine.ClearCancelled();
        const int count = m_engine.StartItemUpdates(*connection, force);
        if (count > 0)
            m_engine.OnUpdatesStarted();
        started += count;
    }
    return started;
}

void CConnections::FinishDisconnections()
{
    for (size_t i = 0; i < m_connections.size(); ++i) {
        CConnectoid* connection = m_connections[i].get();
        // A disconnecting connection whose retry timer runs is left to that timer; the others
        // finish with their last reason.
        if (connection->IsDisconnecting() && !connection->IsRetryTimerRunning())
            connection->OnDisconnected(connection->GetLastReason());
    }
}

void CConnections::WaitForUpdates()
{
    // WaitUntil keeps handling messages while RemovePending brings m_pending down; its answer is
    // not used.
    if (m_pending > 0)
        m_engine.WaitUntil(kWaitUpdatesId, L"the running updates", [this] { return m_pending <= 0; });
}

void CConnections::WaitForDisconnections()
{
    if (!m_connected.empty())
        m_engine.WaitUntil(kWaitDisconnectionsId, L"the disconnections", [this] { return m_connected.empty(); });
}

// ---- Counters ----

void CConnections::SetRetryOptions(bool, std::uint32_t, std::uint32_t delaySeconds)
{
    // At least one; e.g. a delay of 0 becomes 1. The first two arguments are ignored.
    m_retryDelay = static_cast<int>(std::max<std::uint32_t>(delaySeconds, 1));
    for (const auto& connection : m_connections)
        if (CQxTimer* timer = connection->GetRetryTimer())
            timer->SetPeriod(m_retryDelay);
}

void CConnections::ResetRetries()
{
    for (const auto& connection : m_connections)
        connection->ResetRetry();
    m_retryTimers = 0;
    m_failures = 0;
}

bool CConnections::RemovePending()
{
    // Never goes below zero; e.g. 1 gives 0 and true, and 0 stays 0 and also answers true.
    // RemoveRetryTimer and RemoveFailure follow the same rule.
    if (m_pending > 0)
        --m_pending;
    return m_pending == 0;
}

bool CConnections::RemoveRetryTimer()
{
    if (m_retryTimers > 0)
        --m_retryTimers;
    return m_retryTimers == 0;
}

bool CConnections::RemoveFailure()
{
    if (m_failures > 0)
        --m_failures;
    return m_failures == 0;
}
