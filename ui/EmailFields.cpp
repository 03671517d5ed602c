/*
 * Shows, checks and stores an e-mail recipient's name and address through the controls of the page
 * given at construction. Select fills both fields from the mail client's address picker through
 * CMapiMailEx.
 */
#include "ui/EmailFields.h"

#include "config/ItemRules.h"
#include "targets/Email.h"
#include "ui/MapiMailEx.h"
#include "ui/QxPropertyPage.h"
#include "ui/SmtpPageTools.h"
#include "ui/UiResources.h"
#include "util/MessageBoxes.h"
#include "util/Resources.h"

void CEmailFields::Show(const CEmail& email) const
{
    SendMessageW(m_page.Item(IDC_EMAIL_NAME), EM_LIMITTEXT, item_rules::kMaxNameLength, 0);
    m_page.SetItemText(IDC_EMAIL_NAME, email.GetLiteralName());
    m_page.SetItemText(IDC_EMAIL_ADDRESS, email.GetAddress());
}

bool CEmailFields::OnCommand(UINT id, UINT code) const
{
    if (id != IDC_EMAIL_SELECT || code != BN_CLICKED)
        return false;
    Select();
    return true;
}

void CEmailFields::Select() const
{
    const HWND owner = m_page.GetSheetHwnd();
    CMapiMailEx mail;
    // Needs both a loaded client and its address entry point; without them, only an information
    // message is shown.
    if (!mail.Load() || !mail.GetEntryPoints().address) {
        MessageBoxFmt(owner, MB_OK | MB_ICONINFORMATION, IDS_NO_MAIL_CLIENT);
        return;
    }
    std::vector<CSMTPAddress> chosen;
    const bool picked =
        mail.Logon(owner) && mail.PickAddresses(owner, LoadResourceString(IDS_PICK_RECIPIENT), chosen);
    // A cancelled pick (MAPI_USER_ABORT) shows no error. Logoff runs on every path that gets past
    // the load.
    if (!picked && mail.GetLastResult() != MAPI_USER_ABORT)
        MessageBoxFmt(owner, MB_OK | MB_ICONERROR, IDS_MAIL_CLIENT_ERROR, mail.GetErrorText().c_str());
    mail.Logoff();
    if (chosen.empty())
        return;
    // Only the first chosen recipient is used, and the address stands in for the name when the
    // name is empty.
    const CSMTPAddress& recipient = chosen.front();
    m_page.SetItemText(IDC_EMAIL_NAME, recipient.name.empty() ? recipient.address : recipient.name);
    m_page.SetItemText(IDC_EMAIL_ADDRESS, recipient.address);
}

smtp_rules::EmailInput CEmailFields::Read() const
{
    return {m_page.GetItemText(IDC_EMAIL_NAME), m_page.GetItemText(IDC_EMAIL_ADDRESS)};
}

bool CEmailFields::Validate(const std::vector<std::wstring>& others) const
{
    // CheckEmail gets the fields and the names in others, and smtp_pages::Accept's answer on its
    // result is returned.
    return smtp_pages::Accept(m_page, smtp_rules::CheckEmail(Read(), others));
}

void CEmailFields::Apply(CEmail& email) const
{
    smtp_rules::EmailInput input = Read();
    email.SetName(std::move(input.name));
    email.SetAddress(std::move(input.address));
}
