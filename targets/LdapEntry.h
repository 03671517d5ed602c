#pragma once
// The modifications of one directory entry, and the library's form of them
// (an array of LDAPModW pointers ending with null) built for one call.

#include <windows.h>
#include <winldap.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

class CLdapEntry {
public:
    explicit CLdapEntry(std::wstring distinguishedName) : m_distinguishedName(std::move(distinguishedName)) {}
    virtual ~CLdapEntry() = default;

    // Appends a modification of the attribute: its values become the one
    // value, or none (the attribute goes) without a value.
    void AddModification(std::wstring attribute, std::optional<std::wstring> value);

    struct Modification {
        std::wstring attribute;
        std::vector<std::wstring> values;
    };

    // The library's form of a copy of the modifications: it does not
    // depend on the entry (a call given up may outlive it). Every
    // modification is a replace: with its value, or with no values, which
    // removes the attribute without failing when it is absent.
    class ModArray {
    public:
        explicit ModArray(std::vector<Modification> modifications);
        ModArray(const ModArray&) = delete;
        ModArray& operator=(const ModArray&) = delete;

        LDAPModW** Get() { return m_pointers.data(); }

    private:
        std::vector<Modification> m_modifications;
        std::vector<LDAPModW> m_mods;
        std::vector<std::vector<PWCHAR>> m_values;
        std::vector<LDAPModW*> m_pointers;
    };
    // Throws std::bad_alloc.
    std::unique_ptr<ModArray> BuildModArray() const { return std::make_unique<ModArray>(m_modifications); }

    const std::wstring& GetDistinguishedName() const { return m_distinguishedName; }

private:
    std::wstring m_distinguishedName;
    std::vector<Modification> m_modifications;
};
