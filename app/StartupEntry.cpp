/*
 * Keeps the autostart value in a Run key. Apply writes the value under the chosen root only when
 * it does not already name the program, and deletes it under the other root; turning startup off
 * deletes it under both roots. ReadValue fetches the stored text, and NamesProgram compares it
 * with the program path without quotes and ignoring case.
 */
#include "app/StartupEntry.h"

#include <vector>

#include "util/Folders.h"
#include "util/UniqueHandle.h"

namespace {

std::wstring ReadValue(HKEY root, const std::wstring& subKey)
{
    // The first call passes no buffer and only asks for the size in bytes; a missing value, or one
    // that is not REG_SZ or REG_EXPAND_SZ, yields an empty string.
    DWORD bytes = 0;
    // RRF_NOEXPAND keeps environment references unexpanded, so an expandable value is compared
    // exactly as stored.
    const DWORD flags = RRF_RT_REG_SZ | RRF_RT_REG_EXPAND_SZ | RRF_NOEXPAND;
    if (RegGetValueW(root, subKey.c_str(), CStartupEntry::kValueName, flags, nullptr, nullptr, &bytes) !=
        ERROR_SUCCESS)
        return {};
    // One extra character beyond the reported size leaves room for a terminator. If the value
    // grows between the two calls, the second call fails and the result is empty.
    std::vector<wchar_t> buffer(bytes / sizeof(wchar_t) + 1);
    bytes = static_cast<DWORD>(buffer.size() * sizeof(wchar_t));
    if (RegGetValueW(root, subKey.c_str(), CStartupEntry::kValueName, flags, nullptr, buffer.data(), &bytes) !=
        ERROR_SUCCESS)
        return {};
    // Built from the pointer, so the text ends at the first null character.
    return std::wstring(buffer.data());
}

}  // namespace

CStartupEntry::CStartupEntry(std::wstring runKey) : m_runKey(std::move(runKey))
{
}

bool CStartupEntry::NamesProgram(std::wstring_view value, std::wstring_view program)
{
    const std::wstring bare = RemoveQuotes(value);
    const std::wstring target = RemoveQuotes(program);
    // Ordinal comparison with case ignored, no locale rules: a value of "C:\App\Qx.exe" in quotes
    // and a program of c:\app\QX.EXE compare equal.
    return CompareStringOrdinal(bare.c_str(), static_cast<int>(bare.size()), target.c_str(),
                                static_cast<int>(target.size()), TRUE) == CSTR_EQUAL;
}

bool CStartupEntry::Apply(bool startup, HKEY configRoot, const std::wstring& program) const
{
    // Any root other than HKEY_LOCAL_MACHINE, HKEY_CURRENT_USER included, makes HKEY_LOCAL_MACHINE
    // the other root.
    const HKEY otherRoot = configRoot == HKEY_LOCAL_MACHINE ? HKEY_CURRENT_USER : HKEY_LOCAL_MACHINE;
    if (!startup) {
        // Both deletes run before their results are combined, so a failure under one root still
        // lets the other be cleaned.
        const bool deleted = Delete(configRoot);
        return Delete(otherRoot) && deleted;
    }

    bool applied = true;
    if (!NamesProgram(ReadValue(configRoot, m_runKey), program)) {
        UniqueRegKey key;
        // The path is quoted so that a path with spaces is read as one program when Windows starts
        // it.
        const std::wstring quoted = L"\"" + program + L"\"";
        const auto bytes = static_cast<DWORD>((quoted.size() + 1) * sizeof(wchar_t));
        applied = RegCreateKeyExW(configRoot, m_runKey.c_str(), 0, nullptr, REG_OPTION_NON_VOLATILE,
                                  KEY_SET_VALUE, nullptr, key.put(), nullptr) == ERROR_SUCCESS &&
                  RegSetValueExW(key.get(), kValueName, 0, REG_SZ, reinterpret_cast<const BYTE*>(quoted.c_str()),
                                 bytes) == ERROR_SUCCESS;
    }
    // The other root is cleaned even when the write failed.
    return Delete(otherRoot) && applied;
}

bool CStartupEntry::Delete(HKEY root) const
{
    const LSTATUS status = RegDeleteKeyValueW(root, m_runKey.c_str(), kValueName);
    // A value or key that is already absent counts as deleted, so turning startup off twice
    // succeeds.
    return status == ERROR_SUCCESS || status == ERROR_FILE_NOT_FOUND || status == ERROR_PATH_NOT_FOUND;
}
