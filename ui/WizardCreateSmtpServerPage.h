#pragma once
// The SMTP assistant's confirmation page: what will be created; Next
// creates it and ends the assistant.

#include "ui/WizardPage.h"

class CSmtpWizardSheet;

class CWizardCreateSmtpServerPage : public CWizardPage {
public:
    explicit CWizardCreateSmtpServerPage(CSmtpWizardSheet& sheet);

protected:
    void OnActivated() override;
    int OnWizardBack() override;
    int OnWizardNext() override;

private:
    CSmtpWizardSheet& m_sheet;
};
