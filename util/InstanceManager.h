#pragma once
// One instance of the program per executable file name, and the
// notifications between instances ("ZLQInstanceNotify").

#include "util/UniqueHandle.h"

#include <functional>
#include <string>

// The registered message between instances and its codes (wParam); lParam
// is the sender's executable-name hash, or -1 for every instance.
inline constexpr wchar_t kInstanceNotifyMessage[] = L"ZLQInstanceNotify";
constexpr WPARAM kNotifyAlreadyRunning = 1;
constexpr WPARAM kNotifyClose = 2;
constexpr WPARAM kNotifyHangUpAndClose = 10001;
constexpr WPARAM kNotifyHangUp = 10002;

class CInstanceManager {
public:
    // Sends message (code, sender's hash) to every top-level window.
    using Broadcaster = std::function<void(UINT message, WPARAM code, LPARAM hash)>;

    // exeName: the executable whose instances count; empty: this program's
    // own. Only the file name matters, not the folder. global: one instance
    // per computer ("Global\" mutex) rather than per session ("Local\").
    explicit CInstanceManager(const std::wstring& exeName = {}, bool global = true);

    // True when this is the first instance. Another instance runs when the
    // mutex already exists or may not be opened: then, for an elevated
    // restart (started with the single argument "runas"), the old instance
    // is told to close (code 2) and this one counts as first; otherwise the
    // old one is told that it was started again (code 1). Calling Register
    // again after it answered first answers false.
    bool Register();

    // Broadcasts the notification code with this program's hash.
    void Notify(WPARAM code) const;

    // True when a notification's second parameter addresses this program:
    // its own hash or -1 (every instance).
    bool IsAddressedToUs(LPARAM hash) const noexcept;

    DWORD GetHash() const noexcept { return m_hash; }
    UINT GetNotifyMessage() const noexcept { return m_message; }
    // "Global\ZLQInstance.1A2B3C4D".
    std::wstring GetMutexName() const;

    // For tests: the command line Register inspects (default: this
    // process's) and what a broadcast does (default: SendNotifyMessage to
    // HWND_BROADCAST).
    void SetCommandLine(const std::wstring& commandLine) { m_commandLine = commandLine; }
    void SetBroadcaster(Broadcaster broadcaster) { m_broadcaster = std::move(broadcaster); }

private:
    bool IsElevatedRestart() const;

    bool m_global;
    DWORD m_hash = 0;
    UINT m_message = 0;
    UniqueKernelHandle m_mutex;
    std::wstring m_commandLine;
    Broadcaster m_broadcaster;
};
