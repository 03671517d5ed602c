/*
 * Edits an identity through a one-page property sheet. Edit first dates an undated identity, then
 * runs the sheet. The page fills its fields from the identity, checks the name against its
 * siblings on validation, and writes the name, user name and e-mail back on apply.
 */
#include "ui/IdentityPage.h"

#include <lmcons.h>

#include "config/Identity.h"
#include "config/ItemRules.h"
#include "ui/DnsPageTools.h"
#include "ui/UiResources.h"
#include "util/FormatText.h"

namespace {

constexpr WORD kFirstYear = 1999;

// The name the user logged on to Windows with; empty when unknown.
std::wstring LogonName()
{
    wchar_t name[UNLEN + 1] = L"";
    DWORD size = UNLEN + 1;
    // Any failure of GetUserNameW gives an empty name.
    return GetUserNameW(name, &size) ? std::wstring(name) : std::wstring();
}

}  // namespace

CIdentityPage::CIdentityPage(CIdentity& identity) : CQxPropertyPage(IDD_IDENTITY_PAGE), m_identity(identity)
{
}

bool CIdentityPage::Edit(CIdentity& identity, HWND owner)
{
    // A year before 1999 counts as no date. The local time is set before the sheet opens, so the
    // page shows it and it stays even if the sheet is cancelled.
    if (identity.GetCreationDate().wYear < kFirstYear) {
        SYSTEMTIME now{};
        GetLocalTime(&now);
        identity.SetCreationDate(now);
    }
    CIdentityPage page(identity);
    return dns_pages::RunOnePageSheet(page, IDS_IDENTITY_PROPERTIES, owner);
}

bool CIdentityPage::OnInitDialog()
{
    SendMessageW(Item(IDC_IDENTITY_PAGE_NAME), EM_LIMITTEXT, item_rules::kMaxNameLength, 0);
    SetItemText(IDC_IDENTITY_PAGE_NAME, m_identity.GetLiteralName());
    // An empty user name is prefilled with the logon name, and OnApply then saves it like a typed
    // one.
    SetItemText(IDC_IDENTITY_PAGE_USER, m_identity.GetUserName().empty() ? LogonName() : m_identity.GetUserName());
    SetItemText(IDC_IDENTITY_PAGE_EMAIL, m_identity.GetEmail());
    // The creation date is shown only: OnApply never writes it back.
    SetItemText(IDC_IDENTITY_PAGE_CREATED, FormatSystemTime(m_identity.GetCreationDate(), L"%#c"));
    return true;
}

bool CIdentityPage::OnValidate()
{
    const std::wstring name = GetItemText(IDC_IDENTITY_PAGE_NAME);
    // The name must be valid and not used by another child of the identity's parent; the identity
    // itself is excluded.
    if (!item_rules::IsValidName(name) ||
        dns_rules::IsNameTaken(name, dns_pages::OtherChildNames(m_identity.GetParent(), &m_identity)))
        return Refuse(IDC_IDENTITY_PAGE_NAME, IDS_IDENTITY_NAME_INVALID);
    return true;
}

void CIdentityPage::OnApply()
{
    m_identity.SetName(GetItemText(IDC_IDENTITY_PAGE_NAME));
    m_identity.SetUserName(GetItemText(IDC_IDENTITY_PAGE_USER));
    m_identity.SetEmail(GetItemText(IDC_IDENTITY_PAGE_EMAIL));
}
