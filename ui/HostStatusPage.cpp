/*
 * Shows a host's status, its last update and the service's last answer, and checks in the
 * background whether the host's name resolves to its last updated address. OnInitDialog fills the
 * fields and, only for an up-to-date host, starts Winsock and an asynchronous look-up. The result
 * arrives as kMsgLookupDone; a failure or a mismatch sets kRetryTimer, whose expiry starts the
 * next look-up. CancelLookup stops a running request when the page is destroyed, and the
 * destructor releases Winsock only if it was started.
 */
#include "ui/HostStatusPage.h"

#include <shellapi.h>

#include <fstream>

#include "config/ItemRules.h"
#include "ddns/DdnsAccount.h"
#include "ddns/DdnsService.h"
#include "ddns/Host.h"
#include "ddns/WsHost.h"
#include "ui/UiResources.h"
#include "util/Ansi.h"
#include "util/FormatText.h"
#include "util/Resources.h"

namespace {

// Answers larger than this are shown cut.
constexpr std::streamsize kMaxAnswerBytes = 256 * 1024;

// An answer file as text for an edit box: UTF-16 with its mark, UTF-8, or
// the ANSI code page; line ends made CR LF.
std::wstring ReadAnswerText(const std::wstring& path)
{
    // At most kMaxAnswerBytes are read, and gcount trims the buffer to what was read, so a missing
    // or empty file gives an empty string.
    std::ifstream in(path.c_str(), std::ios::binary);
    std::string bytes(static_cast<std::size_t>(kMaxAnswerBytes), '\0');
    in.read(bytes.data(), kMaxAnswerBytes);
    bytes.resize(static_cast<std::size_t>(in.gcount()));
    std::wstring text;
    // A UTF-16 little-endian mark means the rest is taken as wide characters; an odd last byte is
    // dropped by the division.
    if (bytes.size() >= 2 && static_cast<unsigned char>(bytes[0]) == 0xFF &&
        static_cast<unsigned char>(bytes[1]) == 0xFE) {
        text.assign(reinterpret_cast<const wchar_t*>(bytes.data() + 2), (bytes.size() - 2) / 2);
    } else {
        if (bytes.size() >= 3 && bytes.compare(0, 3, "\xEF\xBB\xBF") == 0)
            bytes.erase(0, 3);
        // A strict first pass decides between UTF-8 and the ANSI code page. Text that is not valid
        // UTF-8 gives 0 and is decoded as ANSI instead, while an empty buffer counts as UTF-8.
        const int length = MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, bytes.data(),
                                               static_cast<int>(bytes.size()), nullptr, 0);
        if (length > 0 || bytes.empty()) {
            text.resize(static_cast<std::size_t>(length));
            MultiByteToWideChar(CP_UTF8, 0, bytes.data(), static_cast<int>(bytes.size()), text.data(), length);
        } else {
            text = FromAnsi(bytes);
        }
    }
    std::wstring lines;
    lines.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        // A lone LF gets a CR, so "a\nb" becomes "a\r\nb" while "a\r\nb" stays as it is. NUL
        // characters are dropped so the edit box shows the whole text.
        if (text[i] == L'\n' && (i == 0 || text[i - 1] != L'\r'))
            lines += L'\r';
        if (text[i] != L'\0')
            lines += text[i];
    }
    return lines;
}

}  // namespace

CHostStatusPage::CHostStatusPage(CHost& host) : CQxPropertyPage(IDD_HOST_STATUS), m_host(host) {}

CHostStatusPage::~CHostStatusPage()
{
    CancelLookup();
    if (m_winsock)
        WSACleanup();
}

bool CHostStatusPage::OnInitDialog()
{
    const std::wstring kind = LoadResourceString(m_host.IsDynamic() ? IDS_DYNAMIC_HOST : IDS_STATIC_HOST);
    SetItemText(IDC_STATUS_TITLE, FormatText(LoadResourceString(IDS_HOST_TITLE_LINE).c_str(),
                                             m_host.GetDisplayName().c_str(), kind.c_str()));
    SetItemText(IDC_STATUS_SERVICE, m_host.GetService()->GetName());
    SetItemText(IDC_STATUS_ACCOUNT, m_host.GetParent()->GetLiteralName());
    SetItemText(IDC_STATUS_LAST_ADDRESS, m_host.GetLastUpdatedAddress());
    SetItemText(IDC_STATUS_LAST_UPDATE, m_host.GetLastUpdateText());
    SetItemText(IDC_STATUS_NEW_ADDRESS, m_host.GetNewAddressText());
    SetItemText(IDC_STATUS_STATUS, m_host.GetStatusText());
    // Shown with one decimal place, for example 99.5%.
    SetItemText(IDC_STATUS_AVAILABILITY, FormatText(L"%.1f%%", static_cast<double>(m_host.GetAvailability())));
    ShowAnswer();

    // Resolution is checked only for a host that is up to date, and the field reads "not resolved"
    // until a look-up matches.
    if (m_host.GetStatus() == item_rules::kUpToDate) {
        WSADATA data{};
        m_winsock = WSAStartup(MAKEWORD(2, 2), &data) == 0;
        SetItemText(IDC_STATUS_RESOLUTION, LoadResourceString(IDS_HOST_NOT_RESOLVED));
        StartLookup();
    }
    return true;
}

