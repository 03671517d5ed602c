#pragma once
// One login at one server; its children are the data items updated with it.
// An account that is not included keeps its items, but none of them is
// updated.
//
// Registry and file values: "Login", "Password" (encrypted, see CRegistry)
// and "Include" (default 1). With the recover switch, a saved file also
// holds "Password recovery" with the password in clear text.

#include "config/Item.h"

class CAccount : public CItem {
public:
    static constexpr int kImage = 2;

    CAccount(CItem* parent, std::wstring name);

    bool IsAccount() const override { return true; }
    bool CanAddChild() const override { return true; }
    bool CanRemove() const override { return true; }
    bool HasPropertySheet() const override { return true; }
    // Not included: the row carries the overlay.
    int GetTreeOverlay() const override { return m_include ? 0 : 1; }

    void LoadFromRegistry() override;
    bool SaveToRegistry() const override;
    void LoadFromFile(const CIniFile& file) override;
    void SaveToFile(CIniFile& file) const override;
    void ReadBinary(CMemoryArchive& archive) override;
    void WriteBinary(CMemoryArchive& archive) const override;

    const std::wstring& GetLogin() const { return m_login; }
    void SetLogin(std::wstring login) { m_login = std::move(login); }
    const std::wstring& GetPassword() const { return m_password; }
    void SetPassword(std::wstring password) { m_password = std::move(password); }
    bool IsIncluded() const { return m_include; }
    void SetIncluded(bool include) { m_include = include; }

protected:
    // Kinds of account with more values list theirs, then these.
    void ListFields(IFieldWalker& fields) override;

private:
    std::wstring m_login;
    std::wstring m_password;   // clear text in memory
    bool m_include = true;
};
