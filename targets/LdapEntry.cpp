/*
 * Collects an entry's attribute replacements and turns a copy of them into the LDAPModW pointer
 * array, ending with null, that the LDAP library takes; ModArray owns every string and array that
 * its pointers reach.
 */
#include "targets/LdapEntry.h"

void CLdapEntry::AddModification(std::wstring attribute, std::optional<std::wstring> value)
{
    Modification modification{std::move(attribute), {}};
    if (value)
        modification.values.push_back(std::move(*value));
    m_modifications.push_back(std::move(modification));
}

CLdapEntry::ModArray::ModArray(std::vector<Modification> modifications) : m_modifications(std::move(modifications))
{
    // Both vectors are sized before the loop and never grow after it, so the addresses taken from
    // m_mods and m_values stay valid for as long as the ModArray lives.
    m_mods.resize(m_modifications.size());
    m_values.resize(m_modifications.size());
    for (size_t i = 0; i < m_modifications.size(); ++i) {
        Modification& modification = m_modifications[i];
        std::vector<PWCHAR>& values = m_values[i];
        for (std::wstring& value : modification.values)
            values.push_back(value.data());
        values.push_back(nullptr);
        LDAPModW& mod = m_mods[i];
        mod.mod_op = LDAP_MOD_REPLACE;
        mod.mod_type = modification.attribute.data();
        mod.mod_vals.modv_strvals = values.data();
        m_pointers.push_back(&mod);
    }
    m_pointers.push_back(nullptr);
}
