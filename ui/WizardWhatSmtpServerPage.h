#pragma once
// The SMTP assistant's first page: a new SMTP server, or an e-mail address
// for one of the list's servers.

#include "ui/WizardPage.h"

class CSmtpWizardSheet;

class CWizardWhatSmtpServerPage : public CWizardPage {
public:
    explicit CWizardWhatSmtpServerPage(CSmtpWizardSheet& sheet);

protected:
    bool OnInitDialog() override;
    bool OnCommand(UINT id, UINT code, HWND control) override;
    void OnActivated() override;
    int OnWizardBack() override;
    int OnWizardNext() override;

private:
    bool NewServerChosen() const;
    void Choose(bool newServer) const;

    CSmtpWizardSheet& m_sheet;
};
