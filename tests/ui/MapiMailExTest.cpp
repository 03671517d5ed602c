// The address book of the mail client, over Simple MAPI entry points of
// the test's own: what a pick gives, and its failures.

#include "ui/MapiMailEx.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// What the fake address book answers.
ULONG g_addressResult = SUCCESS_SUCCESS;
std::string g_caption;
MapiRecipDesc g_entries[3]{};
bool g_freed = false;

ULONG WINAPI FakeLogon(ULONG_PTR, LPSTR, LPSTR, FLAGS, ULONG, LPLHANDLE session)
{
    *session = 7;
    return SUCCESS_SUCCESS;
}
ULONG WINAPI FakeLogoff(LHANDLE, ULONG_PTR, FLAGS, ULONG) { return SUCCESS_SUCCESS; }
ULONG WINAPI FakeSend(LHANDLE, ULONG_PTR, lpMapiMessage, FLAGS, ULONG) { return SUCCESS_SUCCESS; }
ULONG WINAPI FakeAddress(LHANDLE, ULONG_PTR, LPSTR caption, ULONG, LPSTR, ULONG, lpMapiRecipDesc, FLAGS, ULONG,
                             LPULONG count, lpMapiRecipDesc* chosen)
{
    g_caption = caption ? caption : "";
    if (g_addressResult != SUCCESS_SUCCESS)
        return g_addressResult;
    *count = 3;
    *chosen = g_entries;
    return SUCCESS_SUCCESS;
}
ULONG WINAPI FakeFree(LPVOID) { g_freed = true; return SUCCESS_SUCCESS; }

MapiEntryPoints FakeEntryPoints()
{
    MapiEntryPoints mapi;
    mapi.logon = FakeLogon;
    mapi.logoff = FakeLogoff;
    mapi.sendMail = FakeSend;
    mapi.address = FakeAddress;
    mapi.freeBuffer = FakeFree;
    return mapi;
}

TEST(MapiMailExTest, PickedEntriesBecomeRecipients)
{
    char ann[] = "Ann Lee", annAddress[] = "SMTP:ann@example.test";
    char bob[] = "bob@example.test", bobAddress[] = "smtp:bob@example.test";
    char nameOnly[] = "carol@example.test";
    g_entries[0] = {0, MAPI_TO, ann, annAddress, 0, nullptr};
    g_entries[1] = {0, MAPI_TO, bob, bobAddress, 0, nullptr};
    g_entries[2] = {0, MAPI_TO, nameOnly, nullptr, 0, nullptr};
    g_addressResult = SUCCESS_SUCCESS;
    g_freed = false;

    CMapiMailEx mail(FakeEntryPoints());
    std::vector<CSMTPAddress> chosen;
    // Not logged on: nothing is shown.
    EXPECT_FALSE(mail.PickAddresses(nullptr, L"Pick", chosen));
    EXPECT_EQ(mail.GetLastResult(), static_cast<ULONG>(MAPI_E_INVALID_SESSION));

    ASSERT_TRUE(mail.Logon(nullptr));
    ASSERT_TRUE(mail.PickAddresses(nullptr, L"Pick", chosen));
    EXPECT_EQ(g_caption, "Pick");
    EXPECT_TRUE(g_freed);
    ASSERT_EQ(chosen.size(), 3u);
    EXPECT_EQ(chosen[0].ToText(), L"Ann Lee <ann@example.test>");
    EXPECT_EQ(chosen[1].ToText(), L"bob@example.test");   // a name equal to the address is dropped
    EXPECT_EQ(chosen[2].ToText(), L"carol@example.test");

    // A failing address book: its result is kept, the list stays.
    g_addressResult = MAPI_E_NOT_SUPPORTED;
    EXPECT_FALSE(mail.PickAddresses(nullptr, L"Pick", chosen));
    EXPECT_EQ(mail.GetLastResult(), static_cast<ULONG>(MAPI_E_NOT_SUPPORTED));
    EXPECT_EQ(mail.GetErrorText(), L"MAPI Error 26 (MAPI_E_NOT_SUPPORTED)");
    EXPECT_EQ(chosen.size(), 3u);
    mail.Logoff();
}

}  // namespace
