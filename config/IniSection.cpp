/*
 * Keeps a section's entries in a vector searched from the front, comparing keys without letter
 * case, so Find, Set and Remove each act on the first matching entry.
 */
#include "config/IniSection.h"

#include <algorithm>

#include "util/NoCase.h"

CIniSection::CIniSection(std::wstring name) : m_name(std::move(name)) {}

const std::wstring* CIniSection::Find(std::wstring_view key) const
{
    for (const Entry& entry : m_entries) {
        if (EqualsNoCase(entry.key, key))
            return &entry.value;
    }
    return nullptr;
}

void CIniSection::Set(std::wstring_view key, std::wstring_view value)
{
    for (Entry& entry : m_entries) {
        if (EqualsNoCase(entry.key, key)) {
            entry.value = value;
            return;
        }
    }
    // A new key keeps the caller's spelling; a later Set in other letter case changes only the
    // value.
    m_entries.push_back({std::wstring(key), std::wstring(value)});
}

void CIniSection::Remove(std::wstring_view key)
{
    const auto it = std::find_if(m_entries.begin(), m_entries.end(),
                                 [key](const Entry& entry) { return EqualsNoCase(entry.key, key); });
    if (it != m_entries.end())
        m_entries.erase(it);
}
