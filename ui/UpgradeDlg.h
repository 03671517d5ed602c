#pragma once
// The choice of the packages an upgrade check offers: one checked row per
// package (description and version), the comments of the selected row
// below, and the two upgrade options.

#include <vector>

#include "ddns/UpgradeInfo.h"
#include "ui/QxDialog.h"

class CUpgradeDlg : public CQxDialog {
public:
    CUpgradeDlg(std::vector<CUpgradeInfo>& offers, bool autoUpgrade, bool checkUpgrade);

    // After OK: the options as the user left them (the offers' selected
    // flags are already taken from the list).
    bool GetAutoUpgrade() const { return m_autoUpgrade; }
    bool GetCheckUpgrade() const { return m_checkUpgrade; }

protected:
    bool OnInitDialog() override;
    bool OnCommand(UINT id, UINT code, HWND control) override;
    std::optional<LRESULT> OnNotify(NMHDR& header) override;

private:
    void ShowComments();

    std::vector<CUpgradeInfo>& m_offers;
    bool m_autoUpgrade;
    bool m_checkUpgrade;
};
