/*
 * Lets the Account Assistant hand over to a server list's own assistant. Refresh rebuilds the list
 * box from the current identity's lists and keeps them in m_lists in the same order, so a list-box
 * row is an index into m_lists. Next hides this sheet and runs the chosen list's assistant. It
 * then shows the sheet again and maps the result to ending, going to the completion page, or
 * staying.
 */
#include "ui/WizardServerTypePage.h"

#include "app/Quorvex.h"
#include "config/Identity.h"
#include "config/Servers.h"
#include "ui/AssistantRules.h"
#include "ui/UiResources.h"
#include "ui/WizardSheet.h"

namespace {

// Type id of the dynamic DNS services' list.
constexpr int kDynamicDnsList = 2;

}  // namespace

CWizardServerTypePage::CWizardServerTypePage(CQuorvex& engine)
    : CWizardPage(IDD_WIZARD_SERVER_TYPE, IDS_SERVER_TYPE_TITLE, IDS_SERVER_TYPE_SUBTITLE), m_engine(engine)
{
}

bool CWizardServerTypePage::OnInitDialog()
{
    CWizardPage::OnInitDialog();
    Refresh();
    return true;
}

void CWizardServerTypePage::Refresh()
{
    const HWND list = Item(IDC_SERVER_TYPE_LIST);
    if (!list)
        return;
    SendMessageW(list, LB_RESETCONTENT, 0, 0);
    const CIdentity* identity = m_engine.GetCurrentIdentity();
    // Without a current identity the list stays empty, so Next can never pass its range check.
    m_lists = identity ? identity->GetLists() : std::vector<CServers*>{};
    const CServers* preferred = identity ? identity->GetList(kDynamicDnsList) : nullptr;
    for (std::size_t i = 0; i < m_lists.size(); ++i) {
        const std::wstring name = m_lists[i]->GetName();
        SendMessageW(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(name.c_str()));
        // Selects the dynamic DNS list when it is present. Otherwise nothing is selected, and Next
        // stays until the user picks a list.
        if (m_lists[i] == preferred)
            SendMessageW(list, LB_SETCURSEL, i, 0);
    }
}

void CWizardServerTypePage::OnActivated()
{
    SetButtons(PSWIZB_BACK | PSWIZB_NEXT);
    SetFocus(Item(IDC_SERVER_TYPE_LIST));
}

int CWizardServerTypePage::OnWizardNext()
{
    const LRESULT selected = SendMessageW(Item(IDC_SERVER_TYPE_LIST), LB_GETCURSEL, 0, 0);
    // With no selection, LB_GETCURSEL gives -1, which keeps the page, as does an index beyond
    // m_lists.
    if (selected < 0 || static_cast<std::size_t>(selected) >= m_lists.size())
        return -1;
    CWizardSheet* wizard = GetWizard();
    wizard->Show(false);
    const int result = m_lists[static_cast<std::size_t>(selected)]->RunAssistant();
    // Shown again whatever came of it: a list without an assistant of its
    // own must not leave this one hidden.
    wizard->Show(true);
    switch (ClassifyListAssistantResult(result)) {
    case ListAssistantOutcome::EndCancelled:
        // Closes this sheet through its Cancel button, with kCancelled as DoModal's result.
        wizard->EndWizard(CWizardSheet::kCancelled);
        return -1;
    case ListAssistantOutcome::Completed:
        return IDD_WIZARD_DONE;
    case ListAssistantOutcome::Stay:
        break;
    }
    // Staying returns the focus to the list so the user can pick again.
    SetFocus(Item(IDC_SERVER_TYPE_LIST));
    return -1;
}
