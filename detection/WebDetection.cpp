/*
 * One process-wide instance holds the detection scripts, the transfer settings and a cancel event.
 * Each page fetch opens its own HTTP request, tied to that event. It checks the status and hands
 * the decoded body to the address rules, and the scripts decide which pages are tried.
 */
#include "detection/WebDetection.h"

#include "ddns/QxHttpWebRequest.h"
#include "detection/DetectionRules.h"
#include "detection/RouterPageRequest.h"
#include "net/SyncSocket.h"

namespace {

// Reload, no cache write, no cookies, no automatic authentication, no user
// interface, no-cache pragma.
constexpr DWORD kPageFlags = 0x840C0300;

}  // namespace

CWebDetection& CWebDetection::Get()
{
    // A function-local static is built once, on first use, and its initialization is thread-safe.
    static CWebDetection detection;
    return detection;
}

// The event starts clear, so detection runs until SetCancelled(true) is called.
CWebDetection::CWebDetection() : m_cancel(CreateEventW(nullptr, TRUE, FALSE, nullptr)) {}

void CWebDetection::SetTransferSettings(std::wstring userAgent, bool useSystemProxy)
{
    m_userAgent = std::move(userAgent);
    m_useSystemProxy = useSystemProxy;
}

void CWebDetection::SetCancelled(bool cancelled)
{
    if (cancelled)
        SetEvent(m_cancel.get());
    else
        ResetEvent(m_cancel.get());
}

bool CWebDetection::IsCancelled() const
{
    // A zero-timeout wait only polls the event's state and never blocks.
    return WaitForSingleObject(m_cancel.get(), 0) == WAIT_OBJECT_0;
}

bool CWebDetection::DetectAddress(bool acceptPrivate, const std::wstring& exclusions, std::wstring& address)
{
    // The scripts pick the pages. Each page is read with no extra header, and the cancel check
    // lets the scripts stop between pages.
    return m_scripts.DetectAddress(
        [&](const std::wstring& url, std::wstring& found) {
            return FetchAndExtract(url, {}, exclusions, acceptPrivate, found);
        },
        [this] { return IsCancelled(); }, address);
}

bool CWebDetection::FetchAndExtract(const std::wstring& url, const std::wstring& header,
                                    const std::wstring& exclusions, bool acceptPrivate, std::wstring& address) const
{
    // The address is cleared first, so every false return leaves it empty.
    address.clear();
    CQxHttpWebRequest request;
    // The shared cancel event lets SetCancelled end this transfer midway.
    request.SetProgramCancelEvent(m_cancel.get());
    request.SetBodyLimit(kMaxPageSize);
    if (!request.Open(m_userAgent, kTimeoutMs, m_useSystemProxy) ||
        !request.Send(url, header, kPageFlags, true, false))
        return false;
    // An error page tells nothing of the caller's address.
    if (request.GetStatusCode() < 200 || request.GetStatusCode() > 299)
        return false;
    const std::optional<std::wstring> found =
        detection_rules::ExtractAddress(request.DecodeBody(), acceptPrivate, exclusions);
    request.Close();
    if (!found)
        return false;
    address = *found;
    return true;
}

bool CWebDetection::OnlineTest(const std::wstring& localAddress) const
{
    for (const std::wstring& url : m_scripts.GetOnList()) {
        CSyncSocket socket;
        // If a socket cannot be created or given its timeout, the test ends with false. A failed
        // connection moves on to the next host, and an empty list gives false.
        if (!socket.Create(localAddress) || !socket.SetTimeout(kTimeoutMs))
            return false;
        if (socket.Connect(router_page::HostOf(url), 80))
            return true;
    }
    return false;
}
