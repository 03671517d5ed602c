#pragma once
// A directory entry whose attribute follows the computer's address: each
// update binds to the LDAP server of its account (CLdapAccount, its parent)
// and replaces the values of the account's attribute in the entry "DN" with
// the address being published.
//
// Registry and file values, besides those of every data item: "DN" and
// "OfflineIP" (the value written while offline; "0.0.0.0" when empty).
//
// The last error is the LDAP result code of the failed step (49 invalid
// credentials, 32 no such object, 50 insufficient access...), 1223 when
// cancelled, or one of the program's own (see target_rules); the error text
// is the LDAP library's text for a result code.

#include <string>

#include "config/Data.h"
#include "targets/Ldap.h"

class CLdapAccount;
class IDdnsEnvironment;

class CEntry : public CData {
public:
    static constexpr int kImage = 6;

    CEntry(CItem* parent, std::wstring name);
    ~CEntry() override;

    std::wstring GetErrorText() const override;
    std::wstring GetTypeName() const override { return L"LDAP"; }
    std::wstring GetDisplayName() const override { return GetLiteralName(); }
    void Cancel() override;
    bool StartUpdate() override;
    int DoUpdate() override;
    void LoadFromRegistry() override;

    const std::wstring& GetDistinguishedName() const { return m_distinguishedName; }
    void SetDistinguishedName(std::wstring name) { m_distinguishedName = std::move(name); }

    const CLDAP& GetConnection() const { return m_connection; }

protected:
    void ListFields(IFieldWalker& fields) override;

private:
    const CLdapAccount* GetLdapAccount() const;
    IDdnsEnvironment* GetEnvironment() const;
    void DebugLine(const std::wstring& text) const;
    // Ends the update: the error, the session closed, the result posted.
    void End(ULONG error, int status);

    std::wstring m_distinguishedName;
    CLDAP m_connection;
};
