#pragma once
// Version resources of files, and the versions of the shell and the browser.

#include <windows.h>

#include <array>
#include <string>
#include <string_view>
#include <vector>

// The four parts of a file version: major, minor, build, revision.
using FileVersion = std::array<WORD, 4>;

// "major.minor.build.revision".
std::wstring FormatFileVersion(const FileVersion& version);

// The version resource of one file.
class CVersionInfo {
public:
    // Reads the version resource of file (empty: this program). False, with
    // the last error set, when the file has none.
    bool Load(const std::wstring& file);

    // The value name ("CompanyName", "ProductName"...) of the string table of
    // the first translation; empty when missing.
    std::wstring GetString(std::wstring_view name) const;

    // The file version of the fixed part; false when the resource has none.
    bool GetFixedVersion(FileVersion& version) const;
    // The file flags of the fixed part that the mask marks valid
    // (VS_FF_PRERELEASE...); 0 when the resource has none.
    DWORD GetFileFlags() const;

    // The first translation (0 when the resource lists none).
    WORD GetLanguage() const noexcept { return m_language; }
    WORD GetCodePage() const noexcept { return m_codePage; }

private:
    const VS_FIXEDFILEINFO* FixedInfo() const;

    std::vector<BYTE> m_block;
    WORD m_language = 0;
    WORD m_codePage = 0;
};

// The shell's version (major, minor) from "DllGetVersion" of shell32.dll;
// false when the shell does not tell it.
bool GetShellVersion(DWORD& major, DWORD& minor);

// The browser's version: the file version of shdocvw.dll in the system
// directory.
bool GetBrowserVersion(FileVersion& version);