void CHostStatusPage::ShowAnswer()
{
    const std::wstring path = m_host.GetResponseFilePath();
    const bool file = !path.empty() && GetFileAttributesW(path.c_str()) != INVALID_FILE_ATTRIBUTES;
    if (file) {
        m_browserLink.Attach(Item(IDC_STATUS_BROWSER_LINK), path);
        // ShellExecuteW reports success with a value above 32.
        m_browserLink.SetOpenFunction([](const std::wstring& target) {
            return reinterpret_cast<INT_PTR>(
                       ShellExecuteW(nullptr, L"open", target.c_str(), nullptr, nullptr, SW_SHOWNORMAL)) > 32;
        });
        // The browser shows the file if it can be embedded; otherwise the file's text goes into
        // the message box.
        if (EmbedBrowser(path))
            return;
        SetItemText(IDC_STATUS_MESSAGE, ReadAnswerText(path));
        return;
    }
    ShowWindow(Item(IDC_STATUS_BROWSER_LINK), SW_HIDE);
    std::wstring text;
    // Without a file, a script host's last reply is shown first, then the host's error text, then
    // a fixed notice.
    if (const auto* script = dynamic_cast<const CWsHost*>(&m_host))
        text = script->GetLastReply();
    if (text.empty())
        text = m_host.GetErrorText();
    SetItemText(IDC_STATUS_MESSAGE, text.empty() ? LoadResourceString(IDS_NO_MESSAGE) : text);
}

bool CHostStatusPage::EmbedBrowser(const std::wstring& path)
{
    // The browser control needs the system's HTML engine; without it the
    // answer is shown as text.
    const HMODULE html = LoadLibraryW(L"mshtml.dll");
    if (!html)
        return false;
    // The HTML engine is loaded only to see that it is present.
    FreeLibrary(html);
    const HMODULE atl = LoadLibraryW(L"atl.dll");
    if (!atl)
        return false;
    using InitFunction = BOOL(WINAPI*)();
    // AtlAxWinInit registers the "AtlAxWin" window class, whose window text names the page the
    // window opens.
    const auto init = reinterpret_cast<InitFunction>(reinterpret_cast<void*>(GetProcAddress(atl, "AtlAxWinInit")));
    if (!init || !init())
        return false;
    RECT area{};
    const HWND message = Item(IDC_STATUS_MESSAGE);
    GetWindowRect(message, &area);
    MapWindowPoints(nullptr, GetHwnd(), reinterpret_cast<POINT*>(&area), 2);
    const std::wstring url = L"file:///" + path;
    // The browser takes the place of the message box, which is then hidden.
    const HWND browser = CreateWindowExW(WS_EX_CLIENTEDGE, L"AtlAxWin", url.c_str(), WS_CHILD | WS_VISIBLE, area.left,
                                         area.top, area.right - area.left, area.bottom - area.top, GetHwnd(),
                                         reinterpret_cast<HMENU>(static_cast<INT_PTR>(IDC_STATUS_BROWSER)),
                                         GetModuleHandleW(nullptr), nullptr);
    if (!browser)
        return false;
    ShowWindow(message, SW_HIDE);
    return true;
}

void CHostStatusPage::StartLookup()
{
    // A look-up needs Winsock, and only one request runs at a time.
    if (!m_winsock || m_lookup)
        return;
    m_name = ToAnsi(m_host.GetDisplayName());
    // The name and the answer buffer are members because the asynchronous call uses them until its
    // result message arrives.
    m_answer.assign(MAXGETHOSTSTRUCT, '\0');
    m_lookup = WSAAsyncGetHostByName(GetHwnd(), kMsgLookupDone, m_name.c_str(), m_answer.data(),
                                     static_cast<int>(m_answer.size()));
    if (!m_lookup)
        SetTimer(GetHwnd(), kRetryTimer, RetryDelay(m_host.IsDynamic()), nullptr);
}

void CHostStatusPage::OnLookupDone(LPARAM status)
{
    m_lookup = nullptr;
    bool resolves = false;
    if (WSAGETASYNCERROR(status) == 0) {
        const auto* entry = reinterpret_cast<const hostent*>(m_answer.data());
        if (entry->h_addrtype == AF_INET && entry->h_addr_list && entry->h_addr_list[0]) {
            const auto* bytes = reinterpret_cast<const unsigned char*>(entry->h_addr_list[0]);
            const std::wstring first = std::to_wstring(bytes[0]) + L"." + std::to_wstring(bytes[1]) + L"." +
                                       std::to_wstring(bytes[2]) + L"." + std::to_wstring(bytes[3]);
            resolves = first == m_host.GetLastUpdatedAddress();
        }
    }
    if (resolves) {
        SetItemText(IDC_STATUS_RESOLUTION, LoadResourceString(IDS_HOST_RESOLVES));
        return;
    }
    SetTimer(GetHwnd(), kRetryTimer, RetryDelay(m_host.IsDynamic()), nullptr);
}

void CHostStatusPage::CancelLookup()
{
    if (m_lookup) {
        WSACancelAsyncRequest(m_lookup);
        m_lookup = nullptr;
    }
}

std::optional<INT_PTR> CHostStatusPage::OnMessage(UINT message, WPARAM wParam, LPARAM lParam)
{
    // A result is taken only for the current request, so a cancelled request that still reports is
    // ignored.
    if (message == kMsgLookupDone && reinterpret_cast<HANDLE>(wParam) == m_lookup) {
        OnLookupDone(lParam);
        return TRUE;
    }
    if (message == WM_TIMER && wParam == kRetryTimer) {
        // The timer is killed first, which makes each retry a single shot.
        KillTimer(GetHwnd(), kRetryTimer);
        StartLookup();
        return TRUE;
    }
    return std::nullopt;
}

void CHostStatusPage::OnDestroyed()
{
    // Closing the sheet ends the look-up and the retries.
    CancelLookup();
}
