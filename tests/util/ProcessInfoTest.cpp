#include "util/ProcessInfo.h"

#include "util/UniqueHandle.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cwctype>

namespace {

std::wstring OwnPath()
{
    wchar_t path[MAX_PATH];
    const DWORD length = ::GetModuleFileNameW(nullptr, path, MAX_PATH);
    return std::wstring(path, length);
}

std::wstring FolderOf(const std::wstring& path)
{
    return path.substr(0, path.find_last_of(L'\\'));
}

std::wstring FileNameOf(const std::wstring& path)
{
    return path.substr(path.find_last_of(L'\\') + 1);
}

std::wstring Upper(std::wstring text)
{
    std::transform(text.begin(), text.end(), text.begin(), [](wchar_t c) { return std::towupper(c); });
    return text;
}

std::wstring SystemFile(const wchar_t* name)
{
    wchar_t folder[MAX_PATH];
    const UINT length = ::GetSystemDirectoryW(folder, MAX_PATH);
    return std::wstring(folder, length) + L'\\' + name;
}

const CProcessInfo* FindId(const std::vector<CProcessInfo>& processes, DWORD id)
{
    auto it = std::find_if(processes.begin(), processes.end(),
                           [id](const CProcessInfo& p) { return p.m_id == id; });
    return it == processes.end() ? nullptr : &*it;
}

bool ContainsSelf(const std::wstring& pathOrFolder)
{
    std::vector<CProcessInfo> processes;
    EXPECT_EQ(FindProcesses(pathOrFolder, processes), S_OK);
    return FindId(processes, ::GetCurrentProcessId()) != nullptr;
}

TEST(FindProcesses, FindsThisProcessByItsPathInAnyCase)
{
    std::vector<CProcessInfo> processes;
    ASSERT_EQ(FindProcesses(Upper(OwnPath()), processes), S_OK);
    const CProcessInfo* self = FindId(processes, ::GetCurrentProcessId());
    ASSERT_NE(self, nullptr);
    EXPECT_EQ(_wcsicmp(self->m_imagePath.c_str(), OwnPath().c_str()), 0) << testing::PrintToString(self->m_imagePath);

    wchar_t user[256];
    DWORD size = 256;
    ASSERT_TRUE(::GetUserNameW(user, &size));
    EXPECT_EQ(self->m_accountName, user);
}

TEST(FindProcesses, KeepsOnlyTheGivenPathOrTheProcessesBelowTheFolder)
{
    const std::wstring folder = FolderOf(OwnPath());
    const struct {
        std::wstring pathOrFolder;
        bool containsSelf;
    } cases[] = {
        {OwnPath(), true},
        {folder, true},
        {folder + L'\\', true},
        {Upper(folder), true},
        {FolderOf(folder), true},                        // a folder further up
        {folder.substr(0, folder.size() - 1), false},    // not a whole folder name
        {OwnPath().substr(0, OwnPath().size() - 1), false},  // a shorter file name
        {SystemFile(L"services.exe"), false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ContainsSelf(c.pathOrFolder), c.containsSelf) << testing::PrintToString(c.pathOrFolder);
}

TEST(FindProcesses, FolderMatchesWholeFolderNamesOnly)
{
    // A folder named like this program without ".exe" is a prefix of the
    // program's path, but the program does not lie in it.
    const std::wstring path = OwnPath();
    const std::wstring folder = path.substr(0, path.size() - 4);
    ASSERT_TRUE(::CreateDirectoryW(folder.c_str(), nullptr) || ::GetLastError() == ERROR_ALREADY_EXISTS);
    const bool found = ContainsSelf(folder);
    ::RemoveDirectoryW(folder.c_str());
    EXPECT_FALSE(found);
}

TEST(FindProcesses, EmptyPathKeepsEveryProcess)
{
    std::vector<CProcessInfo> processes;
    ASSERT_EQ(FindProcesses(L"", processes), S_OK);
    EXPECT_NE(FindId(processes, ::GetCurrentProcessId()), nullptr);
    const std::wstring services = SystemFile(L"services.exe");
    EXPECT_TRUE(std::any_of(processes.begin(), processes.end(), [&](const CProcessInfo& p) {
        return _wcsicmp(p.m_imagePath.c_str(), services.c_str()) == 0;
    }));
}

// The token of this process, and the state of its debug privilege read
// straight from the token.
class DebugPrivilegeTest : public testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(::OpenProcessToken(::GetCurrentProcess(), TOKEN_ADJUST_PRIVILEGES | TOKEN_QUERY,
                                       m_token.put()));
        ASSERT_TRUE(::LookupPrivilegeValueW(nullptr, L"SeDebugPrivilege", &m_luid));
    }

