#pragma once
// The authentication page of the router-page gateway's assistant: whether
// the page needs a login, the login and password, and whether they travel
// in the URL instead of a Basic authorization header. A router model
// decides what it can: credentials required, and clear text for models
// that only take them in the URL.

#include "ui/WizardPage.h"

class CHttpGatewayWizardSheet;

class CHttpAuthPage : public CWizardPage {
public:
    explicit CHttpAuthPage(CHttpGatewayWizardSheet& sheet);

protected:
    bool OnInitDialog() override;
    bool OnSetActive() override;
    bool OnCommand(UINT id, UINT code, HWND control) override;
    void OnActivated() override;
    int OnWizardBack() override;
    bool OnWizardFinish() override;

private:
    bool IsChecked(int id) const;
    void UpdateControls() const;

    CHttpGatewayWizardSheet& m_sheet;
};
