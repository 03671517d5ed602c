#pragma once
// The completion page of the detection gateway assistant.

#include "ui/WizardPage.h"

class CGatewayWizardSheet;

class CGatewayDonePage : public CWizardPage {
public:
    explicit CGatewayDonePage(CGatewayWizardSheet& sheet);

protected:
    void OnActivated() override;
    int OnWizardBack() override;
    bool OnWizardFinish() override;

private:
    CGatewayWizardSheet& m_sheet;
};
