#pragma once
// The progress window of an upgrade download: an animation, what is being
// done to which file, the package number, a progress bar, the share done,
// the time left and the rate; and an icon of its own in the notification
// area ("Quorvex Update") that brings it back to the front.
//
// The download worker reports from its thread; the window takes the
// latest report on a timer of its own, so a fast download does not flood
// it with messages.

#include <chrono>
#include <functional>
#include <mutex>
#include <string>

#include "app/UpgradeWindows.h"
#include "ui/DownloadProgressText.h"
#include "ui/QxDialog.h"
#include "ui/TrayIcon.h"

class CDownloadDlg : public CQxDialog, public CUpgradeProgressWindow {
public:
    static constexpr UINT kRefreshTimer = 1;
    static constexpr UINT kRefreshInterval = 250;  // ms

    explicit CDownloadDlg(std::function<void()> cancel);
    ~CDownloadDlg() override;

    // IUpgradeProgress: any thread.
    void OnPackage(size_t number, size_t count, const CUpgradeInfo& package) override;
    void OnExtracting(const CUpgradeInfo& package) override;
    void OnBytes(uint64_t received, uint64_t size) override;

    // The main thread's.
    void Show() override;
    void Hide() override;
    // Shows the latest report now (the timer does it otherwise).
    void Refresh();
    CTrayIcon& GetTrayIcon() { return *m_tray; }
    // Tests replace the icon to record its calls (before Create).
    void SetTrayIcon(std::unique_ptr<CTrayIcon> tray) { m_tray = std::move(tray); }

protected:
    bool OnInitDialog() override;
    bool OnCommand(UINT id, UINT code, HWND control) override;
    std::optional<INT_PTR> OnMessage(UINT message, WPARAM wParam, LPARAM lParam) override;
    void OnDestroyed() override;

private:
    // What the worker reported last.
    struct Report {
        size_t number = 0;
        size_t count = 0;
        std::wstring url;
        bool extracting = false;
        uint64_t received = 0;
        uint64_t size = 0;
        std::chrono::steady_clock::time_point started;
    };

    static DownloadTexts LoadTexts();

    std::function<void()> m_cancel;
    std::unique_ptr<CTrayIcon> m_tray = std::make_unique<CTrayIcon>();
    CDownloadProgressText m_text;
    std::mutex m_lock;
    Report m_report;
    bool m_cancelled = false;
};
