/*
 * Tests the helper that turns a static control into a clickable link. It covers URL normalisation,
 * clicks routed to a replaceable open function, visited and hover state, cursor and hit testing,
 * link colour choice, painting and detaching. The fixture builds a hidden parent with a static
 * child, attaches the link and puts in an open function that records each URL and returns a chosen
 * result. Render paints the control into a memory bitmap so that colours can be counted.
 */
#include "util/HyperLink.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

namespace {

TEST(NormalizeUrl, PutsHttpInFrontOfUrlsWithoutScheme)
{
    const std::pair<std::wstring, std::wstring> cases[] = {
        {L"www.example.com", L"http://www.example.com"},
        {L"  example.com/path?q=1 ", L"http://example.com/path?q=1"},
        {L"example.com:8080/x", L"http://example.com:8080/x"},
        {L"localhost:8080", L"http://localhost:8080"},
        {L"http://example.com", L"http://example.com"},
        {L"HTTPS://example.com", L"HTTPS://example.com"},
        {L"ftp://files.example.com", L"ftp://files.example.com"},
        {L"mailto:support@example.com", L"mailto:support@example.com"},
        {L"user@example.com", L"http://user@example.com"},
        {L"", L""},
        {L"   ", L""},
    };
    for (const auto& [url, expected] : cases)
        EXPECT_EQ(CHyperLink::NormalizeUrl(url), expected) << url;
}

// A window with a static control that carries a link; opening is recorded,
// nothing is launched.
class HyperLinkTest : public testing::Test {
protected:
    void SetUp() override
    {
        // The parent is never shown; it only owns the child, and UniqueWindow destroys both at the
        // end.
        m_parent.reset(::CreateWindowExW(0, L"STATIC", L"", WS_POPUP, 0, 0, 300, 60, nullptr, nullptr,
                                         nullptr, nullptr));
        ASSERT_TRUE(m_parent);
        m_control = ::CreateWindowExW(0, L"STATIC", L"Visit the web site", WS_CHILD | WS_VISIBLE, 0, 0, 250, 40,
                                      m_parent.get(), nullptr, nullptr, nullptr);
        ASSERT_TRUE(m_control);
        ::SendMessageW(m_control, WM_SETFONT, reinterpret_cast<WPARAM>(::GetStockObject(DEFAULT_GUI_FONT)), FALSE);
        ASSERT_TRUE(m_link.Attach(m_control, L"www.example.com"));
        // Takes the place of launching: it records each URL and reports success or failure from
        // m_openWorks.
        m_link.SetOpenFunction([this](const std::wstring& url) {
            m_opened.push_back(url);
            return m_openWorks;
        });
    }

    // Sends button down and button up at the same client point.
    void Click(int x, int y)
    {
        ::SendMessageW(m_control, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(x, y));
        ::SendMessageW(m_control, WM_LBUTTONUP, 0, MAKELPARAM(x, y));
    }

    // What the control paints: one 0xRRGGBB value per pixel, row by row.
    std::vector<DWORD> Render()
    {
        RECT client;
        ::GetClientRect(m_control, &client);
        m_width = client.right;
        BITMAPINFO info{};
        info.bmiHeader.biSize = sizeof(info.bmiHeader);
        info.bmiHeader.biWidth = client.right;
        // A negative height makes row 0 the top row, the order in which LongestLine walks the
        // pixels.
        info.bmiHeader.biHeight = -client.bottom;  // top-down
        info.bmiHeader.biPlanes = 1;
        info.bmiHeader.biBitCount = 32;
        void* bits = nullptr;
        UniqueGdiObject bitmap(::CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0));
        HDC dc = ::CreateCompatibleDC(nullptr);
        // The bitmap must be selected into the DC for WM_PRINTCLIENT to draw into it.
        HGDIOBJ old = ::SelectObject(dc, bitmap.get());
        ::SendMessageW(m_control, WM_PRINTCLIENT, reinterpret_cast<WPARAM>(dc), PRF_CLIENT);
        ::GdiFlush();
        const auto* first = static_cast<const DWORD*>(bits);
        std::vector<DWORD> pixels(first, first + client.right * client.bottom);
        ::SelectObject(dc, old);
        ::DeleteDC(dc);
        for (DWORD& pixel : pixels)
            pixel &= 0xFFFFFF;
        return pixels;
    }

    static DWORD ToPixel(COLORREF color)
    {
        // A COLORREF keeps red in the low byte, while a 32-bit pixel keeps it in bits 16 to 23.
        // RGB(0, 102, 204) is therefore 0xCC6600 as a COLORREF and 0x0066CC as a pixel.
        return (GetRValue(color) << 16) | (GetGValue(color) << 8) | GetBValue(color);
    }

    int CountPixels(COLORREF color)
    {
        std::vector<DWORD> pixels = Render();
        return static_cast<int>(std::count(pixels.begin(), pixels.end(), ToPixel(color)));
    }

    // The longest horizontal line of the colour: the underline.
    int LongestLine(COLORREF color)
    {
        std::vector<DWORD> pixels = Render();
        int longest = 0;
        int run = 0;
        for (size_t i = 0; i < pixels.size(); ++i) {
            // A run never carries over from one row to the next: it restarts at each multiple of
            // m_width, which Render sets.
            run = i % m_width == 0 ? 0 : run;
            run = pixels[i] == ToPixel(color) ? run + 1 : 0;
            longest = std::max(longest, run);
        }
        return longest;
    }

