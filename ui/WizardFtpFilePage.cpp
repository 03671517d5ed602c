/*
 * File page of the FTP assistant. Its fields object fills in defaults at initialisation and sees
 * each command before the base class. Next validates against the names under the sheet's target
 * account and takes the next page from dns_rules, without storing the fields.
 */
#include "ui/WizardFtpFilePage.h"

#include "config/Account.h"
#include "ui/DnsPageTools.h"
#include "ui/TargetWizardSheet.h"
#include "ui/UiResources.h"
#include "ui/rc/LdapFtpUiIds.h"

CWizardFtpFilePage::CWizardFtpFilePage(CTargetWizardSheet& sheet)
    : CWizardPage(IDD_WIZARD_FTP_FILE, IDS_WIZARD_FTP_FILE_TITLE, IDS_WIZARD_ITEM_SUBTITLE), m_sheet(sheet)
{
}

bool CWizardFtpFilePage::OnInitDialog()
{
    CWizardPage::OnInitDialog();
    // Defaults are filled in once, when the page is created, so values typed earlier survive
    // moving Back and Next.
    m_fields.ShowDefaults();
    return true;
}

bool CWizardFtpFilePage::OnCommand(UINT id, UINT code, HWND control)
{
    // The fields see each command first; the base class gets only those they do not handle.
    return m_fields.OnCommand(id, code) || CWizardPage::OnCommand(id, code, control);
}

void CWizardFtpFilePage::OnActivated()
{
    SetButtons(PSWIZB_BACK | PSWIZB_NEXT);
    SetFocus(Item(IDC_ITEM_SCREEN_NAME));
}

int CWizardFtpFilePage::OnWizardBack()
{
    return m_sheet.BackFrom(dns_rules::Step::Zone);
}

int CWizardFtpFilePage::OnWizardNext()
{
    // A refusal keeps the wizard on this page.
    if (!m_fields.Validate(dns_pages::OtherChildNames(m_sheet.GetTargetAccount(), nullptr)))
        return -1;
    // The step for this page is given to dns_rules as Step::Zone.
    return m_sheet.PageOf(dns_rules::NextStep(dns_rules::Step::Zone, m_sheet.GetChoice()));
}
