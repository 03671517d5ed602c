#pragma once
// The logon events of the system event notification service: a user
// logged on or off, the shell started. They are written to the log, and
// after a logon or a shell start the tray icon is shown anew (a new shell
// does not know it). The object lives inside its owner: it never deletes
// itself.

#include <windows.h>
#include <sensevts.h>

#include <atomic>
#include <functional>
#include <string>

// {D597BAB3-5B9F-11D1-8DD2-00AA004ABD5E}
inline constexpr IID kIidSensLogon = {0xD597BAB3, 0x5B9F, 0x11D1, {0x8D, 0xD2, 0x00, 0xAA, 0x00, 0x4A, 0xBD, 0x5E}};

class CLogonEvents : public ISensLogon {
public:
    CLogonEvents(std::function<void(const std::wstring&)> log, std::function<void()> renewTrayIcon);
    virtual ~CLogonEvents() = default;
    CLogonEvents(const CLogonEvents&) = delete;
    CLogonEvents& operator=(const CLogonEvents&) = delete;

    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** object) override;
    ULONG STDMETHODCALLTYPE AddRef() override { return ++m_references; }
    ULONG STDMETHODCALLTYPE Release() override { return --m_references; }

    HRESULT STDMETHODCALLTYPE GetTypeInfoCount(UINT*) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE GetTypeInfo(UINT, LCID, ITypeInfo**) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE GetIDsOfNames(REFIID, LPOLESTR*, UINT, LCID, DISPID*) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE Invoke(DISPID, REFIID, LCID, WORD, DISPPARAMS*, VARIANT*, EXCEPINFO*, UINT*) override
    {
        return E_NOTIMPL;
    }

    HRESULT STDMETHODCALLTYPE Logon(BSTR userName) override;
    HRESULT STDMETHODCALLTYPE Logoff(BSTR userName) override;
    HRESULT STDMETHODCALLTYPE StartShell(BSTR userName) override;
    HRESULT STDMETHODCALLTYPE DisplayLock(BSTR) override { return S_OK; }
    HRESULT STDMETHODCALLTYPE DisplayUnlock(BSTR) override { return S_OK; }
    HRESULT STDMETHODCALLTYPE StartScreenSaver(BSTR) override { return S_OK; }
    HRESULT STDMETHODCALLTYPE StopScreenSaver(BSTR) override { return S_OK; }

private:
    std::function<void(const std::wstring&)> m_log;
    std::function<void()> m_renewTrayIcon;
    std::atomic<ULONG> m_references{0};
};
