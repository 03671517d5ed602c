#pragma once
// A profile whose LDAP server list is the real one (CLdapServers,
// CLdapAccount, CEntry) with the fake engine services and connection of the
// item tree tests and the fake environment of the host tests (time-out and
// program-wide cancel event): an entry is updated the way the engine does
// it, through BeginUpdate and the completion message.

#include "config/Identity.h"
#include "config/Profile.h"
#include "targets/Entry.h"
#include "targets/LdapAccount.h"
#include "targets/LdapServers.h"
#include "tests/config/ItemTreeFixture.h"
#include "tests/ddns/HostFixture.h"

#include <gtest/gtest.h>

class EntryFixture : public ::testing::Test {
protected:
    EntryFixture()
    {
        m_services.connections = {&m_lan};
        m_services.factory = [this](int type, CItem* parent) -> std::unique_ptr<CServers> {
            if (type == CLdapServers::kType)
                return std::make_unique<CLdapServers>(parent, &m_environment);
            return std::make_unique<tree_test::TestList>(parent, type, true);
        };
    }

    CLdapServers* LdapList() { return static_cast<CLdapServers*>(m_profile.GetCurrentIdentity()->GetList(4)); }

    CLdapAccount* AddAccount(const std::wstring& name, uint16_t port, const std::wstring& bindName,
                             const std::wstring& password, CLDAP::Security security = {},
                             const std::wstring& server = L"localhost")
    {
        CLdapServers* list = LdapList();
        auto* account = static_cast<CLdapAccount*>(list->AppendChild(std::make_unique<CLdapAccount>(list, name)));
        account->SetServer(server);
        account->SetPort(port);
        account->SetAttribute(L"ipHostNumber");
        account->SetLogin(bindName);
        account->SetPassword(password);
        account->SetSecurity(security);
        return account;
    }

    CEntry* AddEntry(CLdapAccount* account, const std::wstring& dn = L"cn=home,ou=hosts,dc=example,dc=test")
    {
        auto* entry = static_cast<CEntry*>(
            account->AppendChild(std::make_unique<CEntry>(account, L"entry" + std::to_wstring(account->GetChildCount()))));
        entry->SetDistinguishedName(dn);
        return entry;
    }

    // Starts the update as a connection's pass does and handles the
    // completion message; false when it did not end within ten seconds.
    bool Update(CEntry* entry)
    {
        if (!entry->BeginUpdate(m_lan, true))
            return false;
        return WaitForEnd(entry);
    }

    bool WaitForEnd(CEntry* entry)
    {
        return m_services.PumpUntil([&] {
            return entry->GetStatus() != item_rules::kUpdating && m_services.queue.GetRunningCount() == 0;
        });
    }

    tree_test::RegistryScope m_registry;
    tree_test::FakeServices m_services;
    host_test::FakeEnvironment m_environment;
    tree_test::FakeConnection m_lan{L"LAN", false, L"203.0.113.7"};
    CProfile m_profile{&m_services};
};
