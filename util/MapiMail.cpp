/*
 * Sends mail through Simple MAPI, loaded from mapi32.dll at run time. Load fills a table of entry
 * points unless the constructor was given one. Logon keeps one session per Windows user name, and
 * Logoff ends it. Send converts subject, body and recipients with ToAnsi and opens the mail
 * client's compose dialog. Logon, Send and a failed load store a MAPI result in m_lastResult,
 * which GetErrorText turns into a number and, where known, its symbolic name.
 */
#include "util/MapiMail.h"

#include <lmcons.h>

#include <string_view>

#include "util/Ansi.h"

namespace {

constexpr wchar_t kSubsystemKey[] = L"SOFTWARE\\Microsoft\\Windows Messaging Subsystem";
constexpr ULONG kMapiUnicodeNotSupported = 27;  // newer clients; not in every mapi.h
// The address-type prefix that marks an SMTP recipient address.
constexpr std::wstring_view kSmtpPrefix = L"SMTP:";

struct ResultName {
    ULONG code;
    const wchar_t* name;
};

// The Simple MAPI result names; 7 has none.
#define QX_MAPI_RESULT(code) {code, L"" #code}
constexpr ResultName kResultNames[] = {
    QX_MAPI_RESULT(SUCCESS_SUCCESS),
    QX_MAPI_RESULT(MAPI_USER_ABORT),
    QX_MAPI_RESULT(MAPI_E_FAILURE),
    QX_MAPI_RESULT(MAPI_E_LOGON_FAILURE),
    QX_MAPI_RESULT(MAPI_E_DISK_FULL),
    QX_MAPI_RESULT(MAPI_E_INSUFFICIENT_MEMORY),
    QX_MAPI_RESULT(MAPI_E_ACCESS_DENIED),
    QX_MAPI_RESULT(MAPI_E_TOO_MANY_SESSIONS),
    QX_MAPI_RESULT(MAPI_E_TOO_MANY_FILES),
    QX_MAPI_RESULT(MAPI_E_TOO_MANY_RECIPIENTS),
    QX_MAPI_RESULT(MAPI_E_ATTACHMENT_NOT_FOUND),
    QX_MAPI_RESULT(MAPI_E_ATTACHMENT_OPEN_FAILURE),
    QX_MAPI_RESULT(MAPI_E_ATTACHMENT_WRITE_FAILURE),
    QX_MAPI_RESULT(MAPI_E_UNKNOWN_RECIPIENT),
    QX_MAPI_RESULT(MAPI_E_BAD_RECIPTYPE),
    QX_MAPI_RESULT(MAPI_E_NO_MESSAGES),
    QX_MAPI_RESULT(MAPI_E_INVALID_MESSAGE),
    QX_MAPI_RESULT(MAPI_E_TEXT_TOO_LARGE),
    QX_MAPI_RESULT(MAPI_E_INVALID_SESSION),
    QX_MAPI_RESULT(MAPI_E_TYPE_NOT_SUPPORTED),
    QX_MAPI_RESULT(MAPI_E_AMBIGUOUS_RECIPIENT),
    QX_MAPI_RESULT(MAPI_E_MESSAGE_IN_USE),
    QX_MAPI_RESULT(MAPI_E_NETWORK_FAILURE),
    QX_MAPI_RESULT(MAPI_E_INVALID_EDITFIELDS),
    QX_MAPI_RESULT(MAPI_E_INVALID_RECIPS),
    QX_MAPI_RESULT(MAPI_E_NOT_SUPPORTED),
    {kMapiUnicodeNotSupported, L"MAPI_E_UNICODE_NOT_SUPPORTED"},
};
#undef QX_MAPI_RESULT

// Linear search; a code missing from the table gives null, and the error text then shows the
// number alone.
const wchar_t* FindResultName(ULONG code)
{
    for (const ResultName& entry : kResultNames) {
        if (entry.code == code)
            return entry.name;
    }
    return nullptr;
}

bool StartsWithSmtpPrefix(std::wstring_view address)
{
    // Ordinal and case-insensitive, so "smtp:a@b" also counts as prefixed.
    return address.size() >= kSmtpPrefix.size() &&
           ::CompareStringOrdinal(address.data(), static_cast<int>(kSmtpPrefix.size()), kSmtpPrefix.data(),
                                  static_cast<int>(kSmtpPrefix.size()), TRUE) == CSTR_EQUAL;
}

std::wstring CurrentUserName()
{
    wchar_t name[UNLEN + 1];
    DWORD size = UNLEN + 1;
    // If the user name cannot be read, the result is empty, and Logon then passes an empty profile
    // name.
    return ::GetUserNameW(name, &size) ? std::wstring(name) : std::wstring();
}

bool ReadsOne(HKEY root, const wchar_t* subKey)
{
    // The buffer holds one character and its terminator. A value such as "10" does not fit,
    // RegGetValueW fails and the check is false; only "1" passes.
    wchar_t value[2] = {};
    DWORD size = sizeof value;
    return ::RegGetValueW(root, subKey, L"MAPI", RRF_RT_REG_SZ, nullptr, value, &size) == ERROR_SUCCESS &&
           std::wstring_view(value) == L"1";
}

}  // namespace

