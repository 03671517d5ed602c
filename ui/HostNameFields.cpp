/*
 * Keeps a page's host-name box, domain list, full-name line and "dynamic" check box consistent.
 * Attach must run first, because every other method works through the stored page handle. Show
 * loads a host into the controls, OnCommand refreshes the full name and the check box as the user
 * types or picks a domain, and Gather hands the current entries to the host checks.
 */
#include "ui/HostNameFields.h"

#include "ddns/HostRules.h"
#include "ddns/ServiceDefinition.h"
#include "ui/UiResources.h"
#include "util/Resources.h"

namespace {

std::wstring TextOf(HWND control)
{
    // The extra character leaves room for the terminator GetWindowTextW writes. The string is then
    // cut to the count actually copied, so an empty box gives an empty string.
    std::wstring text(static_cast<std::size_t>(GetWindowTextLengthW(control)) + 1, L'\0');
    text.resize(static_cast<std::size_t>(GetWindowTextW(control, text.data(), static_cast<int>(text.size()))));
    return text;
}

}  // namespace

void CHostNameFields::Attach(HWND page, const CServiceDefinition& service)
{
    m_page = page;
    m_hostName.Attach(GetDlgItem(page, IDC_HOST_NAME));
    m_domains.Attach(page, IDC_HOST_DOMAIN, IDC_HOST_DOMAIN_EDIT, service.domains, LoadResourceString(IDS_OWN_DOMAIN));
}

void CHostNameFields::Show(const std::wstring& hostName, const std::wstring& domain, bool dynamic)
{
    SetDlgItemTextW(m_page, IDC_HOST_NAME, hostName.c_str());
    CheckDlgButton(m_page, IDC_HOST_DYNAMIC, dynamic ? BST_CHECKED : BST_UNCHECKED);
    m_domains.SelectDomain(domain);
    // The check box is set before UpdateDynamic so that a domain with a fixed mode can override
    // it; the full name is built last, from the filled boxes.
    UpdateDynamic();
    UpdateFqdn();
}

bool CHostNameFields::OnCommand(UINT id, UINT code)
{
    if ((id == IDC_HOST_NAME || id == IDC_HOST_DOMAIN_EDIT) && code == EN_CHANGE) {
        UpdateFqdn();
        return true;
    }
    if (id == IDC_HOST_DOMAIN && code == CBN_SELCHANGE) {
        // The domain list handles the new choice first, because the check box and the full name
        // both read its selection.
        m_domains.OnSelectionChanged();
        UpdateDynamic();
        UpdateFqdn();
        return true;
    }
    return false;
}

ddns_rules::HostEntry CHostNameFields::Gather(const std::wstring& screenName,
                                              std::vector<std::wstring> takenNames) const
{
    ddns_rules::HostEntry entry;
    entry.screenName = screenName;
    entry.hostName = TextOf(GetDlgItem(m_page, IDC_HOST_NAME));
    entry.domain = m_domains.GetSelected();
    entry.typedDomain = m_domains.GetTypedText();
    entry.takenNames = std::move(takenNames);
    return entry;
}

void CHostNameFields::SetHostName(const std::wstring& hostName)
{
    SetDlgItemTextW(m_page, IDC_HOST_NAME, hostName.c_str());
}

bool CHostNameFields::IsDynamic() const
{
    return IsDlgButtonChecked(m_page, IDC_HOST_DYNAMIC) == BST_CHECKED;
}

int CHostNameFields::ControlOf(ddns_rules::Field field) const
{
    switch (field) {
    case ddns_rules::Field::HostName:
        return IDC_HOST_NAME;
    case ddns_rules::Field::Domain:
        // A domain refusal points to the own-domain edit box only when the own-domain entry is
        // chosen and that box exists.
        return m_domains.IsOwnSelected() && m_domains.GetEditHwnd() ? IDC_HOST_DOMAIN_EDIT : IDC_HOST_DOMAIN;
    default:
        return IDC_HOST_SCREEN_NAME;
    }
}

void CHostNameFields::UpdateDynamic()
{
    const CDomain* domain = m_domains.GetSelected();
    const HWND box = GetDlgItem(m_page, IDC_HOST_DYNAMIC);
    // A domain that is not selectable forces the check box to its own mode and hides it. With no
    // domain selected, the box stays visible.
    if (domain && !domain->selectable) {
        CheckDlgButton(m_page, IDC_HOST_DYNAMIC, domain->dynamic ? BST_CHECKED : BST_UNCHECKED);
        ShowWindow(box, SW_HIDE);
    } else {
        ShowWindow(box, SW_SHOW);
    }
}

void CHostNameFields::UpdateFqdn()
{
    const std::wstring fqdn = host_rules::JoinName(TextOf(GetDlgItem(m_page, IDC_HOST_NAME)), m_domains.GetText());
    SetDlgItemTextW(m_page, IDC_HOST_FQDN, fqdn.c_str());
}
