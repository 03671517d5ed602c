#pragma once
// The SMTP assistant's server page: the new server's fields, as on the
// account page, and whether to configure an e-mail address on it next.

#include "ui/SmtpAccountFields.h"
#include "ui/WizardPage.h"

class CTargetWizardSheet;

class CWizardSmtpServerPage : public CWizardPage {
public:
    explicit CWizardSmtpServerPage(CTargetWizardSheet& sheet);

protected:
    bool OnInitDialog() override;
    bool OnCommand(UINT id, UINT code, HWND control) override;
    void OnActivated() override;
    int OnWizardBack() override;
    int OnWizardNext() override;

private:
    CTargetWizardSheet& m_sheet;
    CSmtpAccountFields m_fields{*this};
};
