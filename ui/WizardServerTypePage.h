#pragma once
// The Account Assistant's choice of a server list. Next runs the chosen
// list's own assistant in place of this one (the Account Assistant hides
// meanwhile); what it answers decides where to go.

#include <vector>

#include "ui/WizardPage.h"

class CQuorvex;
class CServers;

class CWizardServerTypePage : public CWizardPage {
public:
    explicit CWizardServerTypePage(CQuorvex& engine);

    // Lists the current identity's server lists again, the dynamic DNS
    // services chosen.
    void Refresh();

protected:
    bool OnInitDialog() override;
    void OnActivated() override;
    int OnWizardNext() override;

private:
    CQuorvex& m_engine;
    std::vector<CServers*> m_lists;
};
