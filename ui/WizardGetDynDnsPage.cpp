/*
 * Shows the Getting Started page on getting a dynamic DNS account: a link whose label and target
 * both come from string resources, with Back and Next enabled.
 */
#include "ui/WizardGetDynDnsPage.h"

#include "ui/UiResources.h"
#include "util/Resources.h"

CWizardGetDynDnsPage::CWizardGetDynDnsPage()
    : CWizardPage(IDD_GET_DYNDNS, IDS_GET_DYNDNS_TITLE, IDS_GET_DYNDNS_SUBTITLE)
{
}

bool CWizardGetDynDnsPage::OnInitDialog()
{
    CWizardPage::OnInitDialog();
    SetItemText(IDC_DYNDNS_LINK, LoadResourceString(IDS_DYNDNS_LINK));
    m_link.Attach(Item(IDC_DYNDNS_LINK), LoadResourceString(IDS_SERVICES_URL));
    return true;
}

void CWizardGetDynDnsPage::OnActivated()
{
    SetButtons(PSWIZB_BACK | PSWIZB_NEXT);
}
