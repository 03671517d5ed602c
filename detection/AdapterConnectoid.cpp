/*
 * Follows one network adapter, named by its instance id and MAC address, plus an index that picks
 * one of its IPv4 addresses. Locate finds the adapter through the adapter list, or through the
 * address table when that list is not supported, and then builds its display name. The owned
 * CGatewaySet does the address checks, and ApplySettings passes the stored options to it. Settings
 * are kept in the registry and in a settings file. The static functions at the end manage a single
 * address-change notification for the whole process.
 */
#include "detection/AdapterConnectoid.h"

#include <algorithm>
#include <chrono>
#include <cstring>

#include "core/QxOptions.h"
#include "config/IniFile.h"
#include "config/Registry.h"
#include "detection/AddressListNotifier.h"
#include "detection/ConnectionEngine.h"
#include "detection/DeviceClasses.h"
#include "detection/Connections.h"
#include "detection/DetectionRules.h"
#include "detection/GatewaySet.h"
#include "detection/IpHelper.h"
#include "detection/NetworkConnectionsFolder.h"
#include "util/Ansi.h"
#include "util/FormatText.h"
#include "util/Resources.h"
#include "core/resource.h"
#include "util/Utf.h"

namespace {

constexpr unsigned kLocalAreaConnectionId = IDS_LOCAL_AREA_CONNECTION;
constexpr unsigned kDevicePluggedId = IDS_LOG_DEVICE_PLUGGED;
constexpr unsigned kDeviceUnpluggedId = IDS_LOG_DEVICE_UNPLUGGED;
constexpr wchar_t kIndex[] = L"Index";
constexpr wchar_t kCheckIpChangeDelay[] = L"CheckIpChangeDelay";
constexpr wchar_t kCheckIpChange[] = L"CheckIpChange";
constexpr wchar_t kAcceptPrivateIp[] = L"AcceptPrivateIP";
// Only the registry path reads and writes this value; LoadFromFile and SaveToFile leave the
// instance id alone.
constexpr wchar_t kNetCfgInstanceId[] = L"NetCfgInstanceId";
constexpr wchar_t kMacAddress[] = L"MACAddress";
constexpr wchar_t kExcludes[] = L"Excludes";

constexpr int kPreferred = 4;   // IpDadStatePreferred

std::wstring AddressText(const SOCKET_ADDRESS& address)
{
    // Returns empty for a null or non-IPv4 address; the address is turned into host byte order
    // before it is formatted.
    if (!address.lpSockaddr || address.lpSockaddr->sa_family != AF_INET)
        return {};
    const auto* ipv4 = reinterpret_cast<const sockaddr_in*>(address.lpSockaddr);
    return detection_rules::FormatAddress(ntohl(ipv4->sin_addr.s_addr));
}

std::wstring AdapterMac(const IP_ADAPTER_ADDRESSES& adapter)
{
    return detection_rules::MacText(adapter.PhysicalAddress, adapter.PhysicalAddressLength);
}

bool IsAccepted(const IP_ADAPTER_ADDRESSES& adapter)
{
    // Uses the same interface-type rule as the address-table path, so both lookups accept the same
    // adapters.
    return detection_rules::IsAcceptedInterfaceType(adapter.IfType);
}

// The IPv4 unicast addresses of an adapter; only the preferred ones when asked.
std::vector<std::wstring> UnicastAddresses(const IP_ADAPTER_ADDRESSES& adapter, bool preferredOnly)
{
    // Keeps the system's order, because m_index picks an entry from this list by position.
    std::vector<std::wstring> addresses;
    for (auto* unicast = adapter.FirstUnicastAddress; unicast; unicast = unicast->Next) {
        if (!unicast->Address.lpSockaddr || unicast->Address.lpSockaddr->sa_family != AF_INET)
            continue;
        if (preferredOnly && static_cast<int>(unicast->DadState) != kPreferred)
            continue;
        addresses.push_back(AddressText(unicast->Address));
    }
    return addresses;
}

// Text of the system's ANSI code page, up to the first zero.
std::wstring AnsiText(const BYTE* bytes, DWORD size)
{
    const char* text = reinterpret_cast<const char*>(bytes);
    // strnlen stops at size, so a description with no terminating zero is cut at the buffer's
    // length.
    return FromAnsi({text, strnlen(text, size)});
}

std::wstring IfRowMac(const MIB_IFROW& row)
{
    // The reported length is capped at MAXLEN_PHYSADDR so that the read stays inside bPhysAddr.
    return detection_rules::MacText(row.bPhysAddr, std::min<DWORD>(row.dwPhysAddrLen, MAXLEN_PHYSADDR));
}

// The address table with each row's ordinal within its interface in
// dwReserved (first row of an interface 0, then 1, ...).
DWORD NumberedTable(const CIpHelper& helper, std::vector<MIB_IPADDRROW>& rows)
{
    const DWORD error = helper.GetAddressTable(rows);
    if (error != NO_ERROR)
        return error;
    // Counts the earlier rows of the same interface. For rows with dwIndex 7, 7, 9, 7, the
    // ordinals are 0, 1, 0, 2; the count goes into unused1.
    for (size_t i = 0; i < rows.size(); ++i) {
        unsigned short ordinal = 0;
        for (size_t j = 0; j < i; ++j)
            if (rows[j].dwIndex == rows[i].dwIndex)
                ++ordinal;
        rows[i].unused1 = ordinal;
    }
    return NO_ERROR;
}

// ---- The address-change notification, one per process ----

struct Notification {
    // Held while registered, so the notification functions it provides stay available until the
    // cancel.
    std::shared_ptr<CIpHelper> helper;
    bool registered = false;
    // Lives in static storage, so its address stays fixed while a request is pending.
    OVERLAPPED overlapped{};
    HANDLE handle = nullptr;
    HANDLE event = nullptr;
    // Used instead of the overlapped request when IsNotificationBroken is true.
    std::unique_ptr<CAddressListNotifier> addressList;  // where the notification never signals
};

Notification& TheNotification()
{
    // A function-local static, shared by every adapter connectoid in the process.
    static Notification notification;
    return notification;
}

DWORD Ask(Notification& notification)
{
    // Cleared before each request, with the caller's event attached, so the request signals that
    // event when addresses change.
    notification.overlapped = OVERLAPPED{};
    notification.overlapped.hEvent = notification.event;
    const DWORD result = notification.helper->GetNotify()(&notification.handle, &notification.overlapped);
    // Only a pending request counts as registered; a result of NO_ERROR at once becomes
    // ERROR_GEN_FAILURE.
    if (result == ERROR_IO_PENDING)
        return NO_ERROR;
    return result == NO_ERROR ? ERROR_GEN_FAILURE : result;
}

}  // namespace

