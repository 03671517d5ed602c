#pragma once
// The assistant's first page: the dynamic DNS service to configure.

#include "ui/WizardPage.h"

class CDdnsWizardSheet;

class CWizardServicePage : public CWizardPage {
public:
    explicit CWizardServicePage(CDdnsWizardSheet& sheet);

protected:
    bool OnInitDialog() override;
    void OnActivated() override;
    int OnWizardBack() override;
    int OnWizardNext() override;

private:
    // Loads every plug-in (once) and lists the services.
    void FillList();

    CDdnsWizardSheet& m_sheet;
    bool m_filled = false;
};
