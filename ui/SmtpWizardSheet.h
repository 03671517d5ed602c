#pragma once
// The SMTP servers' "add" assistant: a new SMTP server (account), with or
// without a first e-mail address, or a new address for an existing server.
// The new server waits in the sheet, and nothing enters the list before
// the confirmation page creates it. Cancel leaves the list as it was.

#include <memory>

#include "ui/SmtpRules.h"
#include "ui/WizardCreateSmtpServerPage.h"
#include "ui/WizardEmailPage.h"
#include "ui/WizardSheet.h"
#include "ui/WizardSmtpServerPage.h"
#include "ui/WizardWhatSmtpServerPage.h"

class CEmail;
class CSmtpAccount;
class CSmtpServers;

class CSmtpWizardSheet : public CWizardSheet {
public:
    explicit CSmtpWizardSheet(CSmtpServers& list);
    ~CSmtpWizardSheet() override;

    // Runs the assistant: 12325 when it created items, 2 when cancelled,
    // 0 when the user went back from its first page.
    static int Run(CSmtpServers& list, HWND owner);

    CSmtpServers& GetList() const { return m_list; }
    smtp_rules::AssistantChoice& GetChoice() { return m_choice; }
    // The server being created (kept by the sheet until it is created).
    CSmtpAccount& GetNewAccount() const;
    void SetExistingAccount(CSmtpAccount* account) { m_existing = account; }
    // The server that receives the address: the new one or the chosen one.
    CSmtpAccount* GetTargetAccount() const;
    // The address being created, as the e-mail page left it.
    smtp_rules::EmailInput& GetNewEmail() { return m_newEmail; }
    bool WantsEmail() const { return !m_choice.newServer || m_choice.wantEmail; }

    static int PageOf(smtp_rules::Step step);
    // The page of the step before this one; ends the assistant (result 0)
    // and answers -1 on the first page.
    int BackFrom(smtp_rules::Step step);

    // Hands the new server and address over to the list; false (and
    // message 216) when memory ran out.
    bool CreateItems();

private:
    CSmtpServers& m_list;
    smtp_rules::AssistantChoice m_choice;
    std::unique_ptr<CSmtpAccount> m_newAccount;
    smtp_rules::EmailInput m_newEmail;
    CSmtpAccount* m_existing = nullptr;
    CSmtpAccount* m_createdAccount = nullptr;

    CWizardWhatSmtpServerPage m_whatPage{*this};
    CWizardSmtpServerPage m_serverPage{*this};
    CWizardEmailPage m_emailPage{*this};
    CWizardCreateSmtpServerPage m_createPage{*this};
};
