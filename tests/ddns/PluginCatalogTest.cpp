/*
 * Checks the plug-in catalog against a throwaway folder tree: listing the files whose extension is
 * .dns in any letter case, finding a file by any of the comma-separated names in its [Service]
 * Name entry, and installing a plug-in file into the catalog's folder. Each test gets its own
 * folder under the temp directory, named after the test. SetUp fills it with a valid file, a file
 * with an empty name, a file with no section, a file with the wrong extension, and a folder named
 * like a plug-in. TearDown removes the whole tree.
 */
#include "ddns/PluginCatalog.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>

namespace {

namespace fs = std::filesystem;

class PluginCatalogTest : public testing::Test {
protected:
    void SetUp() override
    {
        // The test's own name keeps each test's tree apart, and remove_all first clears anything
        // an earlier run left at that path.
        m_root = fs::temp_directory_path() /
                 ("qx-plugins-" + std::string(testing::UnitTest::GetInstance()->current_test_info()->name()));
        fs::remove_all(m_root);
        // A folder whose name ends in .dns, so listing must skip entries that are not regular
        // files.
        fs::create_directories(m_root / "program" / "folder.dns");
        // Name holds two comma-separated names, so this one file is found under both of them.
        Write("program/alpha.dns", "[Service]\r\nName=Alpha DNS,Old Alpha\r\nAccount=http://alpha.test/\r\n");
        Write("program/beta.DNS", "[Service]\r\nName=Beta\r\n");
        // An empty Name value: the file is still listed, but no name ever finds it.
        Write("program/nameless.dns", "[Service]\r\nName=\r\n");
        // No section at all: the file is listed by its extension, yet no name of it can be read.
        Write("program/broken.dns", "text before any section\r\n");
        // The content is valid but the extension is not, so the file is neither listed nor found,
        // as the "Text" lookup shows.
        Write("program/readme.txt", "[Service]\r\nName=Text\r\n");
    }
    void TearDown() override { fs::remove_all(m_root); }

    void Write(const std::string& name, const std::string& bytes)
    {
        // Binary mode keeps the CRLF line ends byte for byte. The temporary stream is flushed and
        // closed at the end of the statement, before the test reads the file.
        std::ofstream(m_root / name, std::ios::binary) << bytes;
    }

    fs::path m_root;
};

TEST_F(PluginCatalogTest, ListsRegularPluginFilesOnly)
{
    CPluginCatalog catalog(m_root / "program");
    std::vector<std::wstring> names;
    ASSERT_TRUE(catalog.ListPluginFiles(names));
    // The listing order is not part of the contract, so the names are sorted first. folder.dns and
    // readme.txt are absent, and beta.DNS keeps its case.
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::wstring>{L"alpha.dns", L"beta.DNS", L"broken.dns", L"nameless.dns"}));

    // A folder that does not exist makes both listing and lookup fail, rather than behaving like
    // an empty folder.
    CPluginCatalog missing(m_root / "nowhere");
    EXPECT_FALSE(missing.ListPluginFiles(names));
    std::wstring file;
    EXPECT_FALSE(missing.FindPluginFile(L"Alpha DNS", file));
}

TEST_F(PluginCatalogTest, FindsFilesByCurrentAndFormerName)
{
    CPluginCatalog catalog(m_root / "program");
    std::wstring file;
    ASSERT_TRUE(catalog.FindPluginFile(L"Alpha DNS", file));
    EXPECT_EQ(file, L"alpha.dns");
    ASSERT_TRUE(catalog.FindPluginFile(L"Old Alpha", file));
    EXPECT_EQ(file, L"alpha.dns");
    ASSERT_TRUE(catalog.FindPluginFile(L"Beta", file));
    EXPECT_EQ(file, L"beta.DNS");
    EXPECT_FALSE(catalog.FindPluginFile(L"alpha dns", file)) << "names are matched exactly";
    // An empty name matches nothing, not even nameless.dns, and the name inside a .txt file is
    // never indexed.
    EXPECT_FALSE(catalog.FindPluginFile(L"", file));
    EXPECT_FALSE(catalog.FindPluginFile(L"Text", file));

    // The names are read once: a file added later is found after a restart.
    Write("program/gamma.dns", "[Service]\r\nName=Gamma\r\n");
    EXPECT_FALSE(catalog.FindPluginFile(L"Gamma", file));
    CPluginCatalog restarted(m_root / "program");
    EXPECT_TRUE(restarted.FindPluginFile(L"Gamma", file));
}

