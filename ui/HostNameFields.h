#pragma once
// The name fields a host page shares with the assistant's host page: the
// host name box, the domain list with its own-domain box, the read-only
// full name and the "dynamic" check box, kept in step with each other.

#include <windows.h>

#include <string>
#include <vector>

#include "ui/DdnsRules.h"
#include "ui/DomainComboBox.h"
#include "ui/DomainEdit.h"

class CServiceDefinition;

class CHostNameFields {
public:
    // Takes over the page's controls (IDC_HOST_NAME, IDC_HOST_DOMAIN,
    // IDC_HOST_FQDN, IDC_HOST_DYNAMIC) for the service's domains.
    void Attach(HWND page, const CServiceDefinition& service);
    // Shows a host's name, domain and mode.
    void Show(const std::wstring& hostName, const std::wstring& domain, bool dynamic);
    // Follows the page's commands; true when the command was one of these fields'.
    bool OnCommand(UINT id, UINT code);

    // What the page holds, for the checks.
    ddns_rules::HostEntry Gather(const std::wstring& screenName, std::vector<std::wstring> takenNames) const;
    // Shows the host name as the checks cut it.
    void SetHostName(const std::wstring& hostName);
    bool IsDynamic() const;
    std::wstring GetDomainText() const { return m_domains.GetText(); }
    // The control a refusal of that field puts the focus on.
    int ControlOf(ddns_rules::Field field) const;

private:
    void UpdateDynamic();
    void UpdateFqdn();

    HWND m_page = nullptr;
    CDomainEdit m_hostName;
    CDomainComboBox m_domains;
};
