/*
 * Walks a field list against one section of a configuration file. The constructor that takes a
 * read-only file makes a loading walk, and the one that takes a writable file makes a saving walk.
 * Each field method branches on which of the two was used. Numbers kept only in the registry are
 * skipped both ways, and passwords go through the file's own encryption.
 */
#include "config/FileFields.h"

#include "config/IniFile.h"

namespace {

constexpr wchar_t kPasswordRecovery[] = L"Password recovery";

}  // namespace

CFileFields::CFileFields(const CIniFile& file, std::wstring section) : m_file(file), m_section(std::move(section)) {}

CFileFields::CFileFields(CIniFile& file, bool recover, std::wstring section)
    : m_file(file), m_target(&file), m_section(std::move(section)), m_recover(recover)
{
}

void CFileFields::Text(const wchar_t* name, std::wstring& value, const wchar_t* defaultValue)
{
    // A walk is loading when m_target is null, which only the constructor taking a const file
    // leaves it.
    if (Loading())
        value = m_file.GetString(m_section, name, defaultValue);
    else
        m_target->SetString(m_section, name, value);
}

void CFileFields::Number(const wchar_t* name, std::uint32_t& value, std::uint32_t defaultValue, Scope scope)
{
    // A registry-only number is neither read nor written here, so on load the field keeps the
    // value it had.
    if (scope == Scope::RegistryOnly)
        return;
    if (Loading())
        value = static_cast<std::uint32_t>(m_file.GetInteger(m_section, name, static_cast<int>(defaultValue)));
    else
        m_target->SetInteger(m_section, name, static_cast<int>(value));
}

void CFileFields::Time(const wchar_t* name, SYSTEMTIME& value)
{
    if (Loading())
        m_file.GetTime(m_section, name, value);
    else
        m_target->SetTime(m_section, name, value);
}

void CFileFields::Password(const wchar_t* name, std::wstring& value)
{
    if (Loading()) {
        value = m_file.GetPassword(m_section, name);
        return;
    }
    m_target->SetPassword(m_section, name, value);
    // The plain copy always goes to the one fixed key, so each password saved in a section
    // overwrites it and the key ends up holding the last one walked.
    if (m_recover)
        m_target->SetString(m_section, kPasswordRecovery, value);
}
