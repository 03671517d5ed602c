#pragma once
// Drives the SMTP assistant from a driver thread as a user would: the
// refusal of an existing server when there is none, and the way through a
// new server and its first e-mail address to the confirmation.

#include <windows.h>

#include <gtest/gtest.h>

#include <string>

#include "tests/support/UiDriver.h"
#include "ui/UiResources.h"

namespace smtp_driver {

// The message the thread shows, answered with OK.
inline std::wstring Refusal(DWORD uiThread)
{
    HWND box = nullptr;
    std::wstring text = ui_driver::WaitForMessageBoxText(uiThread, &box);
    if (box) {
        PostMessageW(box, WM_COMMAND, IDOK, 0);
        ui_driver::WaitForWindow([&]() -> HWND { return IsWindow(box) ? nullptr : GetDesktopWindow(); });
    }
    return text;
}

// The confirmation's summary once it names the text (it is written when
// the page has become active).
inline std::wstring WaitForSummary(HWND page, const std::wstring& text)
{
    ui_driver::WaitForWindow([&]() -> HWND {
        return ui_driver::ControlText(page, IDC_CREATE_SUMMARY).find(text) != std::wstring::npos ? page : nullptr;
    });
    return ui_driver::ControlText(page, IDC_CREATE_SUMMARY);
}

// On the first page: choosing an existing server while the list has none;
// the message shown (the new-server choice stays).
inline std::wstring RefuseExistingServer(HWND sheet, DWORD uiThread)
{
    const HWND page = ui_driver::WaitForPage(sheet, IDC_WHAT_NEW_SERVER);
    if (!page)
        return {};
    PostMessageW(page, WM_COMMAND, MAKEWPARAM(IDC_WHAT_NEW_ZONE, BN_CLICKED),
                 reinterpret_cast<LPARAM>(GetDlgItem(page, IDC_WHAT_NEW_ZONE)));
    std::wstring text = Refusal(uiThread);
    EXPECT_EQ(IsDlgButtonChecked(page, IDC_WHAT_NEW_SERVER), BST_CHECKED);
    return text;
}

struct Server {
    std::wstring name;
    std::wstring server;
    std::wstring port;   // empty: as shown
    std::wstring sender;
    std::wstring login;   // empty: no authentication
    std::wstring password;
};
struct Recipient {
    std::wstring name;
    std::wstring address;
};

// From the first page to the confirmation with a new server and its first
// address, then Next (or Cancel). With a screenshot prefix, each step is
// shot as PREFIX-what, -server, -email, -confirm, followed by the suffix.
inline void CreateServerAndAddress(HWND sheet, DWORD uiThread, const Server& server, const Recipient& recipient,
                                   const std::wstring& screenshot, bool cancel, const std::wstring& suffix = L"")
{
    using namespace ui_driver;
    const auto shoot = [&](const wchar_t* step) {
        if (!screenshot.empty())
            SaveScreenshot(screenshot + L"-" + step + suffix);
    };
    HWND page = WaitForPage(sheet, IDC_WHAT_NEW_SERVER);
    ASSERT_TRUE(page);
    shoot(L"what");
    PressSheetButton(sheet, PSBTN_NEXT);

    page = WaitForPage(sheet, IDC_SMTP_SERVER);
    ASSERT_TRUE(page);
    EXPECT_EQ(ControlText(page, IDC_SMTP_PORT), L"25");
    EXPECT_EQ(IsDlgButtonChecked(page, IDC_SMTP_WANT_EMAIL), BST_CHECKED);
    SetControlText(page, IDC_SMTP_NAME, server.name);
    SetControlText(page, IDC_SMTP_SERVER, server.server);
    if (!server.port.empty())
        SetControlText(page, IDC_SMTP_PORT, server.port);
    // No sender yet: refused.
    PressSheetButton(sheet, PSBTN_NEXT);
    EXPECT_FALSE(Refusal(uiThread).empty());
    SetControlText(page, IDC_SMTP_EMAIL, server.sender);
    if (!server.login.empty()) {
        SetCheck(page, IDC_SMTP_AUTH, true);
        SetControlText(page, IDC_SMTP_LOGIN, server.login);
        SetControlText(page, IDC_SMTP_PASSWORD, server.password);
    }
    shoot(L"server");
    PressSheetButton(sheet, PSBTN_NEXT);

    page = WaitForPage(sheet, IDC_EMAIL_ADDRESS);
    ASSERT_TRUE(page);
    SetControlText(page, IDC_EMAIL_NAME, recipient.name);
    SetControlText(page, IDC_EMAIL_ADDRESS, recipient.address);
    shoot(L"email");
    PressSheetButton(sheet, PSBTN_NEXT);

    page = WaitForPage(sheet, IDC_CREATE_SUMMARY);
    ASSERT_TRUE(page);
    WaitForSummary(page, recipient.address);
    shoot(L"confirm");
    PressSheetButton(sheet, cancel ? PSBTN_CANCEL : PSBTN_NEXT);
}

}  // namespace smtp_driver
