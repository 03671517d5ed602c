#include "util/Module.h"

#include "tests/util/BuiltProgram.h"
#include "util/Folders.h"

#include <gtest/gtest.h>

#include <string>

namespace {

bool SamePath(const std::wstring& a, const std::wstring& b)
{
    return ::CompareStringOrdinal(a.c_str(), -1, b.c_str(), -1, TRUE) == CSTR_EQUAL;
}

TEST(LoadSystemLibrary, BareNamesComeFromTheSystemDirectory)
{
    UniqueModule module = LoadSystemLibrary(L"version.dll");
    ASSERT_TRUE(module);
    std::wstring path;
    ASSERT_TRUE(GetModulePath(module.get(), path));
    EXPECT_TRUE(SamePath(path, GetSystemFolder() + L"\\version.dll")) << path;
}

// A library that exists only in the current directory.
class LocalLibraryTest : public testing::Test {
protected:
    void SetUp() override
    {
        wchar_t temp[MAX_PATH] = {};
        ::GetTempPathW(MAX_PATH, temp);
        m_file = std::wstring(temp) + m_name;
        ASSERT_TRUE(::CopyFileW(BuiltProgramPath().c_str(), m_file.c_str(), FALSE)) << "build Quorvex.exe first";
        ::GetCurrentDirectoryW(MAX_PATH, m_oldDirectory);
        ::SetCurrentDirectoryW(temp);
    }
    void TearDown() override
    {
        ::SetCurrentDirectoryW(m_oldDirectory);
        ::DeleteFileW(m_file.c_str());
    }

    std::wstring m_name = L"qxlocal" + std::to_wstring(::GetCurrentProcessId()) + L".exe";
    std::wstring m_file;
    wchar_t m_oldDirectory[MAX_PATH] = {};
};

TEST_F(LocalLibraryTest, BareNameIgnoresTheCurrentDirectoryButPathsAreTaken)
{
    EXPECT_FALSE(LoadSystemLibrary(m_name, LOAD_LIBRARY_AS_DATAFILE));
    EXPECT_TRUE(LoadSystemLibrary(m_file, LOAD_LIBRARY_AS_DATAFILE));
    EXPECT_TRUE(LoadSystemLibrary(L".\\" + m_name, LOAD_LIBRARY_AS_DATAFILE));
}

TEST(CModule, FindsEntryPoints)
{
    CModule kernel;
    ASSERT_TRUE(kernel.Load(L"kernel32.dll"));
    using GetCurrentProcessIdFunction = DWORD(WINAPI*)();
    auto getId = kernel.GetProc<GetCurrentProcessIdFunction>("GetCurrentProcessId");
    ASSERT_NE(getId, nullptr);
    EXPECT_EQ(getId(), ::GetCurrentProcessId());
    EXPECT_EQ(kernel.GetProc<GetCurrentProcessIdFunction>("QxNoSuchFunction"), nullptr);

    CModule empty;
    EXPECT_FALSE(empty);
    EXPECT_EQ(empty.GetProc<GetCurrentProcessIdFunction>("GetCurrentProcessId"), nullptr);
}

}  // namespace
