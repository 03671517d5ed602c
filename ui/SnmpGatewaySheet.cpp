/*
 * Runs the one-page assistant modally on the sheet's own Values. The gateway receives them only
 * when DoModal returns kFinished.
 */
#include "ui/SnmpGatewaySheet.h"

#include <new>

#include "detection/SnmpGateway.h"
#include "ui/UiResources.h"
#include "util/MessageBoxes.h"

CSnmpGatewaySheet::CSnmpGatewaySheet(CSnmpGateway& gateway)
    : CWizardSheet(IDS_GATEWAY_ASSISTANT),
      m_gateway(gateway),
      m_values(gateway.GetSettings()),
      m_page(gateway, m_values)
{
    AddPage(m_page);
}

int CSnmpGatewaySheet::Run(CSnmpGateway& gateway, HWND owner)
{
    try {
        CSnmpGatewaySheet sheet(gateway);
        const INT_PTR result = sheet.DoModal(owner);
        if (result == kFinished)
            gateway.SetSettings(sheet.m_values);
        return static_cast<int>(result);
    } catch (const std::bad_alloc&) {
        // Running out of memory while building or running the sheet is reported and counts as
        // cancelled.
        MessageBoxFmt(owner, MB_OK | MB_ICONERROR, IDS_OUT_OF_MEMORY);
        return kCancelled;
    }
}
