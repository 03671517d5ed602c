/*
 * The assistant sheet that adds FTP servers and files, built on CTargetWizardSheet. Its candidate
 * is a new, unnamed CFtpAccount under the list, and the base is given the four page ids in order.
 * Summary describes the target account and, when a file is wanted, the file from the file page's
 * current texts. MakeItem turns the file page into a CFtpFile.
 */
#include "ui/FtpWizardSheet.h"

#include "targets/FtpAccount.h"
#include "targets/FtpFile.h"
#include "targets/FtpServers.h"
#include "ui/UiResources.h"
#include "ui/rc/LdapFtpUiIds.h"
#include "util/FormatText.h"
#include "util/Resources.h"

CFtpWizardSheet::CFtpWizardSheet(CFtpServers& list)
    : CTargetWizardSheet(list, std::make_unique<CFtpAccount>(&list, L""),
                         {IDD_WIZARD_WHAT_FTP, IDD_WIZARD_FTP_SERVER, IDD_WIZARD_FTP_FILE, IDD_WIZARD_CREATE_FTP}),
      m_whatPage(*this, IDD_WIZARD_WHAT_FTP, IDS_WIZARD_FTP_SUBTITLE),
      m_createPage(*this, IDD_WIZARD_CREATE_FTP)
{
    // The pages are added in the same order as the id list given to the base.
    AddPage(m_whatPage);
    AddPage(m_serverPage);
    AddPage(m_filePage);
    AddPage(m_createPage);
}

int CFtpWizardSheet::Run(CFtpServers& list, HWND owner)
{
    // The sheet is built inside the lambda, so it exists only while it is shown.
    return CTargetWizardSheet::Run(
        [&] {
            CFtpWizardSheet sheet(list);
            return static_cast<int>(sheet.DoModal(owner));
        },
        owner);
}

std::wstring CFtpWizardSheet::Summary() const
{
    std::wstring summary;
    // The first line appears only when the target account is an FTP account; otherwise the summary
    // starts with the line break before the file line.
    if (const auto* account = dynamic_cast<const CFtpAccount*>(GetTargetAccount()))
        summary = FormatText(LoadResourceString(IDS_SUMMARY_FTP_SERVER).c_str(), account->GetLiteralName().c_str(),
                             account->GetServerDisplay().c_str());
    if (WithItem())
        summary += L"\r\n" + FormatText(LoadResourceString(IDS_SUMMARY_FTP_FILE).c_str(),
                                        m_filePage.GetItemText(IDC_ITEM_SCREEN_NAME).c_str(),
                                        m_filePage.GetItemText(IDC_FILE_NAME).c_str());
    return summary;
}

std::unique_ptr<CItem> CFtpWizardSheet::MakeItem(CAccount& target) const
{
    // The file is created under the given target with an empty name; the page's fields are then
    // applied to it.
    auto file = std::make_unique<CFtpFile>(&target, L"");
    m_filePage.ApplyTo(*file);
    return file;
}
