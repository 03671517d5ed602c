#pragma once
// Loads or saves a field list as the values of one registry key.

#include <string>

#include "config/FieldWalker.h"

class CRegistryFields : public IFieldWalker {
public:
    // subKey: relative to the program key; by default the current registry
    // path (CRegSection scopes), where an item loads and saves itself.
    explicit CRegistryFields(FieldDirection direction);
    CRegistryFields(FieldDirection direction, std::wstring subKey);

    // After a save: whether every value was written.
    bool Saved() const { return m_saved; }

    void Text(const wchar_t* name, std::wstring& value, const wchar_t* defaultValue) override;
    void Number(const wchar_t* name, std::uint32_t& value, std::uint32_t defaultValue, Scope scope) override;
    void Time(const wchar_t* name, SYSTEMTIME& value) override;
    void Password(const wchar_t* name, std::wstring& value) override;

private:
    bool Loading() const { return m_direction == FieldDirection::Load; }

    FieldDirection m_direction;
    std::wstring m_subKey;
    bool m_saved = true;
};
