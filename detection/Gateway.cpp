/*
 * Base behaviour shared by the gateway kinds: saving and loading the type, enabled flag and device
 * name to the registry or an INI file, and holding the last detection result under m_lock. Loading
 * reads only the flag and the device, since the type decides which class is built before loading
 * starts. SetResult carries a detection back to the owner: it turns a blank address into no
 * result, stores the outcome and calls OnGatewayChanged only when validity or address really
 * changed.
 */
#include "detection/Gateway.h"

#include "config/IniFile.h"
#include "config/Registry.h"
#include "detection/ConnectionWindows.h"
#include "detection/Connections.h"
#include "detection/Connectoid.h"
#include "net/SyncSocket.h"

namespace {

constexpr wchar_t kTypeValue[] = L"Type";
constexpr wchar_t kEnabledValue[] = L"Enabled";
constexpr wchar_t kDeviceValue[] = L"Device";

}  // namespace

CGateway::CGateway(int type, CConnectoid* owner) : m_owner(owner), m_type(type) {}

void CGateway::LoadFromRegistry()
{
    // A gateway with no stored flag loads enabled (default 1).
    m_enabled = CRegistry::ReadNumber(kEnabledValue, 1) != 0;
    m_device = CRegistry::ReadString(kDeviceValue, L"");
}

bool CGateway::SaveToRegistry() const
{
    // Each write is tried even after one fails, because the call comes before `&& ok` and is never
    // skipped; the result is false if any write failed.
    bool ok = CRegistry::WriteNumber(kTypeValue, static_cast<DWORD>(m_type));
    ok = CRegistry::WriteNumber(kEnabledValue, m_enabled ? 1 : 0) && ok;
    return CRegistry::WriteString(kDeviceValue, m_device) && ok;
}

void CGateway::LoadFromFile(const CIniFile& file)
{
    m_enabled = file.GetInteger(kEnabledValue, 1) != 0;
    m_device = file.GetString(kDeviceValue, L"");
}

void CGateway::SaveToFile(CIniFile& file) const
{
    file.SetInteger(kTypeValue, m_type);
    file.SetInteger(kEnabledValue, m_enabled ? 1 : 0);
    file.SetString(kDeviceValue, m_device);
}

int CGateway::RunOwnWizard(HWND parent)
{
    // No owner, no list or no windows all give -1, the same answer as a gateway without an
    // assistant.
    CConnections* set = m_owner ? m_owner->GetSet() : nullptr;
    CConnectionWindows* windows = set ? set->GetWindows() : nullptr;
    return windows ? windows->RunGatewayWizard(*this, parent) : -1;
}

bool CGateway::GetAddress(std::wstring& address)
{
    if (!m_valid)
        return false;
    std::lock_guard guard(m_lock);
    address = m_address;
    return true;
}

void CGateway::SetStored(bool valid, const std::wstring& address)
{
    std::lock_guard guard(m_lock);
    m_address = address;
    m_valid = valid;
}

void CGateway::SetResult(bool valid, const std::wstring& address)
{
    if (valid && (address.empty() || address == L"0.0.0.0"))
        valid = false;
    // Invalid after invalid changes nothing and tells no one, so repeated failures cause no
    // polling.
    if (!valid && !m_valid)
        return;
    {
        std::lock_guard guard(m_lock);
        // The same valid address again is not news, so a poll that finds an unchanged address does
        // not make the owner poll again.
        if (valid && m_valid && m_address == address)
            return;
        m_address = address;
        m_valid = valid;
    }
    // The owner is told after the lock is released; m_lock is not recursive, so a call back into
    // GetAddress from OnGatewayChanged would otherwise block forever.
    if (m_owner)
        m_owner->OnGatewayChanged();
}

bool CGateway::ResolveHost(const std::wstring& host, std::uint32_t& address)
{
    in_addr found{};
    if (host.empty() || !CSyncSocket::ResolveAddress(host, found))
        return false;
    address = ntohl(found.s_addr);
    return true;
}

bool CGateway::IsSameDevice(const CGateway& other) const
{
    std::uint32_t mine = 0;
    std::uint32_t theirs = 0;
    // Both addresses must resolve; an empty address or a failed lookup means not the same device.
    return ResolveHost(GetAddressText(), mine) && ResolveHost(other.GetAddressText(), theirs) && mine == theirs;
}
