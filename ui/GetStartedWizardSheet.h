#pragma once
// The Getting Started assistant of the first start.

#include "ui/WizardSheet.h"

class CQuorvex;

class CGetStartedWizardSheet : public CWizardSheet {
public:
    explicit CGetStartedWizardSheet(CQuorvex& engine);

private:
    CQuorvex& m_engine;
};
