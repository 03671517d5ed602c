#pragma once
// The value "Quorvex" under "Software\Microsoft\Windows\CurrentVersion\Run"
// that starts the program with Windows.

#include <windows.h>

#include <string>
#include <string_view>

class CStartupEntry {
public:
    static constexpr wchar_t kRunKey[] = L"Software\\Microsoft\\Windows\\CurrentVersion\\Run";
    static constexpr wchar_t kValueName[] = L"Quorvex";

    // runKey: the key below each root that holds the value (tests use one
    // of their own).
    explicit CStartupEntry(std::wstring runKey = kRunKey);

    // On: the value under configRoot names program (the full path, in
    // double quotes; left alone when it already names it), and the value
    // under the other root (HKEY_CURRENT_USER or HKEY_LOCAL_MACHINE) is
    // deleted. Off: the value is deleted under both roots. False when a
    // write or delete failed.
    bool Apply(bool startup, HKEY configRoot, const std::wstring& program) const;

    // True when value names program: compared ignoring case, double quotes
    // removed.
    static bool NamesProgram(std::wstring_view value, std::wstring_view program);

private:
    bool Delete(HKEY root) const;

    std::wstring m_runKey;
};
