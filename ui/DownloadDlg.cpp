/*
 * Shows an upgrade's progress in a dialog. The worker's OnPackage, OnExtracting and OnBytes calls
 * overwrite one Report under m_lock, from any thread. On the main thread, a timer started in
 * OnInitDialog copies that report and formats it through m_text into the dialog's controls. Cancel
 * runs the callback once and disables the button. A left click on the tray icon restores the
 * window, and the icon is removed on Hide and when the window is destroyed.
 */
#include "ui/DownloadDlg.h"

#include <commctrl.h>

#include "ui/Pictures.h"
#include "ui/UiResources.h"
#include "util/Resources.h"

namespace {

// A tray callback's lParam carries the mouse message, so OnMessage compares these with it.
constexpr UINT kLeftButtonUp = WM_LBUTTONUP;
constexpr UINT kLeftDoubleClick = WM_LBUTTONDBLCLK;

}  // namespace

// Loads every template from the string table, replacing the built-in defaults of DownloadTexts.
DownloadTexts CDownloadDlg::LoadTexts()
{
    DownloadTexts texts;
    texts.gigabytes = LoadResourceString(IDS_SIZE_GB);
    texts.megabytes = LoadResourceString(IDS_SIZE_MB);
    texts.kilobytes = LoadResourceString(IDS_SIZE_KB);
    texts.bytes = LoadResourceString(IDS_SIZE_BYTES);
    texts.hours = LoadResourceString(IDS_TIME_HOURS);
    texts.minutes = LoadResourceString(IDS_TIME_MINUTES);
    texts.seconds = LoadResourceString(IDS_TIME_SECONDS);
    texts.percent = LoadResourceString(IDS_DOWNLOAD_PERCENT);
    texts.timeLeft = LoadResourceString(IDS_DOWNLOAD_TIME_LEFT);
    texts.sizeUnknown = LoadResourceString(IDS_DOWNLOAD_UNKNOWN_SIZE);
    texts.perSecond = LoadResourceString(IDS_DOWNLOAD_PER_SECOND);
    texts.fromHost = LoadResourceString(IDS_DOWNLOAD_FROM);
    texts.toFolder = LoadResourceString(IDS_DOWNLOAD_TO_TEMP);
    texts.packageNumber = LoadResourceString(IDS_DOWNLOAD_NUMBER);
    return texts;
}

CDownloadDlg::CDownloadDlg(std::function<void()> cancel)
    : CQxDialog(IDD_DOWNLOAD), m_cancel(std::move(cancel)), m_text(LoadTexts())
{
}

CDownloadDlg::~CDownloadDlg()
{
    Destroy();
}

void CDownloadDlg::OnPackage(size_t number, size_t count, const CUpgradeInfo& package)
{
    std::lock_guard lock(m_lock);
    // Starting a package clears the previous package's bytes and extracting flag, and restarts the
    // clock that the rate is measured from.
    m_report = Report{};
    m_report.number = number;
    m_report.count = count;
    m_report.url = package.url;
    m_report.started = std::chrono::steady_clock::now();
}

void CDownloadDlg::OnExtracting(const CUpgradeInfo& package)
{
    std::lock_guard lock(m_lock);
    m_report.url = package.url;
    m_report.extracting = true;
}

void CDownloadDlg::OnBytes(uint64_t received, uint64_t size)
{
    std::lock_guard lock(m_lock);
    m_report.received = received;
    m_report.size = size;
}

bool CDownloadDlg::OnInitDialog()
{
    const HWND animation = Item(IDC_DOWNLOAD_ANIMATION);
    if (OpenAnimation(animation, IDR_AVI_WAIT))
        Animate_Play(animation, 0, -1, -1);
    else
        ShowWindow(animation, SW_HIDE);  // the texts tell it all the same
    // The bar's range matches the 0 to 100 that Percent returns.
    SendMessageW(Item(IDC_DOWNLOAD_PROGRESS), PBM_SETRANGE32, 0, 100);
    // The tray's callback messages come to this window, where OnMessage handles them.
    m_tray->SetOwner(GetHwnd());
    m_tray->SetIcons({IDI_TRAY_ONLINE});
    m_tray->SetTooltip(LoadResourceString(IDS_DOWNLOAD_TIP));
    // Shows whatever is already reported without waiting for the first tick.
    Refresh();
    SetTimer(GetHwnd(), kRefreshTimer, kRefreshInterval, nullptr);
    return true;
}

