/*
 * Fills the router-page gateway's authentication page from the settings the assistant sheet
 * shares, re-applies what the chosen router model demands each time the page is shown, and keeps
 * the fields enabled to match. On Finish the typed fields and check boxes go through
 * router_page::FinishCredentials, and the result is written back into the sheet's settings copy.
 */
#include "ui/HttpAuthPage.h"

#include "detection/RouterList.h"
#include "detection/RouterPageRequest.h"
#include "ui/HttpGatewayWizardSheet.h"
#include "ui/UiResources.h"

CHttpAuthPage::CHttpAuthPage(CHttpGatewayWizardSheet& sheet)
    : CWizardPage(IDD_HTTP_GATEWAY_AUTH, IDS_ROUTER_AUTH_TITLE, IDS_ROUTER_AUTH_SUBTITLE), m_sheet(sheet)
{
}

bool CHttpAuthPage::OnInitDialog()
{
    CWizardPage::OnInitDialog();
    const CHttpGateway::Settings& settings = m_sheet.Settings();
    SetItemText(IDC_GWWIZ_LOGIN, settings.login);
    SetItemText(IDC_GWWIZ_PASSWORD, settings.password);
    // A stored login means credentials were required before; an empty one leaves the box clear.
    CheckDlgButton(GetHwnd(), IDC_GWWIZ_AUTH_REQUIRED, settings.login.empty() ? BST_UNCHECKED : BST_CHECKED);
    CheckDlgButton(GetHwnd(), IDC_GWWIZ_CLEAR_TEXT, settings.clearTextAuth ? BST_CHECKED : BST_UNCHECKED);
    return true;
}

bool CHttpAuthPage::OnSetActive()
{
    // The model chosen on the router page decides again each time.
    if (const CRouterList::Router* model = m_sheet.GetModel()) {
        // A model only ever sets these boxes. For a model that does not need clear text, the
        // clear-text box keeps whatever the user left in it.
        CheckDlgButton(GetHwnd(), IDC_GWWIZ_AUTH_REQUIRED, BST_CHECKED);
        if (model->auth == CRouterList::kAuthClearText)
            CheckDlgButton(GetHwnd(), IDC_GWWIZ_CLEAR_TEXT, BST_CHECKED);
    }
    UpdateControls();
    return CWizardPage::OnSetActive();
}

void CHttpAuthPage::OnActivated()
{
    SetButtons(PSWIZB_BACK | PSWIZB_FINISH);
}

bool CHttpAuthPage::IsChecked(int id) const
{
    return IsDlgButtonChecked(GetHwnd(), id) == BST_CHECKED;
}

void CHttpAuthPage::UpdateControls() const
{
    const CRouterList::Router* model = m_sheet.GetModel();
    const bool required = IsChecked(IDC_GWWIZ_AUTH_REQUIRED);
    // The required box is locked while a model is chosen, because OnSetActive has just checked it.
    EnableWindow(Item(IDC_GWWIZ_AUTH_REQUIRED), model == nullptr);
    for (int id : {IDC_GWWIZ_LOGIN_LABEL, IDC_GWWIZ_LOGIN, IDC_GWWIZ_PASSWORD_LABEL, IDC_GWWIZ_PASSWORD})
        EnableWindow(Item(id), required);
    // Clear text is locked on for models that only take credentials in the URL.
    EnableWindow(Item(IDC_GWWIZ_CLEAR_TEXT), required && !(model && model->auth == CRouterList::kAuthClearText));
}

bool CHttpAuthPage::OnCommand(UINT id, UINT code, HWND control)
{
    // Only the required box changes which fields are enabled. Every other command goes to the base
    // page.
    if (id == IDC_GWWIZ_AUTH_REQUIRED && code == BN_CLICKED) {
        UpdateControls();
        return true;
    }
    return CWizardPage::OnCommand(id, code, control);
}

int CHttpAuthPage::OnWizardBack()
{
    // Back always returns to the router page, whichever way this page was reached.
    return IDD_HTTP_GATEWAY_ROUTER;
}

bool CHttpAuthPage::OnWizardFinish()
{
    // The sheet's settings take whatever FinishCredentials returns for the required box and the
    // three field values, not the raw fields.
    const router_page::Credentials credentials = router_page::FinishCredentials(
        IsChecked(IDC_GWWIZ_AUTH_REQUIRED),
        {GetItemText(IDC_GWWIZ_LOGIN), GetItemText(IDC_GWWIZ_PASSWORD), IsChecked(IDC_GWWIZ_CLEAR_TEXT)});
    CHttpGateway::Settings& settings = m_sheet.Settings();
    settings.login = credentials.login;
    settings.password = credentials.password;
    settings.clearTextAuth = credentials.clearText;
    // The sheet's Run copies these settings to the gateway only when the assistant ends with
    // kFinished.
    return true;
}
