/*
 * Registry side of the field walker. Each field method either loads its value from the key in
 * m_subKey, falling back to the given default, or saves it there, as the direction fixed at
 * construction says. Save results collect in m_saved.
 */
#include "config/RegistryFields.h"

#include "config/Registry.h"
#include "config/Section.h"

// The current path is copied once here; scopes opened or closed later do not move this walker.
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
    // Scope is not used: every number goes to the same key.
    if (Loading())
        value = CRegistry::ReadNumber(m_subKey, name, defaultValue);
    else
        m_saved &= CRegistry::WriteNumber(m_subKey, name, value);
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
