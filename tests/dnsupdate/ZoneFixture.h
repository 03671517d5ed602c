#pragma once
// A profile whose DNS server list is the real one (CDnsServers, CDnsAccount,
// CZone), with the fake engine services and connection of the item tree
// tests: a zone is updated the way the engine does it, through BeginUpdate
// and the completion message.

#include "config/Identity.h"
#include "config/Profile.h"
#include "dnsupdate/DnsAccount.h"
#include "dnsupdate/DnsServers.h"
#include "dnsupdate/Zone.h"
#include "tests/config/ItemTreeFixture.h"

#include <gtest/gtest.h>

class ZoneFixture : public ::testing::Test {
protected:
    ZoneFixture()
    {
        m_services.connections = {&m_lan};
        m_services.factory = [](int type, CItem* parent) -> std::unique_ptr<CServers> {
            if (type == CDnsServers::kType)
                return std::make_unique<CDnsServers>(parent);
            return std::make_unique<tree_test::TestList>(parent, type, true);
        };
    }

    CDnsServers* DnsList() { return static_cast<CDnsServers*>(m_profile.GetCurrentIdentity()->GetList(1)); }

    CDnsAccount* AddAccount(const std::wstring& name, const std::wstring& server, uint16_t port, int method = 0,
                            const std::wstring& keyName = {}, const std::wstring& secret = {})
    {
        CDnsServers* list = DnsList();
        auto* account = static_cast<CDnsAccount*>(list->AppendChild(std::make_unique<CDnsAccount>(list, name)));
        account->SetServer(server);
        account->SetPort(port);
        account->SetMethod(method);
        account->SetLogin(keyName);
        account->SetPassword(secret);
        return account;
    }

    CZone* AddZone(CDnsAccount* account, const std::wstring& zone, const std::wstring& hosts, bool apex = false,
                   DWORD ttl = 3600)
    {
        auto* item = static_cast<CZone*>(account->AppendChild(std::make_unique<CZone>(account, L"z-" + zone + hosts)));
        item->SetZone(zone);
        item->SetHostNames(hosts);
        item->SetUpdateZone(apex);
        item->SetTtl(ttl);
        return item;
    }

    // Starts the update as a connection's pass does and handles the
    // completion message; false when it did not end within ten seconds.
    bool Update(CZone* zone, tree_test::FakeConnection& connection)
    {
        if (!zone->BeginUpdate(connection, true))
            return false;
        return WaitForEnd(zone);
    }
    bool Update(CZone* zone) { return Update(zone, m_lan); }

    bool WaitForEnd(CZone* zone)
    {
        return m_services.PumpUntil([&] {
            return zone->GetStatus() != item_rules::kUpdating && m_services.queue.GetRunningCount() == 0;
        });
    }

    tree_test::RegistryScope m_registry;
    tree_test::FakeServices m_services;
    tree_test::FakeConnection m_lan{L"LAN", false, L"198.51.100.20"};
    CProfile m_profile{&m_services};
};
