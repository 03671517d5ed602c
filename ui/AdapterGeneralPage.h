#pragma once
// The "General" page of a network adapter: the adapter the connection
// uses, its MAC changer and system properties, and its detection gateways
// (added, edited, removed and tested on a copy of the list that replaces
// the connection's when the page is applied).

#include <map>
#include <string>

#include "detection/HttpGateway.h"
#include "ui/GatewayListCtrl.h"
#include "ui/QxPropertyPage.h"

class CAdapterConnectoid;
class CWaitRunner;
struct AdapterSettings;

class CAdapterGeneralPage : public CQxPropertyPage {
public:
    // settings: the sheet's detection settings; the page keeps the listed
    // gateways in it for the Options page. waitRunner shows the wait of a
    // detection test (null: none shown).
    CAdapterGeneralPage(CAdapterConnectoid& connection, std::wstring macPresets, AdapterSettings& settings,
                        CWaitRunner* waitRunner);

protected:
    bool OnInitDialog() override;
    bool OnCommand(UINT id, UINT code, HWND control) override;
    std::optional<LRESULT> OnControlNotify(NMHDR& header) override;
    bool OnValidate() override;
    void OnApply() override;
    // Cancelled: the router pages edited here get their settings back.
    void OnReset() override;

private:
    void AddGateway();
    void EditGateway();
    void RemoveGateways();
    void TestDetection();
    void ListChanged();
    void ChangeMacAddress();
    void ShowSystemProperties();

    CAdapterConnectoid& m_connection;
    std::wstring m_macPresets;
    AdapterSettings& m_settings;
    CWaitRunner* m_waitRunner;
    CGatewayListCtrl m_gateways;
    // The settings the edited router pages had when the sheet opened.
    std::map<CHttpGateway*, CHttpGateway::Settings> m_editedSettings;
};
