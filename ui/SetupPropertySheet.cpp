/*
 * Builds the setup sheet and owns its pages. The Services page is added only when the engine has a
 * current identity, and the Connections page only when the engine's connections object is a
 * CConnections. The five other pages are always added, in a fixed order, and all share the one
 * SetupSettings. Each listed page is then given the help file from the program directory.
 */
#include "ui/SetupPropertySheet.h"

#include "app/Quorvex.h"
#include "detection/Connections.h"
#include "ui/SetupConnectionPage.h"
#include "ui/SetupEventsPage.h"
#include "ui/SetupNotificationPage.h"
#include "ui/SetupOptionsPage.h"
#include "ui/SetupProxyPage.h"
#include "ui/SetupServicePage.h"
#include "ui/SetupUpdatePage.h"
#include "ui/UiResources.h"

CSetupPropertySheet::CSetupPropertySheet(CQuorvex& engine, SetupSettings& settings)
    : CQxPropertySheet(IDS_SETUP_CAPTION)
{
    SetContextHelp(true);
    if (CIdentity* identity = engine.GetCurrentIdentity()) {
        m_services = std::make_unique<CSetupServicePage>(*identity, settings, &engine.GetWaitRunner());
        AddPage(*m_services);
    }
    // dynamic_cast yields null for any other type behind GetConnections, and the page is then left
    // out.
    if (auto* connections = dynamic_cast<CConnections*>(&engine.GetConnections())) {
        m_connections = std::make_unique<CSetupConnectionPage>(*connections);
        AddPage(*m_connections);
    }
    m_update = std::make_unique<CSetupUpdatePage>(settings);
    m_notifications = std::make_unique<CSetupNotificationPage>(settings);
    m_options = std::make_unique<CSetupOptionsPage>(settings);
    m_events = std::make_unique<CSetupEventsPage>(settings);
    m_proxy = std::make_unique<CSetupProxyPage>(settings);
    AddPage(*m_update);
    AddPage(*m_notifications);
    AddPage(*m_options);
    AddPage(*m_events);
    AddPage(*m_proxy);

    const std::wstring helpFile = engine.GetProgramDirectory() + L"Quorvex.chm";
    // m_services may be null, hence the check; the Connections page is not in this list and gets
    // no help file.
    for (CSetupPage* page : {static_cast<CSetupPage*>(m_services.get()), static_cast<CSetupPage*>(m_update.get()),
                             static_cast<CSetupPage*>(m_notifications.get()), static_cast<CSetupPage*>(m_options.get()),
                             static_cast<CSetupPage*>(m_events.get()), static_cast<CSetupPage*>(m_proxy.get())})
        if (page)
            page->SetHelpFile(helpFile);
}

CSetupPropertySheet::~CSetupPropertySheet() = default;
