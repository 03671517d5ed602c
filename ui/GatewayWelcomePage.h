#pragma once
// The welcome page of the detection gateway assistant. Editing a gateway,
// Next runs the gateway's own assistant.

#include "ui/WizardPage.h"

class CGatewayWizardSheet;

class CGatewayWelcomePage : public CWizardPage {
public:
    explicit CGatewayWelcomePage(CGatewayWizardSheet& sheet);

protected:
    void OnActivated() override;
    int OnWizardNext() override;

private:
    CGatewayWizardSheet& m_sheet;
};
