/*
 * Turns a static control into a clickable link by subclassing it. Attach installs SubclassProc
 * with this object as its reference data. OnMessage then handles hit testing, the cursor, hover
 * tracking, clicks made under mouse capture and painting, and passes other messages to the
 * control. A click released inside the client area calls Follow, which normalizes the URL and
 * opens it through the injected function or the shell.
 */
#include "util/HyperLink.h"

#include <algorithm>
#include <cmath>

#include "util/Module.h"

#include <commctrl.h>
#include <shellapi.h>


namespace {

// Attach, Detach and SubclassProc identify this subclass by this id together with the procedure.
constexpr UINT_PTR kSubclassId = 1;
constexpr WORD kMshtmlHandCursor = 9801;

HCURSOR LoadLinkCursor()
{
    // Loaded only to read its resources.
    UniqueModule mshtml = LoadSystemLibrary(L"mshtml.dll", LOAD_LIBRARY_AS_DATAFILE);
    if (mshtml) {
        // Not shared: the cursor stays valid when the library goes.
        HANDLE cursor = ::LoadImageW(mshtml.get(), MAKEINTRESOURCEW(kMshtmlHandCursor), IMAGE_CURSOR, 0, 0,
                                     LR_DEFAULTSIZE);
        if (cursor)
            return static_cast<HCURSOR>(cursor);
    }
    return ::LoadCursorW(nullptr, IDC_HAND);
}

bool IsAsciiLetter(wchar_t c)
{
    return (c >= L'a' && c <= L'z') || (c >= L'A' && c <= L'Z');
}

bool IsAsciiDigit(wchar_t c)
{
    return c >= L'0' && c <= L'9';
}

// A scheme is a letter followed by letters, digits, '+', '-' or '.', then
// ':'. A digit right after the ':' makes it a host with a port instead.
bool HasScheme(std::wstring_view url)
{
    size_t colon = url.find(L':');
    if (colon == std::wstring_view::npos || colon == 0 || !IsAsciiLetter(url[0]))
        return false;
    for (size_t i = 1; i < colon; ++i) {
        wchar_t c = url[i];
        if (!IsAsciiLetter(c) && !IsAsciiDigit(c) && c != L'+' && c != L'-' && c != L'.')
            return false;
    }
    // "mailto:a@b" has 'a' after the colon and so has a scheme. In "example.com:8080/x" a '8'
    // follows the colon, so it counts as host and port.
    return colon + 1 == url.size() || !IsAsciiDigit(url[colon + 1]);
}

}  // namespace

CHyperLink::~CHyperLink()
{
    // Removes the subclass, whose reference data is this object's address.
    Detach();
}

bool CHyperLink::Attach(HWND control, std::wstring_view url)
{
    // Detaching first means one object subclasses at most one control.
    Detach();
    // SubclassProc casts the reference data back to this object, so the object must stay where it
    // is while attached; copying is deleted.
    if (!::SetWindowSubclass(control, SubclassProc, kSubclassId, reinterpret_cast<DWORD_PTR>(this)))
        return false;
    m_window = control;
    m_url = url;
    m_visited = m_hovering = m_pressed = false;
    // Makes the underlined copy of the control's current font before the first paint.
    UpdateFont();
    ::InvalidateRect(m_window, nullptr, TRUE);
    return true;
}

void CHyperLink::Detach()
{
    // Detach also runs from the destructor and on WM_NCDESTROY, so it may be called after the
    // control is already released.
    if (!m_window)
        return;
    ::RemoveWindowSubclass(m_window, SubclassProc, kSubclassId);
    ::InvalidateRect(m_window, nullptr, TRUE);
    m_window = nullptr;
    m_font.reset();
}

void CHyperLink::SetUrl(std::wstring_view url)
{
    m_url = url;
}

void CHyperLink::Follow()
{
    std::wstring url = m_url;
    // Without a URL of its own, the control's text is read. The extra character is room for the
    // terminator, and the second resize trims the string to the count actually copied.
    if (url.empty() && m_window) {
        url.resize(static_cast<size_t>(::GetWindowTextLengthW(m_window)) + 1);
        url.resize(static_cast<size_t>(::GetWindowTextW(m_window, url.data(), static_cast<int>(url.size()))));
    }
    url = NormalizeUrl(url);
    // An empty URL counts as a failure, as does an open function that returns false.
    bool opened = !url.empty() && (m_open ? m_open(url) : OpenWithShell(url));
    if (!opened) {
        ::MessageBeep(MB_ICONWARNING);
        return;
    }
    // Marked visited only after a successful open; the repaint shows the visited colour.
    m_visited = true;
    if (m_window)
        ::InvalidateRect(m_window, nullptr, TRUE);
}

