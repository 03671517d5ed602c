#pragma once
// One registration for the device-interface broadcasts of an interface
// class (or of every class): a modem or network adapter plugged in or out.

#include <windows.h>

class CDeviceNotification {
public:
    CDeviceNotification() = default;
    CDeviceNotification(const CDeviceNotification&) = delete;
    CDeviceNotification& operator=(const CDeviceNotification&) = delete;
    ~CDeviceNotification();

    // recipient: a window, or else a service status handle; interfaceClass
    // null for every class. E_INVALIDARG without a recipient, E_UNEXPECTED
    // when already registered, the system's error on failure.
    HRESULT Register(HANDLE recipient, const GUID* interfaceClass);
    // Nothing when not registered; a failure keeps the registration.
    HRESULT Unregister();
    bool IsRegistered() const { return m_handle != nullptr; }

private:
    HDEVNOTIFY m_handle = nullptr;
};
