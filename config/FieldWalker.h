#pragma once
// The persisted fields of an item, listed once.
//
// Each kind of item names its fields in one function, ListFields, as calls
// on a walker: the value name (which is also the key in the configuration
// file), the kind of value and its default.
//
//   void CZone::ListFields(IFieldWalker& fields)
//   {
//       CData::ListFields(fields);
//       fields.Number(L"TTL", m_ttl, 60);
//       fields.Text(L"Zone", m_zone);
//   }
//
// Loading and saving walk that one list: from and to the registry
// (CRegistryFields), the configuration file (CFileFields) and the binary
// copy of an identity (CArchiveFields). A new field costs one line, and the
// three forms cannot drift apart. Fields are walked in the order listed,
// which is the order of the keys in the file.

#include <windows.h>

#include <cstdint>
#include <string>

class IFieldWalker {
public:
    virtual ~IFieldWalker() = default;

    // Where a field is kept: everywhere, or only in the registry (run-time
    // state that an export does not carry, such as the last error).
    enum class Scope { Everywhere, RegistryOnly };

    virtual void Text(const wchar_t* name, std::wstring& value, const wchar_t* defaultValue = L"") = 0;
    virtual void Number(const wchar_t* name, std::uint32_t& value, std::uint32_t defaultValue = 0,
                        Scope scope = Scope::Everywhere) = 0;
    // A signed number and a flag (0 or 1), kept as numbers are.
    void Integer(const wchar_t* name, int& value, int defaultValue = 0)
    {
        std::uint32_t number = static_cast<std::uint32_t>(value);
        Number(name, number, static_cast<std::uint32_t>(defaultValue));
        value = static_cast<int>(number);
    }
    void Flag(const wchar_t* name, bool& value, bool defaultValue)
    {
        std::uint32_t number = value ? 1 : 0;
        Number(name, number, defaultValue ? 1 : 0);
        value = number != 0;
    }
    // "Never" is the all-zero time, also the default.
    virtual void Time(const wchar_t* name, SYSTEMTIME& value) = 0;
    // Kept encrypted under the password key in the registry, the file and
    // the copy alike.
    virtual void Password(const wchar_t* name, std::wstring& value) = 0;
};

// Whether a walk reads fields in or writes them out.
enum class FieldDirection { Load, Save };
