#pragma once
// The configuration export file (".qcf"): an in-memory list of sections
// that is read from and written to one file.
//
// Every accessor has two forms: with an explicit section name, and without
// one, which uses the current file section (CFileSection scopes), as the
// items do when they save and load themselves.
//
//   CFileSection section(L"Home\\DNS\\ns1.example.net", true);
//   file.SetString(L"Login", login);            // [Home\DNS\ns1.example.net]
//
// Times and passwords are stored in the binary letter form: a time as the
// 8 bytes of its FILETIME, a password as the bytes CRegistry encrypts, so
// file and registry hold the same bytes.

#include <windows.h>

#include <string>
#include <string_view>
#include <vector>

#include "config/IniText.h"

class CIniFile {
public:
    explicit CIniFile(std::wstring path = {});

    const std::wstring& GetPath() const { return m_path; }
    void SetPath(std::wstring path) { m_path = std::move(path); }

    // Replaces the content with the file's. False when the file cannot be
    // read or is not a configuration file (first line not "QCF2").
    bool Read();
    // Writes the whole file with its header (export date now, the given
    // program version text). Throws std::system_error on failure.
    void Write(std::wstring_view versionText) const;

    const CIniText::Sections& GetSections() const { return m_sections; }
    CIniSection* GetSection(std::wstring_view name) const;
    // The existing section of that name, else a new one appended.
    CIniSection& AddSection(std::wstring_view name);
    void RemoveSection(std::wstring_view name);

    std::wstring GetString(std::wstring_view section, std::wstring_view key, std::wstring_view defaultValue) const;
    int GetInteger(std::wstring_view section, std::wstring_view key, int defaultValue) const;
    std::vector<BYTE> GetBinary(std::wstring_view section, std::wstring_view key) const;
    // False, leaving time unchanged, when the key is missing or not 8 bytes.
    bool GetTime(std::wstring_view section, std::wstring_view key, SYSTEMTIME& time) const;
    std::wstring GetPassword(std::wstring_view section, std::wstring_view key) const;

    void SetString(std::wstring_view section, std::wstring_view key, std::wstring_view value);
    void SetInteger(std::wstring_view section, std::wstring_view key, int value);
    void SetBinary(std::wstring_view section, std::wstring_view key, const std::vector<BYTE>& bytes);
    void SetTime(std::wstring_view section, std::wstring_view key, const SYSTEMTIME& time);
    void SetPassword(std::wstring_view section, std::wstring_view key, std::wstring_view password);

    // The same in the current file section.
    std::wstring GetString(std::wstring_view key, std::wstring_view defaultValue = {}) const;
    int GetInteger(std::wstring_view key, int defaultValue) const;
    std::vector<BYTE> GetBinary(std::wstring_view key) const;
    bool GetTime(std::wstring_view key, SYSTEMTIME& time) const;
    std::wstring GetPassword(std::wstring_view key) const;
    void SetString(std::wstring_view key, std::wstring_view value);
    void SetInteger(std::wstring_view key, int value);
    void SetBinary(std::wstring_view key, const std::vector<BYTE>& bytes);
    void SetTime(std::wstring_view key, const SYSTEMTIME& time);
    void SetPassword(std::wstring_view key, std::wstring_view password);

private:
    const std::wstring* Find(std::wstring_view section, std::wstring_view key) const;

    std::wstring m_path;
    CIniText::Sections m_sections;
};
