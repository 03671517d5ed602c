/*
 * Drives the account assistant and owns its outcome. The new account stays in m_newAccount until
 * CreateItems moves it into the server list. From then on m_createdAccount points at it, so
 * GetNewAccount and GetTargetAccount keep returning the same object after the hand-over. Run turns
 * an allocation failure during creation into a message and kCancelled.
 */
#include "ui/TargetWizardSheet.h"

#include <new>

#include "config/Account.h"
#include "config/Servers.h"
#include "ui/UiResources.h"
#include "util/MessageBoxes.h"

CTargetWizardSheet::CTargetWizardSheet(CServers& list, std::unique_ptr<CAccount> newAccount, const Pages& pages)
    : CWizardSheet(IDS_ACCOUNT_ASSISTANT), m_list(list), m_pages(pages), m_newAccount(std::move(newAccount))
{
}

CTargetWizardSheet::~CTargetWizardSheet() = default;

int CTargetWizardSheet::Run(const std::function<int()>& make, HWND owner)
{
    try {
        return make();
    } catch (const std::bad_alloc&) {
        MessageBoxFmt(owner, MB_OK | MB_ICONERROR, IDS_OUT_OF_MEMORY);
        return kCancelled;
    }
}

CAccount& CTargetWizardSheet::GetNewAccount() const
{
    return m_createdAccount ? *m_createdAccount : *m_newAccount;
}

CAccount* CTargetWizardSheet::GetTargetAccount() const
{
    // With an existing server chosen this returns m_existing, which may be null, and CreateItems
    // then returns false.
    if (!m_choice.newServer)
        return m_existing;
    return m_createdAccount ? m_createdAccount : m_newAccount.get();
}

int CTargetWizardSheet::PageOf(dns_rules::Step step) const
{
    switch (step) {
    case dns_rules::Step::What: return m_pages.what;
    case dns_rules::Step::Server: return m_pages.server;
    case dns_rules::Step::Zone: return m_pages.item;
    case dns_rules::Step::Confirm: return m_pages.confirm;
    }
    return 0;
}

int CTargetWizardSheet::BackFrom(dns_rules::Step step)
{
    if (const std::optional<dns_rules::Step> back = dns_rules::BackStep(step, m_choice))
        return PageOf(*back);
    // With no earlier step the assistant ends with result 0, and -1 tells the caller that no page
    // follows.
    EndWizard(0);
    return -1;
}

bool CTargetWizardSheet::CreateItems()
{
    try {
        CAccount* target = GetTargetAccount();
        if (!target)
            return false;
        std::unique_ptr<CItem> item;
        // The item is made before the account is handed over, so a failure in MakeItem leaves the
        // list unchanged.
        if (WithItem())
            item = MakeItem(*target);
        if (m_choice.newServer && !m_createdAccount) {
            m_list.AppendChild(std::move(m_newAccount));
            // The move passes on ownership, not the object, so target still points at the account.
            // Setting this pointer stops a second call from appending the account again.
            m_createdAccount = target;
        }
        if (item)
            target->AppendChild(std::move(item));
        return true;
    } catch (const std::bad_alloc&) {
        MessageBoxFmt(GetHwnd(), MB_OK | MB_ICONERROR, IDS_OUT_OF_MEMORY);
        return false;
    }
}
