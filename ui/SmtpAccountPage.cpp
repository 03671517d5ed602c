/*
 * General page of the SMTP account sheet; all field work is done by CSmtpAccountFields. Edit
 * builds the two-page sheet on the stack, runs it modally and returns whether it ended with IDOK.
 */
#include "ui/SmtpAccountPage.h"

#include "targets/SmtpAccount.h"
#include "ui/DnsPageTools.h"
#include "ui/QxPropertySheet.h"
#include "ui/SmtpOptionsPage.h"
#include "ui/UiResources.h"

CSmtpAccountPage::CSmtpAccountPage(CSmtpAccount& account)
    : CQxPropertyPage(IDD_SMTP_ACCOUNT_PAGE), m_account(account)
{
}

bool CSmtpAccountPage::Edit(CSmtpAccount& account, int firstPage, HWND owner)
{
    CSmtpAccountPage general(account);
    CSmtpOptionsPage options(account);
    CQxPropertySheet sheet(IDS_SMTP_ACCOUNT_PROPERTIES);
    sheet.AddPage(general);
    sheet.AddPage(options);
    // A firstPage of 0 or one out of range leaves the sheet on its first page. With two pages, 1
    // opens the options page and 2 is ignored.
    if (firstPage > 0 && firstPage < sheet.GetPageCount())
        sheet.SetStartPage(firstPage);
    return sheet.DoModal(owner) == IDOK;
}

bool CSmtpAccountPage::OnInitDialog()
{
    m_fields.Show(m_account);
    return true;
}

bool CSmtpAccountPage::OnCommand(UINT id, UINT code, HWND control)
{
    // The fields get the command first; only commands they do not handle reach the base page.
    return m_fields.OnCommand(id, code) || CQxPropertyPage::OnCommand(id, code, control);
}

bool CSmtpAccountPage::OnValidate()
{
    // The account is passed to OtherChildNames as the one to leave out, so its own current name is
    // not counted as a clash.
    return m_fields.Validate(dns_pages::OtherChildNames(m_account.GetParent(), &m_account));
}

void CSmtpAccountPage::OnApply()
{
    m_fields.Apply(m_account);
}
