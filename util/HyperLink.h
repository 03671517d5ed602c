#pragma once
// A static control shown as a link: underlined text in the link colour (the
// visited colour once followed, the hover colour under the mouse), the hand
// cursor, and a click that opens its URL.

#include "util/UniqueHandle.h"

#include <functional>
#include <string>
#include <string_view>

class CHyperLink {
public:
    // Opens a URL; true when that worked.
    using OpenFunction = std::function<bool(const std::wstring& url)>;

    static constexpr COLORREF kVisitedColor = RGB(128, 0, 128);
    static constexpr COLORREF kHoverColor = RGB(255, 0, 0);

    CHyperLink() = default;
    CHyperLink(const CHyperLink&) = delete;
    CHyperLink& operator=(const CHyperLink&) = delete;
    ~CHyperLink();

    // Takes over the drawing and the mouse of a static control of this
    // thread. url empty: the control's text is the URL.
    bool Attach(HWND control, std::wstring_view url = {});
    void Detach();

    void SetUrl(std::wstring_view url);
    const std::wstring& GetUrl() const noexcept { return m_url; }
    bool IsVisited() const noexcept { return m_visited; }

    // Replaces the shell's "open" verb (tests).
    void SetOpenFunction(OpenFunction open) { m_open = std::move(open); }

    // Opens the URL as a click does: marked visited when it opened, the
    // warning beep when it did not.
    void Follow();

    // "http://" in front of a URL without a scheme; blanks around it dropped.
    // "www.example.com" and "example.com:8080/x" get it, "https://x",
    // "mailto:a@b" and "ftp://x" do not.
    static std::wstring NormalizeUrl(std::wstring_view url);

    // The link colour: the system's hot-track colour.
    static COLORREF GetLinkColor();
    // The system's link colour when it stands out from the dialog's
    // background; some colour schemes (Wine's default among them) make it
    // nearly the background's grey, and the link then takes the usual blue.
    static COLORREF ReadableLinkColor(COLORREF system, COLORREF background);
    static constexpr COLORREF kFallbackLinkColor = RGB(0, 102, 204);

    // The hand cursor of mshtml.dll (the system's hand when it is missing).
    static HCURSOR GetLinkCursor();

private:
    static LRESULT CALLBACK SubclassProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam,
                                         UINT_PTR id, DWORD_PTR self);
    LRESULT OnMessage(UINT message, WPARAM wParam, LPARAM lParam);
    void OnMouseMove();
    void OnButtonUp(LPARAM point);
    void Paint(HDC dc);
    void UpdateFont();
    COLORREF CurrentColor() const;
    bool OpenWithShell(const std::wstring& url) const;

    HWND m_window = nullptr;
    std::wstring m_url;
    UniqueGdiObject m_font;  // the control's font, underlined
    OpenFunction m_open;
    bool m_visited = false;
    bool m_hovering = false;
    bool m_pressed = false;
};
