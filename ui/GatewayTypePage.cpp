/*
 * The type page of the gateway assistant: it lists the gateway kinds that can be offered and, on
 * Next, records the choice in the sheet. m_types keeps each combo entry's type by position,
 * because skipped kinds make entry positions differ from the choices table. A modem choice stores
 * no gateway. Other kinds are created and, when not complete, finished in their own assistant
 * before the done page.
 */
#include "ui/GatewayTypePage.h"

#include "detection/Gateway.h"
#include "detection/GatewayFactory.h"
#include "ui/GatewayWizardSheet.h"
#include "ui/UiResources.h"
#include "util/MessageBoxes.h"
#include "util/Resources.h"

CGatewayTypePage::CGatewayTypePage(CGatewayWizardSheet& sheet)
    : CWizardPage(IDD_GATEWAY_TYPE, IDS_GATEWAY_TYPE_TITLE, IDS_GATEWAY_TYPE_SUBTITLE), m_sheet(sheet)
{
}

bool CGatewayTypePage::OnInitDialog()
{
    CWizardPage::OnInitDialog();
    struct Choice {
        int type;
        UINT textId;
    };
    const Choice choices[] = {{CGateway::kAdapter, IDS_GATEWAY_ADAPTER},
                              {CGateway::kModem, IDS_GATEWAY_MODEM},
                              {CGateway::kHttp, IDS_GATEWAY_HTTP},
                              {CGateway::kSnmp, IDS_GATEWAY_SNMP},
                              {CGateway::kUPnP, IDS_GATEWAY_UPNP}};
    const HWND list = Item(IDC_GWWIZ_TYPE);
    for (const Choice& choice : choices) {
        // UPnP only where a device finder can be made.
        if (choice.type == CGateway::kUPnP && !CreateGateway(CGateway::kUPnP, &m_sheet.GetAdapter()))
            continue;
        const std::wstring text = LoadResourceString(choice.textId);
        SendMessageW(list, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text.c_str()));
        m_types.push_back(choice.type);
    }
    // The first entry is preselected, so Next normally finds a valid selection.
    SendMessageW(list, CB_SETCURSEL, 0, 0);
    return true;
}

void CGatewayTypePage::OnActivated()
{
    SetButtons(PSWIZB_BACK | PSWIZB_NEXT);
    SetFocus(Item(IDC_GWWIZ_TYPE));
}

int CGatewayTypePage::OnWizardNext()
{
    const LRESULT selected = SendMessageW(Item(IDC_GWWIZ_TYPE), CB_GETCURSEL, 0, 0);
    // Returning -1 keeps the assistant on this page.
    if (selected < 0 || static_cast<size_t>(selected) >= m_types.size())
        return -1;
    const int type = m_types[static_cast<size_t>(selected)];
    if (type == CGateway::kModem) {
        // SetChoice also clears the modem flag, so the flag must be set after it.
        m_sheet.SetChoice(nullptr);
        m_sheet.SetModemChosen(true);
        return IDD_GATEWAY_DONE;
    }
    std::unique_ptr<CGateway> gateway = CreateGateway(type, &m_sheet.GetAdapter());
    if (!gateway) {
        // A null result from CreateGateway is reported as a lack of memory.
        MessageBoxFmt(GetSheetHwnd(), MB_OK | MB_ICONERROR, IDS_OUT_OF_MEMORY);
        return -1;
    }
    if (gateway->IsComplete()) {
        m_sheet.SetChoice(std::move(gateway));
        return IDD_GATEWAY_DONE;
    }
    switch (m_sheet.RunGatewayWizard(*gateway)) {
    case CWizardSheet::kFinished:
        m_sheet.SetChoice(std::move(gateway));
        return IDD_GATEWAY_DONE;
    case CWizardSheet::kCancelled:
        m_sheet.SetChoice(nullptr);
        // Cancelling the gateway's own assistant ends this one too, with nothing chosen.
        m_sheet.EndWizard(CWizardSheet::kCancelled);
        return -1;
    default:
        // Any other result keeps this page; the gateway made here is discarded when it goes out of
        // scope.
        SetFocus(Item(IDC_GWWIZ_TYPE));
        return -1;
    }
}
