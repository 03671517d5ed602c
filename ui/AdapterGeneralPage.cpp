/*
 * Runs the General page of an adapter sheet. It shows the adapter and offers the MAC changer and
 * the system properties. It also edits the gateway list held by CGatewayListCtrl. Every change to
 * the list goes through ListChanged, which copies the rows into the shared AdapterSettings so that
 * the Options page's interval check sees them. Router gateways are edited in place, so their
 * earlier settings are saved in m_editedSettings and restored by OnReset. OnApply writes the list
 * into the connection's gateway set. TestDetection uses the Options page's unapplied values.
 */
#include "ui/AdapterGeneralPage.h"

#include <algorithm>

#include "app/WaitRunner.h"
#include "detection/AdapterConnectoid.h"
#include "detection/DetectionRules.h"
#include "detection/Gateway.h"
#include "detection/GatewaySet.h"
#include "ui/AdapterMacAddress.h"
#include "ui/AdapterOptionsPage.h"
#include "ui/ConnectionRules.h"
#include "ui/GatewayWizardSheet.h"
#include "ui/MacAddressDlg.h"
#include "ui/QxPropertySheet.h"
#include "ui/UiResources.h"
#include "util/MessageBoxes.h"
#include "util/UserRights.h"

namespace {

// The Options page's place in the adapter's sheet.
constexpr int kOptionsPage = 1;

}  // namespace

CAdapterGeneralPage::CAdapterGeneralPage(CAdapterConnectoid& connection, std::wstring macPresets,
                                         AdapterSettings& settings, CWaitRunner* waitRunner)
    : CQxPropertyPage(IDD_ADAPTER_GENERAL),
      m_connection(connection),
      m_macPresets(std::move(macPresets)),
      m_settings(settings),
      m_waitRunner(waitRunner)
{
}

bool CAdapterGeneralPage::OnInitDialog()
{
    SetItemText(IDC_ADAPTER_DESCRIPTION, m_connection.GetDescriptionText());
    const bool administrator = IsUserAdmin();
    // Changing the MAC needs an administrator and an adapter instance id.
    // CAdapterMacAddress::Change fails without the id.
    EnableWindow(Item(IDC_ADAPTER_MAC), administrator && !m_connection.GetInstanceId().empty());
    EnableWindow(Item(IDC_ADAPTER_CONFIGURE), m_connection.CanShowSystemProperties());
    if (!administrator)
        SendMessageW(Item(IDC_ADAPTER_CONFIGURE), BCM_SETSHIELD, 0, TRUE);
    m_gateways.Attach(Item(IDC_GATEWAY_LIST), m_connection.GetGateways());
    // Called once here to fill settings.gateways and to set the Edit and Remove buttons before
    // anything is selected.
    ListChanged();
    return true;
}

void CAdapterGeneralPage::ListChanged()
{
    // Keeps the shared settings in step with the list, because the Options page's OnValidate
    // checks these gateways with AllLocal.
    m_settings.gateways = m_gateways.GetRows();
    const CGateway* selected = m_gateways.GetSelected();
    // Edit needs a selected gateway that is editable; Remove needs only a selection.
    EnableWindow(Item(IDC_GATEWAY_EDIT), selected && selected->IsEditable());
    EnableWindow(Item(IDC_GATEWAY_REMOVE), selected != nullptr);
}

std::optional<LRESULT> CAdapterGeneralPage::OnControlNotify(NMHDR& header)
{
    if (header.idFrom != IDC_GATEWAY_LIST)
        return std::nullopt;
    if (header.code == LVN_ITEMCHANGED) {
        ListChanged();
        return 0;
    }
    if (header.code == NM_DBLCLK) {
        EditGateway();
        return 0;
    }
    // Other notifications from the list go to the list control. For any other control, nullopt
    // leaves the notification to the base class.
    return m_gateways.OnNotify(header);
}

bool CAdapterGeneralPage::OnCommand(UINT id, UINT code, HWND /*control*/)
{
    if (code != BN_CLICKED)
        return false;
    switch (id) {
    case IDC_ADAPTER_MAC:
        ChangeMacAddress();
        return true;
    case IDC_ADAPTER_CONFIGURE:
        ShowSystemProperties();
        return true;
    case IDC_GATEWAY_ADD:
        AddGateway();
        return true;
    case IDC_GATEWAY_EDIT:
        EditGateway();
        return true;
    case IDC_GATEWAY_REMOVE:
        RemoveGateways();
        return true;
    case IDC_GATEWAY_TEST:
        TestDetection();
        return true;
    default:
        return false;
    }
}

void CAdapterGeneralPage::AddGateway()
{
    CGatewayWizardSheet wizard(m_connection);
    if (wizard.DoModal(GetSheetHwnd()) != CWizardSheet::kFinished)
        return;
    // Choosing the modem in the wizard empties the list instead of adding a gateway.
    if (wizard.IsModemChosen())
        m_gateways.RemoveAll();
    else
        m_gateways.Add(wizard.TakeGateway());
    ListChanged();
}

