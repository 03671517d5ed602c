// The LDAP and FTP accounts and items keep every value through the three
// stores: the binary copy of an identity, the configuration file and the
// registry, the passwords included.
#include "config/IniFile.h"
#include "config/Identity.h"
#include "config/Profile.h"
#include "targets/Entry.h"
#include "targets/FtpAccount.h"
#include "targets/FtpFile.h"
#include "targets/FtpServers.h"
#include "targets/LdapAccount.h"
#include "targets/LdapServers.h"
#include "tests/config/ItemTreeFixture.h"

#include <gtest/gtest.h>

namespace {

class LdapFtpStorage : public ::testing::Test {
protected:
    LdapFtpStorage()
    {
        // Real LDAP and FTP lists for their own types and test lists for every other type, so the
        // identity holds the very classes whose storage is checked.
        m_services.factory = [](int type, CItem* parent) -> std::unique_ptr<CServers> {
            if (type == CLdapServers::kType)
                return std::make_unique<CLdapServers>(parent);
            if (type == CFtpServers::kType)
                return std::make_unique<CFtpServers>(parent);
            return std::make_unique<tree_test::TestList>(parent, type, true);
        };
    }

    tree_test::RegistryScope m_registry;
    tree_test::FakeServices m_services;
    CProfile m_profile{&m_services};
};

// Every expected value differs from a new account's default (port 636 against 389; LDAPS and clear
// text on against off), so a field lost in a store falls back to its default and fails here.
void CheckLdap(const CItem* list)
{
    ASSERT_EQ(list->GetChildCount(), 1u);
    const auto* account = dynamic_cast<const CLdapAccount*>(list->GetChild(0));
    ASSERT_NE(account, nullptr);
    EXPECT_EQ(account->GetServer(), L"ldap.example.org");
    EXPECT_EQ(account->GetPort(), 636u);
    EXPECT_EQ(account->GetAttribute(), L"ipHostNumber");
    EXPECT_EQ(account->GetLogin(), L"cn=writer,dc=example,dc=org");
    EXPECT_EQ(account->GetPassword(), L"s3cret");
    EXPECT_TRUE(account->GetSecurity().ldaps);
    EXPECT_TRUE(account->GetSecurity().allowClearText);
    EXPECT_FALSE(account->GetSecurity().ignoreInvalidCert);
    ASSERT_EQ(account->GetChildCount(), 1u);
    const auto* entry = dynamic_cast<const CEntry*>(account->GetChild(0));
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(entry->GetDistinguishedName(), L"cn=home,ou=hosts,dc=example,dc=org");
    // The offline address sits in a nested settings structure, so this checks that the nested
    // values are stored as well as the plain fields.
    EXPECT_EQ(entry->GetAddressSettings().offlineAddress, L"192.0.2.99");
    EXPECT_EQ(entry->GetTypeName(), L"LDAP");
}

// As with LDAP, the values are chosen away from the defaults: port 2121 against 21, passive off
// against on, and clear text on against off.
void CheckFtp(const CItem* list)
{
    ASSERT_EQ(list->GetChildCount(), 1u);
    const auto* account = dynamic_cast<const CFtpAccount*>(list->GetChild(0));
    ASSERT_NE(account, nullptr);
    EXPECT_EQ(account->GetServer(), L"ftp.example.org");
    EXPECT_EQ(account->GetPort(), 2121u);
    EXPECT_FALSE(account->IsPassive());
    EXPECT_TRUE(account->IsClearTextAllowed());
    EXPECT_EQ(account->GetLogin(), L"web");
    EXPECT_EQ(account->GetPassword(), L"ftp-s3cret");
    ASSERT_EQ(account->GetChildCount(), 1u);
    const auto* file = dynamic_cast<const CFtpFile*>(account->GetChild(0));
    ASSERT_NE(file, nullptr);
    EXPECT_EQ(file->GetFileName(), L"www/index.htm");
    EXPECT_EQ(file->GetOnlineTemplate(), L"C:\\templates\\on.htm");
    EXPECT_EQ(file->GetOfflineTemplate(), L"C:\\templates\\off.htm");
    EXPECT_EQ(file->GetTypeName(), L"FTP");
}

TEST_F(LdapFtpStorage, EveryValueSurvivesTheCopyTheFileAndTheRegistry)
{
    CIdentity* identity = m_profile.GetCurrentIdentity();
    auto* ldapList = identity->GetList(CLdapServers::kType);
    auto* ldap = static_cast<CLdapAccount*>(ldapList->AppendChild(std::make_unique<CLdapAccount>(ldapList, L"dir")));
    ldap->SetServer(L"ldap.example.org");
    ldap->SetPort(636);
    ldap->SetAttribute(L"ipHostNumber");
    ldap->SetLogin(L"cn=writer,dc=example,dc=org");
    ldap->SetPassword(L"s3cret");
    // The three flags in the order CheckLdap reads them: LDAPS on, clear text allowed, invalid
    // certificates not ignored.
    ldap->SetSecurity({true, true, false});
    auto* entry = static_cast<CEntry*>(ldap->AppendChild(std::make_unique<CEntry>(ldap, L"home")));
    entry->SetDistinguishedName(L"cn=home,ou=hosts,dc=example,dc=org");
    entry->GetAddressSettings().offlineAddress = L"192.0.2.99";

    auto* ftpList = identity->GetList(CFtpServers::kType);
    auto* ftp = static_cast<CFtpAccount*>(ftpList->AppendChild(std::make_unique<CFtpAccount>(ftpList, L"web")));
    ftp->SetServer(L"ftp.example.org");
    ftp->SetPort(2121);
    ftp->SetPassive(false);
    ftp->SetClearTextAllowed(true);
    ftp->SetLogin(L"web");
    ftp->SetPassword(L"ftp-s3cret");
    auto* file = static_cast<CFtpFile*>(ftp->AppendChild(std::make_unique<CFtpFile>(ftp, L"page")));
    file->SetFileName(L"www/index.htm");
    file->SetOnlineTemplate(L"C:\\templates\\on.htm");
    file->SetOfflineTemplate(L"C:\\templates\\off.htm");

    {
        SCOPED_TRACE("binary");
        // The duplicate is made inside the same profile, so this store is checked without the file
        // or the registry.
        CIdentity* copy = m_profile.DuplicateIdentity(*identity);
        ASSERT_NE(copy, nullptr);
        CheckLdap(copy->GetList(CLdapServers::kType));
        CheckFtp(copy->GetList(CFtpServers::kType));
    }
    tree_test::FakeServices otherServices;
    // A second services object with the same factory, so the imported and loaded profiles build
    // the same list classes instead of test lists.
    otherServices.factory = m_services.factory;
    {
        SCOPED_TRACE("file");
        CIniFile exported;
        m_profile.ExportIdentities(exported);
        CProfile imported(&otherServices);
        std::wstring badName;
        // The import must return 0; badName is passed in but never checked.
        EXPECT_EQ(imported.ImportIdentities(exported, badName), 0u);
        // Looked up by the original's literal name in the new profile built from the exported
        // file.
        const CIdentity* found = imported.FindIdentity(identity->GetLiteralName());
        ASSERT_NE(found, nullptr);
        CheckLdap(found->GetList(CLdapServers::kType));
        CheckFtp(found->GetList(CFtpServers::kType));
    }
    {
        SCOPED_TRACE("registry");
        // Saved from the original profile and read back by a new one, whose current identity must
        // carry both lists.
        ASSERT_TRUE(m_profile.SaveIdentities());
        CProfile loaded(&otherServices);
        loaded.LoadIdentities();
        CheckLdap(loaded.GetCurrentIdentity()->GetList(CLdapServers::kType));
        CheckFtp(loaded.GetCurrentIdentity()->GetList(CFtpServers::kType));
    }
}

TEST_F(LdapFtpStorage, NewAccountsDefaultToTheStandardPortsAndNoClearText)
{
    // Accounts made without a parent show the defaults that the first test's values are chosen to
    // differ from.
    CLdapAccount ldap(nullptr, L"dir");
    EXPECT_EQ(ldap.GetPort(), 389u);
    EXPECT_FALSE(ldap.GetSecurity().ldaps);
    EXPECT_FALSE(ldap.GetSecurity().allowClearText);
    EXPECT_FALSE(ldap.GetSecurity().ignoreInvalidCert);
    CFtpAccount ftp(nullptr, L"web");
    EXPECT_EQ(ftp.GetPort(), 21u);
    EXPECT_TRUE(ftp.IsPassive());
    EXPECT_FALSE(ftp.IsClearTextAllowed());
}

}  // namespace
