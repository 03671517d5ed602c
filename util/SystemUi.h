#pragma once
// Small services of the system's user interface: the clipboard, control
// panel applets and the task dialog.

#include <windows.h>

#include <commctrl.h>

#include <string>
#include <string_view>

// Empties the clipboard, which the caller has opened with a window of its
// own, puts text on it as Unicode text, and closes it (also on failure).
bool SetClipboardText(std::wstring_view text);

// The parameters of rundll32.exe that open applet on tab:
// shell32.dll,Control_RunDLL "inetcpl.cpl",,4
std::wstring ControlPanelParameters(std::wstring_view applet, int tab);

// Opens a control panel applet ("inetcpl.cpl") on the given tab through
// rundll32.exe of the system directory; does not wait for it.
bool OpenControlPanelApplet(std::wstring_view applet, int tab);

using TaskDialogIndirectFunction = HRESULT(WINAPI*)(const TASKDIALOGCONFIG* config, int* button,
                                                    int* radioButton, BOOL* verificationChecked);

// TaskDialogIndirect of the common controls the program runs with; null when
// they lack it, and the caller shows a message box instead.
TaskDialogIndirectFunction GetTaskDialogIndirect();
