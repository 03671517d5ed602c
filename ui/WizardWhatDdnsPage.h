#pragma once
// The assistant's second page: a new account (with its screen name) or a
// new host for one of the service's accounts.

#include "ui/WizardPage.h"

class CDdnsAccount;
class CDdnsWizardSheet;

class CWizardWhatDdnsPage : public CWizardPage {
public:
    explicit CWizardWhatDdnsPage(CDdnsWizardSheet& sheet);

protected:
    bool OnSetActive() override;
    void OnActivated() override;
    bool OnCommand(UINT id, UINT code, HWND control) override;
    int OnWizardNext() override;

private:
    void Choose(int radioId) const;
    bool IsNewAccount() const;
    CDdnsAccount* SelectedAccount() const;

    CDdnsWizardSheet& m_sheet;
    int m_accountIndex = 0;
};