    UniqueWindow m_parent;
    HWND m_control = nullptr;
    int m_width = 0;
    // Declared after m_parent, so it is destroyed while the windows still exist.
    CHyperLink m_link;
    std::vector<std::wstring> m_opened;
    bool m_openWorks = true;
};

TEST_F(HyperLinkTest, ClickOpensTheNormalisedUrlAndMarksItVisited)
{
    EXPECT_FALSE(m_link.IsVisited());
    Click(5, 5);
    ASSERT_EQ(m_opened, std::vector<std::wstring>{L"http://www.example.com"});
    EXPECT_TRUE(m_link.IsVisited());
}

TEST_F(HyperLinkTest, ReleasingOutsideTheControlOpensNothing)
{
    ::SendMessageW(m_control, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(5, 5));
    ::SendMessageW(m_control, WM_LBUTTONUP, 0, MAKELPARAM(270, 5));
    EXPECT_TRUE(m_opened.empty());
    EXPECT_FALSE(m_link.IsVisited());
}

TEST_F(HyperLinkTest, FailedOpenDoesNotMarkItVisited)
{
    m_openWorks = false;
    Click(5, 5);
    EXPECT_EQ(m_opened.size(), 1u);
    EXPECT_FALSE(m_link.IsVisited());
}

TEST_F(HyperLinkTest, WithoutUrlTheTextIsTheUrl)
{
    // With an empty URL the window text is used, normalised like any other URL.
    m_link.SetUrl(L"");
    ::SetWindowTextW(m_control, L"quorvex.example.org/download");
    Click(5, 5);
    ASSERT_EQ(m_opened, std::vector<std::wstring>{L"http://quorvex.example.org/download"});
}

TEST_F(HyperLinkTest, TakesTheMouseAndShowsTheHand)
{
    // The link must take hits that a plain static passes through.
    EXPECT_EQ(::SendMessageW(m_control, WM_NCHITTEST, 0, 0), HTCLIENT);
    ASSERT_NE(CHyperLink::GetLinkCursor(), nullptr);
    EXPECT_TRUE(::SendMessageW(m_control, WM_SETCURSOR, reinterpret_cast<WPARAM>(m_control),
                               MAKELPARAM(HTCLIENT, WM_MOUSEMOVE)));
    EXPECT_EQ(::GetCursor(), CHyperLink::GetLinkCursor());
}

TEST(ReadableLinkColor, KeepsASystemColourThatStandsOutAndReplacesOneThatDoesNot)
{
    const COLORREF face = RGB(240, 240, 240);
    // A link colour that contrasts enough with the face colour is kept. A light link on a light
    // face is replaced by kFallbackLinkColor, while a light link on a dark face is kept.
    EXPECT_EQ(CHyperLink::ReadableLinkColor(RGB(0, 102, 204), face), RGB(0, 102, 204));
    EXPECT_EQ(CHyperLink::ReadableLinkColor(RGB(0, 0, 128), face), RGB(0, 0, 128));
    // Wine's default scheme: a light grey on a light grey.
    EXPECT_EQ(CHyperLink::ReadableLinkColor(RGB(224, 224, 224), RGB(245, 245, 245)), CHyperLink::kFallbackLinkColor);
    // A dark scheme keeps its light link colour.
    EXPECT_EQ(CHyperLink::ReadableLinkColor(RGB(120, 180, 255), RGB(32, 32, 32)), RGB(120, 180, 255));
}

TEST_F(HyperLinkTest, DrawsInTheColourOfItsState)
{
    ASSERT_NE(CHyperLink::GetLinkColor(), CHyperLink::kVisitedColor);
    // A run of more than 40 pixels in one row is taken as the underline.
    EXPECT_GT(LongestLine(CHyperLink::GetLinkColor()), 40);  // underlined text
    EXPECT_EQ(CountPixels(CHyperLink::kVisitedColor), 0);

    Click(5, 5);
    EXPECT_EQ(CountPixels(CHyperLink::GetLinkColor()), 0);
    EXPECT_GT(CountPixels(CHyperLink::kVisitedColor), 0);

    ::SendMessageW(m_control, WM_MOUSEMOVE, 0, MAKELPARAM(5, 5));
    EXPECT_GT(CountPixels(CHyperLink::kHoverColor), 0);
    EXPECT_EQ(CountPixels(CHyperLink::kVisitedColor), 0);
}

TEST_F(HyperLinkTest, DetachedControlIsAPlainStaticAgain)
{
    m_link.Detach();
    // After Detach the control answers hit tests like a plain static again.
    EXPECT_EQ(::SendMessageW(m_control, WM_NCHITTEST, 0, 0), HTTRANSPARENT);
    Click(5, 5);
    EXPECT_TRUE(m_opened.empty());
}

TEST_F(HyperLinkTest, SurvivesTheControlGoingFirst)
{
    ::DestroyWindow(m_control);
    // Messages sent to a destroyed window are dropped.
    Click(5, 5);  // to a window that is gone: nothing happens
    EXPECT_TRUE(m_opened.empty());
    // Follow opens the URL without needing the control.
    m_link.Follow();  // still opens its URL when asked
    EXPECT_EQ(m_opened.size(), 1u);
}

}  // namespace
