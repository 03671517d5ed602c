#pragma once
// The confirmation page of the LDAP and FTP assistants: what will be
// created; Next creates it and ends the assistant.

#include "ui/WizardPage.h"

class CTargetWizardSheet;

class CWizardCreateServerPage : public CWizardPage {
public:
    CWizardCreateServerPage(CTargetWizardSheet& sheet, UINT templateId);

protected:
    void OnActivated() override;
    int OnWizardBack() override;
    int OnWizardNext() override;

private:
    CTargetWizardSheet& m_sheet;
};
