/*
 * Read-only page showing an SMTP server list's name, its number of accounts and its default
 * account's name, or a fixed text when there is no default. Show runs it as a one-page sheet over
 * owner.
 */
#include "ui/SmtpInfoPage.h"

#include <string>

#include "targets/SmtpAccount.h"
#include "targets/SmtpServers.h"
#include "ui/DnsPageTools.h"
#include "ui/UiResources.h"
#include "util/Resources.h"

CSmtpInfoPage::CSmtpInfoPage(const CSmtpServers& list) : CQxPropertyPage(IDD_SMTP_INFO_PAGE), m_list(list) {}

void CSmtpInfoPage::Show(const CSmtpServers& list, HWND owner)
{
    CSmtpInfoPage page(list);
    dns_pages::RunOnePageSheet(page, IDS_SMTP_SERVER_PROPERTIES, owner);
}

bool CSmtpInfoPage::OnInitDialog()
{
    SetItemText(IDC_INFO_NAME, m_list.GetName());
    SetItemText(IDC_INFO_COUNT, std::to_wstring(m_list.GetChildCount()));
    const CSmtpAccount* account = m_list.GetDefaultAccount();
    // With no default account, IDS_NO_DEFAULT_ACCOUNT is shown in place of a name.
    SetItemText(IDC_SMTP_INFO_DEFAULT,
                account ? account->GetLiteralName() : LoadResourceString(IDS_NO_DEFAULT_ACCOUNT));
    return true;
}
