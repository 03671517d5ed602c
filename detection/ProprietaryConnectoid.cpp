/*
 * Implements connections that belong to a separate dialer program. The application never dials
 * them: Dial only shows a warning, and OnConnected adopts a line the dialer already brought up,
 * taking its address. LocateEntry always reports the entry as present. Installation is checked
 * through the dialer's "App Paths" registry key under HKEY_LOCAL_MACHINE. EnumerateDialers adds
 * one connectoid for each dialer found this way.
 */
#include "detection/ProprietaryConnectoid.h"

#include "core/resource.h"
#include "detection/AolConnectoid.h"
#include "detection/ConnectionWindows.h"
#include "detection/Connections.h"
#include "detection/MsnConnectoid.h"
#include "util/MessageBoxes.h"

namespace {

constexpr wchar_t kAppPaths[] = L"Software\\Microsoft\\Windows\\CurrentVersion\\App Paths\\";

}  // namespace

CProprietaryConnectoid::CProprietaryConnectoid(int type, std::wstring name, std::wstring bindingName)
    : CDialupConnectoid(type, std::move(name)), m_bindingName(std::move(bindingName))
{
}

bool CProprietaryConnectoid::Dial(int /*reason*/)
{
    // The warning goes through the set's windows when the connectoid belongs to a set that has
    // them, and otherwise through a plain message box.
    if (CConnectionWindows* windows = GetSet() ? GetSet()->GetWindows() : nullptr)
        windows->ShowWarning(IDS_DIAL_NOT_SUPPORTED);
    else
        MessageBoxFmt(nullptr, MB_OK | MB_ICONWARNING, IDS_DIAL_NOT_SUPPORTED);
    return false;
}

bool CProprietaryConnectoid::OnConnected(int reason)
{
    if (!IsConnected()) {
        std::wstring address;
        if (!GetAddress(address)) {
            // No address means the dialer's line is not up, so Dial tells the user to run the
            // dialer and the connect fails.
            Dial(reason);
            return false;
        }
        SetAddress(address);
        SetConnected(true);
    }
    return CDialupConnectoid::OnConnected(reason);
}

bool CProprietaryConnectoid::LocateEntry()
{
    // Clears the description and marks the entry non-VPN and present, whatever is installed.
    SetDescription({});
    SetVpn(false);
    SetPresent(true);
    return true;
}

bool CProprietaryConnectoid::IsDialerInstalled(const wchar_t* program)
{
    const std::wstring key = std::wstring(kAppPaths) + program;
    DWORD size = 0;
    // First call only probes the size in bytes, including the terminator. RRF_NOEXPAND keeps a
    // REG_EXPAND_SZ value unexpanded so that it is expanded below.
    if (RegGetValueW(HKEY_LOCAL_MACHINE, key.c_str(), nullptr, RRF_RT_REG_SZ | RRF_RT_REG_EXPAND_SZ | RRF_NOEXPAND,
                     nullptr, nullptr, &size) != ERROR_SUCCESS ||
        size < sizeof(wchar_t))
        return false;
    std::wstring path(size / sizeof(wchar_t), L'\0');
    if (RegGetValueW(HKEY_LOCAL_MACHINE, key.c_str(), nullptr, RRF_RT_REG_SZ | RRF_RT_REG_EXPAND_SZ | RRF_NOEXPAND,
                     nullptr, path.data(), &size) != ERROR_SUCCESS)
        return false;
    // Trims at the first null so the terminator (and anything after it) is dropped.
    path.resize(wcsnlen(path.c_str(), path.size()));
    // Quotes are removed so that a value such as "\"C:\\Dir\\app.exe\"" names the file
    // C:\Dir\app.exe.
    std::erase(path, L'"');
    wchar_t expanded[MAX_PATH * 2];
    const DWORD length = ExpandEnvironmentStringsW(path.c_str(), expanded, static_cast<DWORD>(std::size(expanded)));
    // The returned length counts the terminator; zero is a failure and a length above the buffer
    // means the expansion did not fit.
    if (length == 0 || length > std::size(expanded))
        return false;
    const DWORD attributes = GetFileAttributesW(expanded);
    // Installed only when the path exists and is a file, not a directory.
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) == 0;
}

void CProprietaryConnectoid::EnumerateDialers(std::vector<std::unique_ptr<CConnectoid>>& found)
{
    if (IsDialerInstalled(CAOLConnectoid::kProgram))
        found.push_back(std::make_unique<CAOLConnectoid>());
    if (IsDialerInstalled(CMSNConnectoid::kProgram))
        found.push_back(std::make_unique<CMSNConnectoid>());
}
