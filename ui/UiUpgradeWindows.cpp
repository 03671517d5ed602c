/*
 * Supplies the upgrade check's two windows: a modal dialog for choosing packages, whose options
 * are copied back only after OK, and a modeless progress window that receives the cancel callback.
 */
#include "ui/UiUpgradeWindows.h"

#include "ui/DownloadDlg.h"
#include "ui/UpgradeDlg.h"

bool CUiUpgradeWindows::ChoosePackages(HWND owner, std::vector<CUpgradeInfo>& offers, bool& autoUpgrade,
                                       bool& checkUpgrade)
{
    CUpgradeDlg dialog(offers, autoUpgrade, checkUpgrade);
    // On any result other than OK, autoUpgrade and checkUpgrade keep the values the caller passed
    // in.
    if (dialog.DoModal(owner) != IDOK)
        return false;
    autoUpgrade = dialog.GetAutoUpgrade();
    checkUpgrade = dialog.GetCheckUpgrade();
    return true;
}

std::unique_ptr<CUpgradeProgressWindow> CUiUpgradeWindows::CreateProgressWindow(HWND owner,
                                                                                std::function<void()> cancel)
{
    auto window = std::make_unique<CDownloadDlg>(std::move(cancel));
    // If creation fails, the unique_ptr destroys the dialog object here and the caller gets null.
    if (!window->Create(owner))
        return nullptr;
    return window;
}
