#pragma once
// The UPnP gateway's assistant page: the live list of the gateway devices
// on the network; Next takes the selected one and ends the assistant.

#include <string>

#include "ui/UPnPDeviceListCtrl.h"
#include "ui/WizardPage.h"

class CUPnPGatewayWizardPage : public CWizardPage {
public:
    // The gateway's UDN, name and host as the page starts with them.
    CUPnPGatewayWizardPage(std::wstring udn, std::wstring name, std::wstring host,
                           UPnPFinderFactory finderFactory = CreateUPnPDeviceFinder);

    const std::wstring& GetUdn() const { return m_udn; }
    const std::wstring& GetName() const { return m_name; }
    const std::wstring& GetHost() const { return m_host; }

protected:
    bool OnInitDialog() override;
    bool OnSetActive() override;
    void OnActivated() override;
    std::optional<LRESULT> OnControlNotify(NMHDR& header) override;
    std::optional<INT_PTR> OnMessage(UINT message, WPARAM wParam, LPARAM lParam) override;
    int OnWizardNext() override;

private:
    void UpdateNext() const;

    std::wstring m_udn;
    std::wstring m_name;
    std::wstring m_host;
    CUPnPDeviceListCtrl m_list;
};
