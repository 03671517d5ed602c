#pragma once
// The welcome page of the Getting Started assistant.

#include "ui/UiResources.h"
#include "ui/WizardWelcomePage.h"

class CWizardStartWelcomePage : public CWizardWelcomePage {
public:
    CWizardStartWelcomePage() : CWizardWelcomePage(IDD_START_WELCOME) {}
};
