#pragma once
// Removes the customisation values "About" and "ID" of the machine-wide
// program key. An administrator's program deletes them itself; anyone
// else's starts QxUAC.exe elevated ("runas"), which asks the system for
// consent, and does not wait for it.

#include <windows.h>

#include <string>

class CCustomisationRemover {
public:
    enum class Outcome {
        Removed,       // both values are gone
        ToolStarted,   // QxUAC.exe runs elevated and removes them
        Declined,      // the user declined the elevation: nothing changed
        Failed,        // nothing removed; GetError tells why
    };

    // tool: the full path of QxUAC.exe.
    CCustomisationRemover(bool administrator, std::wstring tool);

    Outcome Remove(HWND parent);
    // The Win32 error of a failed removal.
    DWORD GetError() const { return m_error; }

private:
    Outcome RemoveValues();
    Outcome StartTool(HWND parent);

    bool m_administrator;
    std::wstring m_tool;
    DWORD m_error = ERROR_SUCCESS;
};
