#pragma once
// The subscription of the program's logon events at the system's COM+
// event system (absent under Wine: subscribing then fails and the events
// simply never come).

#include <wrl/client.h>
#include <eventsys.h>

#include "detection/LogonEvents.h"

class CRegisterSensEvents {
public:
    CRegisterSensEvents(std::function<void(const std::wstring&)> log, std::function<void()> renewTrayIcon);
    CRegisterSensEvents(const CRegisterSensEvents&) = delete;
    CRegisterSensEvents& operator=(const CRegisterSensEvents&) = delete;

    // The first failing step's status, or the status of storing it.
    HRESULT Subscribe();
    // 0 when never subscribed; otherwise the removal's status.
    HRESULT Unsubscribe();

    CLogonEvents& GetLogonEvents() { return m_logonEvents; }

private:
    Microsoft::WRL::ComPtr<IEventSystem> m_eventSystem;
    CLogonEvents m_logonEvents;
};
