#pragma once
// The Getting Started assistant of the first start: a fresh installation
// or an import, how to get a dynamic DNS account (not for a customised
// installation), the connections, the accounts.

#include <string>

#include "ui/AssistantRules.h"
#include "ui/WizardGetDynDnsPage.h"
#include "ui/WizardPage.h"
#include "ui/WizardReadyPage.h"
#include "ui/WizardSetupAccountPage.h"
#include "ui/WizardSetupConnectionPage.h"
#include "ui/WizardSheet.h"
#include "ui/WizardStartWelcomePage.h"
#include "ui/WizardWhatConfigPage.h"

class CQuorvex;

class CGetStartedWizardSheet : public CWizardSheet {
public:
    // What the pages depend on outside the engine.
    struct Setting {
        bool administrator = false;
        // The customisation "ID" of the installation.
        std::wstring customizationId;
        // This user and this installation.
        static Setting FromSystem();
    };

    CGetStartedWizardSheet(CQuorvex& engine, const Setting& setting = Setting::FromSystem());

private:
    CWizardPage& PageFor(GetStartedPage page);

    CWizardStartWelcomePage m_welcome;
    CWizardWhatConfigPage m_whatConfig;
    CWizardGetDynDnsPage m_getDynDns;
    CWizardSetupConnectionPage m_setupConnection;
    CWizardSetupAccountPage m_setupAccount;
    CWizardReadyPage m_ready;
};
