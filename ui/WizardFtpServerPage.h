#pragma once
// The FTP assistant's server page: the new server's fields, as on the
// account page (passive mode on), and whether to configure a file on it
// next.

#include "ui/FtpAccountFields.h"
#include "ui/WizardPage.h"

class CTargetWizardSheet;

class CWizardFtpServerPage : public CWizardPage {
public:
    explicit CWizardFtpServerPage(CTargetWizardSheet& sheet);

protected:
    bool OnInitDialog() override;
    bool OnCommand(UINT id, UINT code, HWND control) override;
    void OnActivated() override;
    int OnWizardBack() override;
    int OnWizardNext() override;

private:
    CTargetWizardSheet& m_sheet;
    CFtpAccountFields m_fields{*this};
};