CMapiMail::CMapiMail(const MapiEntryPoints& entryPoints) : m_entryPoints(entryPoints)
{
}

CMapiMail::~CMapiMail()
{
    Logoff();
}

bool CMapiMail::IsAvailable()
{
    return IsAvailable(HKEY_LOCAL_MACHINE, kSubsystemKey, L"win.ini");
}

bool CMapiMail::IsAvailable(HKEY root, const wchar_t* subKey, const wchar_t* iniFile)
{
    // The registry value is checked first; a nonzero MAPI entry in the ini file's Mail section
    // also counts.
    return ReadsOne(root, subKey) || ::GetPrivateProfileIntW(L"Mail", L"MAPI", 0, iniFile) != 0;
}

bool CMapiMail::Load()
{
    // A logon entry point, whether given to the constructor or from an earlier load, means loading
    // is already done.
    if (m_entryPoints.logon)
        return true;
    CModule library;
    if (!library.Load(L"mapi32.dll"))
        return false;
    MapiEntryPoints entryPoints;
    entryPoints.logon = library.GetProc<LPMAPILOGON>("MAPILogon");
    entryPoints.logoff = library.GetProc<LPMAPILOGOFF>("MAPILogoff");
    entryPoints.sendMail = library.GetProc<LPMAPISENDMAIL>("MAPISendMail");
    entryPoints.sendDocuments = library.GetProc<LPMAPISENDDOCUMENTS>("MAPISendDocuments");
    entryPoints.findNext = library.GetProc<LPMAPIFINDNEXT>("MAPIFindNext");
    entryPoints.readMail = library.GetProc<LPMAPIREADMAIL>("MAPIReadMail");
    entryPoints.resolveName = library.GetProc<LPMAPIRESOLVENAME>("MAPIResolveName");
    entryPoints.address = library.GetProc<LPMAPIADDRESS>("MAPIAddress");
    entryPoints.freeBuffer = library.GetProc<LPMAPIFREEBUFFER>("MAPIFreeBuffer");
    entryPoints.details = library.GetProc<LPMAPIDETAILS>("MAPIDetails");
    entryPoints.saveMail = library.GetProc<LPMAPISAVEMAIL>("MAPISaveMail");
    // Only logon, logoff and sendMail are required; the other entry points may be null.
    if (!entryPoints.logon || !entryPoints.logoff || !entryPoints.sendMail) {
        ::SetLastError(ERROR_PROC_NOT_FOUND);
        return false;
    }
    // The module is kept as a member so its function pointers stay valid.
    m_library = std::move(library);
    m_entryPoints = entryPoints;
    return true;
}

