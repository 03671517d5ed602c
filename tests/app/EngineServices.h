#pragma once
// The engine wired for tests as the program wires it: its main window
// and its item services.

#include <windows.h>

#include "app/Quorvex.h"
#include "core/Messages.h"
#include "detection/Connectoid.h"
#include "detection/Connections.h"
#include "tests/config/ItemTreeFixture.h"

// Stands in for the program's main window: it hands the engine its messages
// (update results, connection events, hang up and exit, and a test message
// for the Exit command), each inside the engine's dispatch scope, as the
// main window does.
class MainWindow {
public:
    static constexpr UINT kMsgExitCommand = WM_APP + 20;

    explicit MainWindow(CQuorvex& engine) : m_engine(engine)
    {
        m_window = CreateWindowExW(0, L"STATIC", L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, nullptr, nullptr);
        SetWindowLongPtrW(m_window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
        m_static = reinterpret_cast<WNDPROC>(
            SetWindowLongPtrW(m_window, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&Procedure)));
    }
    ~MainWindow()
    {
        if (IsWindow(m_window))
            DestroyWindow(m_window);
    }
    MainWindow(const MainWindow&) = delete;
    MainWindow& operator=(const MainWindow&) = delete;

    HWND Get() const { return m_window; }
    void Post(UINT message) const { PostMessageW(m_window, message, 0, 0); }

private:
    static LRESULT CALLBACK Procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
    {
        auto* self = reinterpret_cast<MainWindow*>(GetWindowLongPtrW(window, GWLP_USERDATA));
        if (!self || message < WM_APP || message > kMsgExitCommand)
            return self ? CallWindowProcW(self->m_static, window, message, wParam, lParam)
                        : DefWindowProcW(window, message, wParam, lParam);
        CQuorvex& engine = self->m_engine;
        const CQuorvex::CDispatchScope scope(engine);
        if (message == kMsgUpdateResult)
            engine.OnUpdateResult(wParam, lParam);
        else if (message == kMsgHangUpAndExit)
            engine.GetCycle().HangUpAndExit();
        else if (message == kMsgExitCommand)
            engine.Exit();
        else
            engine.GetConnections().HandleMessage(message, wParam, lParam);
        return 0;
    }

    CQuorvex& m_engine;
    HWND m_window = nullptr;
    WNDPROC m_static = nullptr;
};

// Item services wired to the engine as the program's are: the engine's
// update queue, results through the main window, the real connections.
class EngineServices : public tree_test::FakeServices {
public:
    CItemConnection* FindConnection(std::wstring_view name) override
    {
        return set ? set->FindByName(name) : nullptr;
    }
    CUpdateQueue& GetUpdateQueue() override { return engine->GetUpdateQueue(); }
    bool PostResult(int result, CData* item) override
    {
        return PostMessageW(window, kMsgUpdateResult, static_cast<WPARAM>(result), reinterpret_cast<LPARAM>(item));
    }

    CQuorvex* engine = nullptr;
    HWND window = nullptr;
    CConnections* set = nullptr;
};
