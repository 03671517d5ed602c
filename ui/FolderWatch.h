#pragma once
// Tells a window when files of a folder are created, deleted or renamed.
//
// The window receives the message with the shell's notification: wParam
// the item lists of the file (two for a rename), lParam the event. Where
// the shell's notification does not report file changes (Wine), a thread
// waits on the file system's change notification instead and posts the
// message with wParam and lParam 0: something changed, name unknown.

#include <windows.h>

#include <memory>
#include <string>

class CFolderWatch {
public:
    virtual ~CFolderWatch() = default;

    // folder without a trailing backslash. Null when the folder cannot be
    // watched.
    static std::unique_ptr<CFolderWatch> Start(HWND window, UINT message, const std::wstring& folder);
    // The file-system watch, whatever the system (tests).
    static std::unique_ptr<CFolderWatch> StartFileSystemWatch(HWND window, UINT message,
                                                              const std::wstring& folder);

    // The full path of the first file a shell notification names; empty for
    // a notification of the file-system watch.
    static std::wstring NotifiedPath(WPARAM wParam, LPARAM lParam);
    // The same for the second file (the new name of a renamed file).
    static std::wstring NotifiedNewPath(WPARAM wParam, LPARAM lParam);
};

// True under Wine, whose shell notification reports only what programs
// announce themselves.
bool IsRunningOnWine();
