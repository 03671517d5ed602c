/*
 * Builds the SMTP assistant on the shared target wizard: one fresh account with an empty name and
 * four pages. The e-mail page works on m_newEmail through GetNewEmail. Summary describes the
 * account and any new address, and MakeItem turns m_newEmail into an e-mail item under the chosen
 * account.
 */
#include "ui/SmtpWizardSheet.h"

#include "targets/Email.h"
#include "targets/SMTPAddress.h"
#include "targets/SmtpAccount.h"
#include "targets/SmtpServers.h"
#include "ui/UiResources.h"
#include "util/FormatText.h"
#include "util/Resources.h"

CSmtpWizardSheet::CSmtpWizardSheet(CSmtpServers& list)
    : CTargetWizardSheet(list, std::make_unique<CSmtpAccount>(&list, L""),
                         {IDD_WIZARD_WHAT_SMTP, IDD_WIZARD_SMTP_SERVER, IDD_WIZARD_EMAIL, IDD_WIZARD_CREATE_SMTP}),
      m_whatPage(*this, IDD_WIZARD_WHAT_SMTP, IDS_WIZARD_SMTP_SUBTITLE),
      m_createPage(*this, IDD_WIZARD_CREATE_SMTP)
{
    // Pages are added in the same order as the page id list passed to the base.
    AddPage(m_whatPage);
    AddPage(m_serverPage);
    AddPage(m_emailPage);
    AddPage(m_createPage);
}

int CSmtpWizardSheet::Run(CSmtpServers& list, HWND owner)
{
    return CTargetWizardSheet::Run(
        [&] {
            CSmtpWizardSheet sheet(list);
            return static_cast<int>(sheet.DoModal(owner));
        },
        owner);
}

std::wstring CSmtpWizardSheet::Summary() const
{
    std::wstring summary;
    // The account line is left out when the target account is not an SMTP account.
    if (const auto* account = dynamic_cast<const CSmtpAccount*>(GetTargetAccount()))
        summary = FormatText(LoadResourceString(IDS_SUMMARY_SMTP_SERVER).c_str(), account->GetLiteralName().c_str(),
                             account->GetServer().c_str());
    if (WithItem()) {
        // The recipient is shown as CSMTPAddress formats the name and the address together.
        const std::wstring recipient = CSMTPAddress{m_newEmail.name, m_newEmail.address}.ToText();
        summary += L"\r\n" + FormatText(LoadResourceString(IDS_SUMMARY_EMAIL).c_str(), recipient.c_str());
    }
    return summary;
}

std::unique_ptr<CItem> CSmtpWizardSheet::MakeItem(CAccount& target) const
{
    // The item is named after the typed name and gets the typed address; validity was checked
    // earlier by CheckEmail on the page.
    auto email = std::make_unique<CEmail>(&target, m_newEmail.name);
    email->SetAddress(m_newEmail.address);
    return email;
}
