/*
 * First page shared by the server assistants, with the template and subtitle supplied by the
 * caller: a new server, or an item for one of the list's servers. The combo is filled from the
 * sheet's list with each child's pointer as item data. Next records the choice and, for an
 * existing server, the chosen account, and then the sheet maps NextStep to a page.
 */
#include "ui/WizardWhatServerPage.h"

#include "config/Account.h"
#include "config/Servers.h"
#include "ui/TargetWizardSheet.h"
#include "ui/UiResources.h"
#include "util/MessageBoxes.h"

CWizardWhatServerPage::CWizardWhatServerPage(CTargetWizardSheet& sheet, UINT templateId, UINT subtitleId)
    : CWizardPage(templateId, IDS_WIZARD_WHAT_TITLE, subtitleId), m_sheet(sheet)
{
}

bool CWizardWhatServerPage::OnInitDialog()
{
    CWizardPage::OnInitDialog();
    const HWND accounts = Item(IDC_WHAT_SERVER_ACCOUNT);
    for (const auto& child : m_sheet.GetList().GetChildren()) {
        const int index = static_cast<int>(
            SendMessageW(accounts, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(child->GetName().c_str())));
        SendMessageW(accounts, CB_SETITEMDATA, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(child.get()));
    }
    // An empty list leaves the combo disabled and unselected, and the new-server radio starts
    // checked.
    const bool any = SendMessageW(accounts, CB_GETCOUNT, 0, 0) > 0;
    if (any)
        SendMessageW(accounts, CB_SETCURSEL, 0, 0);
    EnableWindow(accounts, any);
    Choose(true);
    return true;
}

bool CWizardWhatServerPage::NewServerChosen() const
{
    return IsDlgButtonChecked(GetHwnd(), IDC_WHAT_NEW_SERVER) == BST_CHECKED;
}

void CWizardWhatServerPage::Choose(bool newServer) const
{
    CheckRadioButton(GetHwnd(), IDC_WHAT_NEW_SERVER, IDC_WHAT_NEW_ZONE,
                     newServer ? IDC_WHAT_NEW_SERVER : IDC_WHAT_NEW_ZONE);
}

bool CWizardWhatServerPage::OnCommand(UINT id, UINT code, HWND control)
{
    if (id == IDC_WHAT_NEW_ZONE && code == BN_CLICKED) {
        // Adding to an existing server without any: create one first.
        if (const std::optional<unsigned> refusal = dns_rules::CheckWhat(false, m_sheet.GetList().GetChildCount())) {
            Choose(true);
            SetFocus(Item(IDC_WHAT_NEW_SERVER));
            MessageBoxFmt(GetSheetHwnd(), MB_OK | MB_ICONWARNING, *refusal);
        }
        return true;
    }
    return CWizardPage::OnCommand(id, code, control);
}

void CWizardWhatServerPage::OnActivated()
{
    SetButtons(PSWIZB_BACK | PSWIZB_NEXT);
}

int CWizardWhatServerPage::OnWizardBack()
{
    return m_sheet.BackFrom(dns_rules::Step::What);
}

int CWizardWhatServerPage::OnWizardNext()
{
    const bool newServer = NewServerChosen();
    const HWND accounts = Item(IDC_WHAT_SERVER_ACCOUNT);
    if (const std::optional<unsigned> refusal =
            dns_rules::CheckWhat(newServer, static_cast<size_t>(SendMessageW(accounts, CB_GETCOUNT, 0, 0)))) {
        // A refusal on Next also switches the radios back to new server before pointing the user
        // at that radio.
        Choose(true);
        Refuse(IDC_WHAT_NEW_SERVER, *refusal);
        return -1;
    }
    m_sheet.GetChoice().newServer = newServer;
    if (!newServer) {
        // CB_ERR is -1, so having no selection keeps the page without a message.
        const LRESULT index = SendMessageW(accounts, CB_GETCURSEL, 0, 0);
        if (index < 0)
            return -1;
        // The item data is the CItem pointer stored at init, and dynamic_cast gives null if it is
        // not a CAccount.
        m_sheet.SetExistingAccount(
            dynamic_cast<CAccount*>(reinterpret_cast<CItem*>(SendMessageW(accounts, CB_GETITEMDATA, index, 0))));
    }
    return m_sheet.PageOf(dns_rules::NextStep(dns_rules::Step::What, m_sheet.GetChoice()));
}
