/*
 * Shows an FTP file's screen name, remote file name and custom-template choice on a page, and
 * stores them back. The templates sit in no control: m_templates holds the online and offline
 * pair. Show loads it and ShowDefaults empties it, a confirmed template dialog replaces it, and
 * Apply writes it out. Validate checks only the two texts against the sibling names.
 */
#include "ui/FtpFileFields.h"

#include "config/ItemRules.h"
#include "targets/FtpFile.h"
#include "ui/LdapFtpPageTools.h"
#include "ui/QxPropertyPage.h"
#include "ui/TemplateFilesDlg.h"
#include "ui/UiResources.h"
#include "ui/rc/LdapFtpUiIds.h"

void CFtpFileFields::Show(const CFtpFile& file)
{
    SendMessageW(m_page.Item(IDC_ITEM_SCREEN_NAME), EM_LIMITTEXT, item_rules::kMaxNameLength, 0);
    m_page.SetItemText(IDC_ITEM_SCREEN_NAME, file.GetLiteralName());
    m_page.SetItemText(IDC_FILE_NAME, file.GetFileName());
    m_templates = {file.GetOnlineTemplate(), file.GetOfflineTemplate()};
    // The custom box starts checked or not according to the rules' reading of the online template.
    ldapftp_pages::SetChecked(m_page, IDC_FILE_CUSTOM, ldapftp_rules::CustomTemplatesOnOpening(m_templates.online));
    // Runs after the box is set, so Configure... is enabled only with custom templates.
    EnableConfigure();
}

void CFtpFileFields::ShowDefaults()
{
    SendMessageW(m_page.Item(IDC_ITEM_SCREEN_NAME), EM_LIMITTEXT, item_rules::kMaxNameLength, 0);
    // A new file starts with an empty template pair.
    m_templates = {};
    ldapftp_pages::SetChecked(m_page, IDC_FILE_CUSTOM, false);
    EnableConfigure();
}

bool CFtpFileFields::OnCommand(UINT id, UINT code)
{
    // Both handled commands are button clicks, so any other notification code goes to the page.
    if (code != BN_CLICKED)
        return false;
    if (id == IDC_FILE_CUSTOM) {
        EnableConfigure();
        return true;
    }
    if (id == IDC_FILE_CONFIGURE) {
        Configure();
        return true;
    }
    return false;
}

void CFtpFileFields::EnableConfigure() const
{
    EnableWindow(m_page.Item(IDC_FILE_CONFIGURE), ldapftp_pages::IsChecked(m_page, IDC_FILE_CUSTOM));
}

void CFtpFileFields::Configure()
{
    CTemplateFilesDlg dialog(m_templates.online, m_templates.offline);
    // Cancelling the dialog keeps the previous pair; only IDOK replaces both templates together.
    if (dialog.DoModal(m_page.GetHwnd()) == IDOK)
        m_templates = {dialog.GetOnline(), dialog.GetOffline()};
}

bool CFtpFileFields::Validate(const std::vector<std::wstring>& others) const
{
    return ldapftp_pages::Accept(m_page, ldapftp_rules::CheckFtpFile(m_page.GetItemText(IDC_ITEM_SCREEN_NAME),
                                                                     m_page.GetItemText(IDC_FILE_NAME), others));
}

void CFtpFileFields::Apply(CFtpFile& file) const
{
    file.SetName(m_page.GetItemText(IDC_ITEM_SCREEN_NAME));
    file.SetFileName(m_page.GetItemText(IDC_FILE_NAME));
    // StoredTemplates decides from the custom box together with the pair held in m_templates what
    // is written to the file.
    const ldapftp_rules::Templates stored =
        ldapftp_rules::StoredTemplates(ldapftp_pages::IsChecked(m_page, IDC_FILE_CUSTOM), m_templates);
    file.SetOnlineTemplate(stored.online);
    file.SetOfflineTemplate(stored.offline);
}