// With no instance id and no MAC, Locate fails until settings are loaded.
CAdapterConnectoid::CAdapterConnectoid() : CAdapterConnectoid({}, {}, 0) {}

CAdapterConnectoid::CAdapterConnectoid(std::wstring instanceId, std::wstring macAddress, int index)
    : CConnectoid(kAdapter, LoadResourceString(kLocalAreaConnectionId)),
      m_ipHelper(CIpHelper::Acquire()),
      m_gateways(std::make_unique<CGatewaySet>(this)),
      m_index(index),
      m_instanceId(std::move(instanceId)),
      m_macAddress(std::move(macAddress))
{
}

CAdapterConnectoid::~CAdapterConnectoid()
{
    // The gateways may call back into this object while they stop.
    m_gateways->Close();
}

// ---- Finding the adapter ----

bool CAdapterConnectoid::Locate()
{
    // Index and presence are reset first, so a failed search leaves the adapter absent.
    m_interfaceIndex = 0;
    SetPresent(false);
    if (m_macAddress.empty() && m_instanceId.empty())
        return false;
    if (!LocateByAdapters()) {
        // The address table is tried only when the adapter list is unsupported
        // (ERROR_NOT_SUPPORTED). Any other failure ends the search.
        if (GetLastError() != ERROR_NOT_SUPPORTED || !LocateByAddressTable())
            return false;
    }
    BuildName();
    return true;
}

