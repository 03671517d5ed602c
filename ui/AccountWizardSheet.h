#pragma once
// The Account Assistant: chooses a server list and runs its assistant,
// as often as the user wants another account.

#include "ui/WizardDonePage.h"
#include "ui/WizardServerTypePage.h"
#include "ui/WizardSheet.h"
#include "ui/WizardWelcomePage.h"

class CQuorvex;

class CAccountWizardSheet : public CWizardSheet {
public:
    explicit CAccountWizardSheet(CQuorvex& engine);

private:
    CWizardWelcomePage m_welcome;
    CWizardServerTypePage m_serverType;
    CWizardDonePage m_done;
};
