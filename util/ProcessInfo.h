#pragma once
// The processes of the local computer.

#include <windows.h>

#include <string>
#include <vector>

// One running process.
class CProcessInfo {
public:
    DWORD m_id = 0;
    std::wstring m_imagePath;    // full path; the bare file name when the process does not let us see more
    std::wstring m_accountName;  // the owner's account name; empty when unknown
};

// Finds the processes whose image is the file pathOrFolder (ignoring case)
// or, when pathOrFolder is a folder (an existing one, or a path ending in a
// backslash), lies anywhere below it. An empty pathOrFolder finds all.
// Enables the debug privilege while it looks, to see other users' processes.
HRESULT FindProcesses(const std::wstring& pathOrFolder, std::vector<CProcessInfo>& processes);

// True when the program runs. A bare file name stands for that file in this
// program's own folder; any other path is made absolute first.
bool IsProgramRunning(const std::wstring& program);

// Enables or disables the named privilege ("SeDebugPrivilege") in the token,
// which needs TOKEN_ADJUST_PRIVILEGES and TOKEN_QUERY access. Answers false
// with the last error set when the token does not hold the privilege
// (ERROR_NOT_ALL_ASSIGNED). wasEnabled, when given, receives the state before.
bool EnablePrivilege(HANDLE token, const wchar_t* name, bool enable, bool* wasEnabled = nullptr);