void CDownloadDlg::Show()
{
    if (!GetHwnd())
        return;
    ShowWindow(GetHwnd(), SW_SHOW);
    m_tray->Update();
}

void CDownloadDlg::Hide()
{
    if (!GetHwnd())
        return;
    ShowWindow(GetHwnd(), SW_HIDE);
    m_tray->Remove();
}

void CDownloadDlg::Refresh()
{
    Report report;
    {
        std::lock_guard lock(m_lock);
        // Copies the report under the lock so that the formatting and window calls below do not
        // hold up the worker.
        report = m_report;
    }
    // Number 0 means no package has been reported yet, so the dialog's texts stay as they are.
    if (report.number == 0)
        return;
    SetItemText(IDC_DOWNLOAD_ACTION,
                LoadResourceString(report.extracting ? IDS_DOWNLOAD_EXTRACTING : IDS_DOWNLOAD_DOWNLOADING));
    SetItemText(IDC_DOWNLOAD_FILE, report.extracting ? m_text.Extracting(report.url) : m_text.Source(report.url));
    SetItemText(IDC_DOWNLOAD_PACKAGE, m_text.Package(report.number, report.count));
    SendMessageW(Item(IDC_DOWNLOAD_PROGRESS), PBM_SETPOS,
                 report.extracting ? 100 : CDownloadProgressText::Percent(report.received, report.size), 0);
    // The transfer's figures stay as they ended while the package is
    // unpacked.
    if (report.extracting)
        return;
    // Time since OnPackage: for example, 3145728 bytes received in 2 s gives a rate of 1572864,
    // shown as "1.5 MB/Sec".
    const double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - report.started).count();
    // A rate from less than half a second of data says little.
    const double rate = seconds >= 0.5 ? static_cast<double>(report.received) / seconds : 0;
    SetItemText(IDC_DOWNLOAD_DONE, m_text.Done(report.received, report.size));
    // A rate of 0 leaves Rate empty and makes Remaining show only the amount copied.
    SetItemText(IDC_DOWNLOAD_LEFT, m_text.Remaining(report.received, report.size, rate));
    SetItemText(IDC_DOWNLOAD_RATE, m_text.Rate(rate));
}

bool CDownloadDlg::OnCommand(UINT id, UINT /*code*/, HWND /*control*/)
{
    if (id != IDCANCEL)
        return false;
    // Escape and the close box come here too; the window stays until the
    // download has stopped.
    if (!m_cancelled) {
        // A second cancel does nothing, so m_cancel runs at most once.
        m_cancelled = true;
        EnableWindow(Item(IDCANCEL), FALSE);
        if (m_cancel)
            m_cancel();
    }
    return true;
}

std::optional<INT_PTR> CDownloadDlg::OnMessage(UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_TIMER && wParam == kRefreshTimer) {
        Refresh();
        return TRUE;
    }
    if (message == CTrayIcon::CallbackMessage() && wParam == CTrayIcon::kIconId &&
        (lParam == kLeftButtonUp || lParam == kLeftDoubleClick)) {
        // A left click or double click on the tray icon restores the window, even from minimized,
        // and brings it to the front.
        ShowWindow(GetHwnd(), SW_RESTORE);
        SetForegroundWindow(GetHwnd());
        return TRUE;
    }
    return CQxDialog::OnMessage(message, wParam, lParam);
}

void CDownloadDlg::OnDestroyed()
{
    // Takes the icon away with the window, as Hide does.
    m_tray->Remove();
}
