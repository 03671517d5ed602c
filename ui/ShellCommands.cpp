#include "ui/ShellCommands.h"

// Placeholder until the shell commands are built.

bool OpenTextFile(const std::wstring& /*path*/)
{
    return false;
}
void OpenReadMe(const std::wstring& /*programFolder*/) {}
void OpenHomePage() {}
void SendFeedbackMail(const CQuorvex& /*engine*/, HWND /*owner*/, bool /*bugReport*/) {}
void OpenHelp(HWND /*owner*/, const std::wstring& /*helpFile*/, const std::wstring& /*topic*/) {}
