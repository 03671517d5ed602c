/*
 * Runs the DDNS assistant's host page. The fields follow the pending service's definition. The
 * domain is kept in the sheet, so it survives leaving and re-entering the page. Next checks the
 * values against the pending account's existing names and stores them in the sheet's HostValues
 * for the creation page. "Advanced..." and an advanced service's notice copy the fields into the
 * pending host, open its property sheet and then show back what it holds.
 */
#include "ui/WizardHostPage.h"

#include "ddns/DdnsAccount.h"
#include "ddns/DdnsService.h"
#include "ddns/Host.h"
#include "ui/DdnsWizardSheet.h"
#include "ui/HostSheet.h"
#include "ui/UiResources.h"
#include "util/MessageBoxes.h"

CWizardHostPage::CWizardHostPage(CDdnsWizardSheet& sheet)
    : CWizardPage(IDD_WIZARD_HOST, IDS_WIZARD_HOST_TITLE, IDS_WIZARD_ITEM_SUBTITLE), m_sheet(sheet)
{
}

bool CWizardHostPage::OnInitDialog()
{
    CWizardPage::OnInitDialog();
    CheckDlgButton(GetHwnd(), IDC_HOST_DYNAMIC, BST_CHECKED);
    return true;
}

bool CWizardHostPage::OnSetActive()
{
    // The fields are attached again on each activation because the service may have changed since
    // the last visit. With no pending service, they are left as they are.
    if (CDdnsService* service = m_sheet.GetPending().GetService()) {
        const CServiceDefinition& definition = service->GetDefinition();
        m_fields.Attach(GetHwnd(), definition);
        // Only an empty remembered domain takes the service's default, so a domain chosen earlier
        // is kept. The service page clears it when a different service is chosen.
        if (m_sheet.HostDomain().empty())
            m_sheet.HostDomain() = definition.defaultDomain;
        m_fields.Show(GetItemText(IDC_HOST_NAME), m_sheet.HostDomain(), m_fields.IsDynamic());
    }
    return CWizardPage::OnSetActive();
}

void CWizardHostPage::OnActivated()
{
    SetButtons(PSWIZB_BACK | PSWIZB_NEXT);
}

bool CWizardHostPage::OnCommand(UINT id, UINT code, HWND /*control*/)
{
    if (m_fields.OnCommand(id, code)) {
        // Any handled command except one from the host name control refreshes the remembered
        // domain.
        if (id != IDC_HOST_NAME)
            m_sheet.HostDomain() = m_fields.GetDomainText();
        return true;
    }
    if (id == IDC_HOST_ADVANCED && code == BN_CLICKED) {
        EditHost(CHostSheet::kGeneralPage);
        return true;
    }
    return false;
}

std::vector<std::wstring> CWizardHostPage::TakenNames() const
{
    std::vector<std::wstring> names;
    if (const CDdnsAccount* account = m_sheet.GetPending().GetAccount()) {
        for (const auto& child : account->GetChildren())
            names.push_back(child->GetLiteralName());
    }
    return names;
}

bool CWizardHostPage::EditHost(int firstPage)
{
    CHost* host = m_sheet.GetPending().GetHost();
    if (!host)
        return false;
    const ddns_rules::HostEntry entry = m_fields.Gather(GetItemText(IDC_HOST_SCREEN_NAME), {});
    host->SetName(entry.screenName);
    host->SetHostName(entry.hostName);
    // An entry with no listed domain, or one whose name is empty, counts as the user's own domain
    // and uses the typed text.
    const bool own = !entry.domain || entry.domain->name.empty();
    host->SetDomain(own ? entry.typedDomain : entry.domain->name);
    host->SetDomainFlags(own, entry.domain && entry.domain->selectable);
    host->SetDynamic(m_fields.IsDynamic());

    CHostSheet sheet(*host, firstPage);
    // On cancel, the host keeps the values copied above, but the page is not updated.
    if (sheet.DoModal(GetSheetHwnd()) != IDOK)
        return false;
    SetItemText(IDC_HOST_SCREEN_NAME, host->GetLiteralName());
    m_sheet.HostDomain() = host->GetDomain();
    m_fields.Show(host->GetHostName(), host->GetDomain(), host->IsDynamic());
    return true;
}

int CWizardHostPage::OnWizardBack()
{
    return static_cast<int>(ddns_rules::HostPageBack(m_sheet.GetMode()));
}

bool CWizardHostPage::AcceptValues()
{
    const std::wstring screenName = GetItemText(IDC_HOST_SCREEN_NAME);
    const ddns_rules::HostCheck check = ddns_rules::CheckHost(m_fields.Gather(screenName, TakenNames()));
    // The host name is written back when the check passes or when the refusal is for a blank name,
    // so the control shows the name the check produced. Other refusals leave the user's text in
    // place.
    if (check.refusal.messageId == IDS_HOST_NAME_BLANK || !check.refusal)
        m_fields.SetHostName(check.hostName);
    if (check.refusal)
        return Refuse(m_fields.ControlOf(check.refusal.field), check.refusal.messageId);
    CDdnsPendingItems::HostValues& values = m_sheet.HostValues();
    values.screenName = screenName;
    values.hostName = check.hostName;
    values.domain = check.domain;
    values.ownDomain = check.ownDomain;
    values.selectable = check.selectable;
    values.dynamic = m_fields.IsDynamic();
    return true;
}

int CWizardHostPage::OnWizardNext()
{
    if (!AcceptValues())
        return -1;
    const CDdnsService* service = m_sheet.GetPending().GetService();
    // For a service marked advanced, the user may open the parameters page. The values are checked
    // again afterwards because the sheet may have changed them. Cancelling the sheet or a failed
    // check keeps the page.
    if (service && service->GetDefinition().advanced &&
        MessageBoxFmt(GetSheetHwnd(), MB_OKCANCEL | MB_ICONINFORMATION, IDS_HOST_ADVANCED_NOTICE) == IDOK) {
        // The values entered in the sheet count.
        if (!EditHost(CHostSheet::kParametersPage) || !AcceptValues())
            return -1;
    }
    // Goes straight to the creation page rather than the next page in order.
    return IDD_WIZARD_CREATE_DDNS;
}
