#pragma once
// Getting Started: how to get a dynamic DNS account, with a link to the
// services the program supports.

#include "ui/WizardPage.h"
#include "util/HyperLink.h"

class CWizardGetDynDnsPage : public CWizardPage {
public:
    CWizardGetDynDnsPage();

protected:
    bool OnInitDialog() override;
    void OnActivated() override;

private:
    CHyperLink m_link;
};
