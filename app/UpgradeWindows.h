#pragma once
// The windows of the upgrade check, which the user interface supplies:
// the choice of the packages to install and the progress of their
// download. Without them the preselected packages are taken, the options
// stay as they are and the download shows nothing.

#include <windows.h>

#include <functional>
#include <memory>
#include <vector>

#include "ddns/Upgrade.h"
#include "ddns/UpgradeInfo.h"

// The progress of a download: told how it goes by the download worker
// (IUpgradeProgress, from that thread), shown, hidden and destroyed on the
// main thread. This base shows nothing.
class CUpgradeProgressWindow : public IUpgradeProgress {
public:
    void OnPackage(size_t /*number*/, size_t /*count*/, const CUpgradeInfo& /*package*/) override {}
    void OnExtracting(const CUpgradeInfo& /*package*/) override {}
    void OnBytes(uint64_t /*received*/, uint64_t /*size*/) override {}
    virtual void Show() {}
    virtual void Hide() {}
};

class CUpgradeWindows {
public:
    virtual ~CUpgradeWindows() = default;

    // Lets the user choose among the offers (their selected flags) and set
    // the two options. False when the user cancels.
    virtual bool ChoosePackages(HWND /*owner*/, std::vector<CUpgradeInfo>& /*offers*/, bool& /*autoUpgrade*/,
                                bool& /*checkUpgrade*/)
    {
        return true;
    }

    // The progress window of a download, created hidden; `cancel` runs on
    // the main thread when the user cancels there. Null when it cannot be
    // created.
    virtual std::unique_ptr<CUpgradeProgressWindow> CreateProgressWindow(HWND /*owner*/,
                                                                         std::function<void()> /*cancel*/)
    {
        return std::make_unique<CUpgradeProgressWindow>();
    }
};