bool CAdapterConnectoid::LocateByAdapters()
{
    if (!m_ipHelper) {
        SetLastError(ERROR_NOT_SUPPORTED);
        return false;
    }
    std::vector<ULONGLONG> buffer;
    const DWORD error = m_ipHelper->GetAdapterList(buffer);
    // Recorded for BuildName and ListAddresses, which then use the address-table form.
    m_noAdapterList = error == ERROR_NOT_SUPPORTED;
    if (error != NO_ERROR) {
        SetLastError(error);
        return false;
    }
    const IP_ADAPTER_ADDRESSES* match = nullptr;
    // The instance id is tried first. The MAC is tried only when no adapter matched by id.
    if (!m_instanceId.empty())
        for (auto* adapter = CIpHelper::FirstAdapter(buffer); adapter && !match; adapter = adapter->Next)
            if (IsAccepted(*adapter) && adapter->AdapterName && utf::FromUtf8(adapter->AdapterName) == m_instanceId)
                match = adapter;
    if (!match && !m_macAddress.empty())
        for (auto* adapter = CIpHelper::FirstAdapter(buffer); adapter && !match; adapter = adapter->Next)
            if (IsAccepted(*adapter) && AdapterMac(*adapter) == m_macAddress)
                match = adapter;
    if (!match) {
        SetLastError(ERROR_NOT_FOUND);
        return false;
    }
    // Id and MAC are refreshed from the adapter that matched, so a match found by MAC also fills
    // in the instance id.
    m_interfaceIndex = match->IfIndex;
    m_friendlyName = match->FriendlyName ? match->FriendlyName : L"";
    SetDescription(match->Description ? match->Description : L"");
    m_instanceId = match->AdapterName ? utf::FromUtf8(match->AdapterName) : std::wstring();
    m_macAddress = AdapterMac(*match);
    SetPresent(true);
    // Counts only preferred addresses; BuildName uses the result.
    m_severalAddresses = UnicastAddresses(*match, true).size() > 1;
    // An interface index of 0 counts as not found, even though the adapter was marked present.
    return m_interfaceIndex != 0;
}

bool CAdapterConnectoid::ShowSystemProperties()
{
    // Locates the adapter again first, so the friendly name that is passed is current.
    return LocateByAdapters() && CNetworkConnectionsFolder::ShowProperties(m_friendlyName);
}

bool CAdapterConnectoid::LocateByAddressTable()
{
    // m_ordinal numbers the accepted rows from 1 across all interfaces. With accepted rows A(0),
    // A(1), B(0), a search for B's MAC at index 0 gives 3.
    m_ordinal = 0;
    if (!m_ipHelper)
        return false;
    std::vector<MIB_IPADDRROW> rows;
    if (NumberedTable(*m_ipHelper, rows) != NO_ERROR)
        return false;
    int counter = 0;
    for (const MIB_IPADDRROW& row : rows) {
        MIB_IFROW interfaceRow;
        if (m_ipHelper->GetInterfaceRow(row.dwIndex, interfaceRow) != NO_ERROR)
            return false;
        if (!detection_rules::IsAcceptedInterfaceType(interfaceRow.dwType))
            continue;
        ++counter;
        if (row.unused1 == m_index && IfRowMac(interfaceRow) == m_macAddress) {
            m_ordinal = counter;
            m_interfaceIndex = row.dwIndex;
            SetPresent(true);
            SetDescription(AnsiText(interfaceRow.bDescr, std::min<DWORD>(interfaceRow.dwDescrLen, MAXLEN_IFDESCR)));
            break;
        }
    }
    return m_interfaceIndex != 0;
}

void CAdapterConnectoid::BuildName()
{
    // Uses the friendly name only when the adapter list was available for this adapter.
    const bool haveList = m_ipHelper && m_ipHelper->HasAdapterList() && !m_noAdapterList;
    SetName(detection_rules::AdapterName(haveList, m_friendlyName, m_severalAddresses, m_index,
                                         LoadResourceString(kLocalAreaConnectionId), m_ordinal));
}

void CAdapterConnectoid::RefreshName()
{
    if (IsPresent())
        BuildName();
}

