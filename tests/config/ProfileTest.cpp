/*
 * Drives a profile of identities through the registry and INI files. A fixed configuration table
 * is written with CRegistry and loaded by CProfile into identities, lists, accounts and data
 * items, which are then saved, duplicated, exported or imported. Results are checked value by
 * value against the same table, or by comparing whole CRegTree snapshots of the Identities key.
 * Each test starts from the fixture's registry scope and fake services. The interrupted-save test
 * drives CKeySwap's steps by hand to mimic a save cut short at each point.
 */
#include "config/Profile.h"

#include "config/Identity.h"
#include "config/IniFile.h"
#include "config/KeySwap.h"
#include "config/RegTree.h"
#include "tests/config/ItemTreeFixture.h"
#include "core/resource.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <variant>

using namespace tree_test;

namespace {

// Only date, hour and minute are set; seconds, milliseconds and weekday stay zero from the
// value-initialized struct.
SYSTEMTIME Time(WORD year, WORD month, WORD day, WORD hour, WORD minute)
{
    SYSTEMTIME time{};
    time.wYear = year;
    time.wMonth = month;
    time.wDay = day;
    time.wHour = hour;
    time.wMinute = minute;
    return time;
}

// One stored value of the fixture configuration.
struct Stored {
    const wchar_t* key;
    const wchar_t* name;
    std::variant<DWORD, std::wstring, SYSTEMTIME> value;
    // Marks the account password, which is written and read by key alone through WritePassword and
    // ReadPassword, so the name field is not passed.
    bool password = false;
};

// Home's DNS account and its zone, and Work's SMTP account and its item; each zone or item path
// nests one level under its account.
const wchar_t kHomeAccount[] = L"Identities\\Home\\DNS Servers\\ns1.example.net";
const wchar_t kHomeZone[] = L"Identities\\Home\\DNS Servers\\ns1.example.net\\example.net";
const wchar_t kWorkMailer[] = L"Identities\\Work\\SMTP Servers\\smtp.example.org";
const wchar_t kWorkMail[] = L"Identities\\Work\\SMTP Servers\\smtp.example.org\\notice";

const std::vector<Stored>& Configuration()
{
    // The unnamed value of Identities names the current identity. Home's zone carries non-zero
    // counters, an error and real times, while Work's item repeats every field with zero, empty or
    // all-zero time values, so a round trip covers both kinds.
    static const std::vector<Stored> values = {
        {L"Identities", L"", std::wstring(L"Work")},
        {L"Identities\\Home", L"UserName", std::wstring(L"Ann")},
        {L"Identities\\Home", L"Email", std::wstring(L"ann@example.net")},
        {L"Identities\\Home", L"CreationDate", Time(2024, 3, 1, 8, 30)},
        {L"Identities\\Work", L"UserName", std::wstring(L"Bob")},
        {L"Identities\\Work", L"Email", std::wstring(L"bob@example.org")},
        {L"Identities\\Work", L"CreationDate", Time(2025, 1, 2, 9, 0)},
        {kHomeAccount, L"Login", std::wstring(L"ann")},
        {kHomeAccount, L"Include", DWORD{0}},
        {kHomeAccount, L"Password", std::wstring(L"s3cr\u00E9t"), true},
        {kHomeZone, L"Connectoid", std::wstring(L"LAN")},
        {kHomeZone, L"Connectoid2", std::wstring(L"*vpn")},
        {kHomeZone, L"SwitchConnectoid", DWORD{1}},
        {kHomeZone, L"LastUpdatedIP", std::wstring(L"81.2.3.4")},
        {kHomeZone, L"NumAttempts", DWORD{12}},
        {kHomeZone, L"NumUpdates", DWORD{10}},
        {kHomeZone, L"Ignored", DWORD{1}},
        {kHomeZone, L"LastError", DWORD{12029}},
        {kHomeZone, L"LastUpdateTime", Time(2025, 6, 7, 10, 11)},
        {kHomeZone, L"StatDate", Time(2024, 3, 2, 0, 5)},
        {kWorkMailer, L"Login", std::wstring(L"bob")},
        {kWorkMailer, L"Include", DWORD{1}},
        {kWorkMail, L"Connectoid", std::wstring(L"!vpn")},
        {kWorkMail, L"LastUpdatedIP", std::wstring(L"0.0.0.0")},
        {kWorkMail, L"NumAttempts", DWORD{0}},
        {kWorkMail, L"NumUpdates", DWORD{0}},
        {kWorkMail, L"Connectoid2", std::wstring()},
        {kWorkMail, L"SwitchConnectoid", DWORD{0}},
        {kWorkMail, L"Ignored", DWORD{0}},
        {kWorkMail, L"LastError", DWORD{0}},
        {kWorkMail, L"LastUpdateTime", SYSTEMTIME{}},
        {kWorkMail, L"StatDate", SYSTEMTIME{}},
    };
    return values;
}

void WriteConfiguration()
{
    // ASSERT_TRUE in this void helper returns from the helper only; the fatal failure is still
    // recorded on the calling test.
    for (const Stored& stored : Configuration()) {
        // The password flag is tested first because the password value is also a wstring and would
        // otherwise be written as a plain string.
        if (stored.password)
            ASSERT_TRUE(CRegistry::WritePassword(stored.key, std::get<std::wstring>(stored.value)));
        else if (auto* number = std::get_if<DWORD>(&stored.value))
            ASSERT_TRUE(CRegistry::WriteNumber(stored.key, stored.name, *number));
        else if (auto* text = std::get_if<std::wstring>(&stored.value))
            ASSERT_TRUE(CRegistry::WriteString(stored.key, stored.name, *text));
        else
            ASSERT_TRUE(CRegistry::WriteTime(stored.key, stored.name, std::get<SYSTEMTIME>(stored.value)));
    }
}

void ExpectConfigurationStored()
{
    // The defaults 0xDEAD and missing differ from every stored value, so a value that was not
    // saved fails rather than matching a stored zero or empty string.
    for (const Stored& stored : Configuration()) {
        // The trace names key and value, so a failed check inside the loop says which stored value
        // differed.
        SCOPED_TRACE(testing::Message() << testing::PrintToString(std::wstring(stored.key)) << " "
                                        << testing::PrintToString(std::wstring(stored.name)));
        if (stored.password)
            EXPECT_EQ(CRegistry::ReadPassword(stored.key), std::get<std::wstring>(stored.value));
        else if (auto* number = std::get_if<DWORD>(&stored.value))
            EXPECT_EQ(CRegistry::ReadNumber(stored.key, stored.name, 0xDEAD), *number);
        else if (auto* text = std::get_if<std::wstring>(&stored.value))
            EXPECT_EQ(CRegistry::ReadString(stored.key, stored.name, L"missing"), *text);
        else
            EXPECT_EQ(CRegistry::TimeToBytes(CRegistry::ReadTime(stored.key, stored.name)),
                      CRegistry::TimeToBytes(std::get<SYSTEMTIME>(stored.value)));
    }
}

class ProfileTest : public testing::Test {
protected:
    // Walks from Home to its list 1, the DNS servers, then to the ns1 account and its example.net
    // item, and returns nullptr at the first missing step so callers can assert before use.
    CData* Zone(CProfile& profile) const
    {
        CIdentity* home = profile.FindIdentity(L"Home");
        if (!home || !home->GetList(1))
            return nullptr;
        CItem* account = home->GetList(1)->FindChild(L"ns1.example.net");
        return account ? static_cast<CData*>(account->FindChild(L"example.net")) : nullptr;
    }

