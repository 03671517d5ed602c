#pragma once
// The frame of the servers' "add" assistants (DNS, LDAP, FTP, SMTP): a new server
// (account), with or without a first item, or a new item for an existing
// server. The new server waits in the sheet, and nothing enters the list
// before the confirmation page creates it; Cancel leaves the list as it
// was. A kind of server gives its pages, its new account and how its item
// is made from the item page.

#include <functional>
#include <memory>
#include <string>

#include "ui/DnsRules.h"
#include "ui/WizardSheet.h"

class CAccount;
class CItem;
class CServers;

class CTargetWizardSheet : public CWizardSheet {
public:
    // The dialog ids of the four pages.
    struct Pages {
        int what;
        int server;
        int item;
        int confirm;
    };

    CTargetWizardSheet(CServers& list, std::unique_ptr<CAccount> newAccount, const Pages& pages);
    ~CTargetWizardSheet() override;

    // Runs an assistant made by make: its result; 2 (cancelled) with
    // message 216 when memory ran out.
    static int Run(const std::function<int()>& make, HWND owner);

    CServers& GetList() const { return m_list; }
    dns_rules::AssistantChoice& GetChoice() { return m_choice; }
    const dns_rules::AssistantChoice& GetChoice() const { return m_choice; }
    // The server being created (kept by the sheet until it is created).
    CAccount& GetNewAccount() const;
    // The existing server chosen on the what page.
    void SetExistingAccount(CAccount* account) { m_existing = account; }
    // The server that receives the item: the new one or the chosen one.
    CAccount* GetTargetAccount() const;
    // Whether an item is made.
    bool WithItem() const { return !m_choice.newServer || m_choice.wantZone; }
    int PageOf(dns_rules::Step step) const;
    // The page of the step before this one; ends the assistant (result 0)
    // and answers -1 on the first page.
    int BackFrom(dns_rules::Step step);

    // Hands the new server and item over to the list; false (and message
    // 216) when memory ran out.
    bool CreateItems();
    // What the confirmation page lists.
    virtual std::wstring Summary() const = 0;

protected:
    // The new item of the target server, with the item page's fields.
    virtual std::unique_ptr<CItem> MakeItem(CAccount& target) const = 0;

private:
    CServers& m_list;
    Pages m_pages;
    dns_rules::AssistantChoice m_choice;
    std::unique_ptr<CAccount> m_newAccount;
    CAccount* m_existing = nullptr;
    // The new server once it is in the list (an item that could not be
    // added then goes to it on the next try).
    CAccount* m_createdAccount = nullptr;
};
