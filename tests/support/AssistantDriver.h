#pragma once
// Walking the Getting Started assistant and the Account Assistant from a
// driver thread (see UiDriver.h): find the assistant, wait for its pages,
// press its buttons and the pages' own action buttons as a user would.
// The action buttons open modal windows, so they are posted, never sent.

#include <windows.h>

#include <commctrl.h>

#include <string>

#include "tests/support/UiDriver.h"
#include "ui/UiResources.h"

namespace assistant_driver {

// The sheet's Next button (ID_WIZNEXT).
constexpr int kNextButton = 12324;
// The big title of the exterior pages (welcome and completion).
constexpr int kBigTitle = 1082;

// The visible assistant whose caption is the text (for example
// LoadResourceString(IDS_GETTING_STARTED)), shown by the thread; null after
// the limit.
inline HWND WaitForAssistant(DWORD threadId, const std::wstring& caption,
                             std::chrono::milliseconds limit = std::chrono::seconds(10))
{
    return ui_driver::WaitForWindow(
        [&]() -> HWND {
            struct Search {
                const std::wstring* caption;
                HWND found;
            } search{&caption, nullptr};
            EnumThreadWindows(
                threadId,
                [](HWND window, LPARAM data) -> BOOL {
                    auto* s = reinterpret_cast<Search*>(data);
                    if (IsWindowVisible(window) && ui_driver::WindowText(window) == *s->caption &&
                        SendMessageW(window, PSM_GETCURRENTPAGEHWND, 0, 0)) {
                        s->found = window;
                        return FALSE;
                    }
                    return TRUE;
                },
                reinterpret_cast<LPARAM>(&search));
            return search.found;
        },
        limit);
}

inline void PressNext(HWND sheet)
{
    ui_driver::PressSheetButton(sheet, PSBTN_NEXT);
}
inline void PressBack(HWND sheet)
{
    ui_driver::PressSheetButton(sheet, PSBTN_BACK);
}
inline void PressFinish(HWND sheet)
{
    ui_driver::PressSheetButton(sheet, PSBTN_FINISH);
}
inline void PressCancel(HWND sheet)
{
    ui_driver::PressSheetButton(sheet, PSBTN_CANCEL);
}

inline bool IsNextEnabled(HWND sheet)
{
    const HWND next = GetDlgItem(sheet, kNextButton);
    return next && IsWindowEnabled(next);
}

// Waits until Next is enabled (the page found what it needs); false after
// the limit.
inline bool WaitForNextEnabled(HWND sheet, std::chrono::milliseconds limit = std::chrono::seconds(10))
{
    return ui_driver::WaitForWindow([&]() -> HWND { return IsNextEnabled(sheet) ? sheet : nullptr; }, limit) !=
           nullptr;
}

// Presses a button of the current page without waiting for what it opens.
inline void PostClick(HWND page, int id)
{
    PostMessageW(page, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), reinterpret_cast<LPARAM>(GetDlgItem(page, id)));
}

// ---- The Getting Started pages, in order ----

// A welcome or completion page.
inline HWND WaitForExteriorPage(HWND sheet)
{
    return ui_driver::WaitForPage(sheet, kBigTitle);
}

// Whether the sheet's Cancel button comes to read the text: a page sets it
// when it is activated, which follows its creation.
inline bool WaitForCancelText(HWND sheet, const std::wstring& text)
{
    return ui_driver::WaitForWindow([&]() -> HWND {
               return ui_driver::ControlText(sheet, IDCANCEL) == text ? sheet : nullptr;
           }) != nullptr;
}

// The configuration choice: a fresh installation, then Next.
inline HWND ChooseFreshInstallation(HWND sheet)
{
    const HWND page = ui_driver::WaitForPage(sheet, IDC_CONFIG_FRESH);
    if (page) {
        ui_driver::SetCheck(page, IDC_CONFIG_FRESH, true);
        PressNext(sheet);
    }
    return page;
}

// "Setup Connection..." on its page; the connection sheet opens.
inline HWND PressSetupConnection(HWND sheet)
{
    const HWND page = ui_driver::WaitForPage(sheet, IDC_SETUP_CONNECTION);
    if (page)
        PostClick(page, IDC_SETUP_CONNECTION);
    return page;
}

// "Account Assistant..." on its page; the Account Assistant opens.
inline HWND PressAccountAssistant(HWND sheet)
{
    const HWND page = ui_driver::WaitForPage(sheet, IDC_RUN_ACCOUNT_ASSISTANT);
    if (page)
        PostClick(page, IDC_RUN_ACCOUNT_ASSISTANT);
    return page;
}

}  // namespace assistant_driver
