/*
 * Assistant page for a new zone's fields. Defaults are shown once at init, and Next validates the
 * fields with names from the sheet's target account and asks the sheet for the following page;
 * ApplyTo and Read let the sheet take the values later.
 */
#include "ui/WizardZonePage.h"

#include "dnsupdate/DnsAccount.h"
#include "ui/DnsPageTools.h"
#include "ui/TargetWizardSheet.h"
#include "ui/UiResources.h"

CWizardZonePage::CWizardZonePage(CTargetWizardSheet& sheet)
    : CWizardPage(IDD_WIZARD_ZONE, IDS_WIZARD_ZONE_TITLE, IDS_WIZARD_ITEM_SUBTITLE), m_sheet(sheet)
{
}

bool CWizardZonePage::OnInitDialog()
{
    CWizardPage::OnInitDialog();
    m_fields.ShowDefaults();
    return true;
}

void CWizardZonePage::OnActivated()
{
    SetButtons(PSWIZB_BACK | PSWIZB_NEXT);
    SetFocus(Item(IDC_ZONE_SCREEN_NAME));
}

int CWizardZonePage::OnWizardBack()
{
    return m_sheet.BackFrom(dns_rules::Step::Zone);
}

int CWizardZonePage::OnWizardNext()
{
    // Nothing is stored here, and a refusal keeps the page.
    if (!m_fields.Validate(dns_pages::OtherChildNames(m_sheet.GetTargetAccount(), nullptr)))
        return -1;
    return m_sheet.PageOf(dns_rules::NextStep(dns_rules::Step::Zone, m_sheet.GetChoice()));
}
