/*
 * Connects system notices to the engine: device arrivals and removals of modems and network
 * adapters go to the connections, and resuming from sleep makes every connection check again. A
 * suspend query is refused while the engine is busy. At session end, OnQueryEndSession picks an
 * action and OnEndSession carries it out only if the session really ends. Register must follow the
 * main window's creation, since the device notices and the shutdown reason use that window.
 */
#include "app/SessionEvents.h"

#include <dbt.h>

#include "app/QxLogFile.h"
#include "app/Quorvex.h"
#include "core/resource.h"
#include "detection/DeviceClasses.h"
#include "util/Resources.h"

CSessionEvents::CSessionEvents(CQuorvex& engine)
    : m_engine(engine),
      m_sens([](const std::wstring& line) { QxLog().Write(CQxLogFile::Severity::Information, L"%s", line.c_str()); },
             [&engine] {
                 // The tray icon is recreated only when the icon is allowed.
                 CTrayIconView& icon = engine.GetTrayIcon();
                 if (icon.IsAllowed())
                     icon.Recreate();
             })
{
}

void CSessionEvents::Register(HWND mainWindow)
{
    m_window = mainWindow;
    m_modems.Register(mainWindow, &kModemClass);
    m_adapters.Register(mainWindow, &kNetworkAdapterClass);
    m_sens.Subscribe();
}

void CSessionEvents::Unregister()
{
    m_sens.Unsubscribe();
    m_modems.Unregister();
    m_adapters.Unregister();
}

void CSessionEvents::OnDeviceChange(WPARAM event, LPARAM data)
{
    const auto* header = reinterpret_cast<const DEV_BROADCAST_HDR*>(data);
    // Only device-interface broadcasts carry a class GUID, so the cast below is valid only after
    // this check.
    if (!header || header->dbch_devicetype != DBT_DEVTYP_DEVICEINTERFACE)
        return;
    const GUID interfaceClass = reinterpret_cast<const DEV_BROADCAST_DEVICEINTERFACE_W*>(data)->dbcc_classguid;
    if (event == DBT_DEVICEARRIVAL)
        m_engine.GetConnections().OnDeviceArrival(interfaceClass);
    else if (event == DBT_DEVICEREMOVECOMPLETE)
        m_engine.GetConnections().OnDeviceRemoval(interfaceClass);
}

LRESULT CSessionEvents::OnPowerBroadcast(WPARAM event)
{
    switch (event) {
    case PBT_APMQUERYSUSPEND:
        // BROADCAST_QUERY_DENY asks the system not to sleep.
        return m_engine.IsBusyForSleep() ? BROADCAST_QUERY_DENY : 0;
    case PBT_APMRESUMECRITICAL:
    case PBT_APMRESUMEAUTOMATIC:
        // Woken up, perhaps on another network: every connection looks now.
        m_engine.GetConnections().CheckAll();
        return 0;
    default:
        return 0;
    }
}

void CSessionEvents::OnQueryEndSession(LPARAM flags)
{
    const CQxOptions& options = m_engine.GetOptions();
    // For example, a logoff with disconnectLogoff at 0 does nothing, while a shutdown with
    // disconnectShutdown set and a connection online hangs up first.
    if ((flags & ENDSESSION_LOGOFF) && options.disconnectLogoff == 0)
        m_endOfSession = EndOfSession::Nothing;
    else if (options.disconnectShutdown && m_engine.GetConnections().IsAnyOnline())
        m_endOfSession = EndOfSession::HangUpAndExit;
    else
        m_endOfSession = EndOfSession::Exit;
}

void CSessionEvents::OnEndSession(bool ending)
{
    const EndOfSession action = ending ? m_endOfSession : EndOfSession::Nothing;
    // The choice is cleared so that a cancelled session end leaves no stale action for the next
    // one.
    m_endOfSession = EndOfSession::Nothing;
    switch (action) {
    case EndOfSession::HangUpAndExit:
        // The system ends the process once this message is answered: the
        // hang-up and the offline updates run now, and the session says
        // what it waits for.
        ShutdownBlockReasonCreate(m_window, LoadResourceString(IDS_ENDING_SESSION).c_str());
        m_engine.GetCycle().HangUpAndExit();
        // The window may be gone after HangUpAndExit, so the reason is removed only when it still
        // exists.
        if (IsWindow(m_window))
            ShutdownBlockReasonDestroy(m_window);
        break;
    case EndOfSession::Exit:
        m_engine.Exit();
        break;
    case EndOfSession::Nothing:
        break;
    }
}
