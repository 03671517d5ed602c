/*
 * Fills a read-only page from one service's definition: its name, its account count, and the
 * server and port for each of the dynamic and static modes. Script transports give the server and
 * port directly, while other transports take them from the request URL through ServerOfUrl.
 */
#include "ui/DdnsServicePage.h"

#include "ddns/DdnsService.h"
#include "ddns/ServiceDefinition.h"
#include "ui/DdnsRules.h"
#include "ui/UiResources.h"

CDdnsServicePage::CDdnsServicePage(CDdnsService& service) : CQxPropertyPage(IDD_DDNS_SERVICE_INFO), m_service(service)
{
}

bool CDdnsServicePage::OnInitDialog()
{
    const CServiceDefinition& definition = m_service.GetDefinition();
    SetItemText(IDC_SERVICE_NAME, m_service.GetName());
    SetItemText(IDC_SERVICE_ACCOUNTS, std::to_wstring(m_service.GetChildCount()));
    // Each row pairs a mode with its server and port controls, so one loop body fills both modes.
    const struct {
        bool dynamic;
        int server;
        int port;
    } modes[] = {{true, IDC_SERVICE_DYNAMIC_SERVER, IDC_SERVICE_DYNAMIC_PORT},
                 {false, IDC_SERVICE_STATIC_SERVER, IDC_SERVICE_STATIC_PORT}};
    for (const auto& mode : modes) {
        ddns_rules::ServerAddress address;
        if (definition.transport == transport::kScript) {
            address.server = definition.GetScript(mode.dynamic).server;
            address.port = static_cast<unsigned>(definition.GetScript(mode.dynamic).port);
        } else {
            address = ddns_rules::ServerOfUrl(definition.GetHttp(mode.dynamic).url);
        }
        SetItemText(mode.server, address.server);
        // A port of zero leaves the field empty instead of showing "0".
        SetItemText(mode.port, address.port ? std::to_wstring(address.port) : std::wstring());
    }
    return true;
}
