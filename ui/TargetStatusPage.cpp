/*
 * Fills the status page of one item once, when the dialog starts. The texts come from the item,
 * which is held by reference, and from the server and target strings copied in. Show builds the
 * page locally and passes it to a one-page sheet, so the item must outlive that call.
 */
#include "ui/TargetStatusPage.h"

#include "config/Data.h"
#include "ui/DnsPageTools.h"
#include "ui/UiResources.h"
#include "ui/rc/LdapFtpUiIds.h"
#include "util/Resources.h"

CTargetStatusPage::CTargetStatusPage(UINT templateId, const CData& item, std::wstring server, std::wstring target)
    : CQxPropertyPage(templateId), m_item(item), m_server(std::move(server)), m_target(std::move(target))
{
}

void CTargetStatusPage::Show(UINT templateId, UINT captionId, const CData& item, std::wstring server,
                             std::wstring target, HWND owner)
{
    CTargetStatusPage page(templateId, item, std::move(server), std::move(target));
    dns_pages::RunOnePageSheet(page, captionId, owner);
}

bool CTargetStatusPage::OnInitDialog()
{
    const std::wstring& last = m_item.GetLastUpdatedAddress();
    std::wstring message = m_item.GetErrorText();
    if (message.empty())
        message = LoadResourceString(IDS_NO_MESSAGE);
    SetItemText(IDC_TSTATUS_NAME, m_item.GetDisplayName());
    SetItemText(IDC_TSTATUS_SERVER, m_server);
    SetItemText(IDC_TSTATUS_TARGET, m_target);
    SetItemText(IDC_TSTATUS_LAST_ADDRESS,
                last.empty() || last == L"0.0.0.0" ? LoadResourceString(IDS_UNAVAILABLE) : last);
    SetItemText(IDC_TSTATUS_LAST_UPDATE, m_item.GetLastUpdateText());
    SetItemText(IDC_TSTATUS_NEW_ADDRESS, m_item.GetNewAddressText());
    SetItemText(IDC_TSTATUS_TEXT, m_item.GetStatusText());
    SetItemText(IDC_TSTATUS_MESSAGE, message);
    // The message box is the page's first stop: it gets the focus, but its
    // text should not show up selected.
    PostMessageW(Item(IDC_TSTATUS_MESSAGE), EM_SETSEL, 0, 0);
    return true;
}
