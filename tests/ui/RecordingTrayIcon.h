#pragma once
// The tray icon of the tests: every shell call is recorded and, unless a
// script answers it, made (Wine's notification area shows the icon).

#include <functional>
#include <vector>

#include "ui/TrayIcon.h"

class RecordingTrayIcon : public CTrayIcon {
public:
    struct Call {
        DWORD message;
        NOTIFYICONDATAW data;
    };
    std::vector<Call> calls;
    // Answers instead of the shell while set: false fails with the error.
    std::function<bool(DWORD message, DWORD& error)> script;
    // Without the script: make the call (true) or answer success.
    bool passToShell = true;

    RecordingTrayIcon() { SetRetryDelay(1); }

    std::size_t Count(DWORD message) const
    {
        std::size_t n = 0;
        for (const Call& call : calls)
            n += call.message == message;
        return n;
    }

    // Whether the shell has the icon now: it can be modified.
    bool ShellHasIcon() const
    {
        NOTIFYICONDATAW data{};
        data.cbSize = NOTIFYICONDATAW_V2_SIZE;
        data.hWnd = GetOwner();
        data.uID = kIconId;
        return Shell_NotifyIconW(NIM_MODIFY, &data) != FALSE;
    }

protected:
    BOOL CallShell(DWORD message, NOTIFYICONDATAW& data) override
    {
        calls.push_back({message, data});
        if (script) {
            DWORD error = 0;
            if (!script(message, error)) {
                SetLastError(error);
                return FALSE;
            }
            return TRUE;
        }
        return passToShell ? CTrayIcon::CallShell(message, data) : TRUE;
    }
};
