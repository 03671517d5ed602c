// QxUAC.exe run as Quorvex runs it, and as a user might: its exit code,
// the message box it shows, and what it leaves of the customisation values
// of the machine-wide program key.

#include <windows.h>

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>

#include "tests/support/UiDriver.h"
#include "util/UniqueHandle.h"

namespace {

using namespace std::chrono_literals;

constexpr wchar_t kProgramKey[] = L"SOFTWARE\\Brenmoor\\Quorvex";
constexpr DWORD kFailed = static_cast<DWORD>(-1);

struct Outcome {
    DWORD exitCode = STILL_ACTIVE;
    std::wstring caption, text;   // of the message box, when one was shown
};

class QxUACTest : public testing::Test {
protected:
    void SetUp() override
    {
        wchar_t module[MAX_PATH] = L"";
        GetModuleFileNameW(nullptr, module, MAX_PATH);
        m_tool = module;
        m_tool = m_tool.substr(0, m_tool.find_last_of(L'\\') + 1) + L"QxUAC.exe";
        SetValues();
    }
    void TearDown() override
    {
        // What the tests leave behind must not pose as a customisation.
        RegDeleteKeyValueW(HKEY_LOCAL_MACHINE, kProgramKey, L"About");
        RegDeleteKeyValueW(HKEY_LOCAL_MACHINE, kProgramKey, L"ID");
    }

    static void SetValues()
    {
        for (const wchar_t* name : {L"About", L"ID"}) {
            const std::wstring text = std::wstring(L"Example Corp. ") + name;
            ASSERT_EQ(RegSetKeyValueW(HKEY_LOCAL_MACHINE, kProgramKey, name, REG_SZ, text.c_str(),
                                      static_cast<DWORD>((text.size() + 1) * sizeof(wchar_t))),
                      ERROR_SUCCESS);
        }
    }
    static bool HasValue(const wchar_t* name)
    {
        return RegGetValueW(HKEY_LOCAL_MACHINE, kProgramKey, name, RRF_RT_ANY, nullptr, nullptr, nullptr) ==
               ERROR_SUCCESS;
    }

    // Runs the tool with the arguments, under the token when given one;
    // a message box it shows is read and closed.
    Outcome Run(const std::wstring& arguments, HANDLE token = nullptr)
    {
        std::wstring commandLine = L"\"" + m_tool + L"\"" + (arguments.empty() ? L"" : L" " + arguments);
        STARTUPINFOW startup{};
        startup.cb = sizeof startup;
        PROCESS_INFORMATION process{};
        const BOOL started =
            token ? CreateProcessAsUserW(token, nullptr, commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr,
                                         nullptr, &startup, &process)
                  : CreateProcessW(nullptr, commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr,
                                   &startup, &process);
        Outcome outcome;
        if (!started) {
            ADD_FAILURE() << "cannot start QxUAC.exe: " << GetLastError();
            return outcome;
        }
        UniqueKernelHandle processHandle(process.hProcess), thread(process.hThread);
        // The box, when there is one, belongs to the tool's only thread.
        const auto end = std::chrono::steady_clock::now() + 20s;
        while (WaitForSingleObject(process.hProcess, 50) == WAIT_TIMEOUT && std::chrono::steady_clock::now() < end) {
            HWND box = nullptr;
            const std::wstring text = ui_driver::WaitForMessageBoxText(process.dwThreadId, &box, 100ms);
            if (box) {
                outcome.text = text;
                outcome.caption = ui_driver::WindowText(box);
                PostMessageW(box, WM_COMMAND, IDOK, 0);
            }
        }
        if (WaitForSingleObject(process.hProcess, 0) == WAIT_TIMEOUT) {
            ADD_FAILURE() << "QxUAC.exe did not end";
            TerminateProcess(process.hProcess, 99);
            WaitForSingleObject(process.hProcess, 5000);
        }
        GetExitCodeProcess(process.hProcess, &outcome.exitCode);
        return outcome;
    }

