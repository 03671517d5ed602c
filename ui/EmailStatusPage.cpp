/*
 * Fills a status page for an e-mail item from the item's state and, when its parent is an SMTP
 * account, from that account's server. Show wraps the page in a one-page sheet.
 */
#include "ui/EmailStatusPage.h"

#include "targets/Email.h"
#include "targets/SMTPAddress.h"
#include "targets/SmtpAccount.h"
#include "ui/DnsPageTools.h"
#include "ui/UiResources.h"
#include "util/Resources.h"

CEmailStatusPage::CEmailStatusPage(const CEmail& email) : CQxPropertyPage(IDD_EMAIL_STATUS_PAGE), m_email(email) {}

void CEmailStatusPage::Show(const CEmail& email, HWND owner)
{
    CEmailStatusPage page(email);
    dns_pages::RunOnePageSheet(page, IDS_EMAIL_STATUS, owner);
}

bool CEmailStatusPage::OnInitDialog()
{
    const auto* account = dynamic_cast<const CSmtpAccount*>(m_email.GetParent());
    std::wstring server;
    // Stays empty unless the parent is a CSmtpAccount with a server, which then shows as
    // "host:port".
    if (account && !account->GetServer().empty())
        server = account->GetServer() + L":" + std::to_wstring(account->GetPort());
    const std::wstring& last = m_email.GetLastUpdatedAddress();
    // Only a failed update has something to say.
    const int status = m_email.GetStatus();
    std::wstring message;
    // Statuses 1 to 23 take the item's error text; any other status, or an empty text, shows
    // IDS_NO_MESSAGE.
    if (status >= 1 && status <= 23)
        message = m_email.GetErrorText();
    if (message.empty())
        message = LoadResourceString(IDS_NO_MESSAGE);

    SetItemText(IDC_ESTATUS_RECIPIENT, CSMTPAddress{m_email.GetLiteralName(), m_email.GetAddress()}.ToText());
    SetItemText(IDC_ESTATUS_SERVER, server);
    SetItemText(IDC_ESTATUS_LAST_ADDRESS,
                last.empty() || last == L"0.0.0.0" ? LoadResourceString(IDS_UNAVAILABLE) : last);
    SetItemText(IDC_ESTATUS_LAST_UPDATE, m_email.GetLastUpdateText());
    SetItemText(IDC_ESTATUS_NEW_ADDRESS, m_email.GetNewAddressText());
    SetItemText(IDC_ESTATUS_TEXT, m_email.GetStatusText());
    SetItemText(IDC_ESTATUS_MESSAGE, message);
    // Posted rather than sent, so it is handled after initialization returns; 0, 0 leaves the
    // caret at the start with no text selected.
    PostMessageW(Item(IDC_ESTATUS_MESSAGE), EM_SETSEL, 0, 0);
    return true;
}
