#pragma once
// The SMTP assistant's e-mail page: the new address's recipient, as on the
// e-mail page, for the new or the chosen server.

#include "ui/EmailFields.h"
#include "ui/WizardPage.h"

class CSmtpWizardSheet;

class CWizardEmailPage : public CWizardPage {
public:
    explicit CWizardEmailPage(CSmtpWizardSheet& sheet);

protected:
    bool OnCommand(UINT id, UINT code, HWND control) override;
    void OnActivated() override;
    int OnWizardBack() override;
    int OnWizardNext() override;

private:
    CSmtpWizardSheet& m_sheet;
    CEmailFields m_fields{*this};
};
