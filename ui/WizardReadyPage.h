#pragma once
// The completion page of the Getting Started assistant: Back and Finish.

#include "ui/WizardPage.h"

class CWizardReadyPage : public CWizardPage {
public:
    CWizardReadyPage();

protected:
    void OnActivated() override;
};
