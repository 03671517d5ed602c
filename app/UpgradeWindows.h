#pragma once
// The windows of the upgrade check, which the user interface supplies:
// the choice of the packages to install. Without them the preselected
// packages are taken and the options stay as they are.

#include <windows.h>

#include <vector>

#include "ddns/UpgradeInfo.h"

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
};
