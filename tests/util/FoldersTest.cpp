/*
 * Exercises the folder and path helpers against the real file system and registry. The code covers
 * naming folders from company and product strings, creating per-user and shared application data
 * folders, and resolving program-relative files. It also covers registered application paths, full
 * and device paths, temporary files, and copying and deleting lists of files. Fixtures create
 * uniquely named folders, files or registry keys and remove them in TearDown, relying on
 * DeleteFiles to remove whole trees.
 */
#include "util/Folders.h"

#include "util/UniqueHandle.h"
#include "util/VersionInfo.h"

#include <gtest/gtest.h>
#include <knownfolders.h>
#include <shlobj.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <utility>

namespace {

std::wstring Unique(const std::wstring& name)
{
    // Appends the process id, so QxCompany in process 4242 becomes QxCompany4242 and concurrent
    // test processes do not collide.
    return name + std::to_wstring(::GetCurrentProcessId());
}

bool IsFolder(const std::wstring& path)
{
    DWORD attributes = ::GetFileAttributesW(path.c_str());
    // INVALID_FILE_ATTRIBUTES has every bit set, including the directory bit, so it must be ruled
    // out first.
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY);
}

bool IsFile(const std::wstring& path)
{
    DWORD attributes = ::GetFileAttributesW(path.c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && !(attributes & FILE_ATTRIBUTE_DIRECTORY);
}

void WriteFile(const std::wstring& path, const char* content)
{
    // Binary mode keeps the content byte for byte. The temporary stream closes the file at the end
    // of the statement.
    std::ofstream(std::filesystem::path(path), std::ios::binary) << content;
}

std::string ReadFile(const std::wstring& path)
{
    std::ifstream file(std::filesystem::path(path), std::ios::binary);
    // Reads the whole file; a file that cannot be opened gives an empty string.
    return std::string(std::istreambuf_iterator<char>(file), {});
}

std::wstring KnownFolder(const KNOWNFOLDERID& id)
{
    wchar_t* path = nullptr;
    EXPECT_EQ(::SHGetKnownFolderPath(id, 0, nullptr, &path), S_OK);
    // The owner frees the shell's buffer with CoTaskMemFree when the function returns, after the
    // return value has been copied from it. A null pointer gives an empty path.
    std::unique_ptr<wchar_t, decltype(&::CoTaskMemFree)> owner(path, &::CoTaskMemFree);
    return path ? path : L"";
}

TEST(MakeFolderName, MakesAnySafeForAFolder)
{
    // Leading and trailing blanks and trailing dots are removed, and reserved path characters and
    // tabs become underscores. Reserved device names such as CON or LPT9 get an underscore, in any
    // case and with or without an extension; COM0 and CONSOLE are not reserved. A name made only
    // of dots becomes empty.
    const std::pair<std::wstring, std::wstring> cases[] = {
        {L"Quorvex", L"Quorvex"},
        {L"  Brenmoor Ltd. ", L"Brenmoor Ltd"},
        {L"A/B\\C:D*E?F\"G<H>I|J", L"A_B_C_D_E_F_G_H_I_J"},
        {L"Tab\there", L"Tab_here"},
        {L"CON", L"CON_"},
        {L"con.txt", L"con_.txt"},
        {L"Lpt9", L"Lpt9_"},
        {L"COM0", L"COM0"},
        {L"CONSOLE", L"CONSOLE"},
        {L"...", L""},
        {L"", L""},
    };
    for (const auto& [text, folder] : cases)
        EXPECT_EQ(MakeFolderName(text), folder) << text;
}

TEST(MakeCompanyFolderName, CutsAtTheFirstSeparator)
{
    // The company name is cut at the first comma, semicolon or opening parenthesis, and the rest
    // follows the folder-name rules. A cut that leaves a reserved name gets an underscore, a cut
    // that leaves nothing is empty, and a dot inside a name is kept.
    const std::pair<std::wstring, std::wstring> cases[] = {
        {L"Brenmoor", L"Brenmoor"},
        {L"Brenmoor, Inc.", L"Brenmoor"},
        {L"Brenmoor; Europe", L"Brenmoor"},
        {L"Brenmoor (Europe) Ltd", L"Brenmoor"},
        {L"Brenmoor Ltd.", L"Brenmoor Ltd"},
        {L"Brenmoor.com", L"Brenmoor.com"},
        {L"Nul, Inc.", L"Nul_"},
        {L", Inc.", L""},
    };
    for (const auto& [company, folder] : cases)
        EXPECT_EQ(MakeCompanyFolderName(company), folder) << company;
}

// Each parameter pairs an AppDataKind with the known folder it is expected to live under.
class AppDataFolderTest : public testing::TestWithParam<std::pair<AppDataKind, const KNOWNFOLDERID*>> {
protected:
    void TearDown() override
    {
        // Removes the whole company folder. This is skipped when the base folder was not found,
        // because the path would then be relative.
        if (!m_base.empty())
            DeleteFiles({m_base + L"\\" + m_company});
    }

    std::wstring m_company = Unique(L"QxCompany");
    std::wstring m_product = Unique(L"QxProduct");
    std::wstring m_base = KnownFolder(*GetParam().second);
};

TEST_P(AppDataFolderTest, CreatesTheFoldersAndAcceptsExistingOnes)
{
    std::wstring expected = m_base + L"\\" + m_company + L"\\" + m_product;
    std::wstring path;
    // The company is passed with a suffix after a comma, which is cut off, so the folder carries
    // the plain name. The second call passes the plain name and must find the same folders, which
    // now exist.
    ASSERT_TRUE(GetAppDataFolder(GetParam().first, m_company + L", Inc.", m_product, path)) << ::GetLastError();
    EXPECT_EQ(path, expected);
    EXPECT_TRUE(IsFolder(path));

    std::wstring again;
    ASSERT_TRUE(GetAppDataFolder(GetParam().first, m_company, m_product, again)) << ::GetLastError();
    EXPECT_EQ(again, expected);
}

TEST_P(AppDataFolderTest, FailsWhereAFileHasTheFoldersName)
{
    std::wstring company = m_base + L"\\" + m_company;
    // A file with the product's name inside the company folder blocks creating the product folder.
    ASSERT_TRUE(::CreateDirectoryW(company.c_str(), nullptr));
    WriteFile(company + L"\\" + m_product, "not a folder");
    std::wstring path = L"unchanged";
    EXPECT_FALSE(GetAppDataFolder(GetParam().first, m_company, m_product, path));
    EXPECT_EQ(::GetLastError(), static_cast<DWORD>(ERROR_ALREADY_EXISTS));
    // On failure the output is left untouched.
    EXPECT_EQ(path, L"unchanged");
}

INSTANTIATE_TEST_SUITE_P(Kinds, AppDataFolderTest,
                         testing::Values(std::make_pair(AppDataKind::Local, &FOLDERID_LocalAppData),
                                         std::make_pair(AppDataKind::Roaming, &FOLDERID_RoamingAppData),
                                         std::make_pair(AppDataKind::AllUsers, &FOLDERID_ProgramData)));

TEST(AppDataFolder, RefusesNamesThatLeaveNothing)
{
    std::wstring path;
    // A company name cut to nothing and a product name reduced to nothing both fail with
    // ERROR_INVALID_NAME.
    EXPECT_FALSE(GetAppDataFolder(AppDataKind::Local, L", Inc.", L"Quorvex", path));
    EXPECT_EQ(::GetLastError(), static_cast<DWORD>(ERROR_INVALID_NAME));
    EXPECT_FALSE(GetAppDataFolder(AppDataKind::Local, L"Brenmoor", L"..", path));
    EXPECT_EQ(::GetLastError(), static_cast<DWORD>(ERROR_INVALID_NAME));
}

TEST(AppDataFolder, UsesTheNamesOfTheProgramsVersionResource)
{
    CVersionInfo version;
    std::wstring path;
    if (!version.Load({})) {  // a program without a version resource has no folder
        EXPECT_FALSE(GetAppDataFolder(AppDataKind::Local, path));
        return;
    }
    std::wstring expected;
    // The single-argument overload must give the same folder as the explicit one fed with the
    // CompanyName and ProductName strings.
    ASSERT_TRUE(GetAppDataFolder(AppDataKind::Local, version.GetString(L"CompanyName"),
                                 version.GetString(L"ProductName"), expected));
    ASSERT_TRUE(GetAppDataFolder(AppDataKind::Local, path));
    EXPECT_EQ(path, expected);
}

TEST(GetProgramFile, RelativeNamesLiveInTheProgramsFolder)
{
    std::wstring program;
    ASSERT_TRUE(GetModulePath(nullptr, program));
    // The folder keeps its trailing backslash, so names join onto it directly.
    std::wstring folder = program.substr(0, program.find_last_of(L'\\') + 1);
    // Relative names, including names with subfolders, are joined to the program's folder. Drive
    // and UNC paths are returned as they are.
    const std::pair<std::wstring, std::wstring> cases[] = {
        {L"Quorvex.ini", folder + L"Quorvex.ini"},
        {L"sub\\x.txt", folder + L"sub\\x.txt"},
        {L"C:\\other\\x.txt", L"C:\\other\\x.txt"},
        {L"\\\\server\\share\\x.txt", L"\\\\server\\share\\x.txt"},
    };
    for (const auto& [name, expected] : cases) {
        std::wstring path;
        ASSERT_TRUE(GetProgramFile(name, path));
        EXPECT_EQ(path, expected);
    }
}

class AppPathTest : public testing::Test {
protected:
    // Deleting the key under HKEY_LOCAL_MACHINE undoes Register. Register asserts success, so
    // these tests need write access there.
    void TearDown() override { ::RegDeleteKeyW(HKEY_LOCAL_MACHINE, m_key.c_str()); }

    void Register(DWORD type, const std::wstring& value)
    {
        // The byte count includes the terminating null.
        ASSERT_EQ(::RegSetKeyValueW(HKEY_LOCAL_MACHINE, m_key.c_str(), nullptr, type, value.c_str(),
                                    static_cast<DWORD>((value.size() + 1) * sizeof(wchar_t))),
                  ERROR_SUCCESS);
    }

    std::wstring m_program = Unique(L"qxtool") + L".exe";
    std::wstring m_key = L"Software\\Microsoft\\Windows\\CurrentVersion\\App Paths\\" + m_program;
};

TEST_F(AppPathTest, RemovesQuotesAndExpandsTheEnvironment)
{
    ::SetEnvironmentVariableW(L"QX_TOOL_HOME", L"C:\\Program Files\\Qx Tools");
    // Both value types are expected to have their environment variables expanded and their
    // surrounding quotes removed.
    for (DWORD type : {REG_SZ, REG_EXPAND_SZ}) {
        Register(type, L"\"%QX_TOOL_HOME%\\" + m_program + L"\"");
        std::wstring path;
        ASSERT_TRUE(FindAppPath(m_program, path)) << ::GetLastError();
        EXPECT_EQ(path, L"C:\\Program Files\\Qx Tools\\" + m_program) << type;
    }
}

TEST_F(AppPathTest, UnknownProgramFails)
{
    std::wstring path;
    // Nothing is registered in this test, so the lookup fails with ERROR_FILE_NOT_FOUND.
    EXPECT_FALSE(FindAppPath(m_program, path));
    EXPECT_EQ(::GetLastError(), static_cast<DWORD>(ERROR_FILE_NOT_FOUND));
}

TEST_F(AppPathTest, NoProgramMeansThisProgram)
{
    std::wstring own;
    ASSERT_TRUE(GetModulePath(nullptr, own));
    std::wstring path;
    // An empty program name gives this process's own module path.
    ASSERT_TRUE(FindAppPath({}, path));
    EXPECT_EQ(path, own);
}

TEST(MakeFullPath, ExpandsAndCanonicalises)
{
    ::SetEnvironmentVariableW(L"QX_BASE", L"C:\\qx\\base");
    wchar_t current[MAX_PATH] = {};
    ::GetCurrentDirectoryW(MAX_PATH, current);
    std::wstring here = current;
    // The root of a drive already ends in a backslash. Other folders get one, so the relative case
    // can be joined.
    if (here.back() != L'\\')
        here += L'\\';
    // Each 300-character part is longer than MAX_PATH on its own, so the helper must not be
    // limited to 260 characters.
    std::wstring deep(300, L'd');  // longer than the old path limit
    // Environment variables are expanded, . and .. are removed, and relative paths are resolved
    // against the current folder. UNC paths keep their server and share.
    const std::pair<std::wstring, std::wstring> cases[] = {
        {L"%QX_BASE%\\a\\..\\b.txt", L"C:\\qx\\base\\b.txt"},
        {L"sub\\.\\f.txt", here + L"sub\\f.txt"},
        {L"D:\\x\\..\\y", L"D:\\y"},
        {L"\\\\server\\share\\x\\..\\y", L"\\\\server\\share\\y"},
        {L"C:\\" + deep + L"\\..\\" + deep + L"\\f", L"C:\\" + deep + L"\\f"},
    };
    for (const auto& [path, expected] : cases) {
        std::wstring full;
        ASSERT_TRUE(MakeFullPath(path, full)) << path;
        EXPECT_EQ(full, expected);
    }
}

TEST(ReplaceDevicePrefix, MatchesWholeDeviceNames)
{
    struct Case {
        const wchar_t* path;
        const wchar_t* device;
        const wchar_t* expected;
    };
    // The device must match without regard to case and must end at a backslash or at the end of
    // the path. HarddiskVolume10 is no match for HarddiskVolume1, and a shorter path or an empty
    // device gives an empty result.
    const Case cases[] = {
        {L"\\Device\\HarddiskVolume1\\dir\\f.exe", L"\\Device\\HarddiskVolume1", L"C:\\dir\\f.exe"},
        {L"\\device\\harddiskvolume1\\f.exe", L"\\Device\\HarddiskVolume1", L"C:\\f.exe"},
        {L"\\Device\\HarddiskVolume1", L"\\Device\\HarddiskVolume1", L"C:"},
        {L"\\Device\\HarddiskVolume10\\f.exe", L"\\Device\\HarddiskVolume1", L""},
        {L"\\Device\\Harddisk", L"\\Device\\HarddiskVolume1", L""},
        {L"\\Device\\Other\\f.exe", L"\\Device\\HarddiskVolume1", L""},
        {L"\\Device\\Other\\f.exe", L"", L""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ReplaceDevicePrefix(c.path, c.device, L"C:"), c.expected) << c.path;
}

TEST(DevicePathToDosPath, FindsTheDriveOfTheDevice)
{
    wchar_t device[1024] = {};
    // The device name behind C: is read from the system, so the test works with any volume layout.
    ASSERT_NE(::QueryDosDeviceW(L"C:", device, 1024), 0u);
    std::wstring path;
    ASSERT_TRUE(DevicePathToDosPath(std::wstring(device) + L"\\windows\\notepad.exe", path));
    // The rest of the path is kept as given, lowercase included.
    EXPECT_EQ(path, L"C:\\windows\\notepad.exe");

    EXPECT_FALSE(DevicePathToDosPath(L"\\Device\\QxNoSuchDevice\\f.exe", path));
    EXPECT_EQ(::GetLastError(), static_cast<DWORD>(ERROR_PATH_NOT_FOUND));
}

TEST(GetTempFile, CreatesNewFilesWithThePrefix)
{
    wchar_t folder[MAX_PATH] = {};
    ::GetTempPathW(MAX_PATH, folder);
    std::wstring first;
    std::wstring second;
    // Two calls with the same prefix must create two different files.
    ASSERT_TRUE(GetTempFile(L"upg", first));
    ASSERT_TRUE(GetTempFile(L"upg", second));
    EXPECT_NE(first, second);
    for (const std::wstring& path : {first, second}) {
        // rfind at position 0 tests that the path starts with the temp folder followed by the
        // prefix.
        EXPECT_EQ(path.rfind(std::wstring(folder) + L"upg", 0), 0u) << path;
        EXPECT_TRUE(IsFile(path));
        ::DeleteFileW(path.c_str());
    }
}

class FileOperationTest : public testing::Test {
protected:
    void SetUp() override
    {
        wchar_t temp[MAX_PATH] = {};
        ::GetTempPathW(MAX_PATH, temp);
        // GetTempPathW returns a path ending in a backslash, so the unique name joins onto it
        // directly.
        m_root = temp + Unique(L"qxfiles");
        ASSERT_TRUE(::CreateDirectoryW(m_root.c_str(), nullptr));
        ASSERT_TRUE(::CreateDirectoryW((m_root + L"\\to").c_str(), nullptr));
    }
    void TearDown() override { DeleteFiles({m_root}); }

    std::wstring m_root;
};

TEST_F(FileOperationTest, CopiesReplacingExistingFiles)
{
    WriteFile(m_root + L"\\a.txt", "new a");
    WriteFile(m_root + L"\\b.txt", "new b");
    WriteFile(m_root + L"\\to\\a.txt", "old a");
    // The existing target file is overwritten, and the sources stay in place.
    ASSERT_TRUE(CopyFiles({m_root + L"\\a.txt", m_root + L"\\b.txt"}, m_root + L"\\to")) << ::GetLastError();
    EXPECT_EQ(ReadFile(m_root + L"\\to\\a.txt"), "new a");
    EXPECT_EQ(ReadFile(m_root + L"\\to\\b.txt"), "new b");
    EXPECT_TRUE(IsFile(m_root + L"\\a.txt"));
}

TEST_F(FileOperationTest, DeletesFoldersWithTheirContents)
{
    ASSERT_TRUE(::CreateDirectoryW((m_root + L"\\to\\deep").c_str(), nullptr));
    WriteFile(m_root + L"\\to\\deep\\f.txt", "x");
    WriteFile(m_root + L"\\single.txt", "x");
    // The folder is deleted with its subfolder and file, in the same call as a plain file.
    ASSERT_TRUE(DeleteFiles({m_root + L"\\to", m_root + L"\\single.txt"})) << ::GetLastError();
    EXPECT_FALSE(IsFolder(m_root + L"\\to"));
    EXPECT_FALSE(IsFile(m_root + L"\\single.txt"));
}

TEST_F(FileOperationTest, MissingSourceFailsAndNothingIsSuccess)
{
    EXPECT_FALSE(CopyFiles({m_root + L"\\missing.txt"}, m_root + L"\\to"));
    // The error code is only required to be nonzero.
    EXPECT_NE(::GetLastError(), static_cast<DWORD>(ERROR_SUCCESS));
    // Empty lists succeed without touching anything.
    EXPECT_TRUE(CopyFiles({}, m_root + L"\\to"));
    EXPECT_TRUE(DeleteFiles({}));
}

}  // namespace
