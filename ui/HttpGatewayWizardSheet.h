#pragma once
// The router-page gateway's own assistant: which page shows the external
// address (a router model of "routers.cfg" or any URL), then the
// credentials that open it. It edits a copy of the gateway's settings and
// hands them back only when it finishes.

#include <filesystem>

#include "detection/HttpGateway.h"
#include "detection/RouterList.h"
#include "ui/HttpAuthPage.h"
#include "ui/HttpRouterPage.h"
#include "ui/WizardSheet.h"

class CHttpGatewayWizardSheet : public CWizardSheet {
public:
    // routers: the "routers.cfg" file offering the models.
    CHttpGatewayWizardSheet(CHttpGateway& gateway, std::filesystem::path routers);

    // kFinished (the gateway then has the new settings) or kCancelled.
    INT_PTR Run(HWND owner);

    CHttpGateway::Settings& Settings() { return m_settings; }
    const std::filesystem::path& GetRoutersFile() const { return m_routersFile; }
    // The model chosen on the router page (none for a URL of the user's),
    // for the authentication page.
    const CRouterList::Router* GetModel() const { return m_model ? &*m_model : nullptr; }
    void SetModel(const CRouterList::Router* model);
    // Ends the assistant with the settings as they are (a model that
    // needs no credentials).
    void FinishNow();

private:
    CHttpGateway& m_gateway;
    std::filesystem::path m_routersFile;
    CHttpGateway::Settings m_settings;
    std::optional<CRouterList::Router> m_model;
    CHttpRouterPage m_routerPage;
    CHttpAuthPage m_authPage;
};
