// The SNMP gateway's assistant driven as the user would, against the
// snmpd of snmp-peers.sh (a router with the interfaces lo, its veth, lan0
// and wan0): Update fills the list from the router, Finish with a bad host
// says so and stays, Finish stores the choice, Cancel keeps the gateway as
// it was. Photographed in English and German.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "detection/SnmpGateway.h"
#include "tests/detection/SnmpPeers.h"
#include "tests/support/UiDriver.h"
#include "tests/support/Winsock.h"
#include "tests/ui/GermanResources.h"
#include "ui/SnmpGatewaySheet.h"
#include "ui/UiResources.h"
#include "util/Resources.h"

using namespace ui_driver;

namespace {

// Reads the interface combo box of the page, entry by entry in list order. Each buffer is sized
// from CB_GETLBTEXTLEN plus one for the terminating null, then cut back to the length CB_GETLBTEXT
// reports, so the strings compare equal to plain literals.
std::vector<std::wstring> ComboItems(HWND page)
{
    const HWND combo = GetDlgItem(page, IDC_SNMP_INTERFACE);
    std::vector<std::wstring> items;
    const LRESULT count = SendMessageW(combo, CB_GETCOUNT, 0, 0);
    for (LRESULT i = 0; i < count; ++i) {
        std::wstring text(static_cast<size_t>(SendMessageW(combo, CB_GETLBTEXTLEN, i, 0)) + 1, L'\0');
        text.resize(static_cast<size_t>(SendMessageW(combo, CB_GETLBTEXT, i, reinterpret_cast<LPARAM>(text.data()))));
        items.push_back(text);
    }
    return items;
}

// The index of the chosen interface entry, or CB_ERR (-1) when no entry is chosen.
LRESULT Selection(HWND page)
{
    return SendDlgItemMessageW(page, IDC_SNMP_INTERFACE, CB_GETCURSEL, 0, 0);
}

// Posts the click instead of sending it, so the call returns before the handler's message box is
// closed and the caller can go on to answer that box.
void PostClick(HWND dialog, int id)
{
    PostMessageW(dialog, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), reinterpret_cast<LPARAM>(GetDlgItem(dialog, id)));
}

// The next message box of the thread: its text, once answered with OK; a
// screenshot of it first.
std::wstring AnswerMessageBox(DWORD thread, const std::wstring& screenshot)
{
    HWND box = nullptr;
    // WaitForMessageBoxText also hands back the box window, which is needed to answer it.
    const std::wstring text = WaitForMessageBoxText(thread, &box);
    EXPECT_TRUE(SaveScreenshot(screenshot));
    PostMessageW(box, WM_COMMAND, IDOK, 0);
    // WaitForWindow waits for a non-null handle; the lambda yields one only once the box is
    // destroyed, so the next step finds the page active again.
    WaitForWindow([&] { return IsWindow(box) ? nullptr : GetDesktopWindow(); });
    return text;
}

// Each test starts from a gateway pointed at the peer file's router, with interface wan0 and
// community public; the tests check whether Finish or Cancel changed these three values.
class SnmpGatewayWizardTest : public testing::Test {
protected:
    void SetUp() override
    {
        const SnmpPeerFile file = LoadSnmpPeer();
        // A peer file that marks a skip skips the test; one that names no peer fails it with the
        // command that starts the agent.
        if (file.skip)
            GTEST_SKIP() << "network namespaces are not available here";
        ASSERT_TRUE(file.peer) << "start the agent first: tests/detection/snmp-peers.sh start " << QX_SNMP_PEERS_DIR;
        router = *file.peer;
        gateway.SetHostName(router.host);
        gateway.SetInterface(L"wan0");
        gateway.SetCommunity(L"public");
    }

    // The assistant, driven by driver(thread, sheet, page); its result.
    int RunWizard(const std::function<void(DWORD, HWND, HWND)>& driver)
    {
        int result = -1;
        // Run shows the sheet modally and returns its result; the second lambda gets the id of the
        // thread showing it, finds that thread's dialog window (class #32770) and waits for the
        // page holding IDC_SNMP_HOST before driving it.
        RunWhileModal([&] { result = CSnmpGatewaySheet::Run(gateway, nullptr); },
                      [&](DWORD thread) {
                          const HWND sheet = WaitForWindow([&] { return FindThreadWindow(thread, L"#32770"); });
                          ASSERT_TRUE(sheet);
                          const HWND page = WaitForPage(sheet, IDC_SNMP_HOST);
                          ASSERT_TRUE(page);
                          driver(thread, sheet, page);
                      });
        return result;
    }

    // Declared first, so it is built before and torn down after the router and the gateway.
    Winsock winsock;
    SnmpPeer router;
    CSnmpGateway gateway{nullptr};
};

