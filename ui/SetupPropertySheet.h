#pragma once
// The setup property sheet: the services, connections and options of the
// current identity, edited on copies. The Services page changes the item
// tree at once; the engine decides what becomes of it (CSetupSession).

#include <memory>

#include "ui/QxPropertySheet.h"

class CConnections;
class CIdentity;
class CQuorvex;
class CSetupConnectionPage;
class CSetupEventsPage;
class CSetupNotificationPage;
class CSetupOptionsPage;
class CSetupProxyPage;
class CSetupServicePage;
class CSetupUpdatePage;
struct SetupSettings;

class CSetupPropertySheet : public CQxPropertySheet {
public:
    // The Connections page is there only when the engine watches real
    // connections.
    CSetupPropertySheet(CQuorvex& engine, SetupSettings& settings);
    ~CSetupPropertySheet() override;

    // The first page (the Services page) when the current identity is known.
    CSetupServicePage* GetServicePage() const { return m_services.get(); }

private:
    std::unique_ptr<CSetupServicePage> m_services;
    std::unique_ptr<CSetupConnectionPage> m_connections;
    std::unique_ptr<CSetupUpdatePage> m_update;
    std::unique_ptr<CSetupNotificationPage> m_notifications;
    std::unique_ptr<CSetupOptionsPage> m_options;
    std::unique_ptr<CSetupEventsPage> m_events;
    std::unique_ptr<CSetupProxyPage> m_proxy;
};
