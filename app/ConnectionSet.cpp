/*
 * The base connection set holds nothing. Load succeeds without reading, every query answers as for
 * an empty set (count 0, no addresses, none online, no match, no message handled, nothing
 * disconnected), and every action does nothing. The engine's destructor puts a fresh one in place
 * of its set.
 */
#include "app/ConnectionSet.h"

bool CConnectionSet::Load()
{
    return true;
}

void CConnectionSet::SaveToFile(CIniFile&) const
{
}

void CConnectionSet::LoadFromFile(const CIniFile&)
{
}

void CConnectionSet::Destroy()
{
}

std::size_t CConnectionSet::GetCount() const
{
    return 0;
}

std::vector<std::wstring> CConnectionSet::GetOnlineAddresses() const
{
    return {};
}

bool CConnectionSet::IsAnyOnline() const
{
    return false;
}

void CConnectionSet::SetRetryOptions(bool, std::uint32_t, std::uint32_t)
{
}

void CConnectionSet::StartWatching()
{
}

void CConnectionSet::StopWatching()
{
}

void CConnectionSet::ResetRetries()
{
}

void CConnectionSet::DetectAll()
{
}

CItemConnection* CConnectionSet::Find(std::wstring_view /*name*/)
{
    return nullptr;
}

void CConnectionSet::SetWindow(HWND)
{
}

bool CConnectionSet::HandleMessage(UINT, WPARAM, LPARAM)
{
    return false;
}

int CConnectionSet::DisconnectAll()
{
    return 0;
}
