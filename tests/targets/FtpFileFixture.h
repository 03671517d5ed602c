#pragma once
// A profile whose FTP server list is the real one (CFtpServers, CFtpAccount,
// CFtpFile) with the fake engine services and connection of the item tree
// tests and the fake environment of the host tests: a file is updated the
// way the engine does it, through BeginUpdate and the completion message.

#include "config/Identity.h"
#include "config/Profile.h"
#include "targets/FtpAccount.h"
#include "targets/FtpFile.h"
#include "targets/FtpServers.h"
#include "tests/config/ItemTreeFixture.h"
#include "tests/ddns/HostFixture.h"

#include <gtest/gtest.h>

class FtpFileFixture : public ::testing::Test {
protected:
    FtpFileFixture()
    {
        m_services.connections = {&m_lan};
        m_services.factory = [this](int type, CItem* parent) -> std::unique_ptr<CServers> {
            if (type == CFtpServers::kType)
                return std::make_unique<CFtpServers>(parent, &m_environment);
            return std::make_unique<tree_test::TestList>(parent, type, true);
        };
    }

    CFtpServers* FtpList() { return static_cast<CFtpServers*>(m_profile.GetCurrentIdentity()->GetList(3)); }

    CFtpAccount* AddAccount(const std::wstring& name, uint16_t port, const std::wstring& login,
                            const std::wstring& password, bool allowClearText = true,
                            const std::wstring& server = L"127.0.0.1")
    {
        CFtpServers* list = FtpList();
        auto* account = static_cast<CFtpAccount*>(list->AppendChild(std::make_unique<CFtpAccount>(list, name)));
        account->SetServer(server);
        account->SetPort(port);
        account->SetLogin(login);
        account->SetPassword(password);
        account->SetClearTextAllowed(allowClearText);
        return account;
    }

    CFtpFile* AddFile(CFtpAccount* account, const std::wstring& fileName)
    {
        auto* file = static_cast<CFtpFile*>(
            account->AppendChild(std::make_unique<CFtpFile>(account, L"file" + std::to_wstring(account->GetChildCount()))));
        file->SetFileName(fileName);
        return file;
    }

    // Starts the update as a connection's pass does and handles the
    // completion message; false when it did not end within ten seconds.
    bool Update(CFtpFile* file)
    {
        if (!file->BeginUpdate(m_lan, true))
            return false;
        return WaitForEnd(file);
    }

    bool WaitForEnd(CFtpFile* file)
    {
        return m_services.PumpUntil([&] {
            return file->GetStatus() != item_rules::kUpdating && m_services.queue.GetRunningCount() == 0;
        });
    }

    tree_test::RegistryScope m_registry;
    tree_test::FakeServices m_services;
    host_test::FakeEnvironment m_environment;
    tree_test::FakeConnection m_lan{L"LAN", false, L"203.0.113.9"};
    CProfile m_profile{&m_services};
};