bool CAdapterConnectoid::ListAddresses(std::vector<std::wstring>& addresses) const
{
    addresses.clear();
    if (!m_ipHelper || m_interfaceIndex == 0)
        return false;
    // On the adapter-list path, only preferred addresses count. On the table path, every row of
    // the interface counts.
    if (!m_noAdapterList) {
        std::vector<ULONGLONG> buffer;
        if (m_ipHelper->GetAdapterList(buffer) != NO_ERROR)
            return false;
        for (auto* adapter = CIpHelper::FirstAdapter(buffer); adapter; adapter = adapter->Next)
            if (adapter->IfIndex == m_interfaceIndex) {
                addresses = UnicastAddresses(*adapter, true);
                break;
            }
        // False when the adapter has no address, as well as on failure.
        return !addresses.empty();
    }
    std::vector<MIB_IPADDRROW> rows;
    if (m_ipHelper->GetAddressTable(rows) != NO_ERROR)
        return false;
    for (const MIB_IPADDRROW& row : rows)
        if (row.dwIndex == m_interfaceIndex)
            addresses.push_back(detection_rules::FormatAddress(ntohl(row.dwAddr)));
    return !addresses.empty();
}

bool CAdapterConnectoid::GetLocalAddress(std::wstring& address) const
{
    std::vector<std::wstring> addresses;
    // m_index picks one address. With two addresses, index 2 is absent and returns false.
    if (!ListAddresses(addresses) || m_index < 0 || static_cast<size_t>(m_index) >= addresses.size())
        return false;
    if (addresses[m_index].empty() || addresses[m_index] == L"0.0.0.0")
        return false;
    address = addresses[m_index];
    return true;
}

bool CAdapterConnectoid::EnumerateAdapters(std::vector<std::unique_ptr<CConnectoid>>& found)
{
    const std::shared_ptr<CIpHelper> helper = CIpHelper::Acquire();
    if (!helper)
        return false;
    std::vector<ULONGLONG> buffer;
    const DWORD error = helper->GetAdapterList(buffer);
    if (error == NO_ERROR) {
        for (auto* adapter = CIpHelper::FirstAdapter(buffer); adapter; adapter = adapter->Next) {
            if (!IsAccepted(*adapter))
                continue;
            // Creates one connectoid per IPv4 address, preferred or not, and at least one per
            // adapter, so an adapter with no address is still listed at index 0.
            const size_t count = std::max<size_t>(UnicastAddresses(*adapter, false).size(), 1);
            const std::wstring name = adapter->AdapterName ? utf::FromUtf8(adapter->AdapterName) : std::wstring();
            for (size_t i = 0; i < count; ++i)
                found.push_back(std::make_unique<CAdapterConnectoid>(name, AdapterMac(*adapter), static_cast<int>(i)));
        }
        return true;
    }
    if (error != ERROR_NOT_SUPPORTED)
        return false;
    std::vector<MIB_IPADDRROW> rows;
    if (NumberedTable(*helper, rows) != NO_ERROR)
        return false;
    for (const MIB_IPADDRROW& row : rows) {
        MIB_IFROW interfaceRow;
        if (helper->GetInterfaceRow(row.dwIndex, interfaceRow) != NO_ERROR)
            return false;
        if (detection_rules::IsAcceptedInterfaceType(interfaceRow.dwType))
            found.push_back(std::make_unique<CAdapterConnectoid>(std::wstring(), IfRowMac(interfaceRow), row.unused1));
    }
    return true;
}

// ---- Connection behaviour ----

std::wstring CAdapterConnectoid::GetDescription() const
{
    std::wstring text = GetName();
    if (!GetDescriptionText().empty())
        text += L"\n" + GetDescriptionText();
    // Gives, for example, the name, then the description, "MAC: ..." and, when present, "IP: ...",
    // one per line.
    text += L"\nMAC: " + m_macAddress;
    std::wstring local;
    if (IsPresent() && GetLocalAddress(local))
        text += L"\nIP: " + local;
    return text;
}

unsigned CAdapterConnectoid::GetTypeNameId() const
{
    return IDS_GROUP_ADAPTERS;
}

bool CAdapterConnectoid::GetAddress(std::wstring& address)
{
    std::wstring local;
    // A local address at m_index must exist, but the address returned comes from the gateways.
    if (!GetLocalAddress(local))
        return false;
    return m_gateways->GetAddress(address);
}

void CAdapterConnectoid::Suspend(bool suspend)
{
    CConnectoid::Suspend(suspend);
    m_gateways->Suspend(suspend);
}

bool CAdapterConnectoid::Create()
{
    // The gateways must be created before ApplySettings hands them their options.
    if (!m_ipHelper || !CConnectoid::Create() || !m_gateways->Create())
        return false;
    ApplySettings();
    return true;
}

