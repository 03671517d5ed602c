#pragma once
// The upgrade check's windows as the program shows them.

#include "app/UpgradeWindows.h"

class CUiUpgradeWindows : public CUpgradeWindows {
public:
    bool ChoosePackages(HWND owner, std::vector<CUpgradeInfo>& offers, bool& autoUpgrade,
                        bool& checkUpgrade) override;
    std::unique_ptr<CUpgradeProgressWindow> CreateProgressWindow(HWND owner, std::function<void()> cancel) override;
};
