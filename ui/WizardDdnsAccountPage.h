#pragma once
// The assistant's account page: login, password with its confirmation,
// and whether a host is configured for the new account.

#include <string>

#include "ui/WizardPage.h"

class CDdnsWizardSheet;

class CWizardDdnsAccountPage : public CWizardPage {
public:
    explicit CWizardDdnsAccountPage(CDdnsWizardSheet& sheet);

    std::wstring GetLogin() const;
    // Empty while the password box is not ticked.
    std::wstring GetPassword() const;

protected:
    bool OnInitDialog() override;
    void OnActivated() override;
    bool OnCommand(UINT id, UINT code, HWND control) override;
    int OnWizardNext() override;

private:
    void EnablePassword(bool focus) const;
    bool HasPassword() const;

    CDdnsWizardSheet& m_sheet;
};
