#pragma once
// The system events that reach the connections through the main window:
// device interfaces that come and go (a modem or network adapter plugged
// in or out), sleep and resume, the end of the Windows session, and the
// logon events of the system event notification service.

#include <windows.h>

#include "detection/DeviceNotification.h"
#include "detection/RegisterSensEvents.h"

class CQuorvex;

class CSessionEvents {
public:
    explicit CSessionEvents(CQuorvex& engine);
    CSessionEvents(const CSessionEvents&) = delete;
    CSessionEvents& operator=(const CSessionEvents&) = delete;

    // Once the main window exists: the modem and adapter registrations and
    // the logon subscription (a failure leaves that source unheard).
    void Register(HWND mainWindow);
    // At exit.
    void Unregister();

    // WM_DEVICECHANGE (its answer is always TRUE).
    void OnDeviceChange(WPARAM event, LPARAM data);
    // WM_POWERBROADCAST: the answer. Sleep is refused while updates run.
    LRESULT OnPowerBroadcast(WPARAM event);
    // WM_QUERYENDSESSION (its answer is always TRUE): decides what the end
    // of the session needs. Nothing is done inside the query: another
    // program may still refuse it.
    void OnQueryEndSession(LPARAM flags);
    // WM_ENDSESSION: when the session really ends, hangs up and publishes
    // the offline addresses (the session waits, showing why) or exits.
    void OnEndSession(bool ending);

    CLogonEvents& GetLogonEvents() { return m_sens.GetLogonEvents(); }

private:
    enum class EndOfSession { Nothing, HangUpAndExit, Exit };

    CQuorvex& m_engine;
    HWND m_window = nullptr;
    CDeviceNotification m_modems;
    CDeviceNotification m_adapters;
    CRegisterSensEvents m_sens;
    EndOfSession m_endOfSession = EndOfSession::Nothing;
};
