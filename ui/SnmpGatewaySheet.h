#pragma once
// The SNMP gateway's assistant: one page. The gateway's settings are
// copied in, and copied back only when the assistant finishes.

#include <windows.h>

#include "ui/SnmpGatewayPage.h"
#include "ui/WizardSheet.h"

class CSnmpGateway;

class CSnmpGatewaySheet : public CWizardSheet {
public:
    explicit CSnmpGatewaySheet(CSnmpGateway& gateway);

    // 12325 finished (the gateway holds the new settings), 2 cancelled.
    static int Run(CSnmpGateway& gateway, HWND owner);

private:
    CSnmpGateway& m_gateway;
    CSnmpGatewayPage::Values m_values;
    CSnmpGatewayPage m_page;
};
