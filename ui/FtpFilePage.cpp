/*
 * The general page of an FTP file's sheet. Like the account page, it hands showing, commands,
 * checking and storing to a CFtpFileFields bound to itself.
 */
#include "ui/FtpFilePage.h"

#include "targets/FtpFile.h"
#include "ui/DnsPageTools.h"
#include "ui/LdapFtpPageTools.h"
#include "ui/UiResources.h"
#include "ui/rc/LdapFtpUiIds.h"

CFtpFilePage::CFtpFilePage(CFtpFile& file) : CQxPropertyPage(IDD_FTP_FILE_PAGE), m_file(file)
{
}

bool CFtpFilePage::Edit(CFtpFile& file, int firstPage, HWND owner)
{
    CFtpFilePage general(file);
    // RunItemSheet runs the sheet with this page as its general page, opened at firstPage.
    return ldapftp_pages::RunItemSheet(general, file, IDS_FTP_FILE_PROPERTIES, firstPage, owner);
}

bool CFtpFilePage::OnInitDialog()
{
    m_fields.Show(m_file);
    return true;
}

bool CFtpFilePage::OnCommand(UINT id, UINT code, HWND control)
{
    return m_fields.OnCommand(id, code) || CQxPropertyPage::OnCommand(id, code, control);
}

bool CFtpFilePage::OnValidate()
{
    // The names of the file's siblings under its parent, with the file itself left out.
    return m_fields.Validate(dns_pages::OtherChildNames(m_file.GetParent(), &m_file));
}

void CFtpFilePage::OnApply()
{
    m_fields.Apply(m_file);
}
