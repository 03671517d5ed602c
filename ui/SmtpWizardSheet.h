#pragma once
// The SMTP servers' "add" assistant: a new SMTP server (account), with or
// without a first e-mail address, or a new address for an existing server.

#include "ui/SmtpRules.h"
#include "ui/TargetWizardSheet.h"
#include "ui/WizardCreateServerPage.h"
#include "ui/WizardEmailPage.h"
#include "ui/WizardSmtpServerPage.h"
#include "ui/WizardWhatServerPage.h"

class CSmtpServers;

class CSmtpWizardSheet : public CTargetWizardSheet {
public:
    explicit CSmtpWizardSheet(CSmtpServers& list);

    // Runs the assistant: 12325 when it created items, 2 when cancelled,
    // 0 when the user went back from its first page.
    static int Run(CSmtpServers& list, HWND owner);

    // The address being created, as the e-mail page left it.
    smtp_rules::EmailInput& GetNewEmail() { return m_newEmail; }

    std::wstring Summary() const override;

protected:
    std::unique_ptr<CItem> MakeItem(CAccount& target) const override;

private:
    smtp_rules::EmailInput m_newEmail;

    CWizardWhatServerPage m_whatPage;
    CWizardSmtpServerPage m_serverPage{*this};
    CWizardEmailPage m_emailPage{*this};
    CWizardCreateServerPage m_createPage;
};
