#pragma once
// The first page of a top-level assistant: a welcome with the watermark,
// only Next, and "Close" in place of Cancel.

#include "ui/UiResources.h"
#include "ui/WizardPage.h"

class CWizardWelcomePage : public CWizardPage {
public:
    // The Account Assistant's welcome unless another template is given.
    explicit CWizardWelcomePage(UINT templateId = IDD_WIZARD_WELCOME);

protected:
    void OnActivated() override;
};
