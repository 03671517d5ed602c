#pragma once
// The LDAP assistant's server page: the new server's fields, as on the
// account page (the attribute is required here), and whether to configure
// a directory entry on it next.

#include "ui/LdapAccountFields.h"
#include "ui/WizardPage.h"

class CTargetWizardSheet;

class CWizardLdapServerPage : public CWizardPage {
public:
    explicit CWizardLdapServerPage(CTargetWizardSheet& sheet);

protected:
    bool OnInitDialog() override;
    bool OnCommand(UINT id, UINT code, HWND control) override;
    void OnActivated() override;
    int OnWizardBack() override;
    int OnWizardNext() override;

private:
    CTargetWizardSheet& m_sheet;
    CLdapAccountFields m_fields{*this};
};
