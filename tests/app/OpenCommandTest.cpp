/*
 * Checks that CommandWithoutFileArgument cuts a shell open command at its %1 placeholder, quoted
 * or not, drops anything after it and trims blanks, while environment references such as
 * %SystemRoot% stay unexpanded.
 */
#include "app/OpenCommand.h"

#include <gtest/gtest.h>

namespace {

TEST(OpenCommand, RemovesTheFileArgumentAndWhatFollows)
{
    struct Case {
        const char* name;
        std::wstring command;
        std::wstring expected;
    };
    const Case cases[] = {
        {"quoted placeholder", L"\"C:\\Program Files\\Viewer\\view.exe\" \"%1\"",
         L"\"C:\\Program Files\\Viewer\\view.exe\""},
        {"bare placeholder, environment kept for later", L"%SystemRoot%\\system32\\NOTEPAD.EXE %1",
         L"%SystemRoot%\\system32\\NOTEPAD.EXE"},
        {"switches after the placeholder", L"edit.exe /a \"%1\" /p %1", L"edit.exe /a"},
        {"unclosed quote before the placeholder", L"edit.exe \"%1", L"edit.exe"},
        {"placeholder only", L"\"%1\"", L""},
        {"no placeholder: blanks trimmed", L" \tview.exe /s \t", L"view.exe /s"},
        {"empty", L"", L""},
        {"blanks only", L"  \t ", L""},
    };
    // The case name goes into the failure message so that a failing row can be told apart.
    for (const Case& c : cases)
        EXPECT_EQ(CommandWithoutFileArgument(c.command), c.expected) << c.name;
}

}  // namespace
