/*
 * Tests CDetectScript, which loads a four-part FileVersion and two URL lists, IP and ON, from the
 * [Detection] section of a parsed CInfFile. DetectAddress then asks the IP pages in turn through a
 * caller-given fetch function and checks a cancel predicate between pages. A file is only loaded
 * when its version is valid and both lists are non-empty.
 */
#include "detection/DetectScript.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ddns/InfFile.h"

namespace {

// A parse failure fails the test through EXPECT, while the return value reports LoadScripts alone.
bool Load(CDetectScript& scripts, const wchar_t* text)
{
    CInfFile file;
    EXPECT_TRUE(file.Parse(text));
    return scripts.LoadScripts(file);
}

TEST(DetectScript, ReadsBothListsInFileOrderWithTheVersion)
{
    CDetectScript scripts;
    // Keys match regardless of case ("ip"), quotes and surrounding blanks are trimmed, an empty
    // "IP =" and the unknown key Other are skipped, and comment lines are ignored.
    ASSERT_TRUE(Load(scripts, L"[Version]\nFileVersion = 1.2.3.4\n"
                              L"[Detection]\nIP = https://a/\nON = http://on1/\n; comment\n"
                              L"ip = \" http://b/ \"\nIP =\nON = http://on2/\nOther = http://x/\n"));
    EXPECT_EQ(scripts.GetIpList(), (std::vector<std::wstring>{L"https://a/", L"http://b/"}));
    EXPECT_EQ(scripts.GetOnList(), (std::vector<std::wstring>{L"http://on1/", L"http://on2/"}));
    EXPECT_EQ(scripts.GetVersionHigh(), 0x00010002u);
    EXPECT_EQ(scripts.GetVersionLow(), 0x00030004u);
}

TEST(DetectScript, AFileWithoutAValidVersionOrWithAnEmptyListIsNotLoaded)
{
    // Rejected: no Version section, three parts, a non-digit part, and 70000, which does not fit
    // in 16 bits; on rejection both lists stay empty.
    for (const wchar_t* text : {
             L"[Detection]\nIP = http://a/\nON = http://b/\n",
             L"[Version]\nFileVersion = 1.2.3\n[Detection]\nIP = http://a/\nON = http://b/\n",
             L"[Version]\nFileVersion = 1.2.3.x\n[Detection]\nIP = http://a/\nON = http://b/\n",
             L"[Version]\nFileVersion = 1.2.3.70000\n[Detection]\nIP = http://a/\nON = http://b/\n",
         }) {
        CDetectScript scripts;
        EXPECT_FALSE(Load(scripts, text));
        EXPECT_TRUE(scripts.GetIpList().empty());
        EXPECT_TRUE(scripts.GetOnList().empty());
    }
    CDetectScript noOnline;
    EXPECT_FALSE(Load(noOnline, L"[Version]\nFileVersion = 1.0.0.0\n[Detection]\nIP = http://a/\n"));
}

TEST(DetectScript, DetectionsTakeThePagesInTurn)
{
    CDetectScript scripts;
    ASSERT_TRUE(Load(scripts, L"[Version]\nFileVersion = 1.0.0.0\n[Detection]\n"
                              L"IP = http://one/\nIP = http://two/\nIP = http://three/\nON = http://on/\n"));
    std::vector<std::wstring> asked;
    const auto fetch = [&](const std::wstring& url, std::wstring& address) {
        asked.push_back(url);
        if (url == L"http://one/")
            return false;
        address = L"81.2.3.4";
        return true;
    };
    const auto never = [] { return false; };
    std::wstring address;
    // The first detection fails on one and succeeds on two; the second starts at three, the page
    // after the last success.
    ASSERT_TRUE(scripts.DetectAddress(fetch, never, address));
    EXPECT_EQ(address, L"81.2.3.4");
    EXPECT_EQ(asked, (std::vector<std::wstring>{L"http://one/", L"http://two/"}));

    asked.clear();
    ASSERT_TRUE(scripts.DetectAddress(fetch, never, address));
    EXPECT_EQ(asked, (std::vector<std::wstring>{L"http://three/"}));

    // Every page fails: each is asked once, and the next detection starts
    // where this one would have gone on.
    asked.clear();
    const auto failing = [&](const std::wstring& url, std::wstring&) {
        asked.push_back(url);
        return false;
    };
    EXPECT_FALSE(scripts.DetectAddress(failing, never, address));
    EXPECT_EQ(asked, (std::vector<std::wstring>{L"http://one/", L"http://two/", L"http://three/"}));
}

// The fetch sets cancelled, so the predicate stops the loop before two is asked and the detection
// fails.
TEST(DetectScript, CancellingStopsBeforeTheNextPage)
{
    CDetectScript scripts;
    ASSERT_TRUE(Load(scripts, L"[Version]\nFileVersion = 1.0.0.0\n[Detection]\n"
                              L"IP = http://one/\nIP = http://two/\nON = http://on/\n"));
    bool cancelled = false;
    int asked = 0;
    std::wstring address;
    EXPECT_FALSE(scripts.DetectAddress(
        [&](const std::wstring&, std::wstring&) {
            ++asked;
            cancelled = true;
            return false;
        },
        [&] { return cancelled; }, address));
    EXPECT_EQ(asked, 1);

    CDetectScript empty;
    // A script with no pages fails even with a fetch that always succeeds.
    EXPECT_FALSE(empty.DetectAddress([](const std::wstring&, std::wstring&) { return true; },
                                     [] { return false; }, address));
}

}  // namespace
