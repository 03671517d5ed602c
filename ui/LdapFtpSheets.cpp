/*
 * Opens the right sheet for an LDAP or FTP item by testing its dynamic type against each known
 * class in turn. EditProperties and RunAssistant return nullopt when the item is none of their
 * types, and ShowInformation returns false. Otherwise each returns what the chosen sheet returns.
 * Only the entry and file sheets receive firstPage.
 */
#include "ui/LdapFtpSheets.h"

#include "targets/Entry.h"
#include "targets/FtpAccount.h"
#include "targets/FtpFile.h"
#include "targets/FtpServers.h"
#include "targets/LdapAccount.h"
#include "targets/LdapServers.h"
#include "ui/EntryPage.h"
#include "ui/FtpAccountPage.h"
#include "ui/FtpFilePage.h"
#include "ui/FtpWizardSheet.h"
#include "ui/LdapAccountPage.h"
#include "ui/LdapWizardSheet.h"
#include "ui/TargetStatusPage.h"
#include "ui/UiResources.h"
#include "ui/rc/LdapFtpUiIds.h"

std::optional<bool> CLdapFtpSheets::EditProperties(CItem& item, int firstPage, HWND owner)
{
    if (auto* account = dynamic_cast<CLdapAccount*>(&item))
        return CLdapAccountPage::Edit(*account, owner);
    if (auto* entry = dynamic_cast<CEntry*>(&item))
        return CEntryPage::Edit(*entry, firstPage, owner);
    if (auto* account = dynamic_cast<CFtpAccount*>(&item))
        return CFtpAccountPage::Edit(*account, owner);
    if (auto* file = dynamic_cast<CFtpFile*>(&item))
        return CFtpFilePage::Edit(*file, firstPage, owner);
    return std::nullopt;
}

bool CLdapFtpSheets::ShowInformation(CItem& item, HWND owner)
{
    if (const auto* entry = dynamic_cast<const CEntry*>(&item)) {
        // When the parent is not an LDAP account, the status shows an empty server text instead of
        // failing.
        const auto* account = dynamic_cast<const CLdapAccount*>(entry->GetParent());
        CTargetStatusPage::Show(IDD_ENTRY_STATUS_PAGE, IDS_ENTRY_STATUS, *entry,
                                account ? account->GetServer() : std::wstring(), entry->GetDistinguishedName(), owner);
        return true;
    }
    if (const auto* file = dynamic_cast<const CFtpFile*>(&item)) {
        const auto* account = dynamic_cast<const CFtpAccount*>(file->GetParent());
        // The FTP status takes the account's GetServerDisplay text, or empty text when the parent
        // is not an FTP account.
        CTargetStatusPage::Show(IDD_FTP_FILE_STATUS_PAGE, IDS_FTP_FILE_STATUS, *file,
                                account ? account->GetServerDisplay() : std::wstring(), file->GetFileName(), owner);
        return true;
    }
    return false;
}

std::optional<int> CLdapFtpSheets::RunAssistant(CItem& list, HWND owner)
{
    if (auto* servers = dynamic_cast<CLdapServers*>(&list))
        return CLdapWizardSheet::Run(*servers, owner);
    if (auto* servers = dynamic_cast<CFtpServers*>(&list))
        return CFtpWizardSheet::Run(*servers, owner);
    return std::nullopt;
}
