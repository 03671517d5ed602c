/*
 * Second page of the dynamic DNS assistant: create a new account with a screen name, or add a host
 * to an existing account of the pending service. OnSetActive refills the account combo from the
 * service each time the page is shown and restores the earlier selection by index. OnWizardNext
 * checks the choice, sets the sheet's mode, prepares the pending items and returns the template id
 * of the next page.
 */
#include "ui/WizardWhatDdnsPage.h"

#include "ddns/DdnsAccount.h"
#include "ddns/DdnsService.h"
#include "ui/DdnsWizardSheet.h"
#include "ui/UiResources.h"
#include "util/MessageBoxes.h"

CWizardWhatDdnsPage::CWizardWhatDdnsPage(CDdnsWizardSheet& sheet)
    : CWizardPage(IDD_WIZARD_WHAT_DDNS, IDS_WIZARD_WHAT_TITLE, IDS_WIZARD_WHAT_DDNS_SUBTITLE), m_sheet(sheet)
{
}

bool CWizardWhatDdnsPage::OnSetActive()
{
    const HWND list = Item(IDC_WHAT_ACCOUNT);
    // The selection is saved as a row index before the list is cleared, so returning to the page
    // keeps it if that row still exists; for example, row 2 in a list that now has 2 rows falls
    // back to row 0.
    const auto previous = SendMessageW(list, CB_GETCURSEL, 0, 0);
    if (previous != CB_ERR)
        m_accountIndex = static_cast<int>(previous);
    SendMessageW(list, CB_RESETCONTENT, 0, 0);
    if (CDdnsService* service = m_sheet.GetPending().GetService()) {
        for (const auto& child : service->GetChildren()) {
            // Children that are not CDdnsAccount are skipped, and each row's item data is the
            // account pointer that SelectedAccount reads back.
            auto* account = dynamic_cast<CDdnsAccount*>(child.get());
            if (!account)
                continue;
            const auto row =
                SendMessageW(list, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(account->GetLiteralName().c_str()));
            SendMessageW(list, CB_SETITEMDATA, static_cast<WPARAM>(row), reinterpret_cast<LPARAM>(account));
        }
    }
    const int count = static_cast<int>(SendMessageW(list, CB_GETCOUNT, 0, 0));
    EnableWindow(list, count > 0);
    if (count > 0)
        SendMessageW(list, CB_SETCURSEL, static_cast<WPARAM>(m_accountIndex < count ? m_accountIndex : 0), 0);
    // New account is chosen when a screen name has been typed or no account is selected (an empty
    // list); otherwise adding a host is chosen.
    const bool newAccount = !GetItemText(IDC_WHAT_SCREEN_NAME).empty() || !SelectedAccount();
    Choose(newAccount ? IDC_WHAT_NEW_ACCOUNT : IDC_WHAT_ADD_HOST);
    return CWizardPage::OnSetActive();
}

void CWizardWhatDdnsPage::OnActivated()
{
    SetButtons(PSWIZB_BACK | PSWIZB_NEXT);
}

void CWizardWhatDdnsPage::Choose(int radioId) const
{
    CheckDlgButton(GetHwnd(), IDC_WHAT_NEW_ACCOUNT, radioId == IDC_WHAT_NEW_ACCOUNT ? BST_CHECKED : BST_UNCHECKED);
    CheckDlgButton(GetHwnd(), IDC_WHAT_ADD_HOST, radioId == IDC_WHAT_ADD_HOST ? BST_CHECKED : BST_UNCHECKED);
}

bool CWizardWhatDdnsPage::IsNewAccount() const
{
    return IsDlgButtonChecked(GetHwnd(), IDC_WHAT_NEW_ACCOUNT) == BST_CHECKED;
}

CDdnsAccount* CWizardWhatDdnsPage::SelectedAccount() const
{
    const HWND list = Item(IDC_WHAT_ACCOUNT);
    const auto row = SendMessageW(list, CB_GETCURSEL, 0, 0);
    if (row == CB_ERR)
        return nullptr;
    return reinterpret_cast<CDdnsAccount*>(SendMessageW(list, CB_GETITEMDATA, static_cast<WPARAM>(row), 0));
}

