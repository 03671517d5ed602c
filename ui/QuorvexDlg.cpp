#include "ui/QuorvexDlg.h"

#include "core/Messages.h"
#include "app/Quorvex.h"
#include "app/QxLogFile.h"
#include "core/resource.h"

namespace {

using Severity = CQxLogFile::Severity;

// Registered once, when the first main window is created.
UINT g_instanceNotifyMessage = 0;
UINT g_shutdownMessage = 0;

}  // namespace

CQuorvexDlg::CQuorvexDlg(CQuorvex& engine, CLocalization& localization)
    : m_engine(engine), m_localization(localization)
{
}

CQuorvexDlg::~CQuorvexDlg()
{
    if (m_window)
        DestroyWindow(m_window);
    if (m_smallIcon)
        DestroyIcon(m_smallIcon);
}

bool CQuorvexDlg::Create(HINSTANCE instance)
{
    if (!g_instanceNotifyMessage) {
        g_instanceNotifyMessage = RegisterWindowMessageW(kInstanceNotifyMessage);
        g_shutdownMessage = RegisterWindowMessageW(kShutdownMessage);
    }
    m_largeIcon = LoadIconW(instance, MAKEINTRESOURCEW(IDI_QUORVEX));
    m_smallIcon = static_cast<HICON>(LoadImageW(instance, MAKEINTRESOURCEW(IDI_QUORVEX), IMAGE_ICON, 16, 16, 0));
    m_window = CreateDialogParamW(instance, MAKEINTRESOURCEW(IDD_MAIN), nullptr, DialogProc,
                                  reinterpret_cast<LPARAM>(this));
    return m_window != nullptr;
}

INT_PTR CALLBACK CQuorvexDlg::DialogProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_INITDIALOG) {
        auto* self = reinterpret_cast<CQuorvexDlg*>(lParam);
        SetWindowLongPtrW(window, DWLP_USER, lParam);
        self->m_window = window;
    }
    auto* self = reinterpret_cast<CQuorvexDlg*>(GetWindowLongPtrW(window, DWLP_USER));
    return self ? self->HandleMessage(message, wParam, lParam) : FALSE;
}

INT_PTR CQuorvexDlg::HandleMessage(UINT message, WPARAM wParam, LPARAM lParam)
{
    // An exit asked for by any handler, however deeply nested, happens when
    // the outermost one returns.
    const CQuorvex::CDispatchScope scope(m_engine);
    if (message == g_instanceNotifyMessage) {
        OnInstanceNotify(wParam, lParam);
        return TRUE;
    }
    if (message == g_shutdownMessage) {
        m_engine.Exit();
        return TRUE;
    }

    switch (message) {
    case WM_INITDIALOG:
        if (m_largeIcon)
            SendMessageW(m_window, WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(m_largeIcon));
        if (m_smallIcon)
            SendMessageW(m_window, WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(m_smallIcon));
        return FALSE;
    case WM_TIMER:
        if (wParam == kTimerTick)
            m_engine.Tick();
        else if (wParam == kTimerBlink)
            m_engine.GetCycle().OnBlinkTick();
        return TRUE;
    case WM_COMMAND:
        OnCommand(LOWORD(wParam));
        return TRUE;
    case WM_CLOSE:
        // The main window is never shown, so there is nothing for the user to
        // close; Exit is the only way out.
        return TRUE;
    case WM_QUERYDRAGICON:
        SetWindowLongPtrW(m_window, DWLP_MSGRESULT, reinterpret_cast<LONG_PTR>(m_smallIcon));
        return TRUE;
    case kMsgUpdateResult:
        m_engine.OnUpdateResult(wParam, lParam);
        return TRUE;
    case kMsgConnectionsChanged:
    case kMsgConnected:
    case kMsgDisconnected:
    case kMsgAddressChanged:
        m_engine.GetConnections().HandleMessage(message, wParam, lParam);
        return TRUE;
    case kMsgHangUpAndExit:
        m_engine.GetCycle().HangUpAndExit();
        return TRUE;
    case kMsgUpdateAll:
        m_engine.GetCycle().OnConfigurationChanged();
        return TRUE;
    case WM_DESTROY:
        OnDestroy();
        return TRUE;
    default:
        return FALSE;
    }
}

void CQuorvexDlg::OnInstanceNotify(WPARAM code, LPARAM hash)
{
    if (!m_engine.GetInstanceManager().IsAddressedToUs(hash))
        return;
    switch (code) {
    case kNotifyAlreadyRunning:
        m_engine.OnStartedAgain();
        break;
    case kNotifyClose:
        m_engine.Exit();
        break;
    case kNotifyHangUpAndClose:
        PostMessageW(m_window, WM_COMMAND, ID_HANG_UP_AND_EXIT, 0);
        break;
    case kNotifyHangUp:
        PostMessageW(m_window, WM_COMMAND, ID_HANG_UP, 0);
        break;
    default:
        break;
    }
}

void CQuorvexDlg::OnCommand(UINT command)
{
    switch (command) {
    case ID_EXIT:
        m_engine.Exit();
        break;
    case ID_SLEEP:
        m_engine.SetEnabled(false);
        break;
    case ID_WAKE_UP:
        m_engine.SetEnabled(true);
        break;
    case ID_UPDATE:
        m_engine.GetCycle().OnConfigurationChanged();
        break;
    case ID_CANCEL_UPDATES:
        m_engine.GetCycle().CancelAll();
        break;
    case ID_HANG_UP:
        m_engine.GetCycle().HangUp();
        break;
    case ID_HANG_UP_AND_EXIT:
        m_engine.GetCycle().HangUpAndExit();
        break;
    default:
        // The other menu commands arrive with the tray menu.
        QxLog().Write(Severity::Debug, L"Command %u", command);
        break;
    }
}

void CQuorvexDlg::OnDestroy()
{
    KillTimer(m_window, kTimerTick);
    m_window = nullptr;
    PostQuitMessage(0);
}
