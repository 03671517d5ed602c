#pragma once
// The system's mail client through Simple MAPI.

#include "util/Module.h"

#include <mapi.h>

#include <string>
#include <vector>

// The Simple MAPI entry points of the mail client. The ones CMapiMail calls
// itself (logon, logoff, sendMail) are always set once loaded; the others
// are null when the client lacks them.
struct MapiEntryPoints {
    LPMAPILOGON logon = nullptr;
    LPMAPILOGOFF logoff = nullptr;
    LPMAPISENDMAIL sendMail = nullptr;
    LPMAPISENDDOCUMENTS sendDocuments = nullptr;
    LPMAPIFINDNEXT findNext = nullptr;
    LPMAPIREADMAIL readMail = nullptr;
    LPMAPIRESOLVENAME resolveName = nullptr;
    LPMAPIADDRESS address = nullptr;
    LPMAPIFREEBUFFER freeBuffer = nullptr;
    LPMAPIDETAILS details = nullptr;
    LPMAPISAVEMAIL saveMail = nullptr;
};

class CMapiMail {
public:
    CMapiMail() = default;
    // Uses the given entry points instead of loading the system's (tests).
    explicit CMapiMail(const MapiEntryPoints& entryPoints);
    ~CMapiMail();
    CMapiMail(const CMapiMail&) = delete;
    CMapiMail& operator=(const CMapiMail&) = delete;

    // True when a Simple MAPI client is installed: "MAPI" = "1" under
    // HKEY_LOCAL_MACHINE "SOFTWARE\Microsoft\Windows Messaging Subsystem",
    // or else a non-zero "MAPI" in the "Mail" section of win.ini.
    static bool IsAvailable();
    // The same rule read from the given key and profile file.
    static bool IsAvailable(HKEY root, const wchar_t* subKey, const wchar_t* iniFile);

    // Loads "mapi32.dll" from the system directory and its entry points;
    // once: later calls answer at once. False with the last error set.
    bool Load();

    // Logs on with the Windows user name as profile; a session of the same
    // user is kept, one of another user is closed first.
    bool Logon(HWND parent);
    void Logoff();

    // Hands a message to the mail client, which shows it in its own window
    // for the user to send. Each recipient is an e-mail address.
    bool Send(HWND parent, const std::wstring& subject, const std::wstring& body,
              const std::vector<std::wstring>& recipients);

    // The last Simple MAPI result (SUCCESS_SUCCESS, MAPI_E_...).
    ULONG GetLastResult() const noexcept { return m_lastResult; }
    // "MAPI Error 3 (MAPI_E_LOGON_FAILURE)".
    std::wstring GetErrorText() const;

    const MapiEntryPoints& GetEntryPoints() const noexcept { return m_entryPoints; }
    LHANDLE GetSession() const noexcept { return m_session; }

protected:
    void SetLastResult(ULONG result) noexcept { m_lastResult = result; }

private:
    bool EnsureLoaded();

    CModule m_library;
    MapiEntryPoints m_entryPoints;
    LHANDLE m_session = lhSessionNull;
    std::wstring m_userName;
    ULONG m_lastResult = SUCCESS_SUCCESS;
};