void CAdapterGeneralPage::EditGateway()
{
    CGateway* gateway = m_gateways.GetSelected();
    if (!gateway || !gateway->IsEditable())
        return;
    // The gateway itself is edited: what it was is kept for Cancel.
    if (auto* router = dynamic_cast<CHttpGateway*>(gateway))
        m_editedSettings.try_emplace(router, router->GetSettings());
    CGatewayWizardSheet wizard(m_connection, *gateway);
    if (wizard.DoModal(GetSheetHwnd()) == CWizardSheet::kFinished)
        m_gateways.Refresh(*gateway);
}

void CAdapterGeneralPage::RemoveGateways()
{
    if (!m_gateways.GetSelected())
        return;
    if (MessageBoxFmt(GetSheetHwnd(), MB_YESNO | MB_ICONQUESTION, IDS_CONFIRM_DELETE) != IDYES)
        return;
    m_gateways.RemoveSelected();
    ListChanged();
}

void CAdapterGeneralPage::TestDetection()
{
    // The Options page's settings as they stand, also before they are applied.
    bool acceptPrivate = m_settings.acceptPrivate;
    std::wstring exclusions = m_settings.exclusions;
    if (const auto* options = dynamic_cast<CAdapterOptionsPage*>(GetSheet()->GetPage(kOptionsPage));
        options && options->IsCreated())
        options->ReadDetectionSettings(acceptPrivate, exclusions);
    // The exclusions are normalised for the test, whether they came from the settings or from the
    // open Options page.
    exclusions = detection_rules::NormalizeExclusions(exclusions);

    const HWND owner = GetSheetHwnd();
    // Each detection pass runs under the wait runner, and the lambda returns 0 for it. Without a
    // runner, the pass runs directly on this thread.
    const auto runPass = [&](const std::function<void()>& pass) {
        if (m_waitRunner) {
            m_waitRunner->Run(owner, IDS_WAIT_DETECTING, [&pass]() -> UINT {
                pass();
                return 0;
            });
        } else {
            pass();
        }
    };
    std::wstring address;
    // Reports only whether the connection has a local address; the address itself is thrown away.
    const auto haveLocalAddress = [this] {
        std::wstring local;
        return m_connection.GetLocalAddress(local);
    };
    // On success, address holds the detected address, which the message then shows.
    if (CGatewaySet::TestDetection(m_gateways.GetRows(), acceptPrivate, exclusions, runPass, haveLocalAddress,
                                   address))
        MessageBoxFmt(owner, MB_OK | MB_ICONINFORMATION, IDS_DETECTED_ADDRESS, address.c_str());
    else
        MessageBoxFmt(owner, MB_OK | MB_ICONWARNING, IDS_DETECTION_FAILED);
}

bool CAdapterGeneralPage::OnValidate()
{
    // A remote gateway may need a longer interval: the Options page checks
    // it, so it must exist.
    if (!CGatewaySet::AllLocal(m_gateways.GetRows())) {
        if (CQxPropertyPage* options = GetSheet()->GetPage(kOptionsPage); options && !options->IsCreated())
            options->Activate();
    }
    return true;
}

void CAdapterGeneralPage::OnApply()
{
    // The list is written into the connection's set, and the rows are read again so that the
    // settings point at the gateways the set now holds.
    m_gateways.Apply(m_connection.GetGateways());
    m_settings.gateways = m_gateways.GetRows();
}

void CAdapterGeneralPage::OnReset()
{
    // Only gateways still in the set: those added here go with the page.
    for (auto& [router, settings] : m_editedSettings) {
        const auto& kept = m_connection.GetGateways().GetGateways();
        if (std::any_of(kept.begin(), kept.end(), [router](const auto& gateway) { return gateway.get() == router; }))
            router->SetSettings(settings);
    }
    // Emptied so that a later reset does not restore the same snapshots a second time.
    m_editedSettings.clear();
}

void CAdapterGeneralPage::ChangeMacAddress()
{
    CMacAddressDlg dialog(m_connection.GetMacAddress(), m_macPresets);
    // Cancelling the dialog leaves the address as it is.
    if (dialog.DoModal(GetSheetHwnd()) != IDOK)
        return;
    if (!CAdapterMacAddress(m_connection).Change(dialog.GetAddress()))
        MessageBoxFmt(GetSheetHwnd(), MB_OK | MB_ICONERROR, IDS_MAC_CHANGE_FAILED);
}

void CAdapterGeneralPage::ShowSystemProperties()
{
    if (!m_connection.ShowSystemProperties())
        MessageBoxFmt(GetSheetHwnd(), MB_OK | MB_ICONWARNING, IDS_SYSTEM_PROPERTIES_FAILED);
}
