#include "util/VersionInfo.h"

#include "tests/util/BuiltProgram.h"
#include "util/Folders.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace {

TEST(CVersionInfo, ReadsTheProgramsResource)
{
    CVersionInfo version;
    ASSERT_TRUE(version.Load(BuiltProgramPath())) << "build Quorvex.exe first: " << ::GetLastError();
    EXPECT_EQ(version.GetLanguage(), 0x0409);
    EXPECT_EQ(version.GetCodePage(), 1200);
    EXPECT_EQ(version.GetString(L"CompanyName"), L"Brenmoor");
    EXPECT_EQ(version.GetString(L"ProductName"), L"Quorvex");
    EXPECT_EQ(version.GetString(L"OriginalFilename"), L"Quorvex.exe");
    EXPECT_EQ(version.GetString(L"NoSuchValue"), L"");

    // The fixed part and the text are written from the same numbers.
    FileVersion fixed{};
    ASSERT_TRUE(version.GetFixedVersion(fixed));
    EXPECT_EQ(FormatFileVersion(fixed), version.GetString(L"FileVersion"));
    EXPECT_GE(fixed[0], 1);
}

TEST(CVersionInfo, FileWithoutResourceFailsAndForgetsTheOldOne)
{
    wchar_t temp[MAX_PATH] = {};
    ::GetTempPathW(MAX_PATH, temp);
    std::wstring text = temp + std::to_wstring(::GetCurrentProcessId()) + L"qxplain.txt";
    std::ofstream(std::filesystem::path(text)) << "no resources here";

    CVersionInfo version;
    ASSERT_TRUE(version.Load(BuiltProgramPath()));
    EXPECT_FALSE(version.Load(text));
    EXPECT_NE(::GetLastError(), static_cast<DWORD>(ERROR_SUCCESS));
    EXPECT_EQ(version.GetString(L"CompanyName"), L"");
    FileVersion fixed{};
    EXPECT_FALSE(version.GetFixedVersion(fixed));
    ::DeleteFileW(text.c_str());
}

TEST(CVersionInfo, ReadsSystemLibraries)
{
    CVersionInfo version;
    ASSERT_TRUE(version.Load(GetSystemFolder() + L"\\kernel32.dll"));
    EXPECT_FALSE(version.GetString(L"FileVersion").empty());
    FileVersion fixed{};
    ASSERT_TRUE(version.GetFixedVersion(fixed));
    EXPECT_GE(fixed[0], 5);
}

TEST(FormatFileVersion, JoinsThePartsWithDots)
{
    EXPECT_EQ(FormatFileVersion({6, 1, 7601, 65535}), L"6.1.7601.65535");
}

TEST(ShellVersion, ComesFromTheShellLibrary)
{
    DWORD major = 0;
    DWORD minor = 99;
    ASSERT_TRUE(GetShellVersion(major, minor));
    EXPECT_GE(major, 5u);  // every shell since Windows 2000
    EXPECT_LT(minor, 99u);
}

TEST(BrowserVersion, IsTheVersionOfTheBrowserLibrary)
{
    FileVersion version{};
    ASSERT_TRUE(GetBrowserVersion(version));
    EXPECT_GE(version[0], 5);
}

}  // namespace
