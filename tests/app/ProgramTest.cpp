// Quorvex.exe started as a whole: one instance per executable name, the
// close switch and the installer's shut-down broadcast.
//
// Each test runs a copy of the program under a file name of its own, so that
// its instance mutex and notifications touch no other copy.

#include <windows.h>

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <thread>

#include "core/Messages.h"
#include "tests/util/BuiltProgram.h"
#include "util/UniqueHandle.h"

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

constexpr DWORD kEndTimeout = 30000;   // ms

class ProgramTest : public testing::Test {
protected:
    void SetUp() override
    {
        const std::wstring id = std::to_wstring(GetCurrentProcessId());
        const std::wstring name = L"QxRun" + id + L"_" + std::to_wstring(++s_counter);
        m_folder = fs::temp_directory_path() / (L"qx-program-" + id);
        fs::create_directories(m_folder);
        m_program = (m_folder / (name + L".exe")).wstring();
        m_log = (m_folder / (name + L".log")).wstring();
        ASSERT_TRUE(CopyFileW(BuiltProgramPath().c_str(), m_program.c_str(), FALSE)) << GetLastError();

        RegDeleteTreeW(HKEY_CURRENT_USER, kProgramKey);
        SetNumber(L"Options", L"Startup", 0);
        SetNumber(L"Options\\Log", L"Enabled", 1);
        // No upgrade check goes out to the maker when the adapter is online.
        SetNumber(L"Options", L"CheckUpgrade", 0);
        // A watched adapter: with nothing configured at all, the program
        // would open its Getting Started assistant first.
        SetNumber(L"Connections\\1", L"Type", 2);
        SetNumber(L"Connections\\1", L"CheckIpChange", 0);
        const std::wstring connectionKey = std::wstring(kProgramKey) + L"\\Connections\\1";
        RegSetKeyValueW(HKEY_CURRENT_USER, connectionKey.c_str(), L"Name", REG_SZ, L"lan", 4 * sizeof(wchar_t));
        const std::wstring logKey = std::wstring(kProgramKey) + L"\\Options\\Log";
        RegSetKeyValueW(HKEY_CURRENT_USER, logKey.c_str(), L"FileName", REG_SZ, m_log.c_str(),
                        static_cast<DWORD>((m_log.size() + 1) * sizeof(wchar_t)));
    }

    void TearDown() override
    {
        // A first instance that failed to end is not left behind.
        if (m_first && WaitForSingleObject(m_first.get(), 0) == WAIT_TIMEOUT) {
            TerminateProcess(m_first.get(), 1);
            WaitForSingleObject(m_first.get(), kEndTimeout);
        }
        RegDeleteTreeW(HKEY_CURRENT_USER, kProgramKey);
        std::error_code ignored;
        fs::remove(m_program, ignored);
        fs::remove(m_log, ignored);
    }

    static void SetNumber(const wchar_t* subKey, const wchar_t* name, DWORD value)
    {
        const std::wstring key = std::wstring(kProgramKey) + L"\\" + subKey;
        RegSetKeyValueW(HKEY_CURRENT_USER, key.c_str(), name, REG_DWORD, &value, sizeof value);
    }

    UniqueKernelHandle Launch(const std::wstring& arguments) const
    {
        std::wstring commandLine = L"\"" + m_program + L"\"" + (arguments.empty() ? L"" : L" " + arguments);
        STARTUPINFOW startup{};
        startup.cb = sizeof startup;
        PROCESS_INFORMATION process{};
        if (!CreateProcessW(m_program.c_str(), commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr,
                            &startup, &process)) {
            ADD_FAILURE() << "cannot start the program: " << GetLastError();
            return UniqueKernelHandle();
        }
        UniqueKernelHandle thread(process.hThread);
        return UniqueKernelHandle(process.hProcess);
    }

    // The exit code once the process ended within the time-out; -1000 when
    // it still runs.
    static long WaitForEnd(const UniqueKernelHandle& process, DWORD timeout = kEndTimeout)
    {
        if (WaitForSingleObject(process.get(), timeout) != WAIT_OBJECT_0)
            return -1000;
        DWORD code = 0;
        GetExitCodeProcess(process.get(), &code);
        return static_cast<long>(code);
    }

