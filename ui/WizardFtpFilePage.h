#pragma once
// The FTP assistant's file page: the new file's fields, as on the file
// page, for the new or the chosen server.

#include "ui/FtpFileFields.h"
#include "ui/WizardPage.h"

class CFtpFile;
class CTargetWizardSheet;

class CWizardFtpFilePage : public CWizardPage {
public:
    explicit CWizardFtpFilePage(CTargetWizardSheet& sheet);

    // Stores the page's fields in the file being created.
    void ApplyTo(CFtpFile& file) const { m_fields.Apply(file); }

protected:
    bool OnInitDialog() override;
    bool OnCommand(UINT id, UINT code, HWND control) override;
    void OnActivated() override;
    int OnWizardBack() override;
    int OnWizardNext() override;

private:
    CTargetWizardSheet& m_sheet;
    CFtpFileFields m_fields{*this};
};