void CAdapterConnectoid::Close()
{
    CConnectoid::Close();
    m_gateways->Close();
}

void CAdapterConnectoid::ApplySettings()
{
    Locate();
    // A delay of 0 turns periodic checking off and puts the delay back to kMinRemoteDelay.
    if (m_checkDelay == 0) {
        m_checkDelay = kMinRemoteDelay;
        m_checkIpChange = false;
    }
    // A delay below kMinRemoteDelay is kept only when every gateway is local.
    if (m_checkIpChange && m_checkDelay < kMinRemoteDelay && !m_gateways->AllLocal())
        m_checkDelay = kMinRemoteDelay;
    m_exclusions = detection_rules::NormalizeExclusions(m_exclusions);
    m_gateways->SetPeriodic(m_checkIpChange, std::chrono::seconds(m_checkDelay));
    m_gateways->SetParameters(m_acceptPrivate, m_exclusions);
}

void CAdapterConnectoid::Check()
{
    // An adapter the user disconnected stays so until the user connects it.
    if (IsConnected() || GetLastReason() != 0)
        CConnectoid::Check();
}

bool CAdapterConnectoid::OnConnected(int reason)
{
    // The checks apply only to a change from disconnected: it needs a valid address and an enabled
    // engine. A connectoid that is already connected goes straight to the base.
    if (!IsConnected()) {
        std::wstring address;
        const bool enabled = GetSet() && GetSet()->GetEngine().GetOptions().enabled;
        if (!GetAddress(address) || !detection_rules::IsValidAddress(address) || !enabled)
            return false;
        SetAddress(address);
    }
    return CConnectoid::OnConnected(reason);
}

void CAdapterConnectoid::OnDeviceArrival(const GUID& interfaceClass)
{
    // Acts only for the network adapter class, and only when this adapter can now be located.
    if (!IsEqualGUID(interfaceClass, kNetworkAdapterClass) || !Locate())
        return;
    if (CConnectionEngine* engine = GetEngine())
        engine->WriteLog(CConnectionEngine::LogLevel::Debug,
                         FormatText(LoadResourceString(kDevicePluggedId).c_str(), GetDescriptionText().c_str()));
    HandleConnected();
}

void CAdapterConnectoid::OnDeviceRemoval(const GUID& interfaceClass)
{
    // Acts only when this adapter can no longer be found, so removing some other adapter leaves it
    // connected.
    if (!IsEqualGUID(interfaceClass, kNetworkAdapterClass) || Locate())
        return;
    if (CConnectionEngine* engine = GetEngine())
        engine->WriteLog(CConnectionEngine::LogLevel::Debug,
                         FormatText(LoadResourceString(kDeviceUnpluggedId).c_str(), GetDescriptionText().c_str()));
    HandleDisconnected();
}

bool CAdapterConnectoid::IsSame(const CConnectoid& other) const
{
    if (other.GetType() != GetType())
        return false;
    // The cast follows the type check, so other is a CAdapterConnectoid here.
    const auto& adapter = static_cast<const CAdapterConnectoid&>(other);
    if (adapter.m_index != m_index)
        return false;
    // Instance ids decide only when both sides have one. Otherwise, for example between a
    // file-loaded connectoid and an enumerated one, the MAC decides.
    if (!m_instanceId.empty() && !adapter.m_instanceId.empty())
        return m_instanceId == adapter.m_instanceId;
    return m_macAddress == adapter.m_macAddress;
}

// ---- Storage ----

void CAdapterConnectoid::LoadFromRegistry()
{
    CConnectoid::LoadFromRegistry();
    m_index = static_cast<int>(CRegistry::ReadNumber(kIndex, 0));
    // Defaults: a delay of kMinRemoteDelay, checking on, and private addresses refused.
    m_checkDelay = CRegistry::ReadNumber(kCheckIpChangeDelay, kMinRemoteDelay);
    m_checkIpChange = CRegistry::ReadNumber(kCheckIpChange, 1) != 0;
    m_acceptPrivate = CRegistry::ReadNumber(kAcceptPrivateIp, 0) != 0;
    m_instanceId = CRegistry::ReadString(kNetCfgInstanceId, L"");
    m_macAddress = CRegistry::ReadString(kMacAddress, L"");
    m_exclusions = CRegistry::ReadString(kExcludes, L"");
    m_gateways->LoadFromRegistry();
}