TEST_F(SnmpGatewayWizardTest, UpdateListsTheRouterInterfacesAndFinishStoresTheChoice)
{
    const std::wstring any = LoadResourceString(IDS_SNMP_ANY_INTERFACE);
    std::vector<std::wstring> before, after;
    LRESULT selectedBefore = -1, selectedAfter = -1;
    std::wstring community;
    const int result = RunWizard([&](DWORD, HWND sheet, HWND page) {
        // Before Update the list holds only the any-interface entry and the stored wan0, which is
        // the one chosen.
        before = ComboItems(page);
        selectedBefore = Selection(page);
        community = ControlText(page, IDC_SNMP_COMMUNITY);
        EXPECT_TRUE(SaveScreenshot(L"SnmpGatewayPage"));

        Click(page, IDC_SNMP_UPDATE);
        after = ComboItems(page);
        selectedAfter = Selection(page);
        // The drop-down is opened just for the screenshot and closed again before the next choice.
        SendDlgItemMessageW(page, IDC_SNMP_INTERFACE, CB_SHOWDROPDOWN, TRUE, 0);
        EXPECT_TRUE(SaveScreenshot(L"SnmpGatewayPage-Updated"));
        SendDlgItemMessageW(page, IDC_SNMP_INTERFACE, CB_SHOWDROPDOWN, FALSE, 0);

        // In the updated list (any, the router's own interface, lo, lan0, wan0) index 3 is lan0.
        SendDlgItemMessageW(page, IDC_SNMP_INTERFACE, CB_SETCURSEL, 3, 0);  // lan0
        // An empty community is not refused: Finish stores it as empty.
        SetControlText(page, IDC_SNMP_COMMUNITY, L"");
        PressSheetButton(sheet, PSBTN_FINISH);
    });
    EXPECT_EQ(before, (std::vector<std::wstring>{any, L"wan0"}));
    EXPECT_EQ(selectedBefore, 1);
    EXPECT_EQ(community, L"public");
    EXPECT_EQ(after, (std::vector<std::wstring>{any, router.routerInterface, L"lo", L"lan0", L"wan0"}));
    // wan0 moved from index 1 to index 4 and is still the one chosen.
    EXPECT_EQ(selectedAfter, 4) << "the stored interface stays chosen";
    EXPECT_EQ(result, 12325);
    EXPECT_EQ(gateway.GetInterface(), L"lan0");
    EXPECT_EQ(gateway.GetCommunity(), L"");
    EXPECT_EQ(gateway.GetHostName(), router.host);
}

TEST_F(SnmpGatewayWizardTest, ABadHostIsRefusedAndCancelKeepsTheGateway)
{
    std::wstring updateMessage, finishMessage;
    bool updateEnabledWhenEmpty = true;
    HWND stillShown = nullptr;
    std::vector<std::wstring> afterBadUpdate;
    const int result = RunWizard([&](DWORD thread, HWND sheet, HWND page) {
        // With no host the Update button is disabled.
        SetControlText(page, IDC_SNMP_HOST, L"");
        updateEnabledWhenEmpty = IsWindowEnabled(GetDlgItem(page, IDC_SNMP_UPDATE));

        // Update on an unusable host name reports IDS_SNMP_INVALID_ROUTER and leaves only the
        // any-interface entry in the list.
        SetControlText(page, IDC_SNMP_HOST, L"no router!");
        PostClick(page, IDC_SNMP_UPDATE);
        updateMessage = AnswerMessageBox(thread, L"SnmpGatewayPage-InvalidRouter");
        afterBadUpdate = ComboItems(page);

        SendDlgItemMessageW(page, IDC_SNMP_INTERFACE, CB_SETCURSEL, 0, 0);
        // Finish checks the host again, refuses with the same text and keeps the page, as
        // stillShown confirms; Cancel then leaves the SetUp values in the gateway.
        PressSheetButton(sheet, PSBTN_FINISH);
        finishMessage = AnswerMessageBox(thread, L"SnmpGatewayPage-FinishRefused");
        stillShown = WaitForPage(sheet, IDC_SNMP_HOST);
        PressSheetButton(sheet, PSBTN_CANCEL);
    });
    const std::wstring invalid = LoadResourceString(IDS_SNMP_INVALID_ROUTER);
    EXPECT_FALSE(updateEnabledWhenEmpty);
    EXPECT_EQ(updateMessage, invalid);
    EXPECT_EQ(afterBadUpdate, (std::vector<std::wstring>{LoadResourceString(IDS_SNMP_ANY_INTERFACE)}));
    EXPECT_EQ(finishMessage, invalid);
    EXPECT_TRUE(stillShown);
    EXPECT_EQ(result, 2);
    EXPECT_EQ(gateway.GetHostName(), router.host);
    EXPECT_EQ(gateway.GetInterface(), L"wan0");
    EXPECT_EQ(gateway.GetCommunity(), L"public");
}

TEST_F(SnmpGatewayWizardTest, GermanPage)
{
    // The German strings stay loaded for the rest of this test, so the label, the any entry and
    // the refusal text come out in German.
    CGermanResources german;
    ASSERT_TRUE(german.IsLoaded());
    std::wstring label, message, first;
    RunWizard([&](DWORD thread, HWND sheet, HWND page) {
        label = ControlText(page, IDC_SNMP_UPDATE);
        Click(page, IDC_SNMP_UPDATE);
        first = ComboItems(page).front();
        EXPECT_TRUE(SaveScreenshot(L"SnmpGatewayPage-de"));
        // The host is changed after Update has run, so Finish is refused.
        SetControlText(page, IDC_SNMP_HOST, L"kein Router");
        PressSheetButton(sheet, PSBTN_FINISH);
        message = AnswerMessageBox(thread, L"SnmpGatewayPage-FinishRefused-de");
        PressSheetButton(sheet, PSBTN_CANCEL);
    });
    EXPECT_EQ(label, L"&Aktualisieren");
    EXPECT_EQ(first, L"Jede verf\u00fcgbare Schnittstelle");
    EXPECT_EQ(message, L"Ung\u00fcltige Router-Adresse oder ung\u00fcltiger Hostname.");
}

}  // namespace
