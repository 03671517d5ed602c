/*
 * Edits the update options of the shared settings. OnInitDialog copies them into check boxes, spin
 * boxes and a unit list, and OnApply copies them back. The switch table is read and written by the
 * same helpers in both directions, so a row added to it needs no other code. UpdateControls hands
 * the four governing boxes to setup_rules::EnableUpdateControls and applies its answer, and
 * OnCommand runs it again whenever one of those boxes is clicked.
 */
#include "ui/SetupUpdatePage.h"

#include "app/SetupSettings.h"
#include "ui/DurationUnits.h"
#include "ui/SetupControls.h"
#include "ui/SetupRules.h"
#include "ui/UiResources.h"
#include "util/Resources.h"

namespace {

// Upper limits of the spin boxes for the time-out, the number part of the failure delay, and the
// attempts.
constexpr int kMaxTimeout = 999;
constexpr int kMaxDelayNumber = 100;
constexpr int kMaxAttempts = 999;

// The plain check boxes and their options.
constexpr OptionSwitch kSwitches[] = {
    {IDC_UPDATE_AUTO_DETECT, &CQxOptions::autoDetectConnection},
    {IDC_UPDATE_DISCONNECT_SHUTDOWN, &CQxOptions::disconnectShutdown},
    {IDC_UPDATE_DISCONNECT_LOGOFF, &CQxOptions::disconnectLogoff},
    {IDC_UPDATE_IGNORE_CERT, &CQxOptions::ignoreInvalidCert},
    {IDC_UPDATE_RESOLVE, &CQxOptions::resolveHostNames},
    {IDC_UPDATE_OFFLINE, &CQxOptions::updateDisconnection},
    {IDC_UPDATE_IN_ROW, &CQxOptions::updateAgainInRow},
    {IDC_UPDATE_RETRY, &CQxOptions::updateAgainFailure},
    {IDC_UPDATE_LIMIT, &CQxOptions::failureLimited},
};

}  // namespace

CSetupUpdatePage::CSetupUpdatePage(SetupSettings& settings)
    : CSetupPage(IDD_SETUP_UPDATE), m_settings(settings)
{
}

bool CSetupUpdatePage::OnInitDialog()
{
    const HWND page = GetHwnd();
    const CQxOptions& options = m_settings.options;
    ShowSwitches(page, kSwitches, options);
    // A stored time-out of 0 means the box starts unticked; the spin still receives the 0.
    SetChecked(page, IDC_UPDATE_TIMEOUT, options.timeout != 0);
    SetSpinNumber(page, IDC_UPDATE_TIMEOUT_SPIN, kMaxTimeout, options.timeout);
    SetSpinNumber(page, IDC_UPDATE_IN_ROW_SPIN, static_cast<int>(CQxOptions::kMaxInRowDelay), options.inRowDelay);
    // The stored delay is split into a number and a unit. The unit's integer value selects the
    // list entry, and OnApply casts the chosen index back, so the order of IDS_DURATION_UNITS has
    // to follow DurationUnit.
    const Duration delay = SplitDuration(options.failureDelay);
    SetSpinNumber(page, IDC_UPDATE_DELAY_SPIN, kMaxDelayNumber, delay.number);
    FillChoices(page, IDC_UPDATE_DELAY_UNIT, IDS_DURATION_UNITS, static_cast<int>(delay.unit));
    SetSpinNumber(page, IDC_UPDATE_ATTEMPTS_SPIN, kMaxAttempts, options.failureAttempts);
    SetItemText(IDC_UPDATE_UNLIMITED, LoadResourceString(IDS_UNLIMITED));
    // Runs after every value is in place, so the enabling reflects the loaded check boxes.
    UpdateControls();
    return true;
}

void CSetupUpdatePage::UpdateControls()
{
    const HWND page = GetHwnd();
    setup_rules::UpdateChecks checks;
    checks.timeout = IsChecked(page, IDC_UPDATE_TIMEOUT);
    checks.forceInRow = IsChecked(page, IDC_UPDATE_IN_ROW);
    checks.retry = IsChecked(page, IDC_UPDATE_RETRY);
    checks.limitAttempts = IsChecked(page, IDC_UPDATE_LIMIT);
    const setup_rules::UpdateEnabling enabling = setup_rules::EnableUpdateControls(checks);

    for (int id : {IDC_UPDATE_TIMEOUT_NUMBER, IDC_UPDATE_TIMEOUT_SPIN})
        EnableControl(page, id, enabling.timeoutNumber);
    for (int id : {IDC_UPDATE_IN_ROW_NUMBER, IDC_UPDATE_IN_ROW_SPIN})
        EnableControl(page, id, enabling.inRowNumber);
    for (int id : {IDC_UPDATE_DELAY_LABEL, IDC_UPDATE_DELAY_NUMBER, IDC_UPDATE_DELAY_SPIN, IDC_UPDATE_DELAY_UNIT,
                   IDC_UPDATE_LIMIT, IDC_UPDATE_UNLIMITED})
        EnableControl(page, id, enabling.retryControls);
    // The attempts number and spin are hidden exactly when the unlimited label is shown below, so
    // only one of the two is ever visible.
    for (int id : {IDC_UPDATE_ATTEMPTS_NUMBER, IDC_UPDATE_ATTEMPTS_SPIN}) {
        EnableControl(page, id, enabling.attemptsNumber);
        ShowWindow(Item(id), enabling.showUnlimited ? SW_HIDE : SW_SHOW);
    }
    ShowWindow(Item(IDC_UPDATE_UNLIMITED), enabling.showUnlimited ? SW_SHOW : SW_HIDE);
}

bool CSetupUpdatePage::OnCommand(UINT id, UINT code, HWND /*control*/)
{
    if (code != BN_CLICKED)
        return false;
    switch (id) {
    case IDC_UPDATE_TIMEOUT:
    case IDC_UPDATE_IN_ROW:
    case IDC_UPDATE_RETRY:
    case IDC_UPDATE_LIMIT:
        UpdateControls();
        return true;
    default:
        return false;
    }
}

void CSetupUpdatePage::OnApply()
{
    const HWND page = GetHwnd();
    CQxOptions& options = m_settings.options;
    TakeSwitches(page, kSwitches, options);
    // An unticked time-out is stored as 0, whatever the number field holds.
    options.timeout = IsChecked(page, IDC_UPDATE_TIMEOUT) ? ReadNumber(page, IDC_UPDATE_TIMEOUT_NUMBER) : 0;
    // The in-row delay is read even when its field is disabled, so an unticked box keeps the
    // number the user last entered.
    options.inRowDelay = ReadNumber(page, IDC_UPDATE_IN_ROW_NUMBER);
    // The number and the chosen unit index are joined back into one stored delay, the reverse of
    // SplitDuration above.
    options.failureDelay = JoinDuration(ReadNumber(page, IDC_UPDATE_DELAY_NUMBER),
                                        static_cast<DurationUnit>(GetChoice(page, IDC_UPDATE_DELAY_UNIT)));
    options.failureAttempts = ReadNumber(page, IDC_UPDATE_ATTEMPTS_NUMBER);
}