    bool IsEnabled() const
    {
        DWORD size = 0;
        ::GetTokenInformation(m_token.get(), TokenPrivileges, nullptr, 0, &size);
        std::vector<BYTE> buffer(size);
        EXPECT_TRUE(::GetTokenInformation(m_token.get(), TokenPrivileges, buffer.data(), size, &size));
        const auto* privileges = reinterpret_cast<const TOKEN_PRIVILEGES*>(buffer.data());
        for (DWORD i = 0; i < privileges->PrivilegeCount; ++i) {
            const LUID_AND_ATTRIBUTES& p = privileges->Privileges[i];
            if (p.Luid.LowPart == m_luid.LowPart && p.Luid.HighPart == m_luid.HighPart)
                return (p.Attributes & SE_PRIVILEGE_ENABLED) != 0;
        }
        ADD_FAILURE() << "the token does not hold the debug privilege";
        return false;
    }

    UniqueKernelHandle m_token;
    LUID m_luid{};
};

TEST_F(DebugPrivilegeTest, EnablePrivilegeSwitchesItAndReportsThePreviousState)
{
    bool wasEnabled = true;
    ASSERT_TRUE(EnablePrivilege(m_token.get(), L"SeDebugPrivilege", false));
    EXPECT_FALSE(IsEnabled());
    ASSERT_TRUE(EnablePrivilege(m_token.get(), L"SeDebugPrivilege", true, &wasEnabled));
    EXPECT_TRUE(IsEnabled());
    EXPECT_FALSE(wasEnabled);
    ASSERT_TRUE(EnablePrivilege(m_token.get(), L"SeDebugPrivilege", true, &wasEnabled));
    EXPECT_TRUE(wasEnabled);
    ASSERT_TRUE(EnablePrivilege(m_token.get(), L"SeDebugPrivilege", false, &wasEnabled));
    EXPECT_TRUE(wasEnabled);
    EXPECT_FALSE(IsEnabled());
}

TEST_F(DebugPrivilegeTest, EnablePrivilegeFailsForAnUnknownName)
{
    EXPECT_FALSE(EnablePrivilege(m_token.get(), L"SeNoSuchPrivilege", true));
    EXPECT_EQ(::GetLastError(), static_cast<DWORD>(ERROR_NO_SUCH_PRIVILEGE));
}

TEST_F(DebugPrivilegeTest, FindProcessesLeavesItAsItWas)
{
    for (const bool enabled : {false, true}) {
        ASSERT_TRUE(EnablePrivilege(m_token.get(), L"SeDebugPrivilege", enabled));
        std::vector<CProcessInfo> processes;
        ASSERT_EQ(FindProcesses(L"", processes), S_OK);
        EXPECT_EQ(IsEnabled(), enabled);
    }
    EnablePrivilege(m_token.get(), L"SeDebugPrivilege", false);
}

// Runs with the system folder as the current folder, where services.exe
// lies and this program does not.
class IsProgramRunningInSystemFolder : public testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_NE(::GetCurrentDirectoryW(MAX_PATH, m_saved), 0u);
        ASSERT_TRUE(::SetCurrentDirectoryW(FolderOf(SystemFile(L"services.exe")).c_str()));
    }
    void TearDown() override { ::SetCurrentDirectoryW(m_saved); }

private:
    wchar_t m_saved[MAX_PATH]{};
};

TEST_F(IsProgramRunningInSystemFolder, BareNameLooksOnlyInTheProgramsFolder)
{
    EXPECT_TRUE(IsProgramRunning(FileNameOf(OwnPath())));
    EXPECT_TRUE(IsProgramRunning(SystemFile(L"services.exe")));
    EXPECT_TRUE(IsProgramRunning(L".\\services.exe"));
    EXPECT_FALSE(IsProgramRunning(L"services.exe"));
}

TEST(IsProgramRunning, RelativePathIsTakenFromTheCurrentFolder)
{
    const std::wstring folder = FolderOf(OwnPath());
    wchar_t saved[MAX_PATH];
    ASSERT_NE(::GetCurrentDirectoryW(MAX_PATH, saved), 0u);
    ASSERT_TRUE(::SetCurrentDirectoryW(FolderOf(folder).c_str()));
    const std::wstring relative = L".\\" + FileNameOf(folder) + L'\\' + FileNameOf(OwnPath());
    const bool running = IsProgramRunning(relative);
    const bool elsewhere = IsProgramRunning(L"..\\" + FileNameOf(OwnPath()));
    ::SetCurrentDirectoryW(saved);
    EXPECT_TRUE(running);
    EXPECT_FALSE(elsewhere);
}

}  // namespace