std::wstring CHyperLink::NormalizeUrl(std::wstring_view url)
{
    size_t first = url.find_first_not_of(L" \t");
    if (first == std::wstring_view::npos)
        return {};
    url = url.substr(first, url.find_last_not_of(L" \t") - first + 1);
    return HasScheme(url) ? std::wstring(url) : L"http://" + std::wstring(url);
}

COLORREF CHyperLink::GetLinkColor()
{
    // The hot-track colour is checked against the dialog face colour.
    return ReadableLinkColor(::GetSysColor(COLOR_HOTLIGHT), ::GetSysColor(COLOR_BTNFACE));
}

namespace {

// Relative luminance of a colour (sRGB, 0 to 1).
double Luminance(COLORREF color)
{
    auto channel = [](BYTE value) {
        const double c = value / 255.0;
        // Each channel is linearized per sRGB before the weighted sum.
        return c <= 0.03928 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * channel(GetRValue(color)) + 0.7152 * channel(GetGValue(color)) +
           0.0722 * channel(GetBValue(color));
}

}  // namespace

COLORREF CHyperLink::ReadableLinkColor(COLORREF system, COLORREF background)
{
    // Contrast of at least 3:1, as large text needs to be legible.
    const double a = Luminance(system) + 0.05;
    const double b = Luminance(background) + 0.05;
    // The larger value goes on top, so the order of the arguments does not matter. White against
    // black gives 1.05 / 0.05 = 21; two equal colours give 1 and the fallback.
    return std::max(a, b) / std::min(a, b) >= 3.0 ? system : kFallbackLinkColor;
}

HCURSOR CHyperLink::GetLinkCursor()
{
    // Loaded on first use and kept for the rest of the process; C++ makes this static's
    // initialization thread-safe.
    static const HCURSOR cursor = LoadLinkCursor();
    return cursor;
}

LRESULT CALLBACK CHyperLink::SubclassProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR,
                                          DWORD_PTR self)
{
    // WM_NCDESTROY is the control's last message: the subclass is removed, and the default
    // procedure still receives the message.
    if (message == WM_NCDESTROY) {
        reinterpret_cast<CHyperLink*>(self)->Detach();
        return ::DefSubclassProc(window, message, wParam, lParam);
    }
    return reinterpret_cast<CHyperLink*>(self)->OnMessage(message, wParam, lParam);
}

LRESULT CHyperLink::OnMessage(UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_NCHITTEST:  // a static is transparent to the mouse
        return HTCLIENT;
    case WM_SETCURSOR:
        ::SetCursor(GetLinkCursor());
        // TRUE tells the system the cursor is set, so the class cursor does not replace it.
        return TRUE;
    case WM_MOUSEMOVE:
        OnMouseMove();
        return 0;
    case WM_MOUSELEAVE:
        // The one WM_MOUSELEAVE asked for in OnMouseMove ends hovering and re-arms tracking for
        // the next entry.
        m_hovering = false;
        ::InvalidateRect(m_window, nullptr, TRUE);
        return 0;
    case WM_LBUTTONDOWN:
        m_pressed = true;
        ::SetCapture(m_window);
        return 0;
    case WM_LBUTTONUP:
        OnButtonUp(lParam);
        return 0;
    case WM_CAPTURECHANGED:
        // Losing capture to another window cancels the press, so a later button-up follows
        // nothing.
        m_pressed = false;
        return 0;
    case WM_ERASEBKGND:  // Paint fills the background
        return TRUE;
    case WM_PAINT: {
        PAINTSTRUCT paint;
        HDC dc = ::BeginPaint(m_window, &paint);
        Paint(dc);
        ::EndPaint(m_window, &paint);
        return 0;
    }
    case WM_PRINTCLIENT:
        // The target DC arrives in wParam.
        Paint(reinterpret_cast<HDC>(wParam));
        return 0;
    case WM_SETFONT: {
        // The control stores the new font first, so UpdateFont reads it back through WM_GETFONT.
        LRESULT result = ::DefSubclassProc(m_window, message, wParam, lParam);
        UpdateFont();
        return result;
    }
    default:
        return ::DefSubclassProc(m_window, message, wParam, lParam);
    }
}

