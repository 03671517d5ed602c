#include "ui/UiUpgradeWindows.h"

#include "ui/UpgradeDlg.h"

bool CUiUpgradeWindows::ChoosePackages(HWND owner, std::vector<CUpgradeInfo>& offers, bool& autoUpgrade,
                                       bool& checkUpgrade)
{
    CUpgradeDlg dialog(offers, autoUpgrade, checkUpgrade);
    if (dialog.DoModal(owner) != IDOK)
        return false;
    autoUpgrade = dialog.GetAutoUpgrade();
    checkUpgrade = dialog.GetCheckUpgrade();
    return true;
}
