/*
 * Tests CIniFile from end to end: values of each kind written through sections and read back from
 * disk, the UTF-16 layout on disk, refusal of files whose first line is wrong, failed writes that
 * leave the old file in place, and the order and removal of sections. Each test gets a new
 * temporary folder, made in SetUp and deleted in TearDown, and a registry sandbox for the password
 * key.
 */
#include "config/IniFile.h"

#include "config/Registry.h"
#include "tests/support/RegistrySandbox.h"
#include "config/Section.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <system_error>

namespace {

namespace fs = std::filesystem;

class IniFileTest : public testing::Test {
protected:
    // Passwords are encrypted under the key of the configuration.
    CRegistrySandbox m_registry{L"QuorvexIniTest"};

    void SetUp() override
    {
        // The process id and the tick count go into the folder name so that test processes running
        // at the same time do not share a folder.
        m_folder = fs::temp_directory_path() / (L"qx-ini-" + std::to_wstring(GetCurrentProcessId()) + L"-" +
                                                 std::to_wstring(GetTickCount64()));
        fs::create_directories(m_folder);
    }
    void TearDown() override
    {
        std::error_code ignored;
        // The error_code overload lets a failed cleanup leave files behind instead of throwing
        // from TearDown.
        fs::remove_all(m_folder, ignored);
    }

    std::wstring PathOf(const wchar_t* name) const { return (m_folder / name).wstring(); }

