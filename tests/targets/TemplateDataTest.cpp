// Template items: the values of their tags during a real update, the choice
// of template file, reading and expanding template files, the built-in
// mail bodies and the storage of the template paths.
#include "config/Identity.h"
#include "config/MemoryArchive.h"
#include "config/Profile.h"
#include "config/Registry.h"
#include "targets/TemplateData.h"
#include "tests/config/ItemTreeFixture.h"
#include "tests/ui/GermanResources.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>

namespace {

// A template item whose update expands a text given by the test.
class TemplateItem : public CTemplateData {
public:
    TemplateItem(CItem* parent, std::wstring name) : CTemplateData(parent, std::move(name), 5) {}
    // StopWorker runs in the derived destructor, before text and expanded are destroyed and before
    // the base destructor runs, so nothing DoUpdate uses is gone while a worker may still be
    // running.
    ~TemplateItem() override { StopWorker(); }
    std::wstring GetTypeName() const override { return L"TEST"; }
    std::wstring GetDisplayName() const override { return GetLiteralName(); }
    // Expands the text the test set with the tag values of the update now running, and keeps the
    // result in expanded for Expand to read; the posted result and the return value are fixed.
    int DoUpdate() override
    {
        expanded = text;
        ExpandTags(expanded);
        PostResult(26);
        return 0;
    }
    std::wstring text;
    std::wstring expanded;
};

class TemplateDataTest : public ::testing::Test {
protected:
    TemplateDataTest()
    {
        // Only the LAN connection is known to the services, so the connection and address tags
        // take its name and address.
        m_services.connections = {&m_lan};
        CIdentity* identity = m_profile.GetCurrentIdentity();
        identity->SetUserName(L"Alice");
        CServers* list = identity->GetList(3);
        // The item sits under a test account in the current identity's list, so saving the
        // identities also saves the item.
        m_account = list->AppendChild(std::make_unique<tree_test::TestAccount>(list, L"account"));
        m_item = static_cast<TemplateItem*>(
            m_account->AppendChild(std::make_unique<TemplateItem>(m_account, L"item")));
        // The folder name carries the process id, so test programs running at once do not share
        // files.
        m_dir = std::filesystem::temp_directory_path() / (L"qx-templates-" + std::to_wstring(GetCurrentProcessId()));
        std::filesystem::create_directories(m_dir);
    }
    ~TemplateDataTest() override
    {
        // The error_code overload keeps a failed removal from throwing out of the destructor.
        std::error_code ignored;
        std::filesystem::remove_all(m_dir, ignored);
    }

    // Runs one whole update on the LAN connection and pumps the fake services until no job is
    // running, so expanded is this update's result and the item keeps this update's online state
    // for later checks.
    std::wstring Expand(const std::wstring& text)
    {
        m_item->text = text;
        EXPECT_TRUE(m_item->BeginUpdate(m_lan, true));
        EXPECT_TRUE(m_services.PumpUntil([&] { return m_services.queue.GetRunningCount() == 0; }));
        return m_item->expanded;
    }

    std::wstring WriteFile(const std::wstring& name, const std::string& bytes)
    {
        const std::filesystem::path path = m_dir / name;
        // The temporary stream is flushed and closed at the end of this statement, before the path
        // is returned and read.
        std::ofstream(path, std::ios::binary) << bytes;
        return path.wstring();
    }

    static std::string ReadFile(const std::wstring& path)
    {
        std::ifstream in(std::filesystem::path(path), std::ios::binary);
        // Reads the whole file as raw bytes, so tests compare exact bytes including the mark and
        // CR LF; a missing file gives an empty string.
        return {std::istreambuf_iterator<char>(in), {}};
    }

