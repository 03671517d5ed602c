#pragma once
// A hidden message-only window that hands one message to a handler on the
// thread that made it. Tests and benchmarks stand in for the program's main
// window with it: whatever handles that thread's messages (a wait that
// pumps them, a message loop) delivers the message.

#include <windows.h>

#include <functional>

class CMessageWindow {
public:
    using Handler = std::function<void(WPARAM, LPARAM)>;

    CMessageWindow(UINT message, Handler handler) : m_message(message), m_handler(std::move(handler))
    {
        m_window = CreateWindowExW(0, L"STATIC", L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, nullptr, nullptr);
        if (!m_window)
            return;
        SetWindowLongPtrW(m_window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
        m_staticProcedure =
            reinterpret_cast<WNDPROC>(SetWindowLongPtrW(m_window, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&Procedure)));
    }
    ~CMessageWindow()
    {
        if (m_window)
            DestroyWindow(m_window);
    }
    CMessageWindow(const CMessageWindow&) = delete;
    CMessageWindow& operator=(const CMessageWindow&) = delete;

    HWND Get() const { return m_window; }
    bool Post(WPARAM wParam, LPARAM lParam) const { return PostMessageW(m_window, m_message, wParam, lParam) != FALSE; }

private:
    static LRESULT CALLBACK Procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
    {
        auto* self = reinterpret_cast<CMessageWindow*>(GetWindowLongPtrW(window, GWLP_USERDATA));
        if (self && message == self->m_message) {
            self->m_handler(wParam, lParam);
            return 0;
        }
        return self ? CallWindowProcW(self->m_staticProcedure, window, message, wParam, lParam)
                    : DefWindowProcW(window, message, wParam, lParam);
    }

    UINT m_message;
    Handler m_handler;
    HWND m_window = nullptr;
    WNDPROC m_staticProcedure = nullptr;
};