    // Reads the whole Identities subtree; callers assert it is non-null before comparing trees.
    std::unique_ptr<CRegTree> Snapshot() const { return CRegTree::Read(CProfile::kIdentitiesKey); }

    RegistryScope m_registry;
    FakeServices m_services;
};

TEST_F(ProfileTest, RegistryConfigurationLoadsWithEveryValueAndSavesBackTheSame)
{
    WriteConfiguration();
    CProfile profile(&m_services);
    profile.LoadIdentities();

    ASSERT_EQ(profile.GetIdentityCount(), 2u);
    // Lookup by name ignores case: work finds the identity stored as Work.
    CIdentity* work = profile.FindIdentity(L"work");
    ASSERT_NE(work, nullptr);
    // Work becomes current because the unnamed value of Identities names it.
    EXPECT_EQ(profile.GetCurrent(), work);
    EXPECT_TRUE(work->IsDefault());
    // The load is expected to activate list 5 of the current identity exactly once.
    EXPECT_EQ(static_cast<TestList*>(work->GetList(5))->activations, 1);
    // All five lists exist, although only DNS and SMTP servers were stored.
    ASSERT_EQ(work->GetLists().size(), 5u);
    EXPECT_EQ(work->GetList(3)->GetName(), L"FTP Servers");

    CIdentity* home = profile.FindIdentity(L"Home");
    EXPECT_EQ(home->GetUserName(), L"Ann");
    EXPECT_EQ(home->GetEmail(), L"ann@example.net");
    EXPECT_EQ(home->GetCreationDate().wYear, 2024);
    auto* account = static_cast<CAccount*>(home->GetList(1)->FindChild(L"ns1.example.net"));
    ASSERT_NE(account, nullptr);
    EXPECT_EQ(account->GetLogin(), L"ann");
    EXPECT_EQ(account->GetPassword(), L"s3cr\u00E9t");
    EXPECT_FALSE(account->IsIncluded());

    CData* zone = Zone(profile);
    ASSERT_NE(zone, nullptr);
    EXPECT_EQ(zone->GetKeyPath(), kHomeZone);
    EXPECT_EQ(zone->GetBinding().pattern1, L"LAN");
    EXPECT_EQ(zone->GetBinding().pattern2, L"*vpn");
    EXPECT_EQ(zone->GetBinding().switchMode, 1);
    EXPECT_EQ(zone->GetLastUpdatedAddress(), L"81.2.3.4");
    EXPECT_EQ(zone->GetStatistics().attempts, 12u);
    EXPECT_EQ(zone->GetStatistics().successes, 10u);
    EXPECT_TRUE(zone->IsIgnored());
    EXPECT_EQ(zone->GetUpdateError(), 12029u);
    EXPECT_EQ(zone->GetLastUpdateTime().wMinute, 11);
    EXPECT_EQ(zone->GetStatisticsStart().wDay, 2);
    // Availability is successes over attempts in percent: 10 of 12 gives 1000 / 12, about 83.33.
    EXPECT_FLOAT_EQ(zone->GetAvailability(), 1000.0f / 12.0f);

    // The tree is captured before the registry is emptied, so the save must rebuild it exactly
    // from memory alone.
    const std::unique_ptr<CRegTree> before = Snapshot();
    m_registry.Clear();
    ASSERT_TRUE(profile.SaveIdentities());
    ExpectConfigurationStored();
    const std::unique_ptr<CRegTree> after = Snapshot();
    ASSERT_TRUE(before && after);
    EXPECT_TRUE(*before == *after);
    // A completed save leaves no Identities.new key under the root.
    EXPECT_FALSE(CRegistry::SubKeyExists(L"", L"Identities.new"));
}

TEST_F(ProfileTest, SuccessesAboveAttemptsAreClampedOnLoad)
{
    WriteConfiguration();
    // 40 successes against 12 attempts; the load is expected to cap successes at the attempt
    // count.
    ASSERT_TRUE(CRegistry::WriteNumber(kHomeZone, L"NumUpdates", 40));
    CProfile profile(&m_services);
    profile.LoadIdentities();
    ASSERT_NE(Zone(profile), nullptr);
    EXPECT_EQ(Zone(profile)->GetStatistics().successes, 12u);
}

TEST_F(ProfileTest, EmptyIdentitiesKeyGivesOneCurrentDefaultIdentity)
{
    // The current name is empty and no identity subkeys exist.
    ASSERT_TRUE(CRegistry::WriteString(L"Identities", L"", L""));
    CProfile profile(&m_services);
    profile.LoadIdentities();
    EXPECT_EQ(profile.GetIdentityCount(), 0u);
    // No identity exists after the load. GetCurrentIdentity creates Default on demand with five
    // lists and the user name noname, makes it current, and returns the same identity on the next
    // call.
    CIdentity* identity = profile.GetCurrentIdentity();
    ASSERT_NE(identity, nullptr);
    EXPECT_EQ(identity->GetLiteralName(), L"Default");
    EXPECT_EQ(profile.GetCurrent(), identity);
    EXPECT_EQ(identity->GetLists().size(), 5u);
    EXPECT_EQ(identity->GetUserName(), L"noname");
    EXPECT_EQ(profile.GetCurrentIdentity(), identity);
    EXPECT_EQ(profile.GetIdentityCount(), 1u);
}

TEST_F(ProfileTest, WithoutARecordedCurrentIdentityTheFirstBecomesCurrent)
{
    WriteConfiguration();
    // Replaces the current name with one that matches no identity.
    ASSERT_TRUE(CRegistry::WriteString(L"Identities", L"", L"Gone"));
    CProfile profile(&m_services);
    profile.LoadIdentities();
    EXPECT_EQ(profile.GetCurrent(), nullptr);
    // With no identity current, GetCurrentIdentity falls back to the first loaded identity instead
    // of creating Default.
    EXPECT_EQ(profile.GetCurrentIdentity(), profile.GetIdentity(0));
}

// A save interrupted at each point leaves the old or the new configuration.
TEST_F(ProfileTest, InterruptedSavesRecoverToAWholeConfiguration)
{
    // Each stop mimics a save cut short after that step; loading afterwards must finish or discard
    // the swap so that exactly one whole configuration remains.
    enum class Stop { WhileWriting, AfterMark, AfterDeletingOld, WhileCopying, AfterClearingMark, Done };
    struct Case {
        const char* name;
        Stop stop;
        const wchar_t* expected;
    } cases[] = {
        {"while writing the new tree", Stop::WhileWriting, L"Old"},
        {"after the completion mark", Stop::AfterMark, L"New"},
        {"after deleting the old tree", Stop::AfterDeletingOld, L"New"},
        {"while copying the new tree", Stop::WhileCopying, L"New"},
        {"after clearing the mark", Stop::AfterClearingMark, L"New"},
        {"after the whole save", Stop::Done, L"New"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        m_registry.Clear();
        {
            // The old configuration goes through the normal save: one identity named Old with one
            // account in list 1.
            CProfile old(&m_services);
            CIdentity* identity = old.GetCurrentIdentity();
            identity->SetName(L"Old");
            old.GetCurrentIdentity()->GetList(1)->AppendChild(
                std::make_unique<TestAccount>(identity->GetList(1), L"old-account"));
            ASSERT_TRUE(old.SaveIdentities());
        }
        // The new configuration has three accounts in list 2, so a partial copy shows up as fewer
        // than three.
        CProfile fresh(&m_services);
        CIdentity* identity = fresh.GetCurrentIdentity();
        identity->SetName(L"New");
        for (const wchar_t* name : {L"a1", L"a2", L"a3"})
            identity->GetList(2)->AppendChild(std::make_unique<TestAccount>(identity->GetList(2), name));

        // The steps of a swap are called one by one here so the sequence can stop between any two
        // of them.
        CKeySwap swap(CProfile::kIdentitiesKey);
        ASSERT_TRUE(swap.Begin());
        const std::wstring temporary = swap.GetTemporaryName();
        // The temporary key's unnamed value names New as current, just as the unnamed value of
        // Identities does.
        ASSERT_TRUE(CRegistry::WriteString(temporary, L"", L"New"));
        ASSERT_TRUE(identity->Save(temporary));
        switch (c.stop) {
        case Stop::WhileWriting:
            // Without a completion mark the temporary tree counts as unfinished; dropping a3
            // checks that the load keeps Old and ignores the partial tree.
            ASSERT_TRUE(CRegistry::DeleteKey(temporary + L"\\New\\Dynamic DNS Services", L"a3"));
            break;
        case Stop::AfterMark:
            // Marked complete but not yet copied, so the load has to carry out the replacement
            // itself.
            ASSERT_TRUE(swap.MarkComplete());
            break;
        case Stop::AfterDeletingOld:
            ASSERT_TRUE(swap.MarkComplete());
            ASSERT_TRUE(CRegistry::DeleteKey(L"", CProfile::kIdentitiesKey));
            break;
        case Stop::WhileCopying:
            ASSERT_TRUE(swap.MarkComplete());
            ASSERT_TRUE(swap.ReplaceKey());
            // Removing a2 from the copied tree mimics a copy cut short; with the mark still set,
            // the load must copy again from the temporary tree.
            ASSERT_TRUE(CRegistry::DeleteKey(L"Identities\\New\\Dynamic DNS Services", L"a2"));
            break;
        case Stop::AfterClearingMark:
            ASSERT_TRUE(swap.MarkComplete());
            ASSERT_TRUE(swap.ReplaceKey());
            ASSERT_TRUE(swap.ClearMark());
            // The copy is already whole, so damage to the leftover temporary tree must not reach
            // the result.
            ASSERT_TRUE(CRegistry::DeleteKey(temporary + L"\\New\\Dynamic DNS Services", L"a1"));
            break;
        case Stop::Done:
            ASSERT_TRUE(swap.Commit());
            break;
        }

        CProfile loaded(&m_services);
        loaded.LoadIdentities();
        ASSERT_EQ(loaded.GetIdentityCount(), 1u);
        CIdentity* result = loaded.GetIdentity(0);
        EXPECT_EQ(result->GetLiteralName(), c.expected);
        EXPECT_EQ(loaded.GetCurrent(), result);
        const size_t accounts = result->GetList(1)->GetChildCount() + result->GetList(2)->GetChildCount();
        // Old holds 1 account in list 1 and New holds 3 in list 2, so the sum tells a whole
        // configuration from a partly copied one.
        EXPECT_EQ(accounts, std::wstring(c.expected) == L"Old" ? 1u : 3u);
        // Whatever the stop, the load removes the temporary key and leaves no non-zero value of
        // that name under the root.
        EXPECT_FALSE(CRegistry::SubKeyExists(L"", temporary));
        EXPECT_EQ(CRegistry::ReadNumber(L"", temporary, 0), 0u);
    }
}

TEST_F(ProfileTest, DuplicatesGetDollarSignsAndCopiesOfEverything)
{
    WriteConfiguration();
    CProfile profile(&m_services);
    profile.LoadIdentities();
    CIdentity* home = profile.FindIdentity(L"Home");
    // Duplicating Home twice yields Home$ and then Home$$.
    CIdentity* first = profile.DuplicateIdentity(*home);
    CIdentity* second = profile.DuplicateIdentity(*home);
    EXPECT_EQ(first->GetLiteralName(), L"Home$");
    EXPECT_EQ(second->GetLiteralName(), L"Home$$");
    EXPECT_EQ(first->GetUserName(), L"Ann");
    // The copy's creation date comes from the services clock, not from the original's 2024 date.
    EXPECT_EQ(first->GetCreationDate().wYear, m_services.now.wYear);

    auto* account = static_cast<CAccount*>(first->GetList(1)->FindChild(L"ns1.example.net"));
    ASSERT_NE(account, nullptr);
    EXPECT_EQ(account->GetPassword(), L"s3cr\u00E9t");
    EXPECT_FALSE(account->IsIncluded());
    auto* zone = static_cast<CData*>(account->FindChild(L"example.net"));
    ASSERT_NE(zone, nullptr);
    // The zone is a new object with its own key path under Home$, while its binding, statistics,
    // times and ignored flag are copied.
    EXPECT_NE(zone, Zone(profile));
    EXPECT_EQ(zone->GetKeyPath(), L"Identities\\Home$\\DNS Servers\\ns1.example.net\\example.net");
    EXPECT_EQ(zone->GetBinding().pattern2, L"*vpn");
    EXPECT_EQ(zone->GetStatistics().successes, 10u);
    EXPECT_EQ(zone->GetLastUpdateTime().wHour, 10);
    EXPECT_TRUE(zone->IsIgnored());

    ASSERT_TRUE(profile.SaveIdentities());
    CProfile reloaded(&m_services);
    reloaded.LoadIdentities();
    // Home, Work and both duplicates are written and read back.
    EXPECT_EQ(reloaded.GetIdentityCount(), 4u);
    EXPECT_NE(reloaded.FindIdentity(L"Home$$"), nullptr);
}

class ProfileFileTest : public ProfileTest {
protected:
    // Loads the fixture configuration and exports it into an in-memory INI file.
    CIniFile Export()
    {
        WriteConfiguration();
        CProfile profile(&m_services);
        profile.LoadIdentities();
        CIniFile file;
        profile.ExportIdentities(file);
        return file;
    }
};

TEST_F(ProfileFileTest, ExportedConfigurationImportsWithEveryValue)
{
    CIniFile exported = Export();
    // Sections are named by identity and short list names such as DNS, and children are listed
    // under the index keys 0, 1 and so on. LastError is not exported, and Password recovery
    // appears only with the recover switch.
    EXPECT_EQ(exported.GetString(L"Identities", L"Default", L""), L"Work");
    EXPECT_EQ(exported.GetString(L"Home\\DNS", L"0", L""), L"ns1.example.net");
    EXPECT_EQ(exported.GetString(L"Home\\DNS\\ns1.example.net", L"0", L""), L"example.net");
    EXPECT_EQ(exported.GetString(L"Home\\DNS\\ns1.example.net\\example.net", L"Connectoid2", L""), L"*vpn");
    EXPECT_EQ(exported.GetString(L"Home\\DNS\\ns1.example.net\\example.net", L"LastError", L"none"), L"none");
    EXPECT_EQ(exported.GetString(L"Home\\DNS\\ns1.example.net", L"Password recovery", L"none"), L"none");

    // The process id keeps this file name apart from other test processes that use the temporary
    // directory.
    const std::filesystem::path path = std::filesystem::temp_directory_path() /
                                       (L"tree-export-" + std::to_wstring(GetCurrentProcessId()) + L".qcf");
    exported.SetPath(path.wstring());
    exported.Write(L"1.0.0.1");
    CIniFile file(path.wstring());
    ASSERT_TRUE(file.Read());
    std::filesystem::remove(path);

    // The import runs into an empty registry; 0 means success, and the reloaded profile must have
    // both identities with Work current.
    m_registry.Clear();
    CProfile target(&m_services);
    target.LoadIdentities();
    std::wstring badName;
    ASSERT_EQ(target.ImportIdentities(file, badName), 0u);

    CProfile loaded(&m_services);
    loaded.LoadIdentities();
    ASSERT_EQ(loaded.GetIdentityCount(), 2u);
    EXPECT_EQ(loaded.GetCurrent()->GetLiteralName(), L"Work");
    // Everything but the last error, which the file does not carry.
    for (const Stored& stored : Configuration()) {
        if (std::wstring(stored.name) == L"LastError")
            continue;
        // Times are compared by minute only in this loop.
        SCOPED_TRACE(testing::PrintToString(std::wstring(stored.name)));
        if (stored.password)
            EXPECT_EQ(CRegistry::ReadPassword(stored.key), std::get<std::wstring>(stored.value));
        else if (auto* number = std::get_if<DWORD>(&stored.value))
            EXPECT_EQ(CRegistry::ReadNumber(stored.key, stored.name, 0xDEAD), *number);
        else if (auto* text = std::get_if<std::wstring>(&stored.value))
            EXPECT_EQ(CRegistry::ReadString(stored.key, stored.name, L"missing"), *text);
        else
            EXPECT_EQ(CRegistry::ReadTime(stored.key, stored.name).wMinute,
                      std::get<SYSTEMTIME>(stored.value).wMinute);
    }
}

TEST_F(ProfileFileTest, RecoverSwitchAddsThePasswordInClearText)
{
    // With the recover switch set, the export writes the decrypted account password in clear text.
    m_services.recover = true;
    CIniFile exported = Export();
    EXPECT_EQ(exported.GetString(L"Home\\DNS\\ns1.example.net", L"Password recovery", L""), L"s3cr\u00E9t");
}

TEST_F(ProfileFileTest, ImportMergesIntoAnIdentityOfTheSameName)
{
    CIniFile file;
    // The file names its identity home in lowercase. The import must merge it into the stored Home
    // instead of adding a third identity, overwrite UserName, and add ns2 beside ns1.
    file.SetString(L"Identities", L"Default", L"Home");
    file.SetString(L"Identities", L"0", L"home");
    file.SetString(L"home", L"UserName", L"Ann B.");
    file.SetString(L"home\\DNS", L"0", L"ns2.example.net");
    file.SetString(L"home\\DNS\\ns2.example.net", L"Login", L"ann2");
    file.SetString(L"home\\DNS\\ns2.example.net", L"0", L"other.net");
    // The count arrives as a string in the file and must be stored as the attempts number.
    file.SetString(L"home\\DNS\\ns2.example.net\\other.net", L"NumAttempts", L"3");

    WriteConfiguration();
    CProfile profile(&m_services);
    profile.LoadIdentities();
    std::wstring badName;
    ASSERT_EQ(profile.ImportIdentities(file, badName), 0u);

    CProfile loaded(&m_services);
    loaded.LoadIdentities();
    ASSERT_EQ(loaded.GetIdentityCount(), 2u);
    CIdentity* home = loaded.FindIdentity(L"Home");
    // The file's Default entry makes Home current in place of Work.
    EXPECT_EQ(loaded.GetCurrent(), home);
    EXPECT_EQ(home->GetUserName(), L"Ann B.");
    EXPECT_NE(home->GetList(1)->FindChild(L"ns1.example.net"), nullptr);
    CItem* added = home->GetList(1)->FindChild(L"ns2.example.net");
    ASSERT_NE(added, nullptr);
    ASSERT_NE(added->FindChild(L"other.net"), nullptr);
    EXPECT_EQ(static_cast<CData*>(added->FindChild(L"other.net"))->GetStatistics().attempts, 3u);
}

TEST_F(ProfileFileTest, NamesThatCannotBeKeysAreRefusedBeforeAnythingIsWritten)
{
    // A backslash splits a registry path, a closing bracket ends an INI section name, and 256
    // characters exceed the 255 a registry key name may have.
    struct Case {
        const char* what;
        const wchar_t* section;
        const wchar_t* key;
        std::wstring name;
    } cases[] = {
        {"identity with a backslash", L"Identities", L"1", L"Bad\\Name"},
        {"account with a bracket", L"Home\\DNS", L"1", L"ns]2"},
        {"data item too long", L"Home\\DNS\\ns1.example.net", L"1", std::wstring(256, L'z')},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        m_registry.Clear();
        // The file comes from a full export. The registry is then emptied again and holds only the
        // Kept identity, which must survive untouched.
        CIniFile file = Export();
        file.SetString(c.section, c.key, c.name);
        m_registry.Clear();
        ASSERT_TRUE(CRegistry::WriteString(L"Identities\\Kept", L"UserName", L"kept"));
        const std::unique_ptr<CRegTree> before = Snapshot();

        CProfile profile(&m_services);
        profile.LoadIdentities();
        std::wstring badName;
        // The import stops with IDS_IMPORT_BAD_NAME and reports the offending name, and the tree
        // is unchanged, so names are checked before anything is written.
        EXPECT_EQ(profile.ImportIdentities(file, badName), static_cast<UINT>(IDS_IMPORT_BAD_NAME));
        EXPECT_EQ(badName, c.name);
        const std::unique_ptr<CRegTree> after = Snapshot();
        ASSERT_TRUE(before && after);
        EXPECT_TRUE(*before == *after);
    }
}

TEST_F(ProfileFileTest, ChildrenAListCannotCreateSurviveSaveExportAndDuplicate)
{
    WriteConfiguration();
    // A subtree with a nested key under Home's SMTP servers that list 5 will not turn into a child
    // item; its values must still be carried through.
    ASSERT_TRUE(CRegistry::WriteString(L"Identities\\Home\\SMTP Servers\\future\\item", L"Shape", L"round"));
    ASSERT_TRUE(CRegistry::WriteNumber(L"Identities\\Home\\SMTP Servers\\future", L"Port", 2525));
    // List type 5 is built with false as the third argument and every other type with true. The
    // test expects list 5 to hold no children and to keep the stored subtree instead.
    m_services.factory = [](int type, CItem* parent) -> std::unique_ptr<CServers> {
        return std::make_unique<TestList>(parent, type, type != 5);
    };
    // The subtree is read before loading, as the reference for what each save must write back.
    const std::unique_ptr<CRegTree> kept = CRegTree::Read(L"Identities\\Home\\SMTP Servers\\future");
    ASSERT_NE(kept, nullptr);

    CProfile profile(&m_services);
    profile.LoadIdentities();
    CIdentity* home = profile.FindIdentity(L"Home");
    EXPECT_EQ(home->GetList(5)->GetChildCount(), 0u);
    EXPECT_EQ(home->GetList(5)->GetKeptCount(), 1u);

    // The duplicate carries the kept subtree as well, so it must also be written under Home$.
    CIdentity* copy = profile.DuplicateIdentity(*home);
    m_registry.Clear();
    ASSERT_TRUE(profile.SaveIdentities());
    for (const wchar_t* key : {L"Identities\\Home\\SMTP Servers\\future", L"Identities\\Home$\\SMTP Servers\\future"}) {
        const std::unique_ptr<CRegTree> saved = CRegTree::Read(key);
        ASSERT_NE(saved, nullptr);
        EXPECT_TRUE(*saved == *kept);
    }
    EXPECT_EQ(copy->GetList(5)->GetKeptCount(), 1u);

    CIniFile file;
    profile.ExportIdentities(file);
    // Kept subtrees export like ordinary children: an index entry in the list section, then
    // sections for the item and its nested key.
    EXPECT_EQ(file.GetString(L"Home\\SMTP", L"0", L""), L"future");
    EXPECT_EQ(file.GetInteger(L"Home\\SMTP\\future", L"Port", 0), 2525);
    EXPECT_EQ(file.GetString(L"Home\\SMTP\\future", L"0", L""), L"item");
    EXPECT_EQ(file.GetString(L"Home\\SMTP\\future\\item", L"Shape", L""), L"round");

    // Imported into a profile that cannot create them either, they are
    // exported again as they came.
    m_registry.Clear();
    // The import runs without a prior load, into an emptied registry, and a second export must
    // give back the same kept sections.
    CProfile imported(&m_services);
    std::wstring badName;
    ASSERT_EQ(imported.ImportIdentities(file, badName), 0u);
    CIniFile again;
    imported.ExportIdentities(again);
    EXPECT_EQ(again.GetString(L"Home\\SMTP\\future\\item", L"Shape", L""), L"round");
    EXPECT_EQ(again.GetString(L"Home\\SMTP", L"0", L""), L"future");
}

}  // namespace
