/*
 * Builds the LDAP add assistant over a new, unnamed CLdapAccount in the list. Its four pages are
 * added in the same order as the dialog ids passed to the base. The base class runs the flow and
 * calls Summary and MakeItem on this class.
 */
#include "ui/LdapWizardSheet.h"

#include "targets/Entry.h"
#include "targets/LdapAccount.h"
#include "targets/LdapServers.h"
#include "ui/UiResources.h"
#include "ui/rc/LdapFtpUiIds.h"
#include "util/FormatText.h"
#include "util/Resources.h"

CLdapWizardSheet::CLdapWizardSheet(CLdapServers& list)
    : CTargetWizardSheet(list, std::make_unique<CLdapAccount>(&list, L""),
                         {IDD_WIZARD_WHAT_LDAP, IDD_WIZARD_LDAP_SERVER, IDD_WIZARD_ENTRY, IDD_WIZARD_CREATE_LDAP}),
      m_whatPage(*this, IDD_WIZARD_WHAT_LDAP, IDS_WIZARD_LDAP_SUBTITLE),
      m_createPage(*this, IDD_WIZARD_CREATE_LDAP)
{
    AddPage(m_whatPage);
    AddPage(m_serverPage);
    AddPage(m_entryPage);
    AddPage(m_createPage);
}

int CLdapWizardSheet::Run(CLdapServers& list, HWND owner)
{
    // The sheet is built inside the callable, so its pages and new account exist only while the
    // base Run invokes it.
    return CTargetWizardSheet::Run(
        [&] {
            CLdapWizardSheet sheet(list);
            return static_cast<int>(sheet.DoModal(owner));
        },
        owner);
}

std::wstring CLdapWizardSheet::Summary() const
{
    std::wstring summary;
    if (const auto* account = dynamic_cast<const CLdapAccount*>(GetTargetAccount()))
        summary = FormatText(LoadResourceString(IDS_SUMMARY_LDAP_SERVER).c_str(), account->GetLiteralName().c_str(),
                             account->GetServer().c_str());
    // When the target is not an LDAP account, the summary begins with the line break before the
    // entry line.
    if (WithItem())
        summary += L"\r\n" + FormatText(LoadResourceString(IDS_SUMMARY_ENTRY).c_str(),
                                        m_entryPage.GetItemText(IDC_ITEM_SCREEN_NAME).c_str(),
                                        m_entryPage.GetItemText(IDC_ENTRY_DN).c_str());
    return summary;
}

std::unique_ptr<CItem> CLdapWizardSheet::MakeItem(CAccount& target) const
{
    // The entry starts unnamed under the target account; ApplyTo then fills it from the entry
    // page.
    auto entry = std::make_unique<CEntry>(&target, L"");
    m_entryPage.ApplyTo(*entry);
    return entry;
}
