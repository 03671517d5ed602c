/*
 * Shows the setup Connections page for the engine's watched connections, and adds the page only
 * when the engine's cycle has a connection list; without one, DoModal returns IDCANCEL and nothing
 * is shown.
 */
#include "ui/ConnectionSheet.h"

#include "app/Quorvex.h"
#include "ui/SetupConnectionPage.h"
#include "ui/UiResources.h"

CConnectionSheet::CConnectionSheet(CQuorvex& engine) : CQxPropertySheet(IDS_SETUP_CAPTION)
{
    if (CConnections* connections = engine.GetCycle().GetConnections()) {
        // The sheet owns the page, so it lives as long as the sheet and its modal run.
        m_page = std::make_unique<CSetupConnectionPage>(*connections);
        AddPage(*m_page);
    }
}

CConnectionSheet::~CConnectionSheet() = default;

INT_PTR CConnectionSheet::DoModal(HWND owner)
{
    return m_page ? CQxPropertySheet::DoModal(owner) : IDCANCEL;
}
