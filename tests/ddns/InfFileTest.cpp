#include "ddns/InfFile.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>

#include "InfCases.h"
#include "InfReaderAdapter.h"

namespace {

TEST(InfFile, LinesAndFieldsAsTheSystemReadsThem)
{
    for (const auto& c : inf_cases::TextCases()) {
        SCOPED_TRACE(c.name);
        CInfFile file;
        ASSERT_TRUE(file.Parse(c.text));
        InfReaderAdapter reader{file};
        EXPECT_EQ(inf_cases::Dump(reader, file.GetSectionNames()), c.dump);
    }
}

TEST(InfFile, SyntaxErrorsNameTheirLine)
{
    for (const auto& c : inf_cases::ErrorCases()) {
        SCOPED_TRACE(c.name);
        CInfFile file;
        EXPECT_FALSE(file.Parse(c.text));
        EXPECT_FALSE(file.IsOpen());
        EXPECT_EQ(file.GetLastError(), c.error);
        EXPECT_EQ(file.GetErrorLine(), c.line);
    }
}

TEST(InfFile, IntegerFields)
{
    CInfFile file;
    ASSERT_TRUE(file.Parse(inf_cases::IntCasesText()));
    CInfFile::Context line;
    ASSERT_TRUE(file.FindFirstLine(L"Ints", line));
    for (const auto& c : inf_cases::IntCases()) {
        SCOPED_TRACE(std::string(c.text.begin(), c.text.end()));
        int32_t value = -12345;
        EXPECT_EQ(file.GetIntField(line, 1, value), c.ok);
        if (c.ok)
            EXPECT_EQ(value, c.value);
        else
            EXPECT_EQ(file.GetLastError(), inf_error::kInvalidData);
        file.FindNextLine(line);
    }
}

TEST(InfFile, FindsLinesByKeyWithoutRegardToCase)
{
    CInfFile file;
    ASSERT_TRUE(file.Parse(L"[Service]\nResponse=a\nOther=x\nRESPONSE=b\nNo,key\n[service]\nresponse=c\n"
                           L"Two%k%=v\n[Strings]\nk=Subst\n"));
    CInfFile::Context line;
    std::wstring text;
    std::vector<std::wstring> found;
    for (bool ok = file.FindFirstLine(L"SERVICE", L"response", line); ok; ok = file.FindNextMatchLine(line, L"Response")) {
        ASSERT_TRUE(file.GetStringField(line, 1, text));
        found.push_back(text);
    }
    EXPECT_EQ(found, (std::vector<std::wstring>{L"a", L"b", L"c"}));
    EXPECT_EQ(file.GetLastError(), inf_error::kLineNotFound);

    ASSERT_TRUE(file.FindFirstLine(L"Service", L"twosubst", line));
    ASSERT_TRUE(file.GetStringField(line, 1, text));
    EXPECT_EQ(text, L"v");

    EXPECT_FALSE(file.FindFirstLine(L"Service", L"No", line)) << "a line of two values has no key";
    EXPECT_FALSE(file.FindFirstLine(L"Missing", line));
    EXPECT_EQ(file.GetLastError(), inf_error::kLineNotFound);
}

TEST(InfFile, FieldsOutsideTheLineFail)
{
    CInfFile file;
    ASSERT_TRUE(file.Parse(L"[S]\nk=a,b\n"));
    CInfFile::Context line;
    ASSERT_TRUE(file.FindFirstLine(L"S", line));
    std::wstring text = L"unchanged";
    int32_t value = 0;
    EXPECT_EQ(file.GetFieldCount(line), 2u);
    EXPECT_FALSE(file.GetStringField(line, 3, text));
    EXPECT_EQ(file.GetLastError(), inf_error::kInvalidParameter);
    EXPECT_EQ(text, L"unchanged");
    EXPECT_FALSE(file.GetIntField(line, 3, value));
    EXPECT_FALSE(file.FindNextLine(line));

    CInfFile::Context bogus{7, 7};
    EXPECT_EQ(file.GetFieldCount(bogus), 0u);
    EXPECT_FALSE(file.GetStringField(bogus, 1, text));
}

TEST(InfFile, ControlZEndsTheText)
{
    CInfFile file;
    ASSERT_TRUE(file.Parse(std::wstring(L"[S]\nk=v\n\x1A[T]\nx=1\n")));
    CInfFile::Context line;
    EXPECT_TRUE(file.FindFirstLine(L"S", line));
    EXPECT_FALSE(file.FindFirstLine(L"T", line));
}

TEST(InfFile, DecodesByteOrderMarksAndTheWesternCodePage)
{
    const uint8_t utf16[] = {0xFF, 0xFE, 'k', 0, '=', 0, 0xE9, 0, 0xAC, 0x20};
    EXPECT_EQ(CInfFile::Decode(utf16), L"k=\u00E9\u20AC");
    const uint8_t utf8[] = {0xEF, 0xBB, 0xBF, 'k', '=', 0xC3, 0xA9};
    EXPECT_EQ(CInfFile::Decode(utf8), L"k=\u00E9");
    const uint8_t ansi[] = {'k', '=', 0xE9, 0x80, 0x81};
    EXPECT_EQ(CInfFile::Decode(ansi), L"k=\u00E9\u20AC\u0081");
    const uint8_t odd[] = {0xFF, 0xFE, 'k', 0, '='};  // a half character at the end is dropped
    EXPECT_EQ(CInfFile::Decode(odd), L"k");
}

class InfFileOnDisk : public testing::Test {
protected:
    void SetUp() override
    {
        m_path = std::filesystem::temp_directory_path() /
                 ("qx-inf-" + std::string(testing::UnitTest::GetInstance()->current_test_info()->name()) + ".inf");
    }
    void TearDown() override { std::filesystem::remove(m_path); }
    void Write(const std::string& bytes)
    {
        std::ofstream(m_path, std::ios::binary) << bytes;
    }
    std::filesystem::path m_path;
};

TEST_F(InfFileOnDisk, OpensAndRefuses)
{
    CInfFile file;
    EXPECT_FALSE(file.Open(m_path));
    EXPECT_EQ(file.GetLastError(), inf_error::kFileNotFound);

    Write("\xEF\xBB\xBF[S]\r\nk=\xC3\xA9\r\n");
    ASSERT_TRUE(file.Open(m_path));
    CInfFile::Context line;
    std::wstring text;
    ASSERT_TRUE(file.FindFirstLine(L"s", L"K", line));
    ASSERT_TRUE(file.GetStringField(line, 1, text));
    EXPECT_EQ(text, L"\u00E9");

    Write("[S]\r\n" + std::string(CInfFile::kMaxFileSize, ';'));
    EXPECT_FALSE(file.Open(m_path));
    EXPECT_EQ(file.GetLastError(), inf_error::kFileTooLarge);
    EXPECT_FALSE(file.IsOpen());
}

}  // namespace