void CHyperLink::OnMouseMove()
{
    // Only the first move after the mouse enters starts tracking and repaints.
    if (m_hovering)
        return;
    m_hovering = true;
    TRACKMOUSEEVENT track{};
    track.cbSize = sizeof(track);
    track.dwFlags = TME_LEAVE;
    track.hwndTrack = m_window;
    ::TrackMouseEvent(&track);
    ::InvalidateRect(m_window, nullptr, TRUE);
}

void CHyperLink::OnButtonUp(LPARAM point)
{
    if (!m_pressed)
        return;
    m_pressed = false;
    ::ReleaseCapture();
    RECT client;
    ::GetClientRect(m_window, &client);
    // The short casts keep positions left of or above the control negative, so PtInRect rejects a
    // release there.
    POINT at{static_cast<short>(LOWORD(point)), static_cast<short>(HIWORD(point))};
    if (::PtInRect(&client, at))
        Follow();
}

void CHyperLink::Paint(HDC dc)
{
    RECT client;
    ::GetClientRect(m_window, &client);
    // The parent chooses the background, as for any static control.
    auto brush = reinterpret_cast<HBRUSH>(::SendMessageW(::GetParent(m_window), WM_CTLCOLORSTATIC,
                                                         reinterpret_cast<WPARAM>(dc),
                                                         reinterpret_cast<LPARAM>(m_window)));
    ::FillRect(dc, &client, brush ? brush : ::GetSysColorBrush(COLOR_BTNFACE));

    std::wstring text(static_cast<size_t>(::GetWindowTextLengthW(m_window)) + 1, L'\0');
    text.resize(static_cast<size_t>(::GetWindowTextW(m_window, text.data(), static_cast<int>(text.size()))));

    LONG_PTR style = ::GetWindowLongPtrW(m_window, GWL_STYLE);
    UINT format = DT_WORDBREAK;
    // The static's alignment style maps onto DrawText's; left is the default.
    if ((style & SS_TYPEMASK) == SS_CENTER)
        format |= DT_CENTER;
    else if ((style & SS_TYPEMASK) == SS_RIGHT)
        format |= DT_RIGHT;
    if (style & SS_NOPREFIX)
        format |= DT_NOPREFIX;
    // DT_VCENTER works only with DT_SINGLELINE, so a vertically centred static loses word
    // breaking.
    if (style & SS_CENTERIMAGE)
        format = (format & ~DT_WORDBREAK) | DT_SINGLELINE | DT_VCENTER;

    // The previous font goes back afterwards, so the DC is left as it was received.
    HGDIOBJ oldFont = ::SelectObject(dc, m_font.get());
    ::SetTextColor(dc, CurrentColor());
    ::SetBkMode(dc, TRANSPARENT);
    ::DrawTextW(dc, text.c_str(), static_cast<int>(text.size()), &client, format);
    ::SelectObject(dc, oldFont);
}

void CHyperLink::UpdateFont()
{
    // A control without a font draws with the system font, so that font is the one underlined.
    auto font = reinterpret_cast<HFONT>(::SendMessageW(m_window, WM_GETFONT, 0, 0));
    LOGFONTW description{};
    // If the font cannot be read, the previous underlined font, if any, is kept.
    if (!::GetObjectW(font ? static_cast<HGDIOBJ>(font) : ::GetStockObject(SYSTEM_FONT), sizeof(description),
                      &description))
        return;
    description.lfUnderline = TRUE;
    m_font.reset(::CreateFontIndirectW(&description));
}

COLORREF CHyperLink::CurrentColor() const
{
    // Hover takes priority over visited, and visited over the normal colour.
    if (m_hovering)
        return kHoverColor;
    return m_visited ? kVisitedColor : GetLinkColor();
}

bool CHyperLink::OpenWithShell(const std::wstring& url) const
{
    // The shell's owner is the top-level window, so any window it shows belongs to the dialog.
    HWND owner = m_window ? ::GetAncestor(m_window, GA_ROOT) : nullptr;
    auto result = reinterpret_cast<INT_PTR>(::ShellExecuteW(owner, L"open", url.c_str(), nullptr, nullptr,
                                                            SW_SHOWNORMAL));
    // ShellExecuteW returns a value above 32 on success and an error code up to 32 otherwise.
    return result > 32;
}
