/*
 * Entry page of the LDAP assistant. It reuses CEntryPage's static helpers to validate and apply
 * its fields. Next only validates and moves on; the fields reach the entry being created when
 * ApplyTo is called.
 */
#include "ui/WizardEntryPage.h"

#include "config/Account.h"
#include "ui/DnsPageTools.h"
#include "ui/EntryPage.h"
#include "ui/TargetWizardSheet.h"
#include "ui/UiResources.h"
#include "ui/rc/LdapFtpUiIds.h"

CWizardEntryPage::CWizardEntryPage(CTargetWizardSheet& sheet)
    : CWizardPage(IDD_WIZARD_ENTRY, IDS_WIZARD_ENTRY_TITLE, IDS_WIZARD_ITEM_SUBTITLE), m_sheet(sheet)
{
}

void CWizardEntryPage::ApplyTo(CEntry& entry) const
{
    // The same helper as CEntryPage writes the fields into the entry.
    CEntryPage::ApplyFields(*this, entry);
}

void CWizardEntryPage::OnActivated()
{
    SetButtons(PSWIZB_BACK | PSWIZB_NEXT);
    SetFocus(Item(IDC_ITEM_SCREEN_NAME));
}

int CWizardEntryPage::OnWizardBack()
{
    return m_sheet.BackFrom(dns_rules::Step::Zone);
}

int CWizardEntryPage::OnWizardNext()
{
    // Names must differ from those under the sheet's target account; nothing is stored here.
    if (!CEntryPage::ValidateFields(*this, dns_pages::OtherChildNames(m_sheet.GetTargetAccount(), nullptr)))
        return -1;
    // The step for this page is given to dns_rules as Step::Zone.
    return m_sheet.PageOf(dns_rules::NextStep(dns_rules::Step::Zone, m_sheet.GetChoice()));
}
