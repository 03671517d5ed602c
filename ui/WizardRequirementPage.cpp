/*
 * Runs a requirement page. Each time the page becomes active, and after each click on its action,
 * it recounts what is configured. GetRequirementPageState then picks the sheet buttons and the
 * default button, and the state line is updated. Subclasses supply only the count and the action.
 */
#include "ui/WizardRequirementPage.h"

#include "ui/AssistantRules.h"
#include "ui/WizardSheet.h"
#include "util/FormatText.h"
#include "util/Resources.h"

CWizardRequirementPage::CWizardRequirementPage(UINT templateId, UINT titleId, UINT subtitleId, int actionId,
                                               int stateId, Texts texts)
    : CWizardPage(templateId, titleId, subtitleId), m_actionId(actionId), m_stateId(stateId), m_texts(texts)
{
}

void CWizardRequirementPage::OnActivated()
{
    ShowState();
}

bool CWizardRequirementPage::OnCommand(UINT id, UINT code, HWND control)
{
    // The count is taken again right after the action, so the page reflects what the configuring
    // window changed.
    if (static_cast<int>(id) == m_actionId && code == BN_CLICKED) {
        RunAction();
        ShowState();
        return true;
    }
    return CWizardPage::OnCommand(id, code, control);
}

void CWizardRequirementPage::ShowState() const
{
    const std::size_t count = CountConfigured();
    const RequirementPageState state = GetRequirementPageState(count);
    // Sent, not posted: the sheet chooses its default button when the
    // buttons change, and the choice below must come after that.
    SendMessageW(GetSheetHwnd(), PSM_SETWIZBUTTONS, 0, state.buttons);
    // Zero has its own text. Otherwise the count fills the format: for example, 3 yields the
    // configured text with 3 in place of %d.
    SetItemText(m_stateId, count == 0 ? LoadResourceString(m_texts.noneYet)
                                      : FormatText(LoadResourceString(m_texts.configured).c_str(),
                                                   static_cast<int>(count)));

    // The default button: the action while it is needed, else Next.
    const HWND sheet = GetSheetHwnd();
    const HWND action = Item(m_actionId);
    const HWND next = GetDlgItem(sheet, CWizardSheet::kNextButtonId);
    // The button styles, the dialog's default id and the focus are set together, so the
    // highlighted button and the one Enter presses agree.
    SendMessageW(action, BM_SETSTYLE, state.actionIsDefault ? BS_DEFPUSHBUTTON : BS_PUSHBUTTON, TRUE);
    // The Next button is looked up on the sheet and may be missing.
    if (next)
        SendMessageW(next, BM_SETSTYLE, state.actionIsDefault ? BS_PUSHBUTTON : BS_DEFPUSHBUTTON, TRUE);
    SendMessageW(sheet, DM_SETDEFID, state.actionIsDefault ? m_actionId : CWizardSheet::kNextButtonId, 0);
    if (state.actionIsDefault)
        SendMessageW(sheet, WM_NEXTDLGCTL, reinterpret_cast<WPARAM>(action), TRUE);
}