    std::wstring ReadLog() const
    {
        // The program opens the log for each line and shares it for reading.
        UniqueFile file(CreateFileW(m_log.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                    nullptr, OPEN_EXISTING, 0, nullptr));
        if (!file)
            return {};
        std::wstring text(64 * 1024, L'\0');
        DWORD read = 0;
        ReadFile(file.get(), text.data(), static_cast<DWORD>(text.size() * sizeof(wchar_t)), &read, nullptr);
        text.resize(read / sizeof(wchar_t));
        return text;
    }

    bool WaitForLog(const std::wstring& text, std::chrono::milliseconds timeout = 30s) const
    {
        const auto end = std::chrono::steady_clock::now() + timeout;
        while (std::chrono::steady_clock::now() < end) {
            if (ReadLog().find(text) != std::wstring::npos)
                return true;
            std::this_thread::sleep_for(100ms);
        }
        return false;
    }

    // Starts the first instance and waits until it runs.
    void StartFirst(const std::wstring& arguments = {})
    {
        m_first = Launch(arguments);
        ASSERT_TRUE(m_first);
        ASSERT_TRUE(WaitForLog(L"is starting up...")) << testing::PrintToString(ReadLog());
    }

    static constexpr wchar_t kProgramKey[] = L"Software\\Brenmoor\\Quorvex";
    static inline int s_counter = 0;
    fs::path m_folder;
    std::wstring m_program;
    std::wstring m_log;
    UniqueKernelHandle m_first;
};

TEST_F(ProgramTest, SecondStartNotifiesTheFirstAndEnds)
{
    StartFirst(L"/debug");
    UniqueKernelHandle second = Launch(L"");
    EXPECT_EQ(WaitForEnd(second), 0);
    // The first one answers with its "already running" balloon and stays.
    EXPECT_TRUE(WaitForLog(L"Quorvex is already running.")) << testing::PrintToString(ReadLog());
    EXPECT_EQ(WaitForSingleObject(m_first.get(), 500), static_cast<DWORD>(WAIT_TIMEOUT));
    const std::wstring log = ReadLog();
    EXPECT_EQ(log.find(L"is starting up..."), log.rfind(L"is starting up...")) << "the second one started too";

    UniqueKernelHandle closer = Launch(L"/close");
    EXPECT_EQ(WaitForEnd(closer), 0);
    EXPECT_EQ(WaitForEnd(m_first), 0);
}

TEST_F(ProgramTest, CloseSwitchEndsTheRunningInstance)
{
    StartFirst();
    UniqueKernelHandle closer = Launch(L"/c");
    EXPECT_EQ(WaitForEnd(closer), 0);
    EXPECT_EQ(WaitForEnd(m_first), 0);
    const std::wstring log = ReadLog();
    EXPECT_LT(log.find(L"is starting up..."), log.find(L"Quorvex is shutting down..."));
    EXPECT_NE(log.find(L"Quorvex is shutting down..."), std::wstring::npos) << testing::PrintToString(log);
}

TEST_F(ProgramTest, CloseWithNothingRunningEndsAtOnceWithoutStarting)
{
    UniqueKernelHandle closer = Launch(L"-close");
    EXPECT_EQ(WaitForEnd(closer), 0);
    EXPECT_FALSE(fs::exists(m_log)) << testing::PrintToString(ReadLog());
}

TEST_F(ProgramTest, ShutdownBroadcastEndsTheProgramInOrder)
{
    StartFirst();
    const UINT shutdown = RegisterWindowMessageW(kShutdownMessage);
    ASSERT_NE(shutdown, 0u);
    ASSERT_TRUE(SendNotifyMessageW(HWND_BROADCAST, shutdown, 0, 0));
    EXPECT_EQ(WaitForEnd(m_first), 0);

    const std::wstring log = ReadLog();
    const size_t shutting = log.find(L"Quorvex is shutting down...");
    ASSERT_NE(shutting, std::wstring::npos) << testing::PrintToString(log);
    EXPECT_LT(log.find(L"is starting up..."), shutting);
    // It is the last line.
    EXPECT_EQ(log.find(L"\r\n", shutting), log.size() - 2);
}

}  // namespace
