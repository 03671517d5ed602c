#pragma once
// The Account Assistant's completion page: Finish, or Next back to the
// server type while "another account" is checked.

#include "ui/WizardPage.h"

class CWizardServerTypePage;

class CWizardDonePage : public CWizardPage {
public:
    explicit CWizardDonePage(CWizardServerTypePage& serverType);

protected:
    void OnActivated() override;
    bool OnCommand(UINT id, UINT code, HWND control) override;
    int OnWizardBack() override;
    int OnWizardNext() override;

private:
    void UpdateButtons() const;

    CWizardServerTypePage& m_serverType;
};
