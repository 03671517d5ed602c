/*
 * Edits the SNMP gateway values it was given on one wizard page: host, community and an interface
 * chosen in a combo box. The box always starts with the any-interface entry. Update refills the
 * box from the router's list and keeps the current choice when it reappears. Update is enabled
 * only while the host box has text. Finishing writes to the shared values only after the host
 * resolves.
 */
#include "ui/SnmpGatewayPage.h"

#include <vector>

#include "detection/SnmpGateway.h"
#include "ui/UiResources.h"
#include "util/MessageBoxes.h"
#include "util/Resources.h"

CSnmpGatewayPage::CSnmpGatewayPage(const CSnmpGateway& gateway, Values& values)
    : CWizardPage(IDD_SNMP_GATEWAY, IDS_SNMP_PAGE_TITLE, IDS_SNMP_PAGE_SUBTITLE), m_gateway(gateway), m_values(values)
{
}

bool CSnmpGatewayPage::OnInitDialog()
{
    CWizardPage::OnInitDialog();
    SetItemText(IDC_SNMP_HOST, m_values.hostName);
    SetItemText(IDC_SNMP_COMMUNITY, m_values.community);
    std::vector<std::wstring> entries;
    // Before any Update, the list holds only the saved interface, so it stays selected without
    // asking the router.
    if (!m_values.interfaceDescription.empty())
        entries.push_back(m_values.interfaceDescription);
    FillInterfaces(entries, m_values.interfaceDescription);
    EnableUpdate();
    return true;
}

void CSnmpGatewayPage::FillInterfaces(const std::vector<std::wstring>& entries, const std::wstring& select) const
{
    const HWND list = Item(IDC_SNMP_INTERFACE);
    SendMessageW(list, CB_RESETCONTENT, 0, 0);
    const std::wstring any = LoadResourceString(IDS_SNMP_ANY_INTERFACE);
    SendMessageW(list, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(any.c_str()));
    LRESULT selected = 0;
    for (const std::wstring& entry : entries) {
        const LRESULT index = SendMessageW(list, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(entry.c_str()));
        // Index 0 is the any-interface entry, so selected == 0 means no match yet. The first match
        // wins over duplicates, and a failed add (a negative index) is skipped.
        if (selected == 0 && index >= 0 && !select.empty() && entry == select)
            selected = index;
    }
    SendMessageW(list, CB_SETCURSEL, static_cast<WPARAM>(selected), 0);
}

void CSnmpGatewayPage::UpdateInterfaces() const
{
    const std::wstring host = GetItemText(IDC_SNMP_HOST);
    const std::wstring community = GetItemText(IDC_SNMP_COMMUNITY);
    // The wait cursor covers the host lookup and the interface listing, both of which run here on
    // the calling thread.
    const HCURSOR previous = SetCursor(LoadCursorW(nullptr, IDC_WAIT));
    std::vector<std::wstring> interfaces;
    // When the host does not resolve, && skips the listing, so interfaces stays empty and the box
    // offers only the any entry.
    const bool opened =
        CSnmpGateway::ResolvesHost(host) && m_gateway.ListInterfaces(host, community, interfaces);
    SetCursor(previous);
    // The choice stays selected when the router still has it.
    FillInterfaces(interfaces, SelectedInterface());
    if (!opened)
        Refuse(IDC_SNMP_HOST, IDS_SNMP_INVALID_ROUTER);
}

void CSnmpGatewayPage::EnableUpdate() const
{
    // Update needs a host to ask, so its state follows whether the host box has any text.
    EnableWindow(Item(IDC_SNMP_UPDATE), GetWindowTextLengthW(Item(IDC_SNMP_HOST)) > 0);
}

bool CSnmpGatewayPage::OnCommand(UINT id, UINT code, HWND control)
{
    if (id == IDC_SNMP_HOST && code == EN_CHANGE) {
        EnableUpdate();
        return true;
    }
    if (id == IDC_SNMP_UPDATE && code == BN_CLICKED) {
        UpdateInterfaces();
        return true;
    }
    return CWizardPage::OnCommand(id, code, control);
}

void CSnmpGatewayPage::OnActivated()
{
    SetButtons(PSWIZB_FINISH);
    SetFocus(Item(IDC_SNMP_HOST));
}

bool CSnmpGatewayPage::OnWizardFinish()
{
    const std::wstring host = GetItemText(IDC_SNMP_HOST);
    // Only resolvability is checked here. On refusal, m_values stays as it was.
    if (!CSnmpGateway::ResolvesHost(host))
        return Refuse(IDC_SNMP_HOST, IDS_SNMP_INVALID_ROUTER);
    m_values.hostName = host;
    m_values.community = GetItemText(IDC_SNMP_COMMUNITY);
    m_values.interfaceDescription = SelectedInterface();
    return true;
}

std::wstring CSnmpGatewayPage::SelectedInterface() const
{
    const HWND list = Item(IDC_SNMP_INTERFACE);
    const LRESULT index = SendMessageW(list, CB_GETCURSEL, 0, 0);
    if (index <= 0)  // "Any available interface", or none
        return {};
    const LRESULT length = SendMessageW(list, CB_GETLBTEXTLEN, static_cast<WPARAM>(index), 0);
    if (length <= 0)
        return {};
    // One extra character holds the terminating null the combo box writes; the resize then leaves
    // just the text.
    std::wstring text(static_cast<size_t>(length) + 1, L'\0');
    SendMessageW(list, CB_GETLBTEXT, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(text.data()));
    text.resize(static_cast<size_t>(length));
    return text;
}