bool CMapiMail::EnsureLoaded()
{
    if (Load())
        return true;
    // A load failure has no MAPI result of its own, so GetErrorText reports it as MAPI_E_FAILURE.
    m_lastResult = MAPI_E_FAILURE;
    return false;
}

bool CMapiMail::Logon(HWND parent)
{
    const std::wstring userName = CurrentUserName();
    // An open session is reused only while the Windows user stays the same; otherwise it is closed
    // and a new one is opened.
    if (m_session != lhSessionNull && userName == m_userName)
        return true;
    Logoff();
    if (!EnsureLoaded())
        return false;
    // The Windows user name serves as the MAPI profile name.
    std::string profile = ToAnsi(userName);
    LHANDLE session = lhSessionNull;
    // With no flags set, the logon shows no dialog of its own.
    m_lastResult = m_entryPoints.logon(reinterpret_cast<ULONG_PTR>(parent), profile.data(), nullptr, 0, 0,
                                       &session);
    if (m_lastResult != SUCCESS_SUCCESS)
        return false;
    // The session and the user are stored only after success, so a failed logon leaves no session.
    m_session = session;
    m_userName = userName;
    return true;
}

void CMapiMail::Logoff()
{
    if (m_session == lhSessionNull)
        return;
    // The result of logoff is ignored; the session is forgotten either way.
    m_entryPoints.logoff(m_session, 0, 0, 0);
    m_session = lhSessionNull;
    m_userName.clear();
}

bool CMapiMail::Send(HWND parent, const std::wstring& subject, const std::wstring& body,
                     const std::vector<std::wstring>& recipients)
{
    // Send does not need Logon: with no session, MAPI_LOGON_UI lets the client log on by itself.
    if (!EnsureLoaded())
        return false;
    std::string ansiSubject = ToAnsi(subject);
    std::string ansiBody = ToAnsi(body);
    // The recipient descriptors point into these strings, so they must live until sendMail
    // returns. The vectors are filled before any pointer is taken, so no reallocation moves the
    // strings afterwards.
    std::vector<std::string> names;
    std::vector<std::string> addresses;
    for (const std::wstring& recipient : recipients) {
        names.push_back(ToAnsi(recipient));
        addresses.push_back(ToAnsi(StartsWithSmtpPrefix(recipient) ? recipient
                                                                   : std::wstring(kSmtpPrefix) + recipient));
    }
    std::vector<MapiRecipDesc> recipientList(recipients.size());
    for (size_t i = 0; i < recipientList.size(); ++i) {
        recipientList[i].ulRecipClass = MAPI_TO;
        recipientList[i].lpszName = names[i].data();
        recipientList[i].lpszAddress = addresses[i].data();
    }
    MapiMessage message{};
    message.lpszSubject = ansiSubject.data();
    message.lpszNoteText = ansiBody.data();
    message.nRecipCount = static_cast<ULONG>(recipientList.size());
    // With no recipients, the list is null with a count of 0, and the user fills in the addresses
    // in the dialog.
    message.lpRecips = recipientList.empty() ? nullptr : recipientList.data();
    // MAPI_DIALOG opens the compose window, so the call returns once the user sends or cancels;
    // cancelling returns MAPI_USER_ABORT, and Send gives false.
    m_lastResult = m_entryPoints.sendMail(m_session, reinterpret_cast<ULONG_PTR>(parent), &message,
                                          MAPI_DIALOG | MAPI_LOGON_UI, 0);
    return m_lastResult == SUCCESS_SUCCESS;
}

std::wstring CMapiMail::GetErrorText() const
{
    // Result 27 gives "MAPI Error 27 (MAPI_E_UNICODE_NOT_SUPPORTED)"; result 7 gives "MAPI Error
    // 7" alone.
    std::wstring text = L"MAPI Error " + std::to_wstring(m_lastResult);
    if (const wchar_t* name = FindResultName(m_lastResult))
        text += std::wstring(L" (") + name + L')';
    return text;
}