    // Reads the raw file with no text conversion; a missing file gives an empty vector.
    static std::vector<uint8_t> Bytes(const std::wstring& path)
    {
        std::ifstream in(fs::path(path), std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }

    static void WriteBytes(const std::wstring& path, std::string_view bytes)
    {
        // Writes the narrow bytes as they are, with no byte order mark, so tests can place files
        // in encodings other than the one Write produces.
        std::ofstream(fs::path(path), std::ios::binary) << bytes;
    }

    fs::path m_folder;
};

// wDayOfWeek is left out, so only the fields that were set and stored are compared.
bool SameTime(const SYSTEMTIME& a, const SYSTEMTIME& b)
{
    return a.wYear == b.wYear && a.wMonth == b.wMonth && a.wDay == b.wDay && a.wHour == b.wHour &&
           a.wMinute == b.wMinute && a.wSecond == b.wSecond && a.wMilliseconds == b.wMilliseconds;
}

TEST_F(IniFileTest, EveryValueKindSurvivesWriteAndRead)
{
    const SYSTEMTIME created{2026, 12, 6, 12, 23, 5, 9, 250};
    const std::wstring command = L"\"C:\\Program Files\\x\\run.exe\" %ipaddr";
    const std::wstring password = L"p\u00E4ss w\u00F6rd\"";

    CIniFile out(PathOf(L"config.qcf"));
    out.SetInteger(L"Options", L"Timeout", 45);
    // The cast stores -1 here, so reading it back and casting to DWORD checks that the full 32
    // bits survive.
    out.SetInteger(L"Options", L"Huge", static_cast<int>(0xFFFFFFFFu));
    out.SetString(L"Options", L"ConnectionCmd", command);
    {
        // The one-argument setters write to the current CFileSection; the reads below expect the
        // inner account section under "Home\DNS\ns1.example.net", so its name is joined below this
        // one.
        CFileSection identity(L"Home", true);
        out.SetString(L"UserName", L"Jane");
        out.SetTime(L"CreationDate", created);
        CFileSection account(L"DNS\\ns1.example.net");
        out.SetPassword(L"Password", password);
        out.SetPassword(L"Empty", L"");
        out.SetBinary(L"Blob", {0x3C, 0x00, 0xFF});
    }
    out.Write(L"1.00.1.0");

    CIniFile in(PathOf(L"config.qcf"));
    ASSERT_TRUE(in.Read());
    // Section and key names are given in different case from how they were written, so both
    // lookups must ignore case.
    EXPECT_EQ(in.GetInteger(L"OPTIONS", L"timeout", 0), 45);
    EXPECT_EQ(static_cast<DWORD>(in.GetInteger(L"Options", L"Huge", 0)), 0xFFFFFFFFu);
    EXPECT_EQ(in.GetInteger(L"Options", L"Missing", 7), 7);
    EXPECT_EQ(in.GetString(L"Options", L"ConnectionCmd", L""), command);
    EXPECT_EQ(in.GetString(L"Home", L"UserName", L""), L"Jane");
    SYSTEMTIME read{};
    ASSERT_TRUE(in.GetTime(L"Home", L"CreationDate", read));
    EXPECT_TRUE(SameTime(read, created));
    EXPECT_EQ(in.GetPassword(L"Home\\DNS\\ns1.example.net", L"Password"), password);
    EXPECT_EQ(in.GetPassword(L"Home\\DNS\\ns1.example.net", L"Empty"), L"");
    {
        CFileSection account(L"Home\\DNS\\ns1.example.net", true);
        EXPECT_EQ(in.GetBinary(L"Blob"), (std::vector<BYTE>{0x3C, 0x00, 0xFF}));
        // Read as plain text, the blob shows its letter form: each byte is two letters from 'A' to
        // 'P', low nibble first, so 0x3C becomes "MD".
        EXPECT_EQ(in.GetString(L"Blob"), L"MDAAPP");
    }
    SYSTEMTIME untouched{1999, 1, 5, 1, 0, 0, 0, 0};
    // A missing key returns false and leaves the caller's value as it was.
    EXPECT_FALSE(in.GetTime(L"Home", L"Missing", untouched));
    EXPECT_EQ(untouched.wYear, 1999);
    // The password is stored encrypted, never as its text.
    EXPECT_EQ(in.GetString(L"Home\\DNS\\ns1.example.net", L"Password", L"").find(L"ss"), std::wstring::npos);
}

TEST_F(IniFileTest, WritesUtf16WithByteOrderMarkAndCrLf)
{
    CIniFile out(PathOf(L"layout.qcf"));
    out.SetString(L"Identities", L"Default", L"Home");
    out.Write(L"1.00.1.0");

    const std::vector<uint8_t> bytes = Bytes(PathOf(L"layout.qcf"));
    const std::wstring text = CIniText::Decode(bytes);
    ASSERT_GE(bytes.size(), 12u);
    EXPECT_EQ(std::vector<uint8_t>(bytes.begin(), bytes.begin() + 12),
              (std::vector<uint8_t>{0xFF, 0xFE, 'Q', 0, 'C', 0, 'F', 0, '2', 0, '\r', 0}));
    EXPECT_NE(text.find(L"\r\n; Export version: 1.00.1.0\r\n"), std::wstring::npos);
    EXPECT_NE(text.find(L"\r\n; Export date: "), std::wstring::npos);
    EXPECT_TRUE(text.ends_with(L"\r\n\r\n[Identities]\r\nDefault=Home\r\n"));
    // Write goes through a ".tmp" file next to the target, and that file must be gone after a
    // successful write.
    EXPECT_FALSE(fs::exists(PathOf(L"layout.qcf.tmp")));
}

TEST_F(IniFileTest, RefusesFilesThatAreNotConfigurationFiles)
{
    CIniFile file(PathOf(L"missing.qcf"));
    file.SetString(L"Stale", L"Key", L"value");
    // A failed Read also drops sections that were set before it.
    EXPECT_FALSE(file.Read());
    EXPECT_EQ(file.GetSection(L"Stale"), nullptr);

    // A blank after the magic is enough to reject the file.
    WriteBytes(PathOf(L"blank.qcf"), "QCF2 \r\n[Identities]\r\nDefault=Home\r\n");
    file.SetPath(PathOf(L"blank.qcf"));
    EXPECT_FALSE(file.Read());

    // A file with no byte order mark is still read; blanks and apostrophes around the value are
    // stripped.
    WriteBytes(PathOf(L"ansi.qcf"), "QCF2\r\n[Identities]\r\n Default = 'Home' \r\n");
    file.SetPath(PathOf(L"ansi.qcf"));
    ASSERT_TRUE(file.Read());
    EXPECT_EQ(file.GetString(L"Identities", L"Default", L""), L"Home");
}

TEST_F(IniFileTest, FailedWriteThrowsAndKeepsTheOldFile)
{
    CIniFile out(PathOf(L"no-such-folder\\x.qcf"));
    EXPECT_THROW(out.Write(L"1"), std::system_error);

    WriteBytes(PathOf(L"kept.qcf"), "QCF2\r\n[A]\r\nk=v\r\n");
    fs::create_directory(PathOf(L"kept.qcf.tmp"));   // the temporary file cannot be made
    out.SetPath(PathOf(L"kept.qcf"));
    // The temporary file cannot be created because a folder has its name, so Write throws and the
    // old file must still hold its old content.
    EXPECT_THROW(out.Write(L"1"), std::system_error);
    CIniFile in(PathOf(L"kept.qcf"));
    ASSERT_TRUE(in.Read());
    EXPECT_EQ(in.GetString(L"A", L"k", L""), L"v");
}

TEST_F(IniFileTest, SectionsKeepCreationOrderAndCanBeRemoved)
{
    CIniFile file;
    file.AddSection(L"B").Set(L"k", L"1");
    file.AddSection(L"a");
    // A name that differs only in case returns the existing section instead of adding a new one.
    EXPECT_EQ(&file.AddSection(L"b"), file.GetSection(L"B"));
    file.SetString(L"C", L"k", L"3");
    // Removal ignores case, so "A" removes "a"; an unknown name is ignored.
    file.RemoveSection(L"A");
    file.RemoveSection(L"none");
    ASSERT_EQ(file.GetSections().size(), 2u);
    EXPECT_EQ(file.GetSections()[0]->GetName(), L"B");
    EXPECT_EQ(file.GetSections()[1]->GetName(), L"C");
}

}  // namespace
