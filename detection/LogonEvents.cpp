/*
 * Receives the system event notification service's logon events as a COM sink. Logoff is only
 * logged, while logon and shell start are logged and then the tray icon is renewed. The reference
 * count never deletes the object.
 */
#include "detection/LogonEvents.h"

#include "util/FormatText.h"

namespace {

// A null BSTR becomes an empty string. The length comes from SysStringLen, so text after an
// embedded null is kept.
std::wstring Text(BSTR text) { return text ? std::wstring(text, SysStringLen(text)) : std::wstring(); }

}  // namespace

CLogonEvents::CLogonEvents(std::function<void(const std::wstring&)> log, std::function<void()> renewTrayIcon)
    : m_log(std::move(log)), m_renewTrayIcon(std::move(renewTrayIcon))
{
}

HRESULT CLogonEvents::QueryInterface(REFIID iid, void** object)
{
    if (!object)
        return E_POINTER;
    // All three interface IDs are answered with the same ISensLogon pointer.
    if (IsEqualIID(iid, IID_IUnknown) || IsEqualIID(iid, IID_IDispatch) || IsEqualIID(iid, kIidSensLogon)) {
        *object = static_cast<ISensLogon*>(this);
        AddRef();
        return S_OK;
    }
    *object = nullptr;
    return E_NOINTERFACE;
}

HRESULT CLogonEvents::Logon(BSTR userName)
{
    m_log(FormatText(L"SENS: User '%s' has logged on.", Text(userName).c_str()));
    m_renewTrayIcon();
    return S_OK;
}

HRESULT CLogonEvents::Logoff(BSTR userName)
{
    m_log(FormatText(L"SENS: User '%s' has logged off.", Text(userName).c_str()));
    return S_OK;
}

HRESULT CLogonEvents::StartShell(BSTR /*userName*/)
{
    m_log(L"SENS: Shell is started.");
    m_renewTrayIcon();
    return S_OK;
}
