#pragma once
// One section of a configuration file: a name and its entries in the order
// they were first set. Keys compare without regard to letter case; the
// first match wins.

#include <string>
#include <string_view>
#include <vector>

class CIniSection {
public:
    struct Entry {
        std::wstring key;
        std::wstring value;
    };

    explicit CIniSection(std::wstring name);

    const std::wstring& GetName() const { return m_name; }
    const std::vector<Entry>& GetEntries() const { return m_entries; }

    // The key's value, or null when the section has no such key.
    const std::wstring* Find(std::wstring_view key) const;
    // Replaces the value of an existing key, else appends the entry.
    void Set(std::wstring_view key, std::wstring_view value);
    void Remove(std::wstring_view key);

private:
    std::wstring m_name;
    std::vector<Entry> m_entries;
};
