#pragma once
// Getting Started: the items to update, created with the Account Assistant.

#include "ui/WizardRequirementPage.h"

class CQuorvex;

class CWizardSetupAccountPage : public CWizardRequirementPage {
public:
    explicit CWizardSetupAccountPage(CQuorvex& engine);

protected:
    // The rows of the status list.
    std::size_t CountConfigured() const override;
    void RunAction() override;

private:
    CQuorvex& m_engine;
};
