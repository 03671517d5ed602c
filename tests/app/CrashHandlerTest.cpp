/*
 * Tests the crash handler in two ways: a direct check of the dump file name built from a module
 * name, a four-part version and a local time, and a full run of a separate program that installs
 * the handler and faults. The second test starts that program from this test executable's folder
 * and hands it a report file. It then reads back the dump path the program wrote, checks the
 * dump's folder, name pattern, size and minidump signature, and deletes both files.
 */
#include "app/CrashHandler.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <regex>
#include <string>

#include "util/Folders.h"
#include "util/UniqueHandle.h"

namespace {

namespace fs = std::filesystem;

TEST(CrashHandler, DumpFileNameCarriesVersionAndLocalTime)
{
    SYSTEMTIME time{};
    time.wYear = 2026;
    time.wMonth = 3;
    time.wDay = 5;
    time.wHour = 14;
    time.wMinute = 7;
    time.wSecond = 9;
    time.wMilliseconds = 42;
    // Parts join with underscores: the module name, the version numbers joined by dots, the x86
    // tag, the date with dashes, then hour, minute and second as six digits, and milliseconds
    // padded to three, so 42 becomes 042.
    EXPECT_EQ(CCrashHandler::DumpFileName(L"Quorvex.exe", {1, 2, 30, 400}, time),
              L"Quorvex.exe_1.2.30.400_x86_2026-03-05_140709_042.dmp");
}

TEST(CrashHandler, UnhandledFaultWritesAMinidumpAndReportsItsPath)
{
    std::wstring self;
    ASSERT_TRUE(GetModulePath(nullptr, self));
    const std::wstring child = self.substr(0, self.find_last_of(L'\\') + 1) + L"qx_crash_child.exe";
    // The process id keeps parallel runs apart, and any old file is removed so that a leftover
    // report cannot pass the test.
    const fs::path report = fs::temp_directory_path() / (L"qx-crash-" + std::to_wstring(GetCurrentProcessId()) + L".txt");
    fs::remove(report);

    std::wstring commandLine = L"\"" + child + L"\" \"" + report.wstring() + L"\"";
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process{};
    ASSERT_TRUE(CreateProcessW(child.c_str(), commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr,
                               &startup, &process));
    UniqueKernelHandle thread(process.hThread);
    UniqueKernelHandle handle(process.hProcess);
    if (WaitForSingleObject(handle.get(), 30000) != WAIT_OBJECT_0) {
        TerminateProcess(handle.get(), 1);
        FAIL() << "the faulting program did not end";
    }
    DWORD exitCode = 0;
    GetExitCodeProcess(handle.get(), &exitCode);
    EXPECT_EQ(exitCode, 3u);   // ended by the reporting callback

    std::ifstream in(report, std::ios::binary);
    ASSERT_TRUE(in) << "no dump was reported";
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    in.close();
    // The child writes the path's UTF-16 units with no terminator, so the byte count divided by
    // sizeof(wchar_t) is the character count.
    const std::wstring dump(reinterpret_cast<const wchar_t*>(bytes.data()), bytes.size() / sizeof(wchar_t));
    fs::remove(report);

    std::wstring folder;
    ASSERT_TRUE(GetAppDataFolder(AppDataKind::Local, L"Brenmoor", L"Quorvex", folder));
    EXPECT_EQ(fs::path(dump).parent_path(), fs::path(folder));
    EXPECT_TRUE(std::regex_match(fs::path(dump).filename().wstring(),
                                 std::wregex(LR"(qx_crash_child\.exe_\d+\.\d+\.\d+\.\d+_x86_\d{4}-\d\d-\d\d_\d{6}_\d{3}\.dmp)")))
        << testing::PrintToString(dump);
    ASSERT_TRUE(fs::exists(dump));
    EXPECT_GT(fs::file_size(dump), 0u);
    // A minidump starts with its signature "MDMP".
    std::ifstream dumpFile(fs::path(dump), std::ios::binary);
    char signature[4] = {};
    dumpFile.read(signature, 4);
    dumpFile.close();
    EXPECT_EQ(std::string(signature, 4), "MDMP");
    fs::remove(dump);
}

}  // namespace
