#pragma once
// The router page of the router-page gateway's assistant: a model of
// "routers.cfg" with the router's address and port, from which the page
// URL is composed, or a URL of the user's own.

#include "detection/RouterList.h"
#include "ui/WizardPage.h"

class CHttpGatewayWizardSheet;

class CHttpRouterPage : public CWizardPage {
public:
    explicit CHttpRouterPage(CHttpGatewayWizardSheet& sheet);

protected:
    bool OnInitDialog() override;
    bool OnCommand(UINT id, UINT code, HWND control) override;
    void OnActivated() override;
    int OnWizardNext() override;

private:
    // The model selected in the list; null without one.
    const CRouterList::Router* SelectedModel() const;
    bool UsesModel() const;
    void UpdateControls() const;
    // The model's usual address and port into the fields.
    void PutDefaults() const;
    // The URL from the model's path and the typed address and port.
    void ComposeUrl() const;

    CHttpGatewayWizardSheet& m_sheet;
    CRouterList m_routers;
};
