#include "ui/SmtpWizardSheet.h"

#include <new>

#include "targets/Email.h"
#include "targets/SmtpAccount.h"
#include "targets/SmtpServers.h"
#include "ui/UiResources.h"
#include "util/MessageBoxes.h"

CSmtpWizardSheet::CSmtpWizardSheet(CSmtpServers& list)
    : CWizardSheet(IDS_ACCOUNT_ASSISTANT),
      m_list(list),
      m_newAccount(std::make_unique<CSmtpAccount>(&list, L""))
{
    AddPage(m_whatPage);
    AddPage(m_serverPage);
    AddPage(m_emailPage);
    AddPage(m_createPage);
}

CSmtpWizardSheet::~CSmtpWizardSheet() = default;

int CSmtpWizardSheet::Run(CSmtpServers& list, HWND owner)
{
    try {
        CSmtpWizardSheet sheet(list);
        return static_cast<int>(sheet.DoModal(owner));
    } catch (const std::bad_alloc&) {
        MessageBoxFmt(owner, MB_OK | MB_ICONERROR, IDS_OUT_OF_MEMORY);
        return kCancelled;
    }
}

CSmtpAccount& CSmtpWizardSheet::GetNewAccount() const
{
    return m_createdAccount ? *m_createdAccount : *m_newAccount;
}

CSmtpAccount* CSmtpWizardSheet::GetTargetAccount() const
{
    if (!m_choice.newServer)
        return m_existing;
    return m_createdAccount ? m_createdAccount : m_newAccount.get();
}

int CSmtpWizardSheet::PageOf(smtp_rules::Step step)
{
    switch (step) {
    case smtp_rules::Step::What: return IDD_WIZARD_WHAT_SMTP;
    case smtp_rules::Step::Server: return IDD_WIZARD_SMTP_SERVER;
    case smtp_rules::Step::Email: return IDD_WIZARD_EMAIL;
    case smtp_rules::Step::Confirm: return IDD_WIZARD_CREATE_SMTP;
    }
    return 0;
}

int CSmtpWizardSheet::BackFrom(smtp_rules::Step step)
{
    if (const std::optional<smtp_rules::Step> back = smtp_rules::BackStep(step, m_choice))
        return PageOf(*back);
    EndWizard(0);
    return -1;
}

bool CSmtpWizardSheet::CreateItems()
{
    try {
        CSmtpAccount* target = GetTargetAccount();
        if (!target)
            return false;
        std::unique_ptr<CEmail> email;
        if (WantsEmail()) {
            email = std::make_unique<CEmail>(target, m_newEmail.name);
            email->SetAddress(m_newEmail.address);
        }
        if (m_choice.newServer && !m_createdAccount) {
            m_list.AppendChild(std::move(m_newAccount));
            m_createdAccount = target;
        }
        if (email)
            target->AppendChild(std::move(email));
        return true;
    } catch (const std::bad_alloc&) {
        MessageBoxFmt(GetHwnd(), MB_OK | MB_ICONERROR, IDS_OUT_OF_MEMORY);
        return false;
    }
}