bool CWizardWhatDdnsPage::OnCommand(UINT id, UINT code, HWND /*control*/)
{
    if ((id == IDC_WHAT_NEW_ACCOUNT || id == IDC_WHAT_ADD_HOST) && code == BN_CLICKED) {
        // Choosing to add a host while the account list is empty switches back to the new-account
        // radio and shows a warning.
        if (id == IDC_WHAT_ADD_HOST && SendMessageW(Item(IDC_WHAT_ACCOUNT), CB_GETCOUNT, 0, 0) <= 0) {
            Choose(IDC_WHAT_NEW_ACCOUNT);
            SetFocus(Item(IDC_WHAT_NEW_ACCOUNT));
            MessageBoxFmt(GetSheetHwnd(), MB_OK | MB_ICONWARNING, IDS_CREATE_ACCOUNT_FIRST);
            return true;
        }
        Choose(static_cast<int>(id));
        return true;
    }
    // Focusing the screen name, or a list that has a selection, selects the matching radio, so
    // typing or picking implies the choice.
    if (id == IDC_WHAT_SCREEN_NAME && code == EN_SETFOCUS) {
        Choose(IDC_WHAT_NEW_ACCOUNT);
        return true;
    }
    if (id == IDC_WHAT_ACCOUNT && code == CBN_SETFOCUS && SelectedAccount()) {
        Choose(IDC_WHAT_ADD_HOST);
        return true;
    }
    return false;
}

int CWizardWhatDdnsPage::OnWizardNext()
{
    CDdnsPendingItems& pending = m_sheet.GetPending();
    if (IsNewAccount()) {
        std::vector<std::wstring> names;
        const HWND list = Item(IDC_WHAT_ACCOUNT);
        const int count = static_cast<int>(SendMessageW(list, CB_GETCOUNT, 0, 0));
        // Collects the literal names of every listed account for CheckNewAccountName.
        for (int row = 0; row < count; ++row) {
            if (auto* account = reinterpret_cast<CDdnsAccount*>(SendMessageW(list, CB_GETITEMDATA, row, 0)))
                names.push_back(account->GetLiteralName());
        }
        const std::wstring name = GetItemText(IDC_WHAT_SCREEN_NAME);
        if (const ddns_rules::Refusal refusal = ddns_rules::CheckNewAccountName(name, names)) {
            Refuse(IDC_WHAT_SCREEN_NAME, refusal.messageId);
            return -1;
        }
        m_sheet.SetMode(ddns_rules::Mode::NewAccount);
        // The mode is set before preparing; if preparation fails, it is reported as out of memory
        // and the page stays.
        if (!pending.PrepareNewAccount(name)) {
            MessageBoxFmt(GetSheetHwnd(), MB_OK | MB_ICONERROR, IDS_OUT_OF_MEMORY);
            return -1;
        }
        // Returning a template id jumps straight to that page.
        return IDD_WIZARD_DDNS_ACCOUNT;
    }
    CDdnsAccount* account = SelectedAccount();
    if (!account)
        return -1;
    // The service's host limit: a host beyond it would be dropped at the next load.
    const ddns_rules::Refusal room =
        ddns_rules::CheckHostRoom(account->GetChildCount(), account->GetService()->GetDefinition().maxHostNames);
    // A truthy refusal means the account's host count leaves no room, and its message is shown at
    // the account list.
    if (room) {
        Refuse(IDC_WHAT_ACCOUNT, room.messageId);
        return -1;
    }
    m_sheet.SetMode(ddns_rules::Mode::NewHost);
    if (!pending.PrepareExistingAccount(*account)) {
        MessageBoxFmt(GetSheetHwnd(), MB_OK | MB_ICONERROR, IDS_OUT_OF_MEMORY);
        return -1;
    }
    return IDD_WIZARD_HOST;
}
