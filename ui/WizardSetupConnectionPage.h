#pragma once
// Getting Started: the connections to watch, set up in the connection sheet.

#include "ui/WizardRequirementPage.h"

class CQuorvex;

class CWizardSetupConnectionPage : public CWizardRequirementPage {
public:
    explicit CWizardSetupConnectionPage(CQuorvex& engine);

protected:
    std::size_t CountConfigured() const override;
    void RunAction() override;

private:
    CQuorvex& m_engine;
};