TEST_F(PluginCatalogTest, Installs)
{
    using R = CPluginCatalog::InstallResult;
    // The two sources differ in Name and in whether Account has a value. Install accepts the first
    // and rejects the second as NotAPlugin.
    Write("new.dns", "[Service]\r\nName=New\r\nAccount=http://new.test/\r\n");
    Write("fake.dns", "[Service]\r\nName=Fake\r\nAccount=\r\n");

    // The folder sub does not exist yet; the first successful Install creates it.
    CPluginCatalog catalog(m_root / "program" / "sub");
    EXPECT_EQ(catalog.Install(m_root / "fake.dns"), R::NotAPlugin);
    EXPECT_FALSE(fs::exists(m_root / "program" / "sub" / "fake.dns"));
    // A missing source is reported the same way as a file that is not a plug-in.
    EXPECT_EQ(catalog.Install(m_root / "missing.dns"), R::NotAPlugin);

    EXPECT_EQ(catalog.Install(m_root / "new.dns"), R::Installed) << "the folder is created";
    EXPECT_TRUE(fs::exists(m_root / "program" / "sub" / "new.dns"));
    Write("new.dns", "[Service]\r\nName=Newer\r\nAccount=http://new.test/\r\n");
    EXPECT_EQ(catalog.Install(m_root / "new.dns"), R::Installed);
    // Equal sizes show that the one-character-longer Newer content replaced the installed file.
    EXPECT_EQ(fs::file_size(m_root / "program" / "sub" / "new.dns"), fs::file_size(m_root / "new.dns"));
    std::vector<std::wstring> names;
    ASSERT_TRUE(catalog.ListPluginFiles(names));
    EXPECT_EQ(names, std::vector<std::wstring>{L"new.dns"}) << "nothing is left beside it";

    // A copy that cannot be written keeps the installed plug-in (here the
    // place beside it is taken by a folder).
    const fs::path installed = m_root / "program" / "sub" / "new.dns";
    const auto before = fs::file_size(installed);
    // A non-empty folder at new.dns.new blocks the copy written beside the installed file, which
    // forces CopyFailed.
    fs::create_directories(m_root / "program" / "sub" / "new.dns.new" / "taken");
    Write("new.dns", "[Service]\r\nName=Newest and longer\r\nAccount=http://new.test/\r\n");
    EXPECT_EQ(catalog.Install(m_root / "new.dns"), R::CopyFailed);
    ASSERT_TRUE(fs::exists(installed));
    // The new source is longer, so an unchanged size shows the installed file was left as it was.
    EXPECT_EQ(fs::file_size(installed), before);

    CPluginCatalog program(m_root / "program");
    EXPECT_EQ(program.Install(m_root / "program" / "alpha.dns"), R::AlreadyInstalled);
    // A source already inside the catalog folder is recognised even through a "." segment, so
    // paths are compared in normalised form.
    EXPECT_EQ(program.Install(m_root / "program" / "." / "alpha.dns"), R::AlreadyInstalled);

    // The extension test ignores case and needs .dns at the very end of the path.
    EXPECT_TRUE(CPluginCatalog::IsPluginPath(L"x/y.DnS"));
    EXPECT_FALSE(CPluginCatalog::IsPluginPath(L"y.dnsx"));
}

}  // namespace
