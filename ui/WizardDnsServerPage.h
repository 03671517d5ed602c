#pragma once
// The DNS assistant's server page: the new server's fields, as on the
// account page, and whether to configure a zone on it next.

#include "ui/DnsAccountFields.h"
#include "ui/WizardPage.h"

class CTargetWizardSheet;

class CWizardDnsServerPage : public CWizardPage {
public:
    explicit CWizardDnsServerPage(CTargetWizardSheet& sheet);

protected:
    bool OnInitDialog() override;
    bool OnCommand(UINT id, UINT code, HWND control) override;
    void OnActivated() override;
    int OnWizardBack() override;
    int OnWizardNext() override;

private:
    CTargetWizardSheet& m_sheet;
    CDnsAccountFields m_fields{*this};
};
