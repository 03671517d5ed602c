/*
 * Runs the Options page, which edits the periodic check, the interval, the private-address flag
 * and the exclusions in the shared AdapterSettings. The interval is shown as a number and a unit
 * through SplitDuration. OnValidate turns these back into seconds with
 * connection_rules::CheckInterval, which also enforces a minimum when the General page's gateways
 * are not all local. The accepted seconds wait in m_acceptedDelay, so OnApply depends on
 * OnValidate having run. ReadDetectionSettings also serves the General page's detection test.
 */
#include "ui/AdapterOptionsPage.h"

#include "detection/AdapterConnectoid.h"
#include "detection/GatewaySet.h"
#include "ui/ConnectionRules.h"
#include "ui/DurationUnits.h"
#include "ui/UiResources.h"
#include "util/MessageBoxes.h"
#include "util/Resources.h"

namespace {

// The top of the spin range and of a typed number; the edit box also takes at most three digits.
constexpr UINT kMaxNumber = 100;

}  // namespace

CAdapterOptionsPage::CAdapterOptionsPage(CAdapterConnectoid& connection, AdapterSettings& settings)
    : CQxPropertyPage(IDD_ADAPTER_OPTIONS), m_connection(connection), m_settings(settings)
{
}

bool CAdapterOptionsPage::IsChecked(int id) const
{
    return SendMessageW(Item(id), BM_GETCHECK, 0, 0) == BST_CHECKED;
}

bool CAdapterOptionsPage::OnInitDialog()
{
    const HWND units = Item(IDC_OPTIONS_UNIT);
    for (const std::wstring& unit : connection_rules::SplitChoices(LoadResourceString(IDS_DURATION_UNITS)))
        SendMessageW(units, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(unit.c_str()));
    SendMessageW(Item(IDC_OPTIONS_SPIN), UDM_SETRANGE32, 0, kMaxNumber);
    SendMessageW(Item(IDC_OPTIONS_NUMBER), EM_LIMITTEXT, 3, 0);

    const Duration shown = SplitDuration(m_settings.checkDelay);
    SendMessageW(Item(IDC_OPTIONS_SPIN), UDM_SETPOS32, 0, static_cast<LPARAM>(shown.number));
    SetItemText(IDC_OPTIONS_NUMBER, std::to_wstring(shown.number));
    // A unit's DurationUnit value is its combo index, here and in OnValidate, so the resource's
    // list of units follows that order.
    SendMessageW(units, CB_SETCURSEL, static_cast<WPARAM>(shown.unit), 0);
    CheckDlgButton(GetHwnd(), IDC_OPTIONS_CHECK, m_settings.checkIpChange ? BST_CHECKED : BST_UNCHECKED);
    CheckDlgButton(GetHwnd(), IDC_OPTIONS_PRIVATE, m_settings.acceptPrivate ? BST_CHECKED : BST_UNCHECKED);
    // The Exclude box is checked exactly when an exclusion list exists.
    CheckDlgButton(GetHwnd(), IDC_OPTIONS_EXCLUDE, m_settings.exclusions.empty() ? BST_UNCHECKED : BST_CHECKED);
    SetItemText(IDC_OPTIONS_EXCLUDES, m_settings.exclusions);
    UpdateControls();
    return true;
}

void CAdapterOptionsPage::UpdateControls()
{
    const bool checking = IsChecked(IDC_OPTIONS_CHECK);
    for (int id : {IDC_OPTIONS_NUMBER, IDC_OPTIONS_SPIN, IDC_OPTIONS_UNIT})
        EnableWindow(Item(id), checking);
    EnableWindow(Item(IDC_OPTIONS_EXCLUDES), IsChecked(IDC_OPTIONS_EXCLUDE));
}

bool CAdapterOptionsPage::OnCommand(UINT id, UINT code, HWND /*control*/)
{
    if (code != BN_CLICKED)
        return false;
    // Unchecking Exclude clears the list, so no hidden text is kept.
    if (id == IDC_OPTIONS_EXCLUDE && !IsChecked(IDC_OPTIONS_EXCLUDE))
        SetItemText(IDC_OPTIONS_EXCLUDES, L"");
    if (id == IDC_OPTIONS_CHECK || id == IDC_OPTIONS_EXCLUDE) {
        UpdateControls();
        return true;
    }
    return false;
}

bool CAdapterOptionsPage::OnValidate()
{
    BOOL ok = FALSE;
    // A number typed beyond the spin's range counts as its top.
    const UINT typed = GetDlgItemInt(GetHwnd(), IDC_OPTIONS_NUMBER, &ok, FALSE);
    // For example, 250 is typed and 100 is used. When the text is not a number, ok is false and 0
    // is passed below.
    const UINT number = typed > kMaxNumber ? kMaxNumber : typed;
    const LRESULT unit = SendMessageW(Item(IDC_OPTIONS_UNIT), CB_GETCURSEL, 0, 0);
    const auto check = connection_rules::CheckInterval(
        IsChecked(IDC_OPTIONS_CHECK), ok ? number : 0,
        static_cast<DurationUnit>(unit >= 0 && unit <= 3 ? unit : 0), CGatewaySet::AllLocal(m_settings.gateways));
    // check.seconds is the interval to store. On a rejection it is the lower limit that the fields
    // are set to below.
    m_acceptedDelay = check.seconds;
    if (check.messageId == 0)
        return true;
    // The lower limit is put in and shown before the user is told.
    const Duration limit = SplitDuration(check.seconds);
    SetItemText(IDC_OPTIONS_NUMBER, std::to_wstring(limit.number));
    SendMessageW(Item(IDC_OPTIONS_UNIT), CB_SETCURSEL, static_cast<WPARAM>(limit.unit), 0);
    Activate();
    MessageBoxFmt(GetSheetHwnd(), MB_OK | MB_ICONWARNING, check.messageId,
                  static_cast<int>(connection_rules::kMinRemoteInterval / 60));
    SetFocus(Item(IDC_OPTIONS_NUMBER));
    SendMessageW(Item(IDC_OPTIONS_NUMBER), EM_SETSEL, 0, -1);
    // False keeps the sheet open on this page, with the number selected for correction.
    return false;
}

void CAdapterOptionsPage::ReadDetectionSettings(bool& acceptPrivate, std::wstring& exclusions) const
{
    acceptPrivate = IsChecked(IDC_OPTIONS_PRIVATE);
    // With Exclude unchecked, the exclusions are empty whatever the edit box holds.
    exclusions =
        IsChecked(IDC_OPTIONS_EXCLUDE) ? connection_rules::TrimExclusions(GetItemText(IDC_OPTIONS_EXCLUDES)) : L"";
}

void CAdapterOptionsPage::OnApply()
{
    m_settings.checkIpChange = IsChecked(IDC_OPTIONS_CHECK);
    m_settings.checkDelay = m_acceptedDelay;
    ReadDetectionSettings(m_settings.acceptPrivate, m_settings.exclusions);
}
