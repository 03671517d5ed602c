/*
 * Base page that answers WM_HELP by opening the setup topic of its help file; without a help file,
 * the message is left unhandled.
 */
#include "ui/SetupPage.h"

#include "ui/ShellCommands.h"

std::optional<INT_PTR> CSetupPage::OnMessage(UINT message, WPARAM /*wParam*/, LPARAM /*lParam*/)
{
    if (message != WM_HELP || m_helpFile.empty())
        return std::nullopt;
    OpenHelp(GetSheetHwnd(), m_helpFile, L"/setup.htm");
    return TRUE;
}
