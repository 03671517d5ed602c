#pragma once
// The DNS assistant's confirmation page: what will be created; Next
// creates it and ends the assistant.

#include "ui/WizardPage.h"

class CDnsWizardSheet;

class CWizardCreateDnsServerPage : public CWizardPage {
public:
    explicit CWizardCreateDnsServerPage(CDnsWizardSheet& sheet);

protected:
    void OnActivated() override;
    int OnWizardBack() override;
    int OnWizardNext() override;

private:
    CDnsWizardSheet& m_sheet;
};
