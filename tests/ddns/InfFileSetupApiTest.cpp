// The INF reader against the system's own INF parser, on the same files.
#include <windows.h>
#include <setupapi.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "InfCases.h"
#include "InfReaderAdapter.h"
#include "ddns/InfFile.h"

namespace {

constexpr std::wstring_view kVersionHeader = L"[Version]\r\nSignature=\"$Windows NT$\"\r\n";

// The system's parser behind the operations inf_cases::Dump uses.
struct SetupApiReader {
    using Line = INFCONTEXT;
    HINF inf;

    bool FindFirstLine(const std::wstring& section, Line& line)
    {
        return SetupFindFirstLineW(inf, section.c_str(), nullptr, &line) != FALSE;
    }
    bool FindNextLine(Line& line) { return SetupFindNextLine(&line, &line) != FALSE; }
    size_t FieldCount(const Line& line) { return SetupGetFieldCount(const_cast<Line*>(&line)); }
    bool StringField(const Line& line, size_t index, std::wstring& text)
    {
        wchar_t buffer[4096];
        DWORD size = 0;
        if (!SetupGetStringFieldW(const_cast<Line*>(&line), static_cast<DWORD>(index), buffer, 4096, &size))
            return false;
        text = buffer;
        return true;
    }
};

class InfAgainstSetupApi : public testing::Test {
protected:
    void TearDown() override
    {
        if (m_inf != INVALID_HANDLE_VALUE)
            SetupCloseInfFile(m_inf);
        std::filesystem::remove(m_path);
    }

    // Writes the text as a UTF-16 file and opens it with the system's parser.
    bool OpenSystem(std::wstring_view text, DWORD style, UINT& errorLine)
    {
        m_path = std::filesystem::temp_directory_path() /
                 ("qx-setupapi-" + std::string(testing::UnitTest::GetInstance()->current_test_info()->name()) + ".inf");
        {
            std::ofstream out(m_path, std::ios::binary);
            out.write("\xFF\xFE", 2);
            out.write(reinterpret_cast<const char*>(text.data()), static_cast<std::streamsize>(text.size() * 2));
        }
        if (m_inf != INVALID_HANDLE_VALUE)
            SetupCloseInfFile(m_inf);
        m_inf = SetupOpenInfFileW(m_path.c_str(), nullptr, style, &errorLine);
        return m_inf != INVALID_HANDLE_VALUE;
    }

    HINF m_inf = INVALID_HANDLE_VALUE;
    std::filesystem::path m_path;
};

TEST_F(InfAgainstSetupApi, SameLinesAndFields)
{
    for (const auto& c : inf_cases::TextCases()) {
        SCOPED_TRACE(c.name);
        const std::wstring text = std::wstring(kVersionHeader) + std::wstring(c.text);
        UINT errorLine = 0;
        ASSERT_TRUE(OpenSystem(text, INF_STYLE_WIN4, errorLine)) << std::hex << GetLastError();
        CInfFile file;
        ASSERT_TRUE(file.Parse(text));
        SetupApiReader system{m_inf};
        InfReaderAdapter own{file};
        const auto sections = file.GetSectionNames();
        EXPECT_EQ(inf_cases::Dump(system, sections), c.dump);
        EXPECT_EQ(inf_cases::Dump(own, sections), c.dump);

        // Every line's own key finds the same line in both.
        for (const auto& section : sections) {
            INFCONTEXT line;
            for (bool ok = SetupFindFirstLineW(m_inf, section.c_str(), nullptr, &line); ok;
                 ok = SetupFindNextLine(&line, &line)) {
                std::wstring key;
                if (!system.StringField(line, 0, key))
                    continue;
                INFCONTEXT found;
                CInfFile::Context ownFound;
                if (!SetupFindFirstLineW(m_inf, section.c_str(), key.c_str(), &found) ||
                    !file.FindFirstLine(section, key, ownFound)) {
                    ADD_FAILURE() << "key not found in both";
                    continue;
                }
                EXPECT_EQ(found.Line, ownFound.line);
            }
        }
    }
}

TEST_F(InfAgainstSetupApi, SameSyntaxErrors)
{
    for (const auto& c : inf_cases::ErrorCases()) {
        SCOPED_TRACE(c.name);
        UINT errorLine = 0;
        EXPECT_FALSE(OpenSystem(c.text, INF_STYLE_OLDNT, errorLine));
        EXPECT_EQ(GetLastError(), c.error);
        EXPECT_EQ(errorLine, c.line);
    }
}

TEST_F(InfAgainstSetupApi, SameIntegers)
{
    UINT errorLine = 0;
    ASSERT_TRUE(OpenSystem(std::wstring(kVersionHeader) + inf_cases::IntCasesText(), INF_STYLE_WIN4, errorLine));
    INFCONTEXT line;
    ASSERT_TRUE(SetupFindFirstLineW(m_inf, L"Ints", nullptr, &line));
    for (const auto& c : inf_cases::IntCases()) {
        SCOPED_TRACE(std::string(c.text.begin(), c.text.end()));
        INT value = -12345;
        EXPECT_EQ(SetupGetIntField(&line, 1, &value) != FALSE, c.ok);
        if (c.ok)
            EXPECT_EQ(value, c.value);
        SetupFindNextLine(&line, &line);
    }
}

}  // namespace
