/*
 * Offers the models of the routers file in a sorted combo box, or a free URL. While a model is
 * used, the URL is composed from the typed host and port and the model's path, and the URL field
 * is read-only. OnWizardNext stores the result in the sheet's settings and model. It then goes to
 * the authentication page, ends the assistant at once for models without credentials, or stays on
 * the page when a user URL's host does not resolve.
 */
#include "ui/HttpRouterPage.h"

#include "detection/DetectionRules.h"
#include "detection/Gateway.h"
#include "detection/RouterPageRequest.h"
#include "ui/HttpGatewayWizardSheet.h"
#include "ui/UiResources.h"
#include "util/MessageBoxes.h"
#include "util/Resources.h"

CHttpRouterPage::CHttpRouterPage(CHttpGatewayWizardSheet& sheet)
    : CWizardPage(IDD_HTTP_GATEWAY_ROUTER, IDS_ROUTER_PAGE_TITLE, IDS_ROUTER_PAGE_SUBTITLE), m_sheet(sheet)
{
}

bool CHttpRouterPage::OnInitDialog()
{
    CWizardPage::OnInitDialog();
    // Read anew each time: the file may have been updated meanwhile.
    m_routers.LoadRouters(m_sheet.GetRoutersFile());
    const CHttpGateway::Settings& settings = m_sheet.Settings();
    const HWND models = Item(IDC_GWWIZ_MODEL);
    const auto& routers = m_routers.GetRouters();
    for (size_t i = 0; i < routers.size(); ++i) {
        // CB_ADDSTRING gives the sorted position, so each entry's data holds its index in the
        // router list.
        const LRESULT at = SendMessageW(models, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(routers[i].name.c_str()));
        SendMessageW(models, CB_SETITEMDATA, static_cast<WPARAM>(at), static_cast<LPARAM>(i));
    }
    if (routers.empty()) {
        const std::wstring missing = LoadResourceString(IDS_ROUTER_FILE_MISSING);
        const LRESULT at = SendMessageW(models, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(missing.c_str()));
        // The placeholder's data of -1 becomes the largest size_t, so SelectedModel yields null
        // for it.
        SendMessageW(models, CB_SETITEMDATA, static_cast<WPARAM>(at), static_cast<LPARAM>(-1));
    }
    // The list is sorted: the gateway's model is looked up by its data.
    int selected = 0;
    bool known = false;
    const int count = static_cast<int>(SendMessageW(models, CB_GETCOUNT, 0, 0));
    for (int i = 0; i < count; ++i) {
        const auto index = static_cast<size_t>(SendMessageW(models, CB_GETITEMDATA, static_cast<WPARAM>(i), 0));
        // An id of 0 means no model and never matches. If several entries share the id, the last
        // one in list order is selected.
        if (index < routers.size() && settings.id != 0 && routers[index].id == settings.id) {
            selected = i;
            known = true;
        }
    }
    // Without a match, the first entry in sorted order is selected.
    SendMessageW(models, CB_SETCURSEL, static_cast<WPARAM>(selected), 0);

    SendMessageW(Item(IDC_GWWIZ_HOST), EM_LIMITTEXT, 255, 0);
    SendMessageW(Item(IDC_GWWIZ_PORT), EM_LIMITTEXT, 5, 0);
    // A model the file no longer lists is shown as the page it was: the
    // URL must not be recomposed from another model's path.
    const bool model = known || settings.url.empty();
    CheckDlgButton(GetHwnd(), IDC_GWWIZ_ROUTER, model ? BST_CHECKED : BST_UNCHECKED);
    SetItemText(IDC_GWWIZ_URL, settings.url);
    // A known model keeps its stored host and port, and the URL is rebuilt from the model's
    // current path.
    if (known && !settings.url.empty()) {
        SetItemText(IDC_GWWIZ_HOST, router_page::HostOf(settings.url));
        SetItemText(IDC_GWWIZ_PORT, std::to_wstring(router_page::PortOf(settings.url)));
        ComposeUrl();
    } else if (model) {
        // A new gateway, with no URL and no known model, starts from the selected model's usual
        // address and port.
        PutDefaults();
    }
    UpdateControls();
    return true;
}

void CHttpRouterPage::OnActivated()
{
    SetButtons(PSWIZB_NEXT);
}

const CRouterList::Router* CHttpRouterPage::SelectedModel() const
{
    const HWND models = Item(IDC_GWWIZ_MODEL);
    const LRESULT selected = SendMessageW(models, CB_GETCURSEL, 0, 0);
    // CB_GETCURSEL gives CB_ERR (-1) when nothing is selected.
    if (selected < 0)
        return nullptr;
    const auto index = static_cast<size_t>(SendMessageW(models, CB_GETITEMDATA, static_cast<WPARAM>(selected), 0));
    return index < m_routers.GetRouters().size() ? &m_routers.GetRouters()[index] : nullptr;
}

