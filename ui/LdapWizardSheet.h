#pragma once
// The LDAP servers' "add" assistant: a new LDAP server (account), with or
// without a first directory entry, or a new entry of an existing server.

#include "ui/TargetWizardSheet.h"
#include "ui/WizardCreateServerPage.h"
#include "ui/WizardEntryPage.h"
#include "ui/WizardLdapServerPage.h"
#include "ui/WizardWhatServerPage.h"

class CLdapServers;

class CLdapWizardSheet : public CTargetWizardSheet {
public:
    explicit CLdapWizardSheet(CLdapServers& list);

    // Runs the assistant: 12325 when it created items, 2 when cancelled,
    // 0 when the user went back from its first page.
    static int Run(CLdapServers& list, HWND owner);

    std::wstring Summary() const override;

protected:
    std::unique_ptr<CItem> MakeItem(CAccount& target) const override;

private:
    CWizardWhatServerPage m_whatPage;
    CWizardLdapServerPage m_serverPage{*this};
    CWizardEntryPage m_entryPage{*this};
    CWizardCreateServerPage m_createPage;
};
