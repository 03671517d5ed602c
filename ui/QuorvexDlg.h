#pragma once
// The hidden main window: a modeless dialog that is never shown. It is the
// program's message hub: the one-second tick, the results of worker
// threads, the notifications of other instances and the shut-down request
// of the installer all arrive here and go on to the engine.

#include <windows.h>

class CLocalization;
class CQuorvex;

class CQuorvexDlg {
public:
    CQuorvexDlg(CQuorvex& engine, CLocalization& localization);
    CQuorvexDlg(const CQuorvexDlg&) = delete;
    CQuorvexDlg& operator=(const CQuorvexDlg&) = delete;
    ~CQuorvexDlg();

    // Creates the window from its dialog resource, hidden; false when it
    // cannot be created.
    bool Create(HINSTANCE instance);
    HWND GetHwnd() const { return m_window; }

private:
    static INT_PTR CALLBACK DialogProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    INT_PTR HandleMessage(UINT message, WPARAM wParam, LPARAM lParam);
    void OnInstanceNotify(WPARAM code, LPARAM hash);
    void OnCommand(UINT command);
    void OnDestroy();

    CQuorvex& m_engine;
    CLocalization& m_localization;
    HWND m_window = nullptr;
    HICON m_largeIcon = nullptr;
    HICON m_smallIcon = nullptr;
};
