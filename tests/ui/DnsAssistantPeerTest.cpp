// A zone made with the DNS assistant, driven as a user would, then updated
// the way the engine does it against the real BIND named of dns-peers.sh:
// what the assistant stores is what the update uses.

#include <gtest/gtest.h>

#include "tests/dnsupdate/DnsPeers.h"
#include "tests/dnsupdate/ZoneFixture.h"
#include "tests/ui/DnsAssistantDriver.h"
#include "tests/support/UiDriver.h"
#include "ui/DnsWizardSheet.h"
#include "ui/UiResources.h"
#include "tests/support/Winsock.h"

using namespace ui_driver;

namespace {

// Builds on ZoneFixture, whose m_lan member the test sets before calling Update; SetUp only adds
// the running peers' details.
class DnsAssistantPeer : public ZoneFixture {
protected:
    void SetUp() override
    {
        auto peers = LoadPeers();
        // If LoadPeers gives nothing, this assertion ends SetUp and the test body never runs, so
        // the driver never waits on a named that is not there.
        ASSERT_TRUE(peers) << "no test peers: run the test through CTest, whose fixture dns_peers starts them";
        m_peers = *peers;
    }

    Winsock m_winsock;
    Peers m_peers;
};

TEST_F(DnsAssistantPeer, ZoneCreatedByTheAssistantUpdatesNamedWithTheTsigKeyTyped)
{
    CDnsServers* list = DnsList();
    int result = -1;
    // The first lambda runs the assistant modally and stores its result; the second gets the UI
    // thread's id and presses through the pages. An ASSERT inside the second lambda only returns
    // from that lambda, so the checks after RunWhileModal still see the result of a cancelled or
    // unfinished sheet.
    RunWhileModal([&] { result = CDnsWizardSheet::Run(*list, nullptr); },
                  [&](DWORD uiThread) {
                      // "#32770" is the standard Windows dialog class, which the property sheet's
                      // frame uses.
                      const HWND sheet = WaitForWindow([&] { return FindThreadWindow(uiThread, L"#32770"); });
                      ASSERT_TRUE(sheet);
                      ASSERT_TRUE(WaitForPage(sheet, IDC_WHAT_NEW_SERVER));
                      PressSheetButton(sheet, PSBTN_NEXT);

                      const HWND server = WaitForPage(sheet, IDC_DNS_NAME);
                      ASSERT_TRUE(server);
                      // Method 1 picks the combo's second entry, which NormalizeMethod maps to
                      // kTsig. The port, key name and secret come from the running peers, so the
                      // stored account can only reach and sign for that named if the typed values
                      // are kept as they are.
                      dns_driver::FillServer(server, {L"named", L"127.0.0.1", std::to_wstring(m_peers.port), 1,
                                                      m_peers.keyName, m_peers.secret});
                      PressSheetButton(sheet, PSBTN_NEXT);

                      const HWND zone = WaitForPage(sheet, IDC_ZONE_SCREEN_NAME);
                      ASSERT_TRUE(zone);
                      // A TTL of "900" replaces whatever the page shows, and the two
                      // comma-separated host names are the two names resolved at the end.
                      dns_driver::FillZone(zone, {L"Assistant zone", L"example.test", L"wizard-a, wizard-b", L"900"});
                      PressSheetButton(sheet, PSBTN_NEXT);

                      ASSERT_TRUE(WaitForPage(sheet, IDC_CREATE_SUMMARY));
                      PressSheetButton(sheet, PSBTN_NEXT);
                  });
    ASSERT_EQ(result, CWizardSheet::kFinished);
    ASSERT_EQ(list->GetChildCount(), 1u);
    // Exactly one account holding exactly one zone shows that the assistant stored nothing twice.
    ASSERT_EQ(list->GetChild(0)->GetChildCount(), 1u);
    auto* zone = dynamic_cast<CZone*>(list->GetChild(0)->GetChild(0));
    ASSERT_NE(zone, nullptr);

    // The address in m_lan is what the update publishes, so each host below must resolve to it,
    // one address per line.
    m_lan.address = L"198.51.100.41";
    ASSERT_TRUE(Update(zone));
    // The zone's error text is printed when the status is wrong, since a refused or unsigned
    // update shows up only there.
    EXPECT_EQ(zone->GetStatus(), item_rules::kUpToDate) << utf::ToUtf8(zone->GetErrorText());
    EXPECT_EQ(DigAddresses("wizard-a.example.test"), "198.51.100.41\n");
    EXPECT_EQ(DigAddresses("wizard-b.example.test"), "198.51.100.41\n");
}

}  // namespace
