#include "ui/MailTemplateFields.h"

#include "ui/QxPropertyPage.h"
#include "ui/SmtpRules.h"
#include "ui/TemplateFilesDlg.h"
#include "ui/UiResources.h"

void CMailTemplateFields::Show(const Values& values)
{
    m_online = values.online;
    m_offline = values.offline;
    const HWND page = m_page.GetHwnd();
    m_page.SetItemText(IDC_MAIL_SUBJECT, values.subject);
    CheckDlgButton(page, IDC_MAIL_SUBJECT_CHECK, values.subject.empty() ? BST_UNCHECKED : BST_CHECKED);
    const bool templates = !m_online.empty() || !m_offline.empty();
    CheckDlgButton(page, IDC_MAIL_TEMPLATES_CHECK, templates ? BST_CHECKED : BST_UNCHECKED);
    UpdateControls();
}

bool CMailTemplateFields::IsTicked(int id) const
{
    return IsDlgButtonChecked(m_page.GetHwnd(), id) == BST_CHECKED;
}

void CMailTemplateFields::UpdateControls() const
{
    EnableWindow(m_page.Item(IDC_MAIL_SUBJECT), IsTicked(IDC_MAIL_SUBJECT_CHECK));
    EnableWindow(m_page.Item(IDC_MAIL_CONFIGURE), IsTicked(IDC_MAIL_TEMPLATES_CHECK));
}

bool CMailTemplateFields::OnCommand(UINT id, UINT code)
{
    if (code != BN_CLICKED)
        return false;
    switch (id) {
    case IDC_MAIL_SUBJECT_CHECK:
        UpdateControls();
        if (IsTicked(IDC_MAIL_SUBJECT_CHECK))
            SetFocus(m_page.Item(IDC_MAIL_SUBJECT));
        return true;
    case IDC_MAIL_TEMPLATES_CHECK:
        UpdateControls();
        return true;
    case IDC_MAIL_CONFIGURE:
        Configure();
        return true;
    default:
        return false;
    }
}

void CMailTemplateFields::Configure()
{
    CTemplateFilesDlg dialog(m_online, m_offline);
    if (dialog.DoModal(m_page.GetSheetHwnd()) != IDOK)
        return;
    m_online = dialog.GetOnline();
    m_offline = dialog.GetOffline();
}

CMailTemplateFields::Values CMailTemplateFields::Read() const
{
    const bool templates = IsTicked(IDC_MAIL_TEMPLATES_CHECK);
    return {smtp_rules::Kept(IsTicked(IDC_MAIL_SUBJECT_CHECK), m_page.GetItemText(IDC_MAIL_SUBJECT)),
            smtp_rules::Kept(templates, m_online), smtp_rules::Kept(templates, m_offline)};
}
