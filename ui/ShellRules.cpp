/*
 * Pure string helpers for the shell commands: cutting the program path out of a file type's open
 * command, and assembling a mailto address with a percent-encoded subject and body.
 */
#include "ui/ShellRules.h"

#include "util/PercentEncoding.h"

#include "util/Trim.h"
#include "util/Utf.h"

std::wstring ProgramOfOpenCommand(std::wstring_view command)
{
    // The quoted placeholder is searched first so its opening quote is not left behind. With no
    // placeholder, end stays npos and substr keeps the whole command.
    std::size_t end = command.find(L"\"%1\"");
    if (end == std::wstring_view::npos)
        end = command.find(L"%1");
    std::wstring_view program = text::Trim(command.substr(0, end), text::kBlanks);
    // Example: "\"C:\\Ed\\ed.exe\" " is trimmed to a quoted path, and removing the outer quotes
    // leaves C:\Ed\ed.exe.
    if (program.size() >= 2 && program.front() == L'"' && program.back() == L'"')
        program = program.substr(1, program.size() - 2);
    return std::wstring(program);
}

std::wstring BuildMailtoUrl(std::wstring_view recipient, std::wstring_view subject, std::wstring_view body)
{
    std::wstring url = L"mailto:";
    url += recipient;
    url += L"?subject=";
    url += PercentEncode(subject);
    url += L"&body=";
    url += PercentEncode(body);
    return url;
}
