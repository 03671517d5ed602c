/*
 * Checks the conversion between Win32 error codes and HRESULTs, and the wording of error text. The
 * text is the system text without its line end, followed by the code: in decimal for Win32 errors,
 * in eight hex digits for other HRESULTs. A replaceable process-wide formatter is asked first,
 * with the unwrapped Win32 code. The fixture clears it after each test, so later tests see only
 * system text.
 */
#include "util/ErrorText.h"

#include <gtest/gtest.h>

namespace {

bool EndsWith(const std::wstring& text, const std::wstring& end)
{
    // The size check keeps the compare offset from underflowing when end is the longer string.
    return text.size() >= end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0;
}

TEST(HresultFromWin32, WrapsErrorsAndKeepsHresults)
{
    EXPECT_EQ(HresultFromWin32(ERROR_SUCCESS), S_OK);
    EXPECT_EQ(static_cast<DWORD>(HresultFromWin32(ERROR_ACCESS_DENIED)), 0x80070005u);
    // 12002 is 0x2EE2, so wrapping gives 0x80070000 | 0x2EE2. A value that already has the failure
    // bit, like E_FAIL, passes through unchanged.
    EXPECT_EQ(static_cast<DWORD>(HresultFromWin32(12002)), 0x80072EE2u);
    EXPECT_EQ(HresultFromWin32(static_cast<DWORD>(E_FAIL)), E_FAIL);
}

TEST(Win32ErrorOf, AcceptsPlainErrorsAndTheWin32Facility)
{
    struct Case {
        DWORD code;
        bool isWin32;
        DWORD error;
    };
    // Plain codes up to 0xFFFF count as Win32 errors; 0x10000 does not fit in 16 bits. An HRESULT
    // is accepted only with both the failure bit and facility 7, and gives its low 16 bits.
    const Case cases[] = {
        {0, true, 0},
        {5, true, 5},
        {0xFFFF, true, 0xFFFF},
        {0x80070005, true, 5},
        {0x80072EE2, true, 12002},
        {0x10000, false, 0},
        {0x80004005, false, 0},  // E_FAIL: facility 0
        {0x00070005, false, 0},  // facility 7 but not a failure
    };
    for (const Case& c : cases) {
        // Preset so that an output left untouched shows up; it is checked only when the code is
        // accepted.
        DWORD error = 0xDEAD;
        EXPECT_EQ(Win32ErrorOf(static_cast<HRESULT>(c.code), error), c.isWin32) << std::hex << c.code;
        if (c.isWin32) {
            EXPECT_EQ(error, c.error) << std::hex << c.code;
        }
    }
}

TEST(GetErrorText, Win32ErrorsEndWithTheDecimalCode)
{
    std::wstring text = GetErrorText(ERROR_ACCESS_DENIED);
    ASSERT_TRUE(EndsWith(text, L" (5)")) << text;
    EXPECT_GT(text.size(), 4u);  // the system's text comes first
    // The same error wrapped as an HRESULT reads the same.
    EXPECT_EQ(GetErrorText(HresultFromWin32(ERROR_ACCESS_DENIED)), text);
}

TEST(GetErrorText, OtherHresultsEndWithEightHexDigits)
{
    std::wstring text = GetErrorText(E_FAIL);
    EXPECT_TRUE(EndsWith(text, L" (0x80004005)")) << text;
    EXPECT_GT(text.size(), 13u);
    // 0x10000 is not a Win32 error and has no system text, so only the zero-padded hex number
    // remains.
    EXPECT_EQ(GetErrorText(0x10000), L"(0x00010000)");
}

TEST(GetErrorText, UnknownCodeGivesOnlyTheNumber)
{
    EXPECT_EQ(GetErrorText(static_cast<HRESULT>(0xA0001234)), L"(0xA0001234)");
    // 0xFFFE passes as a Win32 error, so it prints in decimal as 65534.
    EXPECT_EQ(GetErrorText(0xFFFE), L"(65534)");
}

TEST(GetMessageText, DropsTheLineEndOfTheSystemText)
{
    std::wstring raw = FormatMessageText(nullptr, ERROR_ACCESS_DENIED);
    std::wstring text = GetMessageText(ERROR_ACCESS_DENIED);
    ASSERT_FALSE(text.empty());
    EXPECT_GT(raw.size(), text.size());  // the system's text ends with a line end
    EXPECT_EQ(raw.compare(0, text.size(), text), 0);
    // The last character must not be a carriage return, line feed, tab or blank.
    EXPECT_EQ(std::wstring(L"\r\n\t ").find(text.back()), std::wstring::npos);
}

class ErrorTextFormatterTest : public testing::Test {
protected:
    // The formatter is process-wide, so each test resets it to none.
    void TearDown() override { SetErrorTextFormatter(nullptr); }

    static std::wstring FakeInternetTexts(DWORD code)
    {
        // The trailing blanks and line ends show that the result is trimmed. Empty text for the
        // other codes means the system text is used.
        return code == 12002 ? L"The operation timed out \t\r\n" : L"";
    }
};

TEST_F(ErrorTextFormatterTest, IsAskedFirstWithTheUnwrappedCode)
{
    SetErrorTextFormatter(&FakeInternetTexts);
    EXPECT_EQ(GetErrorText(HresultFromWin32(12002)), L"The operation timed out (12002)");
    EXPECT_EQ(GetErrorText(12002), L"The operation timed out (12002)");
}

TEST_F(ErrorTextFormatterTest, LeavesOtherCodesToTheSystem)
{
    std::wstring before = GetErrorText(ERROR_ACCESS_DENIED);
    SetErrorTextFormatter(&FakeInternetTexts);
    EXPECT_EQ(GetErrorText(ERROR_ACCESS_DENIED), before);
}

}  // namespace
