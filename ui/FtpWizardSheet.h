#pragma once
// The FTP servers' "add" assistant: a new FTP server (account), with or
// without a first file, or a new file of an existing server.

#include "ui/TargetWizardSheet.h"
#include "ui/WizardCreateServerPage.h"
#include "ui/WizardFtpFilePage.h"
#include "ui/WizardFtpServerPage.h"
#include "ui/WizardWhatServerPage.h"

class CFtpServers;

class CFtpWizardSheet : public CTargetWizardSheet {
public:
    explicit CFtpWizardSheet(CFtpServers& list);

    // Runs the assistant: 12325 when it created items, 2 when cancelled,
    // 0 when the user went back from its first page.
    static int Run(CFtpServers& list, HWND owner);

    std::wstring Summary() const override;

protected:
    std::unique_ptr<CItem> MakeItem(CAccount& target) const override;

private:
    CWizardWhatServerPage m_whatPage;
    CWizardFtpServerPage m_serverPage{*this};
    CWizardFtpFilePage m_filePage{*this};
    CWizardCreateServerPage m_createPage;
};
