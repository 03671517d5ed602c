#pragma once
// Gives the program's registry values a company name of this process's own
// ("<prefix><process id>"), so that test processes running side by side
// never meet, with the current user as the root. The company's keys are
// removed, under both roots, when the sandbox is made and when it goes.

#include <windows.h>

#include <string>
#include <string_view>

#include "config/Registry.h"

class CRegistrySandbox {
public:
    explicit CRegistrySandbox(std::wstring_view prefix)
        : m_company(std::wstring(prefix) + std::to_wstring(GetCurrentProcessId()))
    {
        CRegistry::SetCompanyName(m_company);
        CRegistry::SetRoot(HKEY_CURRENT_USER);
        Clear();
    }
    ~CRegistrySandbox()
    {
        CRegistry::SetRoot(HKEY_CURRENT_USER);
        Clear();
    }
    CRegistrySandbox(const CRegistrySandbox&) = delete;
    CRegistrySandbox& operator=(const CRegistrySandbox&) = delete;

    void Clear() const
    {
        RegDeleteTreeW(HKEY_CURRENT_USER, CompanyKey().c_str());
        RegDeleteTreeW(HKEY_LOCAL_MACHINE, CompanyKey().c_str());
    }
    const std::wstring& Company() const { return m_company; }
    // "Software\<company>", the key the program's own key is made below.
    std::wstring CompanyKey() const { return L"Software\\" + m_company; }

private:
    std::wstring m_company;
};
