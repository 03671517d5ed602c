/*
 * Modal dialog for an identity's name. OnInitDialog shows the current literal name; on OK the name
 * is checked, and a refused name keeps the dialog open with the text selected. Only an accepted
 * name is stored for GetName before the base class ends the dialog.
 */
#include "ui/IdentityNameDlg.h"

#include "config/Identity.h"
#include "config/ItemRules.h"
#include "config/Profile.h"
#include "ui/UiResources.h"
#include "util/MessageBoxes.h"

CIdentityNameDlg::CIdentityNameDlg(const CProfile& profile, const CIdentity& identity)
    : CQxDialog(IDD_IDENTITY_NAME), m_profile(profile), m_identity(identity)
{
}

bool CIdentityNameDlg::IsAcceptable(const CProfile& profile, const CIdentity& identity, const std::wstring& name)
{
    if (!item_rules::IsValidName(name))
        return false;
    const CIdentity* other = profile.FindIdentity(name);
    // The identity may keep its own name: the match is compared by address, not by name.
    return !other || other == &identity;
}

bool CIdentityNameDlg::OnInitDialog()
{
    SendMessageW(Item(IDC_IDENTITY_NAME), EM_LIMITTEXT, item_rules::kMaxNameLength, 0);
    SetItemText(IDC_IDENTITY_NAME, m_identity.GetLiteralName());
    return true;
}

bool CIdentityNameDlg::OnCommand(UINT id, UINT code, HWND control)
{
    if (id == IDOK) {
        std::wstring name = GetItemText(IDC_IDENTITY_NAME);
        if (!IsAcceptable(m_profile, m_identity, name)) {
            MessageBoxFmt(GetHwnd(), MB_OK | MB_ICONEXCLAMATION, IDS_IDENTITY_NAME_INVALID);
            SetFocus(Item(IDC_IDENTITY_NAME));
            SendMessageW(Item(IDC_IDENTITY_NAME), EM_SETSEL, 0, -1);
            // Returning without the base class keeps the dialog open.
            return true;
        }
        m_name = std::move(name);
    }
    // Other commands, and an accepted OK, are left to the base dialog.
    return CQxDialog::OnCommand(id, code, control);
}
