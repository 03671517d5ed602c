/*
 * Second page of the SMTP account sheet. It copies the account's subject, online and offline
 * templates into CMailTemplateFields and, on apply, moves the values it reads back into the
 * account.
 */
#include "ui/SmtpOptionsPage.h"

#include "targets/SmtpAccount.h"
#include "ui/UiResources.h"

CSmtpOptionsPage::CSmtpOptionsPage(CSmtpAccount& account) : CQxPropertyPage(IDD_SMTP_OPTIONS_PAGE), m_account(account)
{
}

bool CSmtpOptionsPage::OnInitDialog()
{
    m_fields.Show({m_account.GetSubjectTemplate(), m_account.GetOnlineTemplate(), m_account.GetOfflineTemplate()});
    return true;
}

bool CSmtpOptionsPage::OnCommand(UINT id, UINT code, HWND control)
{
    return m_fields.OnCommand(id, code) || CQxPropertyPage::OnCommand(id, code, control);
}

void CSmtpOptionsPage::OnApply()
{
    // values is a local owned here, so its strings are moved into the account rather than copied.
    CMailTemplateFields::Values values = m_fields.Read();
    m_account.SetSubjectTemplate(std::move(values.subject));
    m_account.SetOnlineTemplate(std::move(values.online));
    m_account.SetOfflineTemplate(std::move(values.offline));
}
