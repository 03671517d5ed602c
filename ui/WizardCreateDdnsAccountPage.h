#pragma once
// The assistant's confirmation page: Next creates the account and host.

#include "ui/WizardPage.h"

class CDdnsWizardSheet;

class CWizardCreateDdnsAccountPage : public CWizardPage {
public:
    explicit CWizardCreateDdnsAccountPage(CDdnsWizardSheet& sheet);

protected:
    void OnActivated() override;
    int OnWizardBack() override;
    int OnWizardNext() override;

private:
    CDdnsWizardSheet& m_sheet;
};
