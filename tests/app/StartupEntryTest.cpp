/*
 * Tests CStartupEntry. NamesProgram compares a Run value with a program path, ignoring surrounding
 * quotes and letter case. Apply either writes the quoted path under one root and clears the other,
 * or deletes the value under both roots. The fixture points the entry at a per-process Run key,
 * reads and writes that value directly under HKEY_CURRENT_USER and HKEY_LOCAL_MACHINE, and removes
 * both trees in TearDown.
 */
#include "app/StartupEntry.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(StartupEntry, NamesProgramIgnoresQuotesAndCase)
{
    const std::wstring program = L"C:\\Program Files\\Quorvex\\Quorvex.exe";
    EXPECT_TRUE(CStartupEntry::NamesProgram(L"\"C:\\Program Files\\Quorvex\\Quorvex.exe\"", program));
    EXPECT_TRUE(CStartupEntry::NamesProgram(L"c:\\program files\\quorvex\\QUORVEX.EXE", program));
    EXPECT_FALSE(CStartupEntry::NamesProgram(L"\"C:\\Old\\Quorvex.exe\"", program));
    // An empty value never names the program.
    EXPECT_FALSE(CStartupEntry::NamesProgram(L"", program));
}

class StartupEntryTest : public testing::Test {
protected:
    void SetUp() override
    {
        // The process id keeps test runs in different processes from sharing a key.
        m_key = L"Software\\QuorvexStartupTest" + std::to_wstring(GetCurrentProcessId());
        m_runKey = m_key + L"\\Run";
    }
    void TearDown() override
    {
        RegDeleteTreeW(HKEY_CURRENT_USER, m_key.c_str());
        // Both roots are cleared, because Apply can leave the value under either one.
        RegDeleteTreeW(HKEY_LOCAL_MACHINE, m_key.c_str());
    }

    std::wstring Read(HKEY root) const
    {
        wchar_t value[512] = {};
        DWORD size = sizeof value;
        if (RegGetValueW(root, m_runKey.c_str(), L"Quorvex", RRF_RT_REG_SZ, nullptr, value, &size) != ERROR_SUCCESS)
            return L"<none>";
        return value;
    }

    void Write(HKEY root, const std::wstring& text) const
    {
        // The byte count includes the terminating null: a 20-character path gives (20 + 1) * 2 =
        // 42 bytes.
        RegSetKeyValueW(root, m_runKey.c_str(), L"Quorvex", REG_SZ, text.c_str(),
                        static_cast<DWORD>((text.size() + 1) * sizeof(wchar_t)));
    }

    std::wstring m_key, m_runKey;
};

TEST_F(StartupEntryTest, OnWritesTheQuotedPathUnderTheRootAndClearsTheOther)
{
    const CStartupEntry entry(m_runKey);
    Write(HKEY_LOCAL_MACHINE, L"\"C:\\Old\\Quorvex.exe\"");
    // HKEY_CURRENT_USER is the target root here, so the copy written under the machine root
    // beforehand must disappear.
    ASSERT_TRUE(entry.Apply(true, HKEY_CURRENT_USER, L"C:\\Apps\\Quorvex.exe"));
    EXPECT_EQ(Read(HKEY_CURRENT_USER), L"\"C:\\Apps\\Quorvex.exe\"");
    EXPECT_EQ(Read(HKEY_LOCAL_MACHINE), L"<none>");

    // A value that names the program already, in another form, is kept.
    Write(HKEY_CURRENT_USER, L"c:\\apps\\quorvex.exe");
    ASSERT_TRUE(entry.Apply(true, HKEY_CURRENT_USER, L"C:\\Apps\\Quorvex.exe"));
    EXPECT_EQ(Read(HKEY_CURRENT_USER), L"c:\\apps\\quorvex.exe");

    // A global configuration moves it under the machine's root.
    ASSERT_TRUE(entry.Apply(true, HKEY_LOCAL_MACHINE, L"C:\\Apps\\Quorvex.exe"));
    EXPECT_EQ(Read(HKEY_LOCAL_MACHINE), L"\"C:\\Apps\\Quorvex.exe\"");
    EXPECT_EQ(Read(HKEY_CURRENT_USER), L"<none>");
}

TEST_F(StartupEntryTest, OffDeletesUnderBothRoots)
{
    const CStartupEntry entry(m_runKey);
    Write(HKEY_CURRENT_USER, L"\"C:\\Apps\\Quorvex.exe\"");
    Write(HKEY_LOCAL_MACHINE, L"\"C:\\Apps\\Quorvex.exe\"");
    // When the entry is off, the root argument does not limit the delete: the copies under both
    // roots go.
    ASSERT_TRUE(entry.Apply(false, HKEY_CURRENT_USER, L"C:\\Apps\\Quorvex.exe"));
    EXPECT_EQ(Read(HKEY_CURRENT_USER), L"<none>");
    EXPECT_EQ(Read(HKEY_LOCAL_MACHINE), L"<none>");
    // Nothing to delete is no failure.
    EXPECT_TRUE(entry.Apply(false, HKEY_CURRENT_USER, L"C:\\Apps\\Quorvex.exe"));
}

}  // namespace
