/*
 * Edits the General settings of a dial-up connection, held in a settings object the page shares by
 * reference with its sheet. OnInitDialog writes the settings into the controls. OnCommand keeps
 * the dependent controls enabled or visible as the check boxes change. OnApply reads the controls
 * back into the same object. Durations are stored in seconds but shown as a number and a unit,
 * split and joined by SplitDuration and JoinDuration.
 */
#include "ui/DialupGeneralPage.h"

#include <algorithm>

#include "ui/DurationUnits.h"
#include "ui/SetupControls.h"
#include "ui/UiResources.h"
#include "util/Resources.h"

namespace {

// A number with its spin and unit list, showing a duration in seconds.
struct DurationFields {
    int number;
    int spin;
    int unit;
};

constexpr DurationFields kDropFields{IDC_DIALUP_DROP_NUMBER, IDC_DIALUP_DROP_SPIN, IDC_DIALUP_DROP_UNIT};
constexpr DurationFields kRedialFields{IDC_DIALUP_DELAY_NUMBER, IDC_DIALUP_DELAY_SPIN, IDC_DIALUP_DELAY_UNIT};

void ShowDuration(HWND page, const DurationFields& fields, unsigned seconds)
{
    // The number is clamped to the spin's top of 999, so a split duration too large for the spin
    // appears as 999 in its unit.
    const Duration shown = SplitDuration(seconds);
    SetSpinNumber(page, fields.spin, CDialupGeneralPage::kMaxDelayNumber,
                  std::min<std::uint32_t>(shown.number, CDialupGeneralPage::kMaxDelayNumber));
    FillChoices(page, fields.unit, IDS_DURATION_UNITS, static_cast<int>(shown.unit));
}

// A number typed beyond the spin's range counts as its top.
std::uint32_t ReadBounded(HWND page, int editId, std::uint32_t max)
{
    // Example: typing 5000 where the top is 100 gives 100.
    return std::min(ReadNumber(page, editId), max);
}

unsigned ReadDuration(HWND page, const DurationFields& fields)
{
    // The unit is the list's selected index cast to DurationUnit, so the list's order must match
    // the enumeration that ShowDuration uses to select it.
    return JoinDuration(ReadBounded(page, fields.number, CDialupGeneralPage::kMaxDelayNumber),
                        static_cast<DurationUnit>(GetChoice(page, fields.unit)));
}

}  // namespace

CDialupGeneralPage::CDialupGeneralPage(CDialupConnectoid& connection, CDialupConnectoid::Settings& settings)
    : CQxPropertyPage(IDD_DIALUP_GENERAL), m_connection(connection), m_settings(settings)
{
}

bool CDialupGeneralPage::OnInitDialog()
{
    const HWND page = GetHwnd();
    ShowDevice();
    SetChecked(page, IDC_DIALUP_ON_LAUNCH, m_settings.connectOnLaunch);
    SetChecked(page, IDC_DIALUP_CHECK_DROP, m_settings.checkDrop);
    ShowDuration(page, kDropFields, m_settings.checkDropDelay);
    SetChecked(page, IDC_DIALUP_RECONNECT, m_settings.reconnectDrop);
    ShowDuration(page, kRedialFields, m_settings.redialDelay);
    SetChecked(page, IDC_DIALUP_LIMITED, m_settings.redialLimited);
    // The stored count is clamped only for display; OnApply rewrites it only when the limit box is
    // checked.
    SetSpinNumber(page, IDC_DIALUP_ATTEMPTS_SPIN, kMaxAttempts,
                  std::min<std::uint32_t>(m_settings.redialAttempts, kMaxAttempts));
    SetItemText(IDC_DIALUP_UNLIMITED, LoadResourceString(IDS_UNLIMITED));
    UpdateControls();
    return true;
}

void CDialupGeneralPage::ShowDevice()
{
    const std::wstring& device = m_connection.GetDescriptionText();
    // An empty description shows the unavailable text and disables the button that opens the
    // system's editor of the entry.
    SetItemText(IDC_DIALUP_DEVICE, device.empty() ? LoadResourceString(IDS_UNAVAILABLE) : device);
    EnableControl(GetHwnd(), IDC_DIALUP_CONFIGURE, !device.empty());
}

void CDialupGeneralPage::UpdateControls()
{
    const HWND page = GetHwnd();
    // The drop-delay controls follow the check box's current state rather than the stored setting,
    // so the same call serves both init and later clicks.
    for (int id : {kDropFields.number, kDropFields.spin, kDropFields.unit})
        EnableControl(page, id, IsChecked(page, IDC_DIALUP_CHECK_DROP));
    const bool limited = IsChecked(page, IDC_DIALUP_LIMITED);
    // When the limit is off, the attempts field and spin are hidden rather than disabled, and the
    // unlimited label takes their place.
    for (int id : {IDC_DIALUP_ATTEMPTS, IDC_DIALUP_ATTEMPTS_SPIN})
        ShowWindow(Item(id), limited ? SW_SHOW : SW_HIDE);
    ShowWindow(Item(IDC_DIALUP_UNLIMITED), limited ? SW_HIDE : SW_SHOW);
}

void CDialupGeneralPage::ShowSystemProperties()
{
    // The entry may now use another device.
    if (m_connection.ShowSystemProperties()) {
        m_connection.LocateEntry();
        ShowDevice();
    }
}

bool CDialupGeneralPage::OnCommand(UINT id, UINT code, HWND /*control*/)
{
    if (code != BN_CLICKED)
        return false;
    switch (id) {
    case IDC_DIALUP_CONFIGURE:
        ShowSystemProperties();
        return true;
    case IDC_DIALUP_CHECK_DROP:
    case IDC_DIALUP_LIMITED:
        UpdateControls();
        return true;
    default:
        return false;
    }
}

void CDialupGeneralPage::OnApply()
{
    const HWND page = GetHwnd();
    m_settings.connectOnLaunch = IsChecked(page, IDC_DIALUP_ON_LAUNCH);
    m_settings.checkDrop = IsChecked(page, IDC_DIALUP_CHECK_DROP);
    m_settings.checkDropDelay = ReadDuration(page, kDropFields);
    m_settings.reconnectDrop = IsChecked(page, IDC_DIALUP_RECONNECT);
    m_settings.redialDelay = ReadDuration(page, kRedialFields);
    m_settings.redialLimited = IsChecked(page, IDC_DIALUP_LIMITED);
    // With the limit off, the previous attempt count is kept in the settings unchanged.
    if (m_settings.redialLimited)
        m_settings.redialAttempts = ReadBounded(page, IDC_DIALUP_ATTEMPTS, kMaxAttempts);
}