    tree_test::RegistryScope m_registry;
    tree_test::FakeServices m_services;
    tree_test::FakeConnection m_lan{L"LAN", false, L"198.51.100.4"};
    CProfile m_profile{&m_services};
    CItem* m_account = nullptr;
    TemplateItem* m_item = nullptr;
    std::filesystem::path m_dir;
};

TEST_F(TemplateDataTest, TagsTakeTheValuesOfTheRunningUpdate)
{
    // Prefix and letter match in any case; an unknown letter becomes a marker naming it rather
    // than vanishing.
    EXPECT_EQ(Expand(L"IP=<Quorvex:i />;<quorvex:C/>;<Quorvex:s />;<Quorvex:U />;<Quorvex:x />;<Quorvex:% />"),
              L"IP=198.51.100.4;LAN;Online;Alice;#TAGERROR:x#;%");

    m_lan.online = false;
    EXPECT_EQ(Expand(L"<Quorvex:s />"), L"Offline");

    // With an empty user name the u tag falls back to a fixed text instead of giving nothing.
    m_profile.GetCurrentIdentity()->SetUserName(L"");
    EXPECT_EQ(Expand(L"<Quorvex:u />"), L"Quorvex");
}

TEST_F(TemplateDataTest, TimeTagUsesTheEngineClock)
{
    // The checks look for pieces rather than the whole text, leaving the order and separators of
    // the date format open; 09:05 shows that hour and minute are zero-padded.
    m_services.now = {2031, 3, 0, 14, 9, 5, 0, 0};
    const std::wstring time = Expand(L"<Quorvex:t />");
    EXPECT_NE(time.find(L"2031"), std::wstring::npos) << time;
    EXPECT_NE(time.find(L"14"), std::wstring::npos) << time;
    EXPECT_NE(time.find(L"09:05"), std::wstring::npos) << time;
}

TEST_F(TemplateDataTest, ChoosesTheTemplateOfTheMode)
{
    struct Case {
        const wchar_t* online;
        const wchar_t* offline;
        bool isOnline;
        const wchar_t* expected;
    };
    // The online template wins when online, the offline one when offline and set; an empty offline
    // name falls back to the online one, and an empty online name gives nothing even when an
    // offline one is set.
    const Case cases[] = {
        {L"on.txt", L"off.txt", true, L"on.txt"},
        {L"on.txt", L"off.txt", false, L"off.txt"},
        {L"on.txt", L"", false, L"on.txt"},
        {L"", L"off.txt", false, L""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CTemplateData::ChooseTemplate(c.online, c.offline, c.isOnline), c.expected)
            << c.online << L"|" << c.offline << L"|" << c.isOnline;

    // Only an offline template: no template at all, the path untouched.
    m_item->SetOfflineTemplate(L"off.txt");
    std::wstring path = L"unchanged";
    EXPECT_FALSE(m_item->GetTemplatePath(path));
    EXPECT_EQ(path, L"unchanged");

    // The item's online state is that of its last update.
    m_item->SetOnlineTemplate(L"on.txt");
    // The update runs while offline, so the path chosen afterwards is the offline one.
    m_lan.online = false;
    Expand(L"");
    ASSERT_TRUE(m_item->GetTemplatePath(path));
    EXPECT_EQ(path, L"off.txt");
}

TEST_F(TemplateDataTest, ReadsFilesWithoutMarkAsUtf8AndSetsTheHtmlFlag)
{
    Expand(L"");  // the item's address is 198.51.100.4 now
    std::wstring text;
    // Tags are expanded while reading, and every line ends in CR LF, the last one included.
    const std::wstring plain = WriteFile(L"plain.txt", "Jos\xC3\xA9: <Quorvex:i />\nnext");
    ASSERT_TRUE(m_item->ReadTemplate(plain, text));
    EXPECT_EQ(text, L"Jos\u00E9: 198.51.100.4\r\nnext\r\n");
    EXPECT_FALSE(m_item->IsHtml());

    // The explicit length keeps the zero bytes of the UTF-16 text; the upper-case extension shows
    // the HTML check ignores case.
    const std::wstring html = WriteFile(L"PAGE.HTML", std::string("\xFF\xFE<\0b\0>\0", 8));
    ASSERT_TRUE(m_item->ReadTemplate(html, text));
    EXPECT_EQ(text, L"<b>\r\n");
    EXPECT_TRUE(m_item->IsHtml());

    // Reading a plain file again clears the flag, so IsHtml follows the last file read.
    ASSERT_TRUE(m_item->ReadTemplate(plain, text));
    EXPECT_FALSE(m_item->IsHtml());

    // A failed read leaves the output untouched.
    text = L"kept";
    EXPECT_FALSE(m_item->ReadTemplate((m_dir / L"missing.txt").wstring(), text));
    EXPECT_EQ(text, L"kept");
}

TEST_F(TemplateDataTest, ExpandFileWritesUtf8WithMarkAndCrLf)
{
    Expand(L"");
    // Two mark bytes and sixteen UTF-16 units give 34 bytes; the length is passed because the zero
    // bytes would end a plain C string.
    const std::wstring source =
        WriteFile(L"utf16.htm", std::string("\xFF\xFE" "I\0=\0<\0Q\0u\0o\0r\0v\0e\0x\0:\0i\0/\0>\0\n\0\xE9\0", 34));
    const std::wstring destination = (m_dir / L"out.htm").wstring();
    ASSERT_TRUE(m_item->ExpandFile(source, destination));
    EXPECT_EQ(ReadFile(destination), "\xEF\xBB\xBFI=198.51.100.4\r\n\xC3\xA9\r\n");

    // A missing source and a destination in a folder that does not exist both fail.
    EXPECT_FALSE(m_item->ExpandFile((m_dir / L"missing.txt").wstring(), destination));
    EXPECT_FALSE(m_item->ExpandFile(source, (m_dir / L"no-such-folder" / L"out.htm").wstring()));
}

TEST_F(TemplateDataTest, BuiltInMailBodiesInEnglishAndGerman)
{
    std::wstring online, offline;
    ASSERT_TRUE(CTemplateData::LoadTemplateResource(CTemplateData::kOnlineMailTemplate, online));
    ASSERT_TRUE(CTemplateData::LoadTemplateResource(CTemplateData::kOfflineMailTemplate, offline));
    const std::wstring footer = L"\r\n" + std::wstring(64, L'-') + L"\r\nThis message was sent by Quorvex.\r\nPlease visit ";
    // A find result of 0 means the body starts with exactly this text, footer included.
    EXPECT_EQ(online.find(L"<Quorvex:t />.\r\n\r\n<Quorvex:u /> was assigned IP address: <Quorvex:i />.\r\n" + footer), 0u)
        << online;
    EXPECT_EQ(offline.find(L"<Quorvex:u /> has gone offline at <Quorvex:t />.\r\n" + footer), 0u) << offline;
    EXPECT_NE(online.find(L" for more information.\r\n"), std::wstring::npos);
    std::wstring missing;
    // An unknown resource id fails instead of giving an empty body.
    EXPECT_FALSE(CTemplateData::LoadTemplateResource(999, missing));

    CGermanResources german;
    ASSERT_TRUE(german.IsLoaded());
    std::wstring germanOnline;
    // While german is alive, the same id loads the German body.
    ASSERT_TRUE(CTemplateData::LoadTemplateResource(CTemplateData::kOnlineMailTemplate, germanOnline));
    EXPECT_NE(germanOnline.find(L"hat die IP-Adresse <Quorvex:i /> erhalten"), std::wstring::npos) << germanOnline;
}

TEST_F(TemplateDataTest, TemplatePathsAreStoredWithTheItem)
{
    m_item->SetOnlineTemplate(L"C:\\t\\on.htm");
    m_item->SetOfflineTemplate(L"C:\\t\\off.txt");
    // SaveIdentities writes the paths as values under the item's own registry key.
    ASSERT_TRUE(m_profile.SaveIdentities());
    EXPECT_EQ(CRegistry::ReadString(m_item->GetKeyPath(), L"OnlineTemplate", L""), L"C:\\t\\on.htm");
    EXPECT_EQ(CRegistry::ReadString(m_item->GetKeyPath(), L"OfflineTemplate", L""), L"C:\\t\\off.txt");

    // The binary copy of an identity carries both after the common fields.
    CMemoryArchive archive;
    m_item->WriteBinary(archive);
    TemplateItem copy(m_account, L"copy");
    CMemoryArchive reading(archive.GetBytes());
    copy.ReadBinary(reading);
    EXPECT_EQ(copy.GetOnlineTemplate(), L"C:\\t\\on.htm");
    EXPECT_EQ(copy.GetOfflineTemplate(), L"C:\\t\\off.txt");
    // Nothing left in the archive shows the reader took exactly what the writer put.
    EXPECT_EQ(reading.GetRemaining(), 0u);
}

}  // namespace
