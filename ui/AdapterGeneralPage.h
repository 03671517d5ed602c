#pragma once
// The "General" page of a network adapter: the adapter the connection
// uses, its MAC changer and system properties, and its detection gateways
// (shown; adding and editing them comes with the gateway assistant).

#include <string>

#include "util/UniqueHandle.h"
#include "ui/QxPropertyPage.h"

class CAdapterConnectoid;

class CAdapterGeneralPage : public CQxPropertyPage {
public:
    CAdapterGeneralPage(CAdapterConnectoid& connection, std::wstring macPresets);
    ~CAdapterGeneralPage() override;

protected:
    bool OnInitDialog() override;
    bool OnCommand(UINT id, UINT code, HWND control) override;
    // The tool tip of a gateway row: its description.
    std::optional<LRESULT> OnControlNotify(NMHDR& header) override;

private:
    void FillGateways();
    void ChangeMacAddress();
    void ShowSystemProperties();
    static LRESULT CALLBACK GatewayListProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR id,
                                            DWORD_PTR data);

    CAdapterConnectoid& m_connection;
    std::wstring m_macPresets;
};
