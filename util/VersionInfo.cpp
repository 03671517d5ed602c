/*
 * Reads a file's version resource into an owned byte block and answers queries against it. Load
 * must succeed first: until then GetString returns empty, and GetFixedVersion and GetFileFlags
 * return false and 0. Load also records the first translation's language and code page, which
 * GetString uses to name the string table. The free functions ask shell32 for its version through
 * DllGetVersion and read the fixed file version of shdocvw.dll in the system folder.
 */
#include "util/VersionInfo.h"

#include "util/Folders.h"
#include "util/Module.h"

#include <shlwapi.h>

#include <cwchar>

std::wstring FormatFileVersion(const FileVersion& version)
{
    wchar_t text[32];
    // Thirty-two characters are enough for four 16-bit parts of at most five digits, three dots
    // and the terminator, which come to 24.
    std::swprintf(text, std::size(text), L"%u.%u.%u.%u", version[0], version[1], version[2], version[3]);
    return text;
}

bool CVersionInfo::Load(const std::wstring& file)
{
    std::wstring path = file;
    if (path.empty() && !GetModulePath(nullptr, path))
        return false;
    // Once a path is known, old state is cleared first, so a failed Load leaves an empty block
    // rather than the previous file's data.
    m_block.clear();
    m_language = 0;
    m_codePage = 0;
    DWORD unused = 0;
    DWORD size = ::GetFileVersionInfoSizeW(path.c_str(), &unused);
    if (size == 0)
        return false;
    std::vector<BYTE> block(size);
    if (!::GetFileVersionInfoW(path.c_str(), 0, size, block.data()))
        return false;
    m_block = std::move(block);

    // Each translation is a language and a code page, one WORD each.
    void* translations = nullptr;
    UINT length = 0;
    // If no translation is listed, language and code page stay 0.
    if (::VerQueryValueW(m_block.data(), L"\\VarFileInfo\\Translation", &translations, &length) &&
        length >= 2 * sizeof(WORD)) {
        const WORD* first = static_cast<const WORD*>(translations);
        m_language = first[0];
        m_codePage = first[1];
    }
    return true;
}

std::wstring CVersionInfo::GetString(std::wstring_view name) const
{
    if (m_block.empty())
        return {};
    wchar_t prefix[40];
    std::swprintf(prefix, std::size(prefix), L"\\StringFileInfo\\%04x%04x\\", m_language, m_codePage);
    std::wstring query = prefix + std::wstring(name);
    void* value = nullptr;
    UINT length = 0;
    // VerQueryValue wants a writable block, but only reads it.
    void* block = const_cast<BYTE*>(m_block.data());
    if (!::VerQueryValueW(block, query.c_str(), &value, &length) || !value || length == 0)
        return {};
    std::wstring text(static_cast<const wchar_t*>(value), length);
    text.resize(std::wcslen(text.c_str()));  // the length may count the terminator
    return text;
}

const VS_FIXEDFILEINFO* CVersionInfo::FixedInfo() const
{
    if (m_block.empty())
        return nullptr;
    void* value = nullptr;
    UINT length = 0;
    void* block = const_cast<BYTE*>(m_block.data());
    if (!::VerQueryValueW(block, L"\\", &value, &length) || length < sizeof(VS_FIXEDFILEINFO))
        return nullptr;
    const auto* fixed = static_cast<const VS_FIXEDFILEINFO*>(value);
    // A root value without the signature is treated as if the resource had no fixed part.
    return fixed->dwSignature == VS_FFI_SIGNATURE ? fixed : nullptr;
}

DWORD CVersionInfo::GetFileFlags() const
{
    const VS_FIXEDFILEINFO* fixed = FixedInfo();
    return fixed ? fixed->dwFileFlags & fixed->dwFileFlagsMask : 0;
}

bool CVersionInfo::GetFixedVersion(FileVersion& version) const
{
    const VS_FIXEDFILEINFO* fixed = FixedInfo();
    if (!fixed)
        return false;
    // For example, dwFileVersionMS 0x00060001 gives major 6 and minor 1.
    version = {HIWORD(fixed->dwFileVersionMS), LOWORD(fixed->dwFileVersionMS), HIWORD(fixed->dwFileVersionLS),
               LOWORD(fixed->dwFileVersionLS)};
    return true;
}

bool GetShellVersion(DWORD& major, DWORD& minor)
{
    CModule shell(LoadSystemLibrary(L"shell32.dll"));
    auto dllGetVersion = shell.GetProc<DLLGETVERSIONPROC>("DllGetVersion");
    // Without DllGetVersion the shell version is unknown, so the function returns false.
    if (!dllGetVersion)
        return false;
    DLLVERSIONINFO info{};
    // cbSize has to be set before the call.
    info.cbSize = sizeof(info);
    if (FAILED(dllGetVersion(&info)))
        return false;
    major = info.dwMajorVersion;
    minor = info.dwMinorVersion;
    return true;
}

bool GetBrowserVersion(FileVersion& version)
{
    std::wstring folder = GetSystemFolder();
    CVersionInfo info;
    // Short-circuiting stops at the first failing step, and version is written only when
    // GetFixedVersion succeeds.
    return !folder.empty() && info.Load(folder + L"\\shdocvw.dll") && info.GetFixedVersion(version);
}
