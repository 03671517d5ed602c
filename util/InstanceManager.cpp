/*
 * Keeps one instance per executable name through a named mutex and lets instances notify each
 * other. The constructor hashes the executable's file name, registers the shared window message
 * and sets the default broadcaster. Register creates the mutex named from that hash and, when
 * another instance holds it, notifies that instance. Notify broadcasts a code with the hash, and
 * receivers check it with IsAddressedToUs.
 */
#include "util/InstanceManager.h"


#include <oleauto.h>
#include <sddl.h>
#include <shellapi.h>

#include <cstdio>
#include <cwchar>

namespace {

// Every mutex right (MUTEX_ALL_ACCESS) for Local System, Everyone and
// Anonymous Logon, so that instances of other users and integrity levels
// find the mutex too.
constexpr wchar_t kMutexSecurity[] = L"D:(A;;0x1F0001;;;SY)(A;;0x1F0001;;;WD)(A;;0x1F0001;;;AN)";

constexpr DWORD kEveryInstance = 0xFFFFFFFF;  // a hash of -1 addresses every instance

std::wstring FileNameOf(const std::wstring& path)
{
    const size_t slash = path.find_last_of(L"\\/");
    // Backslash and slash both separate folders: "C:\x\App.exe" gives "App.exe".
    return slash == std::wstring::npos ? path : path.substr(slash + 1);
}

std::wstring OwnFileName()
{
    wchar_t path[MAX_PATH];
    const DWORD length = ::GetModuleFileNameW(nullptr, path, MAX_PATH);
    return FileNameOf(std::wstring(path, length));
}

// Lets the notification through to an elevated instance. The filter exists
// from Windows Vista on.
void AllowThroughMessageFilter(UINT message)
{
    using ChangeWindowMessageFilterFunction = BOOL(WINAPI*)(UINT, DWORD);
    const HMODULE user32 = ::GetModuleHandleW(L"user32.dll");
    // Looked up at run time so the program still starts where the function is absent; the call is
    // then skipped.
    auto proc = reinterpret_cast<void (*)()>(::GetProcAddress(user32, "ChangeWindowMessageFilter"));
    if (auto change = reinterpret_cast<ChangeWindowMessageFilterFunction>(proc))
        change(message, MSGFLT_ADD);
}

}  // namespace

CInstanceManager::CInstanceManager(const std::wstring& exeName, bool global) : m_global(global)
{
    const std::wstring fileName = exeName.empty() ? OwnFileName() : FileNameOf(exeName);
    // The file name alone is hashed, so copies in different folders share one mutex.
    m_hash = ::LHashValOfNameSys(SYS_WIN32, LOCALE_SYSTEM_DEFAULT, fileName.c_str());
    // Each process that registers the same string gets the same message number, which lets
    // instances recognize each other's notifications.
    m_message = ::RegisterWindowMessageW(kInstanceNotifyMessage);
    AllowThroughMessageFilter(m_message);
    m_broadcaster = [](UINT message, WPARAM code, LPARAM hash) {
        ::SendNotifyMessageW(HWND_BROADCAST, message, code, hash);
    };
}

std::wstring CInstanceManager::GetMutexName() const
{
    wchar_t hash[9];
    // Eight hexadecimal digits plus the terminator fill the nine characters.
    std::swprintf(hash, 9, L"%08lX", static_cast<unsigned long>(m_hash));
    return std::wstring(m_global ? L"Global" : L"Local") + L"\\ZLQInstance." + hash;
}

bool CInstanceManager::Register()
{
    if (m_mutex)
        return false;

    UniqueLocalMemory descriptor;
    // If the descriptor cannot be built, lpSecurityDescriptor stays null and the mutex gets the
    // default security.
    SECURITY_ATTRIBUTES attributes{sizeof attributes, nullptr, FALSE};
    if (::ConvertStringSecurityDescriptorToSecurityDescriptorW(kMutexSecurity, SDDL_REVISION_1,
                                                               descriptor.put(), nullptr))
        attributes.lpSecurityDescriptor = descriptor.get();

    const std::wstring name = GetMutexName();
    ::SetLastError(ERROR_SUCCESS);
    UniqueKernelHandle mutex(::CreateMutexW(&attributes, FALSE, name.c_str()));
    const DWORD error = ::GetLastError();
    // With a handle, ERROR_ALREADY_EXISTS means another instance created the mutex. Without one,
    // access denied means the mutex exists but this user may not open it.
    const bool anotherRuns = mutex ? error == ERROR_ALREADY_EXISTS : error == ERROR_ACCESS_DENIED;
    // A plain second start only notifies the first instance; m_mutex stays empty, so a later
    // Register tries again.
    if (anotherRuns && !IsElevatedRestart()) {
        Notify(kNotifyAlreadyRunning);
        return false;
    }
    if (anotherRuns)
        Notify(kNotifyClose);
    // Held until the process ends; after an elevated restart, too, so that
    // the mutex outlives the instance that is closing.
    m_mutex = std::move(mutex);
    return true;
}

void CInstanceManager::Notify(WPARAM code) const
{
    m_broadcaster(m_message, code, static_cast<LPARAM>(m_hash));
}

bool CInstanceManager::IsAddressedToUs(LPARAM hash) const noexcept
{
    const auto value = static_cast<DWORD>(hash);
    // Compared as a DWORD, so an LPARAM of -1 matches kEveryInstance on 64-bit too.
    return value == m_hash || value == kEveryInstance;
}

bool CInstanceManager::IsElevatedRestart() const
{
    const std::wstring commandLine = m_commandLine.empty() ? std::wstring(::GetCommandLineW()) : m_commandLine;
    int count = 0;
    UniqueLocalMemory arguments(::CommandLineToArgvW(commandLine.c_str(), &count));
    // Exactly one argument after the program is required: "app.exe runas" qualifies, "app.exe
    // runas x" does not.
    if (!arguments || count != 2)
        return false;
    const auto* argv = static_cast<wchar_t**>(arguments.get());
    // The comparison is case-sensitive, so "RunAs" does not count.
    return std::wcscmp(argv[1], L"runas") == 0;
}
