/*
 * Lists running processes and tells whether a program runs. FindProcesses enables the debug
 * privilege only for its own duration, then enumerates processes through Terminal Services. For
 * each it tries the full image path, falling back to the bare process name. It keeps those that
 * match a file path exactly or lie within a folder, without regard to case, and records id, path
 * and account name. IsProgramRunning resolves a program name to a full path and asks
 * FindProcesses. EnablePrivilege switches one privilege and reports its previous state.
 */
#include "util/ProcessInfo.h"

#include "util/Folders.h"
#include "util/UniqueHandle.h"

#include <wtsapi32.h>

#include <memory>
#include <string_view>

namespace {

constexpr wchar_t kDebugPrivilege[] = L"SeDebugPrivilege";

// Enables the debug privilege of this process for the lifetime of the
// object, and restores the previous state afterwards. Without the privilege
// (an ordinary user) the processes of other users stay hidden: no error.
class CDebugPrivilegeScope {
public:
    // m_changed is true only when enabling succeeded and the privilege was off before, so the
    // destructor turns off only what this object turned on.
    CDebugPrivilegeScope()
    {
        if (::OpenProcessToken(::GetCurrentProcess(), TOKEN_ADJUST_PRIVILEGES | TOKEN_QUERY,
                               m_token.put()))
            m_changed = EnablePrivilege(m_token.get(), kDebugPrivilege, true, &m_wasEnabled) &&
                        !m_wasEnabled;
    }
    ~CDebugPrivilegeScope()
    {
        if (m_changed)
            EnablePrivilege(m_token.get(), kDebugPrivilege, false);
    }
    CDebugPrivilegeScope(const CDebugPrivilegeScope&) = delete;
    CDebugPrivilegeScope& operator=(const CDebugPrivilegeScope&) = delete;

private:
    UniqueKernelHandle m_token;
    bool m_wasEnabled = false;
    bool m_changed = false;
};

struct WtsMemoryDeleter {
    void operator()(void* memory) const noexcept { ::WTSFreeMemory(memory); }
};

bool EqualsIgnoringCase(std::wstring_view a, std::wstring_view b)
{
    return a.size() == b.size() &&
           ::CompareStringOrdinal(a.data(), static_cast<int>(a.size()), b.data(),
                                  static_cast<int>(b.size()), TRUE) == CSTR_EQUAL;
}

bool IsFolder(const std::wstring& path)
{
    // Callers pass only non-empty paths. A trailing backslash counts as a folder without asking
    // the file system.
    if (path.back() == L'\\')
        return true;
    const DWORD attributes = ::GetFileAttributesW(path.c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY);
}

// Decides which image paths FindProcesses keeps.
class CImageFilter {
public:
    explicit CImageFilter(const std::wstring& pathOrFolder) : m_path(pathOrFolder)
    {
        m_folder = !m_path.empty() && IsFolder(m_path);
        // The added backslash stops the folder "C:\App" from matching "C:\Apple\x.exe".
        if (m_folder && m_path.back() != L'\\')
            m_path += L'\\';
    }

    bool Keeps(std::wstring_view imagePath) const
    {
        if (m_path.empty())
            return true;
        if (!m_folder)
            return EqualsIgnoringCase(imagePath, m_path);
        // The image path must be longer than the folder prefix, so the folder itself never
        // matches.
        return imagePath.size() > m_path.size() &&
               EqualsIgnoringCase(imagePath.substr(0, m_path.size()), m_path);
    }

private:
    std::wstring m_path;
    bool m_folder = false;
};

// The full path of the process's image; empty when the process cannot be
// opened (system processes without the debug privilege).
std::wstring QueryImagePath(DWORD processId)
{
    UniqueKernelHandle process(::OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, processId));
    if (!process)
        return {};
    // The buffer grows 260, 520, 1040 and so on up to 16640 characters, at most seven attempts.
    // Doubling 16640 to 33280 exceeds the limit and ends the loop.
    for (DWORD capacity = MAX_PATH; capacity <= 32768; capacity *= 2) {
        std::wstring path(capacity, L'\0');
        DWORD size = capacity;
        if (::QueryFullProcessImageNameW(process.get(), 0, path.data(), &size)) {
            // The size returned excludes the terminator, so the resize cuts the string to the path
            // exactly.
            path.resize(size);
            return path;
        }
        if (::GetLastError() != ERROR_INSUFFICIENT_BUFFER)
            break;
    }
    return {};
}

