#pragma once
// The detection gateway assistant of an adapter's gateway list: what the
// external address is assigned to, then the chosen gateway's own
// assistant. Adding, it answers the new gateway (prepared), or that a
// modem was chosen: the list is then emptied so that the built-in web
// detection is used. Editing, its welcome page leads straight to the
// gateway's own assistant.

#include <memory>

#include "detection/Gateway.h"
#include "ui/GatewayDonePage.h"
#include "ui/GatewayTypePage.h"
#include "ui/GatewayWelcomePage.h"
#include "ui/WizardSheet.h"

class CAdapterConnectoid;

class CGatewayWizardSheet : public CWizardSheet {
public:
    // Adds a gateway of the adapter.
    explicit CGatewayWizardSheet(CAdapterConnectoid& adapter);
    // Edits the gateway.
    CGatewayWizardSheet(CAdapterConnectoid& adapter, CGateway& edited);
    ~CGatewayWizardSheet() override;

    CAdapterConnectoid& GetAdapter() const { return m_adapter; }
    CGateway* GetEdited() const { return m_edited; }

    // The type page's choice: the gateway made, or none for a modem.
    void SetChoice(std::unique_ptr<CGateway> gateway);
    CGateway* GetChoice() const { return m_choice.get(); }
    // After kFinished: the new gateway (prepared), null when a modem was
    // chosen or the gateway could not be prepared.
    std::unique_ptr<CGateway> TakeGateway() { return std::move(m_choice); }
    bool IsModemChosen() const { return m_modem; }
    void SetModemChosen(bool modem) { m_modem = modem; }

    // Runs a gateway's own assistant in place of this one; its result.
    int RunGatewayWizard(CGateway& gateway);
    // Finish: the new gateway is prepared.
    void OnFinish();

private:
    CAdapterConnectoid& m_adapter;
    CGateway* m_edited = nullptr;
    std::unique_ptr<CGateway> m_choice;
    bool m_modem = false;
    CGatewayWelcomePage m_welcome;
    CGatewayTypePage m_type;
    CGatewayDonePage m_done;
};