bool CAdapterConnectoid::SaveToRegistry() const
{
    bool ok = CConnectoid::SaveToRegistry();
    // Writing "&& ok" after the call makes every value get written even after an earlier write
    // failed.
    ok = CRegistry::WriteNumber(kIndex, static_cast<DWORD>(m_index)) && ok;
    ok = CRegistry::WriteNumber(kCheckIpChangeDelay, m_checkDelay) && ok;
    ok = CRegistry::WriteNumber(kCheckIpChange, m_checkIpChange ? 1 : 0) && ok;
    ok = CRegistry::WriteNumber(kAcceptPrivateIp, m_acceptPrivate ? 1 : 0) && ok;
    ok = CRegistry::WriteString(kNetCfgInstanceId, m_instanceId) && ok;
    ok = CRegistry::WriteString(kMacAddress, m_macAddress) && ok;
    ok = CRegistry::WriteString(kExcludes, m_exclusions) && ok;
    return m_gateways->SaveToRegistry() && ok;
}

void CAdapterConnectoid::LoadFromFile(const CIniFile& file)
{
    CConnectoid::LoadFromFile(file);
    m_index = file.GetInteger(kIndex, 0);
    m_checkDelay = static_cast<unsigned>(file.GetInteger(kCheckIpChangeDelay, kMinRemoteDelay));
    m_checkIpChange = file.GetInteger(kCheckIpChange, 1) != 0;
    m_acceptPrivate = file.GetInteger(kAcceptPrivateIp, 0) != 0;
    m_macAddress = file.GetString(kMacAddress, L"");
    m_exclusions = file.GetString(kExcludes, L"");
    m_gateways->LoadFromFile(file);
}

void CAdapterConnectoid::SaveToFile(CIniFile& file) const
{
    CConnectoid::SaveToFile(file);
    file.SetInteger(kIndex, m_index);
    file.SetInteger(kCheckIpChangeDelay, static_cast<int>(m_checkDelay));
    file.SetInteger(kCheckIpChange, m_checkIpChange ? 1 : 0);
    file.SetInteger(kAcceptPrivateIp, m_acceptPrivate ? 1 : 0);
    file.SetString(kMacAddress, m_macAddress);
    file.SetString(kExcludes, m_exclusions);
    m_gateways->SaveToFile(file);
}

// ---- Notification ----

DWORD CAdapterConnectoid::RegisterNotification(HANDLE event)
{
    Notification& notification = TheNotification();
    // Registers once per process: a later call returns NO_ERROR and keeps the first event.
    if (notification.registered)
        return NO_ERROR;
    notification.helper = CIpHelper::Acquire();
    if (!notification.helper || !notification.helper->HasNotification()) {
        // The helper is released again when notification is unsupported.
        notification.helper.reset();
        return ERROR_NOT_SUPPORTED;
    }
    notification.event = event;
    if (CAddressListNotifier::IsNotificationBroken()) {
        notification.addressList = std::make_unique<CAddressListNotifier>();
        if (const DWORD error = notification.addressList->Ask(event); error != NO_ERROR) {
            notification.addressList.reset();
            return error;
        }
    } else if (const DWORD error = Ask(notification); error != NO_ERROR) {
        return error;
    }
    // The flag is set only after a request is pending, so a failed attempt can be repeated.
    notification.registered = true;
    return NO_ERROR;
}

void CAdapterConnectoid::RenewNotification()
{
    Notification& notification = TheNotification();
    if (!notification.registered)
        return;
    // Sets up the same kind of request again; the result is ignored.
    if (notification.addressList)
        notification.addressList->Ask(notification.event);
    else
        Ask(notification);
}

void CAdapterConnectoid::UnregisterNotification()
{
    Notification& notification = TheNotification();
    if (!notification.registered)
        return;
    if (notification.addressList) {
        notification.addressList.reset();
    } else {
        // The pending request is cancelled through the same overlapped structure that started it.
        notification.helper->GetCancelNotify()(&notification.overlapped);
    }
    notification.registered = false;
    // The helper is released last, after the cancel that needs it.
    notification.helper.reset();
}
