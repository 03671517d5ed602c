// The program of a file type's open command, and "mailto:" addresses.

#include <gtest/gtest.h>

#include "ui/ShellRules.h"

namespace {

// The program is the text before the first %1, with spaces and surrounding quotes removed. "/x%1"
// keeps "/x" because the cut is made at %1, not at a space, and nothing before %1 gives an empty
// program.
TEST(ShellRulesTest, ProgramIsThePartBeforeTheFileArgument)
{
    struct Case {
        const wchar_t* command;
        const wchar_t* program;
    };
    const Case cases[] = {
        {L"%SystemRoot%\\system32\\NOTEPAD.EXE %1", L"%SystemRoot%\\system32\\NOTEPAD.EXE"},
        {L"\"C:\\Program Files\\Editor\\ed.exe\" \"%1\"", L"C:\\Program Files\\Editor\\ed.exe"},
        {L"C:\\ed.exe \"%1\" /a %1", L"C:\\ed.exe"},
        {L"  C:\\ed.exe  ", L"C:\\ed.exe"},
        {L"C:\\ed.exe /x%1", L"C:\\ed.exe /x"},
        {L"\"%1\"", L""},
        {L"", L""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ProgramOfOpenCommand(c.command), c.program) << c.command;
}

TEST(ShellRulesTest, MailtoCarriesRecipientSubjectAndBody)
{
    // The address stays as it is. Subject and body are percent-encoded: ':' becomes %3A, a space
    // %20, the brackets %5B and %5D, and CR LF becomes %0D%0A.
    EXPECT_EQ(BuildMailtoUrl(L"support@brenmoor.example", L"Quorvex: feedback [1.13.0.1]", L"OS: Windows 7\r\n"),
              L"mailto:support@brenmoor.example?subject=Quorvex%3A%20feedback%20%5B1.13.0.1%5D"
              L"&body=OS%3A%20Windows%207%0D%0A");
}

}  // namespace
