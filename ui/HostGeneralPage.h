#pragma once
// Page "General" of a host's property sheet: screen name, host name and
// domain, the full name, the mode, and the ports and the alternate and
// offline addresses where the service has them.

#include <cstdint>
#include <string>
#include <vector>

#include "ui/HostNameFields.h"
#include "ui/QxPropertyPage.h"
#include "ui/UiResources.h"

class CHost;

class CHostGeneralPage : public CQxPropertyPage {
public:
    explicit CHostGeneralPage(CHost& host);

    // Whether the host is dynamic as the page shows it (the host's own mode
    // until the page was opened).
    bool IsDynamicShown() const;

protected:
    bool OnInitDialog() override;
    bool OnCommand(UINT id, UINT code, HWND control) override;
    bool OnValidate() override;
    void OnApply() override;

private:
    struct AddressControls {
        int check;
        int address;
        int port;
        int portLabel;
    };
    static constexpr AddressControls kAlternate{IDC_HOST_ALTERNATE, IDC_HOST_ALTERNATE_IP, IDC_HOST_ALTERNATE_PORT,
                                                IDC_HOST_ALTERNATE_PORT_LABEL};
    static constexpr AddressControls kOffline{IDC_HOST_OFFLINE, IDC_HOST_OFFLINE_IP, IDC_HOST_OFFLINE_PORT,
                                              IDC_HOST_OFFLINE_PORT_LABEL};

    void CloseUpAddresses() const;
    void ShowAddress(const AddressControls& controls, const std::wstring& address, unsigned port) const;
    void EnableAddress(const AddressControls& controls) const;
    // The address typed ("" when the control is blank) and its port.
    void ReadAddress(const AddressControls& controls, std::wstring& address, uint32_t& port) const;
    uint32_t ReadPort(int id) const;
    std::vector<std::wstring> OtherHostNames() const;

    CHost& m_host;
    CHostNameFields m_fields;
    ddns_rules::HostCheck m_checked;
};
