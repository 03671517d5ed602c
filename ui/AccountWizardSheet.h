#pragma once
// The Account Assistant: chooses a server list and runs its assistant.

#include "ui/WizardSheet.h"

class CQuorvex;

class CAccountWizardSheet : public CWizardSheet {
public:
    explicit CAccountWizardSheet(CQuorvex& engine);

private:
    CQuorvex& m_engine;
};
