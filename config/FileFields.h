#pragma once
// Loads or saves a field list as the keys of one section of a
// configuration file.

#include <string>

#include "config/FieldWalker.h"
#include "config/Section.h"

class CIniFile;

class CFileFields : public IFieldWalker {
public:
    // section: by default the current file section (CFileSection scopes),
    // where an item loads and saves itself.
    // Loads the fields from the file.
    explicit CFileFields(const CIniFile& file, std::wstring section = CFileSection::GetCurrentPath());
    // Saves the fields to the file. With recover set, each password is also
    // written in plain text under "Password recovery" (the "recover" start
    // switch, for users who lost a password).
    CFileFields(CIniFile& file, bool recover, std::wstring section = CFileSection::GetCurrentPath());

    void Text(const wchar_t* name, std::wstring& value, const wchar_t* defaultValue) override;
    void Number(const wchar_t* name, std::uint32_t& value, std::uint32_t defaultValue, Scope scope) override;
    // A time missing from the file leaves the field as it was.
    void Time(const wchar_t* name, SYSTEMTIME& value) override;
    void Password(const wchar_t* name, std::wstring& value) override;

private:
    bool Loading() const { return m_target == nullptr; }

    const CIniFile& m_file;
    CIniFile* m_target = nullptr;
    std::wstring m_section;
    bool m_recover = false;
};