    std::wstring m_tool;
};

TEST_F(QxUACTest, RstRemovesBothValuesAndSucceedsWhenTheyAreAlreadyGone)
{
    for (const wchar_t* argument : {L"rst", L"RST", L"rst"}) {
        SCOPED_TRACE(testing::PrintToString(std::wstring(argument)));
        const Outcome outcome = Run(argument);
        EXPECT_EQ(outcome.exitCode, 0u);
        EXPECT_EQ(outcome.text, L"");
        EXPECT_FALSE(HasValue(L"About"));
        EXPECT_FALSE(HasValue(L"ID"));
    }
}

// A user who is not an administrator: the process token with the
// Administrators group turned into a deny-only group, as Windows gives a
// standard user's or a non-elevated administrator's programs.
UniqueKernelHandle StandardUserToken()
{
    SID_IDENTIFIER_AUTHORITY ntAuthority = SECURITY_NT_AUTHORITY;
    PSID administrators = nullptr;
    if (!AllocateAndInitializeSid(&ntAuthority, 2, SECURITY_BUILTIN_DOMAIN_RID, DOMAIN_ALIAS_RID_ADMINS, 0, 0, 0, 0,
                                  0, 0, &administrators))
        return {};
    HANDLE own = nullptr, restricted = nullptr;
    if (OpenProcessToken(GetCurrentProcess(), TOKEN_ALL_ACCESS, &own)) {
        UniqueKernelHandle ownToken(own);
        SID_AND_ATTRIBUTES disabled{administrators, 0};
        if (!CreateRestrictedToken(own, 0, 1, &disabled, 0, nullptr, 0, nullptr, &restricted))
            restricted = nullptr;
    }
    FreeSid(administrators);
    return UniqueKernelHandle(restricted);
}

TEST_F(QxUACTest, RefusedCallsSayWhyAndChangeNothing)
{
    constexpr wchar_t kInvalid[] = L"Invalid application call.";
    constexpr wchar_t kDenied[] = L"Access Denied. Use an administrator command prompt to run this program.";
    const struct {
        const wchar_t* arguments;
        bool standardUser;
        const wchar_t* text;
    } cases[] = {
        {L"", false, kInvalid},
        {L"rst now", false, kInvalid},
        {L"reset", false, kInvalid},
        {L"/rst", false, kInvalid},
        {L"rst", true, kDenied},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::PrintToString(std::wstring(c.arguments)) + (c.standardUser ? " standard user" : ""));
        UniqueKernelHandle token;
        if (c.standardUser) {
            token = StandardUserToken();
            ASSERT_TRUE(token);
        }
        const Outcome outcome = Run(c.arguments, token.get());
        EXPECT_EQ(outcome.exitCode, kFailed);
        EXPECT_EQ(outcome.caption, L"Quorvex Compatibility Module for UAC");
        EXPECT_EQ(outcome.text, c.text);
        EXPECT_TRUE(HasValue(L"About"));
        EXPECT_TRUE(HasValue(L"ID"));
    }
}

// A key the tool may not write to: the values stay, and the exit code
// says so instead of reporting success.
TEST_F(QxUACTest, RstFailsWhenTheValuesCannotBeRemoved)
{
    HKEY opened = nullptr;
    ASSERT_EQ(RegOpenKeyExW(HKEY_LOCAL_MACHINE, kProgramKey, 0, READ_CONTROL | WRITE_DAC, &opened), ERROR_SUCCESS);
    UniqueRegKey key(opened);
    alignas(DWORD) BYTE original[1024];
    DWORD originalSize = sizeof original;
    ASSERT_EQ(RegGetKeySecurity(key.get(), DACL_SECURITY_INFORMATION, original, &originalSize), ERROR_SUCCESS);
    // Read-only for everyone.
    SECURITY_DESCRIPTOR readOnly{};
    ASSERT_TRUE(InitializeSecurityDescriptor(&readOnly, SECURITY_DESCRIPTOR_REVISION));
    alignas(DWORD) BYTE aclBuffer[256];
    auto* acl = reinterpret_cast<PACL>(aclBuffer);
    ASSERT_TRUE(InitializeAcl(acl, sizeof aclBuffer, ACL_REVISION));
    SID_IDENTIFIER_AUTHORITY worldAuthority = SECURITY_WORLD_SID_AUTHORITY;
    PSID everyone = nullptr;
    ASSERT_TRUE(AllocateAndInitializeSid(&worldAuthority, 1, SECURITY_WORLD_RID, 0, 0, 0, 0, 0, 0, 0, &everyone));
    const BOOL added = AddAccessAllowedAce(acl, ACL_REVISION, KEY_READ | WRITE_DAC, everyone);
    FreeSid(everyone);
    ASSERT_TRUE(added);
    ASSERT_TRUE(SetSecurityDescriptorDacl(&readOnly, TRUE, acl, FALSE));
    ASSERT_EQ(RegSetKeySecurity(key.get(), DACL_SECURITY_INFORMATION, &readOnly), ERROR_SUCCESS);

    const Outcome outcome = Run(L"rst");

    // Writable again for whoever comes next.
    ASSERT_EQ(RegSetKeySecurity(key.get(), DACL_SECURITY_INFORMATION, original), ERROR_SUCCESS);
    EXPECT_EQ(outcome.exitCode, kFailed);
    EXPECT_EQ(outcome.text, L"");
    EXPECT_TRUE(HasValue(L"About"));
    EXPECT_TRUE(HasValue(L"ID"));
}

}  // namespace
