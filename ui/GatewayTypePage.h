#pragma once
// The type page of the detection gateway assistant: what the external
// address is assigned to. Next makes the gateway of that kind and, unless
// it needs nothing more, runs its own assistant.

#include <vector>

#include "ui/WizardPage.h"

class CGatewayWizardSheet;

class CGatewayTypePage : public CWizardPage {
public:
    explicit CGatewayTypePage(CGatewayWizardSheet& sheet);

protected:
    bool OnInitDialog() override;
    void OnActivated() override;
    int OnWizardNext() override;

private:
    CGatewayWizardSheet& m_sheet;
    // The gateway type of each entry of the list.
    std::vector<int> m_types;
};
