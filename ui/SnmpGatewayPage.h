#pragma once
// The page of the SNMP gateway's assistant: the router's host and
// community, and the interface whose addresses count, chosen from the
// router's own list ("Update") or any interface.

#include <string>
#include <vector>

#include "detection/SnmpGateway.h"
#include "ui/WizardPage.h"

class CSnmpGatewayPage : public CWizardPage {
public:
    // What the page shows and, once finished, what the user chose.
    using Values = CSnmpGateway::Settings;

    // The gateway lists the router's interfaces (with its session options).
    CSnmpGatewayPage(const CSnmpGateway& gateway, Values& values);

protected:
    bool OnInitDialog() override;
    bool OnCommand(UINT id, UINT code, HWND control) override;
    void OnActivated() override;
    bool OnWizardFinish() override;

private:
    // The list: "Any available interface" and then these entries; selects
    // the given one when present, else the first.
    void FillInterfaces(const std::vector<std::wstring>& entries, const std::wstring& select) const;
    void UpdateInterfaces() const;
    // The chosen interface; empty for any interface.
    std::wstring SelectedInterface() const;
    void EnableUpdate() const;

    const CSnmpGateway& m_gateway;
    Values& m_values;
};
