#pragma once
// An engine for the windows' tests: the default parts (no tray icon, no
// status window, no connections) over a registry company of this
// process's own, with a hidden window standing in for the main window.

#include <windows.h>

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app/Quorvex.h"
#include "config/Registry.h"
#include "core/Messages.h"
#include "tests/support/MessageWindow.h"
#include "tests/support/RegistrySandbox.h"

class UiEngineTest : public testing::Test {
protected:
    CRegistrySandbox m_registry{L"QuorvexUiTest"};
    CMessageWindow m_mainWindow{kMsgUpdateAll, [this](WPARAM, LPARAM) { ++updateAllPosts; }};
    int updateAllPosts = 0;

    std::unique_ptr<CQuorvex> MakeEngine()
    {
        auto engine = std::make_unique<CQuorvex>();
        EXPECT_TRUE(engine->Initialize());
        engine->SetMainWindow(m_mainWindow.Get());
        return engine;
    }

    // Identities in the registry, in the order the registry lists them
    // (by name), one of them current.
    static void WriteIdentities(const std::vector<std::wstring>& names, const std::wstring& current)
    {
        for (const std::wstring& name : names)
            CRegistry::WriteString(L"Identities\\" + name, L"UserName", name + L" user");
        CRegistry::WriteString(L"Identities", L"", current);
    }

    // Handles this thread's posted messages (the update-all request).
    static void Pump()
    {
        MSG msg;
        while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
            TranslateMessage(&msg);
            DispatchMessageW(&msg);
        }
    }
};
