/*
 * Runs an e-mail address's property sheet. The general page shows and stores the recipient through
 * CEmailFields and the templates through CMailTemplateFields, and a CBindingPage follows it.
 */
#include "ui/EmailPage.h"

#include "targets/Email.h"
#include "ui/BindingPage.h"
#include "ui/DnsPageTools.h"
#include "ui/QxPropertySheet.h"
#include "ui/UiResources.h"

CEmailPage::CEmailPage(CEmail& email) : CQxPropertyPage(IDD_EMAIL_PAGE), m_email(email) {}

bool CEmailPage::Edit(CEmail& email, int firstPage, HWND owner)
{
    CEmailPage general(email);
    CBindingPage connections(email);
    CQxPropertySheet sheet(IDS_EMAIL_PROPERTIES);
    sheet.AddPage(general);
    sheet.AddPage(connections);
    // Only the index of an existing page after the first is set; any other value leaves the
    // sheet's own start page.
    if (firstPage > 0 && firstPage < sheet.GetPageCount())
        sheet.SetStartPage(firstPage);
    return sheet.DoModal(owner) == IDOK;
}

bool CEmailPage::OnInitDialog()
{
    m_fields.Show(m_email);
    m_templates.Show({m_email.GetSubjectTemplate(), m_email.GetOnlineTemplate(), m_email.GetOfflineTemplate()});
    return true;
}

bool CEmailPage::OnCommand(UINT id, UINT code, HWND control)
{
    // Each helper returns false for ids it does not handle, so the first one that takes the
    // command ends the chain and the base page gets the rest.
    return m_fields.OnCommand(id, code) || m_templates.OnCommand(id, code) ||
           CQxPropertyPage::OnCommand(id, code, control);
}

bool CEmailPage::OnValidate()
{
    return m_fields.Validate(dns_pages::OtherChildNames(m_email.GetParent(), &m_email));
}

void CEmailPage::OnApply()
{
    m_fields.Apply(m_email);
    CMailTemplateFields::Values values = m_templates.Read();
    m_email.SetSubjectTemplate(std::move(values.subject));
    m_email.SetOnlineTemplate(std::move(values.online));
    m_email.SetOfflineTemplate(std::move(values.offline));
}
