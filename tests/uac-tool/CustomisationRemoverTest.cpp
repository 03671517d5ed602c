// The program's side of removing the customisation for a user who is not
// an administrator: QxUAC.exe started through the shell's "runas" (Wine
// starts it without a consent prompt) removes the values on its own time.

#include "ui/CustomisationRemover.h"

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>

namespace {

using namespace std::chrono_literals;

constexpr wchar_t kProgramKey[] = L"SOFTWARE\\Brenmoor\\Quorvex";

// RRF_RT_ANY with no buffers only asks whether the value exists, whatever its type.
bool HasValue(const wchar_t* name)
{
    return RegGetValueW(HKEY_LOCAL_MACHINE, kProgramKey, name, RRF_RT_ANY, nullptr, nullptr, nullptr) ==
           ERROR_SUCCESS;
}

std::wstring BesideTestProgram(const wchar_t* name)
{
    wchar_t module[MAX_PATH] = L"";
    GetModuleFileNameW(nullptr, module, MAX_PATH);
    std::wstring path(module);
    // Keeps the folder of the test program, backslash included, and appends the name.
    return path.substr(0, path.find_last_of(L'\\') + 1) + name;
}

class CustomisationRemoverTest : public testing::Test {
protected:
    void SetUp() override
    {
        // Both values exist before each test; the size covers the one character and its
        // terminator.
        for (const wchar_t* name : {L"About", L"ID"})
            ASSERT_EQ(RegSetKeyValueW(HKEY_LOCAL_MACHINE, kProgramKey, name, REG_SZ, L"x", 2 * sizeof(wchar_t)),
                      ERROR_SUCCESS);
    }
    void TearDown() override
    {
        RegDeleteKeyValueW(HKEY_LOCAL_MACHINE, kProgramKey, L"About");
        RegDeleteKeyValueW(HKEY_LOCAL_MACHINE, kProgramKey, L"ID");
    }
};

TEST_F(CustomisationRemoverTest, StandardUserStartsTheElevatedToolWhichRemovesTheValues)
{
    CCustomisationRemover remover(false, BesideTestProgram(L"QxUAC.exe"));
    ASSERT_EQ(remover.Remove(nullptr), CCustomisationRemover::Outcome::ToolStarted) << remover.GetError();
    // Remove returns once the tool has started, so the test polls for up to 20 seconds until both
    // values are gone.
    const auto end = std::chrono::steady_clock::now() + 20s;
    while ((HasValue(L"About") || HasValue(L"ID")) && std::chrono::steady_clock::now() < end)
        std::this_thread::sleep_for(50ms);
    EXPECT_FALSE(HasValue(L"About"));
    EXPECT_FALSE(HasValue(L"ID"));
}

TEST_F(CustomisationRemoverTest, AMissingToolIsAFailureThatChangesNothing)
{
    CCustomisationRemover remover(false, BesideTestProgram(L"NoSuchTool.exe"));
    EXPECT_EQ(remover.Remove(nullptr), CCustomisationRemover::Outcome::Failed);
    // A missing tool reports the file error, and the values stay as they were.
    EXPECT_EQ(remover.GetError(), static_cast<DWORD>(ERROR_FILE_NOT_FOUND));
    EXPECT_TRUE(HasValue(L"About"));
    EXPECT_TRUE(HasValue(L"ID"));
}

}  // namespace
