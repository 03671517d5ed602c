/*
 * Property page whose check boxes each map to one CQxOptions flag through the kSwitches table:
 * ShowSwitches fills the boxes on init and TakeSwitches writes them all back on apply. Two rules
 * sit on top: the global box is enabled only for an administrator, and the auto-upgrade box is
 * enabled only while the check-upgrade box is checked.
 */
#include "ui/SetupOptionsPage.h"

#include "app/SetupSettings.h"
#include "ui/SetupControls.h"
#include "ui/UiResources.h"
#include "util/UserRights.h"

namespace {

// Both directions use this one table, so adding an option to the page takes one row here.
constexpr OptionSwitch kSwitches[] = {
    {IDC_OPTIONS_REMEMBER_POS, &CQxOptions::rememberPos},
    {IDC_OPTIONS_AUTO_POPUP, &CQxOptions::autoPopup},
    {IDC_OPTIONS_SMALL_ICONS, &CQxOptions::useSmallIcons},
    {IDC_OPTIONS_BALLOONS, &CQxOptions::showBalloons},
    {IDC_OPTIONS_STEALTH, &CQxOptions::stealthMode},
    {IDC_OPTIONS_STARTUP, &CQxOptions::startup},
    {IDC_OPTIONS_CLOSE_AFTER, &CQxOptions::closeAfterUpdate},
    {IDC_OPTIONS_GLOBAL, &CQxOptions::global},
    {IDC_OPTIONS_BETA, &CQxOptions::acceptBetaUpgrade},
    {IDC_OPTIONS_CHECK_UPGRADE, &CQxOptions::checkUpgrade},
    {IDC_OPTIONS_AUTO_UPGRADE, &CQxOptions::autoUpgrade},
};

}  // namespace

CSetupOptionsPage::CSetupOptionsPage(SetupSettings& settings)
    : CSetupPage(IDD_SETUP_OPTIONS), m_settings(settings)
{
}

bool CSetupOptionsPage::OnInitDialog()
{
    const HWND page = GetHwnd();
    ShowSwitches(page, kSwitches, m_settings.options);
    // Only an administrator can move the configuration for everyone.
    EnableControl(page, IDC_OPTIONS_GLOBAL, IsUserAdmin());
    // A disabled box keeps its check, and OnApply still writes it back.
    EnableControl(page, IDC_OPTIONS_AUTO_UPGRADE, IsChecked(page, IDC_OPTIONS_CHECK_UPGRADE));
    return true;
}

bool CSetupOptionsPage::OnCommand(UINT id, UINT code, HWND /*control*/)
{
    if (code != BN_CLICKED || id != IDC_OPTIONS_CHECK_UPGRADE)
        return false;
    EnableControl(GetHwnd(), IDC_OPTIONS_AUTO_UPGRADE, IsChecked(GetHwnd(), IDC_OPTIONS_CHECK_UPGRADE));
    return true;
}

void CSetupOptionsPage::OnApply()
{
    TakeSwitches(GetHwnd(), kSwitches, m_settings.options);
}
