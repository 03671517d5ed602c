#pragma once
// Message boxes with the application title as caption, texts from the
// string table or given, printf-style arguments, and error codes.

#include <windows.h>

#include <cstdarg>
#include <string>

#include "util/FormatText.h"

// A style bit of the program's own (bit 30, unused by the system): the
// default button of the box's type gets the elevation shield. It is removed
// before the system sees the style.
constexpr UINT kMbElevationShield = 0x40000000;

// The button that gets the shield for the box type in style: OK for the OK
// and OK/Cancel types, Yes for the Yes/No types, Retry for Retry/Cancel;
// 0 (none) for the others.
int ShieldButtonFor(UINT style);

struct MessageBoxContent {
    std::wstring text;
    UINT style = 0;
};

// The text and style of an error box. code -1 must have been replaced by the
// last error already. A negative code (an HRESULT) adds a blank line and its
// GetErrorText text; a Win32 error wrapped in an HRESULT also shows the
// HRESULT as " (0x%08X)". Without an icon in style: error for a negative
// code, warning for another non-zero code, information for 0.
MessageBoxContent ComposeErrorBox(HRESULT code, std::wstring text, UINT style);

// Shows text with the application title (string IDS_APP_TITLE) as caption.
// Answers the button pressed (IDOK...), or 0 when the box could not be shown.
int ShowMessageBox(HWND owner, const std::wstring& text, UINT style);

// The text is a string-table id or a format, followed by its arguments.
int MessageBoxFmt(HWND owner, UINT style, UINT textId, ...);
int MessageBoxFmt(HWND owner, UINT style, const wchar_t* format, ...);

// As MessageBoxFmt, for an error code: -1 stands for the thread's last
// error (as the HRESULT of the Win32 facility); see ComposeErrorBox.
int MessageBoxError(HWND owner, HRESULT code, UINT style, UINT textId, ...);
int MessageBoxError(HWND owner, HRESULT code, UINT style, const wchar_t* format, ...);
