#pragma once
// Answers a file dialog of the program from a driver thread: types the
// path into its name box and presses its OK button.

#include <windows.h>

#include <dlgs.h>

#include <string>

#include "tests/support/UiDriver.h"

namespace file_dialog_driver {

// A file dialog: it has the file-type box.
inline bool IsFileDialog(HWND window)
{
    return GetDlgItem(window, cmb1) != nullptr;
}

// The text of the file-type box's current entry ("Log Files (*.log)"),
// once the dialog has filled the box.
inline std::wstring CurrentFilter(HWND dialog)
{
    const HWND types = GetDlgItem(dialog, cmb1);
    ui_driver::WaitForWindow([&]() -> HWND { return SendMessageW(types, CB_GETCURSEL, 0, 0) >= 0 ? types : nullptr; },
                             std::chrono::seconds(5));
    const LRESULT index = SendMessageW(types, CB_GETCURSEL, 0, 0);
    if (index < 0)
        return {};
    std::wstring text(static_cast<std::size_t>(SendMessageW(types, CB_GETLBTEXTLEN, index, 0)) + 1, L'\0');
    text.resize(static_cast<std::size_t>(SendMessageW(types, CB_GETLBTEXT, index, reinterpret_cast<LPARAM>(text.data()))));
    return text;
}

inline void Answer(HWND dialog, const std::wstring& path)
{
    // The name box is an edit in older dialogs and a combo box in newer ones.
    for (const int id : {edt1, cmb13})
        if (const HWND box = GetDlgItem(dialog, id))
            SendMessageW(box, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(path.c_str()));
    PostMessageW(dialog, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), reinterpret_cast<LPARAM>(GetDlgItem(dialog, IDOK)));
}

}  // namespace file_dialog_driver