std::wstring LookupAccountName(PSID sid)
{
    if (!sid)
        return {};
    // Names that do not fit 256 characters make the lookup fail and yield an empty name.
    wchar_t name[256];
    wchar_t domain[256];
    DWORD nameSize = 256;
    DWORD domainSize = 256;
    SID_NAME_USE use;
    if (!::LookupAccountSidW(nullptr, sid, name, &nameSize, domain, &domainSize, &use))
        return {};
    return name;
}

bool IsBareFileName(const std::wstring& name)
{
    return name.find_first_of(L"\\/:") == std::wstring::npos;
}

}  // namespace

HRESULT FindProcesses(const std::wstring& pathOrFolder, std::vector<CProcessInfo>& processes)
{
    processes.clear();
    const CImageFilter filter(pathOrFolder);
    const CDebugPrivilegeScope debugPrivilege;

    WTS_PROCESS_INFOW* list = nullptr;
    DWORD count = 0;
    // Level 0 with version 1 is the form WTSEnumerateProcessesW takes.
    if (!::WTSEnumerateProcessesW(WTS_CURRENT_SERVER_HANDLE, 0, 1, &list, &count))
        return HRESULT_FROM_WIN32(::GetLastError());
    // The list is freed with WTSFreeMemory on every exit from here on.
    const std::unique_ptr<WTS_PROCESS_INFOW, WtsMemoryDeleter> owner(list);

    for (DWORD i = 0; i < count; ++i) {
        const WTS_PROCESS_INFOW& entry = list[i];
        std::wstring imagePath = QueryImagePath(entry.ProcessId);
        // The bare process name passes a path or folder filter only when it happens to equal it;
        // with no filter, such processes are still listed.
        if (imagePath.empty() && entry.pProcessName)
            imagePath = entry.pProcessName;
        if (!filter.Keeps(imagePath))
            continue;
        processes.push_back({entry.ProcessId, std::move(imagePath), LookupAccountName(entry.pUserSid)});
    }
    return S_OK;
}

bool IsProgramRunning(const std::wstring& program)
{
    std::wstring path;
    // A name without a separator, slash or colon is looked up through GetProgramFile; anything
    // else is made a full path.
    const bool resolved = IsBareFileName(program) ? GetProgramFile(program, path)
                                                  : MakeFullPath(program, path);
    if (!resolved || path.empty())
        return false;
    std::vector<CProcessInfo> processes;
    return SUCCEEDED(FindProcesses(path, processes)) && !processes.empty();
}

bool EnablePrivilege(HANDLE token, const wchar_t* name, bool enable, bool* wasEnabled)
{
    TOKEN_PRIVILEGES privileges{};
    privileges.PrivilegeCount = 1;
    privileges.Privileges[0].Attributes = enable ? SE_PRIVILEGE_ENABLED : 0;
    if (!::LookupPrivilegeValueW(nullptr, name, &privileges.Privileges[0].Luid))
        return false;
    TOKEN_PRIVILEGES previous{};
    DWORD previousSize = sizeof previous;
    if (!::AdjustTokenPrivileges(token, FALSE, &privileges, sizeof previous, &previous, &previousSize))
        return false;
    // AdjustTokenPrivileges succeeds even when the token lacks the privilege, so that case is only
    // visible in the last error.
    if (::GetLastError() == ERROR_NOT_ALL_ASSIGNED)
        return false;
    if (wasEnabled) {
        // Only a privilege whose state changed appears in the previous state.
        *wasEnabled = previous.PrivilegeCount == 0
                          ? enable
                          : (previous.Privileges[0].Attributes & SE_PRIVILEGE_ENABLED) != 0;
    }
    return true;
}
