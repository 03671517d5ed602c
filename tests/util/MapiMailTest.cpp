/*
 * Checks CMapiMail, which sends mail through the Simple MAPI client. MapiAvailabilityTest gives
 * IsAvailable a registry key and a profile file of its own, so the availability rule can be tried
 * case by case without touching real settings. One test loads the real system client; the rest
 * construct CMapiMail from FakeClient's entry points, whose static fields hold the results to
 * return and record every call made. The fake tests call Logon before Send or call Send alone,
 * then check the session handling, the ANSI texts, the recipient addresses and the error text
 * built from a MAPI result code.
 */
#include "util/MapiMail.h"

#include <lmcons.h>

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace {

// ---- Availability, read from a key and a profile file of the test's own ----

class MapiAvailabilityTest : public testing::Test {
protected:
    void SetUp() override
    {
        // The process id keeps the key and the file of parallel test processes apart.
        const std::wstring id = std::to_wstring(::GetCurrentProcessId());
        m_subKey = L"Software\\QuorvexTest\\MapiMail-" + id;
        wchar_t folder[MAX_PATH];
        ASSERT_NE(::GetTempPathW(MAX_PATH, folder), 0u);
        m_iniFile = std::wstring(folder) + L"qx-mapi-" + id + L".ini";
    }

    // Removes both, so no test key stays under HKEY_CURRENT_USER and no file stays in the temp
    // folder.
    void TearDown() override
    {
        ::RegDeleteTreeW(HKEY_CURRENT_USER, m_subKey.c_str());
        ::DeleteFileW(m_iniFile.c_str());
    }

    // Sets (or, with nullopt, removes) the registry value and the profile entry.
    void Configure(std::optional<std::wstring> registryValue, std::optional<std::wstring> iniValue)
    {
        ::RegDeleteTreeW(HKEY_CURRENT_USER, m_subKey.c_str());
        if (registryValue) {
            // The byte count includes the terminating null: "10" takes (2 + 1) * 2 = 6 bytes.
            const auto bytes = static_cast<DWORD>((registryValue->size() + 1) * sizeof(wchar_t));
            ASSERT_EQ(::RegSetKeyValueW(HKEY_CURRENT_USER, m_subKey.c_str(), L"MAPI", REG_SZ,
                                        registryValue->c_str(), bytes),
                      ERROR_SUCCESS);
        }
        ::DeleteFileW(m_iniFile.c_str());
        // An unrelated entry keeps the file and its [Mail] section present, so a missing MAPI
        // entry is tried against an existing section and not only against a missing file.
        ASSERT_TRUE(::WritePrivateProfileStringW(L"Mail", L"Other", L"x", m_iniFile.c_str()));
        if (iniValue) {
            ASSERT_TRUE(::WritePrivateProfileStringW(L"Mail", L"MAPI", iniValue->c_str(), m_iniFile.c_str()));
        }
    }

    bool IsAvailable() const
    {
        // The root, subkey and file are passed in, so nothing here reads the machine's own mail
        // settings.
        return CMapiMail::IsAvailable(HKEY_CURRENT_USER, m_subKey.c_str(), m_iniFile.c_str());
    }

    std::wstring m_subKey;
    std::wstring m_iniFile;
};

TEST_F(MapiAvailabilityTest, RegistryValueOneOrNonZeroProfileEntry)
{
    // Registry "1" alone means available; any other registry value, even "10", falls back to the
    // profile entry, where any value but "0" counts; with neither set the client is unavailable.
    const struct {
        std::optional<std::wstring> registryValue;
        std::optional<std::wstring> iniValue;
        bool available;
    } cases[] = {
        {L"1", std::nullopt, true},
        {L"1", L"0", true},
        {L"0", std::nullopt, false},
        {L"0", L"1", true},
        {L"10", std::nullopt, false},
        {std::nullopt, L"1", true},
        {std::nullopt, L"2", true},
        {std::nullopt, L"0", false},
        {std::nullopt, std::nullopt, false},
    };
    for (const auto& c : cases) {
        // Configure clears both settings first, so no case inherits values from the one before it.
        Configure(c.registryValue, c.iniValue);
        EXPECT_EQ(IsAvailable(), c.available)
            << "registry " << testing::PrintToString(c.registryValue.value_or(L"(none)")) << ", win.ini "
            << testing::PrintToString(c.iniValue.value_or(L"(none)"));
    }
}

TEST(MapiMail, LoadsTheSystemClientOnce)
{
    CMapiMail mail;
    // The last error is printed to show why the load failed.
    ASSERT_TRUE(mail.Load()) << ::GetLastError();
    const MapiEntryPoints first = mail.GetEntryPoints();
    EXPECT_NE(first.logon, nullptr);
    EXPECT_NE(first.logoff, nullptr);
    EXPECT_NE(first.sendMail, nullptr);
    EXPECT_NE(first.address, nullptr);
    EXPECT_NE(first.freeBuffer, nullptr);
    // A second Load keeps the entry points of the first, so the client is loaded only once.
    ASSERT_TRUE(mail.Load());
    EXPECT_EQ(mail.GetEntryPoints().logon, first.logon);

    // The entry point lies in mapi32.dll of the system directory.
    HMODULE module = nullptr;
    // FROM_ADDRESS finds the module that contains the function, and UNCHANGED_REFCOUNT means the
    // handle needs no FreeLibrary.
    ASSERT_TRUE(::GetModuleHandleExW(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
                                     reinterpret_cast<const wchar_t*>(first.logon), &module));
    wchar_t path[MAX_PATH];
    wchar_t system[MAX_PATH];
    ::GetModuleFileNameW(module, path, MAX_PATH);
    ::GetSystemDirectoryW(system, MAX_PATH);
    // Compared without regard to case, since Windows paths ignore case.
    EXPECT_EQ(_wcsicmp(path, (std::wstring(system) + L"\\mapi32.dll").c_str()), 0) << testing::PrintToString(std::wstring(path));
}

// ---- A fake mail client that records the calls ----

struct FakeClient {
    // The entry points are plain function pointers that carry no context, so the fake's inputs and
    // records live in static fields that SetUp resets.
    static inline ULONG logonResult = SUCCESS_SUCCESS;
    static inline ULONG sendResult = SUCCESS_SUCCESS;
    // Never reset, so session numbers keep climbing across tests; tests therefore check only that
    // a session is non-null or unchanged.
    static inline LHANDLE nextSession = 100;
    static inline std::vector<std::string> logonProfiles;
    static inline std::vector<LHANDLE> loggedOff;

    struct Recipient {
        ULONG recipientClass;
        std::string name;
        std::string address;
    };
    struct SentMail {
        LHANDLE session;
        ULONG_PTR parent;
        FLAGS flags;
        std::string subject;
        std::string body;
        std::vector<Recipient> recipients;
    };
    static inline std::vector<SentMail> sent;

    static ULONG WINAPI Logon(ULONG_PTR, LPSTR profile, LPSTR password, FLAGS flags, ULONG, LPLHANDLE session)
    {
        EXPECT_EQ(password, nullptr);
        EXPECT_EQ(flags, 0u);
        logonProfiles.push_back(profile ? profile : "(null)");
        *session = logonResult == SUCCESS_SUCCESS ? nextSession++ : lhSessionNull;
        return logonResult;
    }

    static ULONG WINAPI Logoff(LHANDLE session, ULONG_PTR, FLAGS, ULONG)
    {
        loggedOff.push_back(session);
        return SUCCESS_SUCCESS;
    }

    // Copies every field the tests inspect, substituting "(null)" for a missing recipient name or
    // address so the two cases stay distinguishable.
    static ULONG WINAPI SendMail(LHANDLE session, ULONG_PTR parent, lpMapiMessage message, FLAGS flags, ULONG)
    {
        SentMail mail{session, parent, flags, message->lpszSubject, message->lpszNoteText, {}};
        for (ULONG i = 0; i < message->nRecipCount; ++i) {
            const MapiRecipDesc& r = message->lpRecips[i];
            mail.recipients.push_back({r.ulRecipClass, r.lpszName ? r.lpszName : "(null)",
                                       r.lpszAddress ? r.lpszAddress : "(null)"});
        }
        sent.push_back(std::move(mail));
        return sendResult;
    }

    static MapiEntryPoints EntryPoints()
    {
        // Fills only the three entries these tests reach.
        MapiEntryPoints entryPoints;
        entryPoints.logon = &Logon;
        entryPoints.logoff = &Logoff;
        entryPoints.sendMail = &SendMail;
        return entryPoints;
    }
};

class MapiMailFake : public testing::Test {
protected:
    void SetUp() override
    {
        FakeClient::logonResult = SUCCESS_SUCCESS;
        FakeClient::sendResult = SUCCESS_SUCCESS;
        FakeClient::logonProfiles.clear();
        FakeClient::loggedOff.clear();
        FakeClient::sent.clear();
    }

    static std::string UserName()
    {
        char name[UNLEN + 1];
        // GetUserNameA reads the buffer size from size and writes back the length it used.
        DWORD size = UNLEN + 1;
        EXPECT_TRUE(::GetUserNameA(name, &size));
        return name;
    }
};

TEST_F(MapiMailFake, LogonUsesTheUserNameAndKeepsTheSession)
{
    {
        CMapiMail mail(FakeClient::EntryPoints());
        ASSERT_TRUE(mail.Logon(nullptr));
        const LHANDLE session = mail.GetSession();
        EXPECT_NE(session, lhSessionNull);
        // The second Logon keeps the same session, and logonProfiles shows the fake was called
        // only once, with the user name as profile.
        ASSERT_TRUE(mail.Logon(nullptr));
        EXPECT_EQ(mail.GetSession(), session);
        EXPECT_EQ(FakeClient::logonProfiles, std::vector<std::string>{UserName()});
        EXPECT_TRUE(FakeClient::loggedOff.empty());
    }
    // The destructor ends the session exactly once.
    EXPECT_EQ(FakeClient::loggedOff.size(), 1u) << "the session ends with the object";
}

TEST_F(MapiMailFake, FailedLogonKeepsNoSession)
{
    FakeClient::logonResult = MAPI_E_LOGON_FAILURE;
    {
        CMapiMail mail(FakeClient::EntryPoints());
        // A failed logon keeps no session, so the destructor calls no logoff, and the error text
        // names result code 3.
        EXPECT_FALSE(mail.Logon(nullptr));
        EXPECT_EQ(mail.GetSession(), lhSessionNull);
        EXPECT_EQ(mail.GetErrorText(), L"MAPI Error 3 (MAPI_E_LOGON_FAILURE)");
    }
    EXPECT_TRUE(FakeClient::loggedOff.empty());
}

TEST_F(MapiMailFake, SendHandsTheMessageToTheClientsDialog)
{
    CMapiMail mail(FakeClient::EntryPoints());
    ASSERT_TRUE(mail.Logon(nullptr));
    // Never used as a window; the fake only records it as a number.
    const HWND parent = reinterpret_cast<HWND>(0x1234);
    ASSERT_TRUE(mail.Send(parent, L"Subject line", L"Line 1\r\nLine 2",
                          {L"one@example.com", L"SMTP:two@example.com"}));
    ASSERT_EQ(FakeClient::sent.size(), 1u);
    const FakeClient::SentMail& sent = FakeClient::sent[0];
    EXPECT_EQ(sent.session, mail.GetSession());
    EXPECT_EQ(sent.parent, 0x1234u);
    EXPECT_TRUE(sent.flags & MAPI_DIALOG);
    EXPECT_EQ(sent.subject, "Subject line");
    EXPECT_EQ(sent.body, "Line 1\r\nLine 2");
    ASSERT_EQ(sent.recipients.size(), 2u);
    EXPECT_EQ(sent.recipients[0].recipientClass, static_cast<ULONG>(MAPI_TO));
    EXPECT_EQ(sent.recipients[0].name, "one@example.com");
    EXPECT_EQ(sent.recipients[0].address, "SMTP:one@example.com");
    EXPECT_EQ(sent.recipients[1].address, "SMTP:two@example.com") << "a given prefix is not doubled";
}

TEST_F(MapiMailFake, SendConvertsTextsToTheAnsiCodePage)
{
    // The test stops unless the ANSI code page is 1252, because only there do the euro sign and
    // these letters map to the single bytes checked below.
    ASSERT_EQ(::GetACP(), 1252u);
    CMapiMail mail(FakeClient::EntryPoints());
    ASSERT_TRUE(mail.Send(nullptr, L"Gr\u00FC\u00DFe \u20AC", L"", {}));
    ASSERT_EQ(FakeClient::sent.size(), 1u);
    // The literal is split because "\xDFe" would read the e as another hex digit.
    EXPECT_EQ(FakeClient::sent[0].subject, "Gr\xFC\xDF" "e \x80");
    EXPECT_EQ(FakeClient::sent[0].body, "");
    // An empty recipient list sends no recipients.
    EXPECT_TRUE(FakeClient::sent[0].recipients.empty());
}

TEST_F(MapiMailFake, SendReportsTheClientsResult)
{
    FakeClient::sendResult = MAPI_USER_ABORT;
    CMapiMail mail(FakeClient::EntryPoints());
    EXPECT_FALSE(mail.Send(nullptr, L"s", L"b", {L"a@example.com"}));
    // MAPI_USER_ABORT has the value 1; Send returns false and keeps the code for GetLastResult and
    // GetErrorText.
    EXPECT_EQ(mail.GetLastResult(), static_cast<ULONG>(MAPI_USER_ABORT));
    EXPECT_EQ(mail.GetErrorText(), L"MAPI Error 1 (MAPI_USER_ABORT)");
}

TEST_F(MapiMailFake, ErrorTextNamesTheSimpleMapiCodes)
{
    // The text is "MAPI Error N", followed by the code's name in parentheses only for codes that
    // have one: 7 and codes past 27 get the number alone.
    const struct {
        ULONG code;
        const wchar_t* text;
    } cases[] = {
        {0, L"MAPI Error 0 (SUCCESS_SUCCESS)"},
        {2, L"MAPI Error 2 (MAPI_E_FAILURE)"},
        {6, L"MAPI Error 6 (MAPI_E_ACCESS_DENIED)"},
        {7, L"MAPI Error 7"},  // the one code Simple MAPI leaves unnamed
        {8, L"MAPI Error 8 (MAPI_E_TOO_MANY_SESSIONS)"},
        {14, L"MAPI Error 14 (MAPI_E_UNKNOWN_RECIPIENT)"},
        {21, L"MAPI Error 21 (MAPI_E_AMBIGUOUS_RECIPIENT)"},
        {26, L"MAPI Error 26 (MAPI_E_NOT_SUPPORTED)"},
        {27, L"MAPI Error 27 (MAPI_E_UNICODE_NOT_SUPPORTED)"},
        {28, L"MAPI Error 28"},
    };
    for (const auto& c : cases) {
        FakeClient::sendResult = c.code;
        CMapiMail mail(FakeClient::EntryPoints());
        // The return value is ignored; only the text built from the stored result is checked.
        mail.Send(nullptr, L"s", L"b", {});
        EXPECT_EQ(mail.GetErrorText(), c.text);
    }
}

}  // namespace
