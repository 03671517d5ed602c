#pragma once
// Runs the program's upgrade checks for the engine: a check on the user's
// command or on the upgrade timer, the offer, the download and the start
// of the upgrader, each step decided on the main thread while the network
// work runs on a worker that reports back with a posted message.

#include <windows.h>

#include <memory>
#include <thread>

#include "app/UpgradeWindows.h"
#include "ddns/Upgrade.h"

class CQuorvex;

class CUpgradeController {
public:
    explicit CUpgradeController(CQuorvex& engine);
    ~CUpgradeController();
    CUpgradeController(const CUpgradeController&) = delete;
    CUpgradeController& operator=(const CUpgradeController&) = delete;

    // Starts a check unless one runs. Automatic checks show no message box.
    void StartCheck(bool automatic);
    // The workers' reports (messages 0x8002 and 0x8003).
    void OnCheckDone(bool ok);
    void OnDownloadDone(bool ok);
    // Continues an automatic check whose balloon the user clicked.
    void ProceedWithUpgrade();
    void Cancel();
    // The download's progress window, while there is one.
    CUpgradeProgressWindow* GetProgressWindow() const { return m_progress.get(); }
    // Ends the check; the downloaded files stay only when the program ends
    // for the upgrader.
    void Reset(bool keepFiles);

    bool IsRunning() const { return m_busy; }
    bool IsUpgradeAvailable() const { return m_available; }

    void SetWindows(std::unique_ptr<CUpgradeWindows> windows) { m_windows = std::move(windows); }

    // Tests hand over what a check found, as if an automatic check had
    // just received it; the decision that follows is the usual one.
    void OnOffersForTests(std::vector<CUpgradeInfo> offers);

    // Tests point the check at their own server and key.
    void SetSettingsForTests(const CUpgrade::Settings& settings);

private:
    CInstalledVersions GetInstalled() const;
    void Report(UINT messageId);
    void Join();

    CQuorvex& m_engine;
    CUpgrade m_upgrade;
    std::thread m_worker;
    std::unique_ptr<CUpgrade::Settings> m_testSettings;
    std::unique_ptr<CUpgradeWindows> m_windows = std::make_unique<CUpgradeWindows>();
    // Lives from the start of a download to the next Reset; the worker
    // reports to it until it is joined.
    std::unique_ptr<CUpgradeProgressWindow> m_progress;
    bool m_userCancelled = false;
    bool m_automatic = false;
    bool m_busy = false;
    bool m_available = false;
    bool m_showMessages = false;
    bool m_autoUpgrade = false;
};
