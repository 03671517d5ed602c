#include "config/RegistryFields.h"

#include "config/Registry.h"
#include "config/Section.h"

CRegistryFields::CRegistryFields(FieldDirection direction)
    : CRegistryFields(direction, CRegSection::GetCurrentPath())
{
}

CRegistryFields::CRegistryFields(FieldDirection direction, std::wstring subKey)
    : m_direction(direction), m_subKey(std::move(subKey))
{
}

void CRegistryFields::Text(const wchar_t* name, std::wstring& value, const wchar_t* defaultValue)
{
    if (Loading())
        value = CRegistry::ReadString(m_subKey, name, defaultValue);
    else
        m_saved &= CRegistry::WriteString(m_subKey, name, value);
}

void CRegistryFields::Number(const wchar_t* name, std::uint32_t& value, std::uint32_t defaultValue, Scope)
{
    if (Loading())
        value = CRegistry::ReadNumber(m_subKey, name, defaultValue);
    else
        m_saved &= CRegistry::WriteNumber(m_subKey, name, value);
}

void CRegistryFields::Integer(const wchar_t* name, int& value, int defaultValue)
{
    std::uint32_t number = static_cast<std::uint32_t>(value);
    Number(name, number, static_cast<std::uint32_t>(defaultValue), Scope::Everywhere);
    value = static_cast<int>(number);
}

void CRegistryFields::Flag(const wchar_t* name, bool& value, bool defaultValue)
{
    std::uint32_t number = value ? 1 : 0;
    Number(name, number, defaultValue ? 1 : 0, Scope::Everywhere);
    value = number != 0;
}

void CRegistryFields::Time(const wchar_t* name, SYSTEMTIME& value)
{
    if (Loading())
        value = CRegistry::ReadTime(m_subKey, name);
    else
        m_saved &= CRegistry::WriteTime(m_subKey, name, value);
}

void CRegistryFields::Password(const wchar_t* name, std::wstring& value)
{
    if (Loading())
        value = CRegistry::ReadPassword(m_subKey, name);
    else
        m_saved &= CRegistry::WritePassword(m_subKey, name, value);
}
