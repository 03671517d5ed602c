/*
 * Holds one device-interface broadcast registration. Register builds the filter and keeps the
 * handle, Unregister clears the handle only when the system releases it, and the destructor
 * unregisters.
 */
#include "detection/DeviceNotification.h"

#include <dbt.h>

CDeviceNotification::~CDeviceNotification() { Unregister(); }

HRESULT CDeviceNotification::Register(HANDLE recipient, const GUID* interfaceClass)
{
    if (!recipient)
        return E_INVALIDARG;
    if (m_handle)
        return E_UNEXPECTED;
    DEV_BROADCAST_DEVICEINTERFACE_W filter{};
    filter.dbcc_size = sizeof(filter);
    filter.dbcc_devicetype = DBT_DEVTYP_DEVICEINTERFACE;
    // A handle that is a window gets window delivery; any other handle is taken as a service
    // status handle.
    DWORD flags = IsWindow(static_cast<HWND>(recipient)) ? DEVICE_NOTIFY_WINDOW_HANDLE : DEVICE_NOTIFY_SERVICE_HANDLE;
    if (interfaceClass)
        filter.dbcc_classguid = *interfaceClass;
    else
        flags |= DEVICE_NOTIFY_ALL_INTERFACE_CLASSES;
    m_handle = RegisterDeviceNotificationW(recipient, &filter, flags);
    return m_handle ? S_OK : HRESULT_FROM_WIN32(GetLastError());
}

HRESULT CDeviceNotification::Unregister()
{
    if (!m_handle)
        return S_OK;
    if (!UnregisterDeviceNotification(m_handle))
        return HRESULT_FROM_WIN32(GetLastError());
    m_handle = nullptr;
    return S_OK;
}