bool CHttpRouterPage::UsesModel() const
{
    return IsDlgButtonChecked(GetHwnd(), IDC_GWWIZ_ROUTER) == BST_CHECKED;
}

void CHttpRouterPage::UpdateControls() const
{
    const bool model = UsesModel();
    for (int id : {IDC_GWWIZ_MODEL_LABEL, IDC_GWWIZ_MODEL, IDC_GWWIZ_HOST_LABEL, IDC_GWWIZ_HOST,
                   IDC_GWWIZ_PORT_LABEL, IDC_GWWIZ_PORT, IDC_GWWIZ_DEFAULT})
        EnableWindow(Item(id), model);
    // While a model is used the URL is composed, not typed.
    SendMessageW(Item(IDC_GWWIZ_URL), EM_SETREADONLY, model, 0);
}

void CHttpRouterPage::PutDefaults() const
{
    const CRouterList::Router* model = SelectedModel();
    if (!model)
        return;
    SetItemText(IDC_GWWIZ_HOST, detection_rules::FormatAddress(model->ip));
    SetItemText(IDC_GWWIZ_PORT, std::to_wstring(model->port));
    ComposeUrl();
}

void CHttpRouterPage::ComposeUrl() const
{
    const CRouterList::Router* model = SelectedModel();
    if (!model)
        return;
    BOOL ok = FALSE;
    const UINT port = GetDlgItemInt(GetHwnd(), IDC_GWWIZ_PORT, &ok, FALSE);
    // A port field that is not a number, is 0, or is above 65535 falls back to the model's port.
    // For example, "70000" gives model->port.
    const int usable = ok && port >= 1 && port <= 65535 ? static_cast<int>(port) : model->port;
    SetItemText(IDC_GWWIZ_URL, router_page::ComposeUrl(GetItemText(IDC_GWWIZ_HOST), usable, model->url));
}

bool CHttpRouterPage::OnCommand(UINT id, UINT code, HWND control)
{
    if (id == IDC_GWWIZ_ROUTER && code == BN_CLICKED) {
        CHttpGateway::Settings& settings = m_sheet.Settings();
        if (UsesModel()) {
            PutDefaults();
        } else {
            // Leaving model mode forgets which model it was but keeps the URL text for editing.
            settings.id = 0;
            settings.device.clear();
        }
        UpdateControls();
        return true;
    }
    if (id == IDC_GWWIZ_MODEL && code == CBN_SELCHANGE) {
        PutDefaults();
        return true;
    }
    if (id == IDC_GWWIZ_DEFAULT && code == BN_CLICKED) {
        PutDefaults();
        return true;
    }
    // The URL is recomposed only when focus leaves the host or port field, and only in model mode.
    if ((id == IDC_GWWIZ_HOST || id == IDC_GWWIZ_PORT) && code == EN_KILLFOCUS && UsesModel()) {
        ComposeUrl();
        return true;
    }
    return CWizardPage::OnCommand(id, code, control);
}

int CHttpRouterPage::OnWizardNext()
{
    CHttpGateway::Settings& settings = m_sheet.Settings();
    const CRouterList::Router* model = UsesModel() ? SelectedModel() : nullptr;
    if (model) {
        // Composed again so that a host or port edit whose field never lost focus still counts.
        ComposeUrl();
        settings.url = GetItemText(IDC_GWWIZ_URL);
        settings.device = model->name;
        settings.header = model->header;
        settings.id = model->id;
        m_sheet.SetModel(model);
        if (model->auth == CRouterList::kAuthNone) {
            settings.login.clear();
            settings.password.clear();
            settings.clearTextAuth = false;
            // A model without credentials skips the authentication page. -1 keeps the wizard from
            // moving while FinishNow ends it.
            m_sheet.FinishNow();
            return -1;
        }
        return IDD_HTTP_GATEWAY_AUTH;
    }
    const std::wstring url = GetItemText(IDC_GWWIZ_URL);
    std::uint32_t address = 0;
    // A user URL must name a host that resolves. Otherwise the warning shows, the URL is selected
    // for correction, and -1 keeps the page.
    if (!CGateway::ResolveHost(router_page::HostOf(url), address)) {
        MessageBoxFmt(GetSheetHwnd(), MB_OK | MB_ICONWARNING, IDS_INVALID_SCRIPT_URL);
        SetFocus(Item(IDC_GWWIZ_URL));
        SendMessageW(Item(IDC_GWWIZ_URL), EM_SETSEL, 0, -1);
        return -1;
    }
    // Stored as it is fetched: a URL without a scheme is an HTTP one.
    settings.url = router_page::WithScheme(url);
    settings.id = 0;
    settings.device.clear();
    // Without a model, the authentication page leaves every field open to the user.
    m_sheet.SetModel(nullptr);
    return IDD_HTTP_GATEWAY_AUTH;
}
