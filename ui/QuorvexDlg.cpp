/*
 * Runs the program's hidden main dialog. DialogProc ties the window to its object at
 * WM_INITDIALOG, and HandleMessage sends registered broadcasts, timers, private messages, session
 * and power events and tray-icon clicks on to the engine and its parts. A tray click either brings
 * a waiting dialog to the front or builds the tray menu: ShowTrayMenu collects the current state,
 * PlanTrayMenu turns it into a plan, ApplyPlan edits the loaded menu to match, and the chosen
 * command goes to OnCommand. m_connectEntries and m_disconnectEntries record which connection each
 * numbered popup command stands for, until the next menu replaces them.
 */
#include "ui/QuorvexDlg.h"

#include <versionhelpers.h>

#include <mmsystem.h>

#include <string>

#include "app/Quorvex.h"
#include "app/QxLogFile.h"
#include "config/Data.h"
#include "config/Identity.h"
#include "config/Profile.h"
#include "config/ItemRules.h"
#include "config/Registry.h"
#include "core/Messages.h"
#include "detection/Connections.h"
#include "detection/Connectoid.h"
#include "ui/AboutDlg.h"
#include "ui/ConfigurationCommands.h"
#include "ui/FancyMenu.h"
#include "ui/FileDialog.h"
#include "ui/Localization.h"
#include "ui/LogCommands.h"
#include "ui/ManageIdentityDlg.h"
#include "ui/ShellCommands.h"
#include "ui/TrayIcon.h"
#include "ui/TrayMenuRules.h"
#include "ui/UiResources.h"
#include "util/FormatText.h"
#include "util/MessageBoxes.h"
#include "util/Resources.h"
#include "util/UserRights.h"

namespace {

using Severity = CQxLogFile::Severity;

// Registered once, when the first main window is created.
UINT g_instanceNotifyMessage = 0;
UINT g_shutdownMessage = 0;
UINT g_taskbarCreatedMessage = 0;

constexpr UINT kBalloonClicked = WM_USER + 5;   // NIN_BALLOONUSERCLICK

// "&" in a connection's name is shown, not taken as a mnemonic.
std::wstring MenuText(const std::wstring& name)
{
    // Each & is doubled, so "R&D Dial" becomes "R&&D Dial", which the menu draws as one &. An
    // empty name gives empty text.
    std::wstring text;
    for (wchar_t c : name) {
        if (c == L'&')
            text += L'&';
        text += c;
    }
    return text;
}

// The submenu (at any depth) that holds the command.
HMENU FindSubmenuOf(HMENU menu, UINT command)
{
    const int count = GetMenuItemCount(menu);
    // Depth-first in position order: an item of this menu is checked before its submenu is
    // searched, and the first menu holding the command wins.
    for (int position = 0; position < count; ++position) {
        if (GetMenuItemID(menu, position) == command)
            return menu;
        if (const HMENU submenu = GetSubMenu(menu, position))
            if (const HMENU found = FindSubmenuOf(submenu, command))
                return found;
    }
    return nullptr;
}

}  // namespace

CQuorvexDlg::CQuorvexDlg(CQuorvex& engine, CLocalization& localization)
    : m_engine(engine), m_localization(localization)
{
}

CQuorvexDlg::~CQuorvexDlg()
{
    // Destroying the window runs WM_DESTROY and so OnDestroy, which clears m_window and posts the
    // quit message.
    if (m_window)
        DestroyWindow(m_window);
    // Only the small icon is freed: LoadImageW without LR_SHARED made a copy of its own, while the
    // icon from LoadIconW is shared and must not be destroyed.
    if (m_smallIcon)
        DestroyIcon(m_smallIcon);
}

bool CQuorvexDlg::Create(HINSTANCE instance)
{
    // RegisterWindowMessageW returns the same number for the same string in every process, so
    // other instances and the installer reach this window with the same values. The registration
    // is done on the first call only.
    if (!g_instanceNotifyMessage) {
        g_instanceNotifyMessage = RegisterWindowMessageW(kInstanceNotifyMessage);
        g_shutdownMessage = RegisterWindowMessageW(kShutdownMessage);
        g_taskbarCreatedMessage = RegisterWindowMessageW(kTaskbarCreatedMessage);
    }
    m_largeIcon = LoadIconW(instance, MAKEINTRESOURCEW(IDI_QUORVEX));
    m_smallIcon = static_cast<HICON>(LoadImageW(instance, MAKEINTRESOURCEW(IDI_QUORVEX), IMAGE_ICON, 16, 16, 0));
    // The object travels as the init parameter and is picked up by DialogProc at WM_INITDIALOG.
    m_window = CreateDialogParamW(instance, MAKEINTRESOURCEW(IDD_MAIN), nullptr, DialogProc,
                                  reinterpret_cast<LPARAM>(this));
    return m_window != nullptr;
}

INT_PTR CALLBACK CQuorvexDlg::DialogProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    // Messages that come before WM_INITDIALOG, such as WM_SETFONT, find no object yet and get
    // FALSE.
    if (message == WM_INITDIALOG) {
        auto* self = reinterpret_cast<CQuorvexDlg*>(lParam);
        SetWindowLongPtrW(window, DWLP_USER, lParam);
        // Set here because CreateDialogParamW has not returned yet, and the WM_INITDIALOG handler
        // already uses m_window.
        self->m_window = window;
    }
    auto* self = reinterpret_cast<CQuorvexDlg*>(GetWindowLongPtrW(window, DWLP_USER));
    return self ? self->HandleMessage(message, wParam, lParam) : FALSE;
}

INT_PTR CQuorvexDlg::HandleMessage(UINT message, WPARAM wParam, LPARAM lParam)
{
    // An exit asked for by any handler, however deeply nested, happens when
    // the outermost one returns.
    const CQuorvex::CDispatchScope scope(m_engine);
    // Registered message numbers are not constants, so they cannot be switch cases and are tested
    // first.
    if (message == g_instanceNotifyMessage) {
        OnInstanceNotify(wParam, lParam);
        return TRUE;
    }
    if (message == g_shutdownMessage) {
        m_engine.Exit();
        return TRUE;
    }
    // lParam carries the mouse message. Callbacks for any other icon id are swallowed.
    if (message == CTrayIcon::CallbackMessage()) {
        if (wParam == CTrayIcon::kIconId)
            OnTrayNotify(static_cast<UINT>(lParam));
        return TRUE;
    }
    // Explorer broadcasts this when the taskbar comes back after a restart, and the icon must then
    // be added again.
    if (message == g_taskbarCreatedMessage) {
        // Not while the icon is away on purpose (stealth mode).
        CTrayIcon* icon = TrayIcon();
        if (icon && icon->IsAllowed())
            icon->Recreate();
        return TRUE;
    }

    switch (message) {
    case WM_INITDIALOG:
        if (m_largeIcon)
            SendMessageW(m_window, WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(m_largeIcon));
        if (m_smallIcon)
            SendMessageW(m_window, WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(m_smallIcon));
        if (CTrayIcon* icon = TrayIcon())
            icon->SetOwner(m_window);
        m_localization.StartFolderWatch(m_window);
        // FALSE: the dialog sets no focus. The window stays hidden.
        return FALSE;
    case WM_TIMER:
        // Two timers share this handler: the regular tick of the engine and the blinking of the
        // tray icon.
        if (wParam == kTimerTick)
            m_engine.Tick();
        else if (wParam == kTimerBlink)
            m_engine.GetCycle().OnBlinkTick();
        return TRUE;
    case WM_COMMAND:
        OnCommand(LOWORD(wParam));
        return TRUE;
    case WM_CLOSE:
        // The main window is never shown, so there is nothing for the user to
        // close; Exit is the only way out.
        return TRUE;
    case WM_QUERYDRAGICON:
        // A dialog procedure answers this message through DWLP_MSGRESULT.
        SetWindowLongPtrW(m_window, DWLP_MSGRESULT, reinterpret_cast<LONG_PTR>(m_smallIcon));
        return TRUE;
    case kMsgUpdateResult:
        m_engine.OnUpdateResult(wParam, lParam);
        return TRUE;
    case kMsgReportSent:
        m_engine.OnReportSent(lParam);
        return TRUE;
    // These connection messages are handed on with wParam and lParam unchanged.
    case kMsgConnectionsChanged:
    case kMsgConnected:
    case kMsgDisconnected:
    case kMsgAddressChanged:
        m_engine.GetConnections().HandleMessage(message, wParam, lParam);
        return TRUE;
    case kMsgUpgradeChecked:
        // A nonzero wParam means the check succeeded.
        m_engine.GetUpgrade().OnCheckDone(wParam != FALSE);
        return TRUE;
    case kMsgUpgradeDownloaded:
        m_engine.GetUpgrade().OnDownloadDone(wParam != FALSE);
        return TRUE;
    case kMsgHangUpAndExit:
        m_engine.GetCycle().HangUpAndExit();
        return TRUE;
    case kMsgUpdateAll:
        m_engine.GetCycle().OnConfigurationChanged();
        return TRUE;
    case kMsgFolderChanged:
        m_localization.OnFolderChanged(wParam, lParam);
        return TRUE;
    case WM_DEVICECHANGE:
        m_engine.GetSessionEvents().OnDeviceChange(wParam, lParam);
        // TRUE grants the device request.
        return Answer(TRUE);
    case WM_POWERBROADCAST:
        return Answer(m_engine.GetSessionEvents().OnPowerBroadcast(wParam));
    // TRUE lets the session end. The engine is only told of it.
    case WM_QUERYENDSESSION:
        m_engine.GetSessionEvents().OnQueryEndSession(lParam);
        return Answer(TRUE);
    case WM_ENDSESSION:
        m_engine.GetSessionEvents().OnEndSession(wParam != FALSE);
        return Answer(0);
    case WM_DESTROY:
        OnDestroy();
        return TRUE;
    default:
        return FALSE;
    }
}

// The TRUE returned tells the dialog manager to read the stored value. For example, Answer(0) for
// WM_ENDSESSION returns 0 to the system.
INT_PTR CQuorvexDlg::Answer(LRESULT result) const
{
    SetWindowLongPtrW(m_window, DWLP_MSGRESULT, result);
    return TRUE;
}

void CQuorvexDlg::OnInstanceNotify(WPARAM code, LPARAM hash)
{
    // The notification is broadcast, and the hash tells which instance it is for. Every other
    // instance returns at once, and unknown codes are ignored.
    if (!m_engine.GetInstanceManager().IsAddressedToUs(hash))
        return;
    switch (code) {
    case kNotifyAlreadyRunning:
        m_engine.OnStartedAgain();
        break;
    case kNotifyClose:
        m_engine.Exit();
        break;
    case kNotifyHangUpAndClose:
        // Posted rather than run here, so the hang-up runs through OnCommand after this handler
        // has returned.
        PostMessageW(m_window, WM_COMMAND, ID_HANG_UP_AND_EXIT, 0);
        break;
    case kNotifyHangUp:
        PostMessageW(m_window, WM_COMMAND, ID_HANG_UP, 0);
        break;
    default:
        break;
    }
}

CConnections* CQuorvexDlg::Connections() const
{
    // dynamic_cast yields null when the engine's object is of another type, and every caller
    // checks for that.
    return dynamic_cast<CConnections*>(&m_engine.GetConnections());
}

CTrayIcon* CQuorvexDlg::TrayIcon() const
{
    return dynamic_cast<CTrayIcon*>(&m_engine.GetTrayIcon());
}

// ---- The tray icon ----

HWND CQuorvexDlg::FindModalWindow() const
{
    // The hidden main window and the status window are left out of the search.
    struct Search {
        HWND skip[2];
        HWND found;
    } search{{m_window, m_engine.GetStatusView().GetWindow()}, nullptr};
    // Only the top-level windows of this thread are enumerated.
    EnumThreadWindows(
        GetCurrentThreadId(),
        [](HWND window, LPARAM data) -> BOOL {
            auto* s = reinterpret_cast<Search*>(data);
            wchar_t name[16] = L"";
            // Class names longer than the buffer are cut off and so never equal "#32770", the
            // system class of dialogs and message boxes.
            GetClassNameW(window, name, 16);
            if (window == s->skip[0] || window == s->skip[1] || !IsWindowVisible(window) ||
                std::wstring(name) != L"#32770")
                return TRUE;
            s->found = window;
            // FALSE stops the enumeration at the first match.
            return FALSE;
        },
        reinterpret_cast<LPARAM>(&search));
    return search.found;
}

void CQuorvexDlg::OnTrayNotify(UINT mouseMessage)
{
    switch (mouseMessage) {
    case WM_LBUTTONDOWN:
    case WM_RBUTTONDOWN:
        // A null sound stops any sound that is playing.
        PlaySoundW(nullptr, nullptr, 0);
        m_engine.GetCycle().StopBlinking();
        // A waiting dialog is brought to the front instead of opening the menu over it.
        if (const HWND modal = FindModalWindow())
            SetForegroundWindow(modal);
        else
            ShowTrayMenu();
        break;
    case WM_LBUTTONDBLCLK:
        // The order decides: a sleeping program only wakes; otherwise a waiting dialog comes
        // first, then a waiting upgrade, and only then does the status window toggle.
        if (!m_engine.IsEnabled())
            m_engine.SetEnabled(true);
        else if (const HWND modal = FindModalWindow())
            SetForegroundWindow(modal);
        else if (OfferUpgrade())
            break;
        else if (m_engine.GetStatusView().IsShown())
            CloseStatusWindow();
        else
            OpenStatusWindow();
        break;
    case kBalloonClicked:
        OnBalloonClicked();
        break;
    default:
        break;
    }
}

bool CQuorvexDlg::OfferUpgrade()
{
    CUpgradeController& upgrade = m_engine.GetUpgrade();
    if (!upgrade.IsUpgradeAvailable() || upgrade.IsRunning())
        return false;
    upgrade.ProceedWithUpgrade();
    return true;
}

void CQuorvexDlg::OnBalloonClicked()
{
    if (const HWND modal = FindModalWindow()) {
        SetForegroundWindow(modal);
        return;
    }
    // The balloon of an automatic check that found updates.
    if (OfferUpgrade())
        return;
    // Only the error balloon leads to help: the page of the first failed
    // row, or of the status the balloon told of.
    const CTrayIcon* icon = TrayIcon();
    // An anchor of 0 means the balloon has no help page.
    if (!icon || icon->GetBalloonHelpAnchor() == 0)
        return;
    int anchor = icon->GetBalloonHelpAnchor();
    // The anchor of the first failed row overrides the balloon's own when it is nonzero. For
    // example, a balloon anchor of 12 and a row anchor of 30 open "/errors.htm#30".
    if (const CData* failed = m_engine.GetStatusView().FindFirstFailed()) {
        if (const int rowAnchor = item_rules::GetStatusInfo(failed->GetStatus()).helpAnchor)
            anchor = rowAnchor;
    }
    OpenHelp(m_window, m_localization.GetHelpFile(), FormatText(L"/errors.htm#%d", anchor));
}

// ---- The tray menu ----

void CQuorvexDlg::ShowTrayMenu()
{
    const bool sleeping = !m_engine.IsEnabled();
    // A sleeping program gets its own short menu. Only the full menu is planned from the state.
    CFancyMenu menu(sleeping ? IDR_SLEEP_MENU : IDR_TRAY_MENU);
    if (!menu.IsLoaded()) {
        MessageBoxFmt(m_window, MB_OK | MB_ICONERROR, IDS_MENU_LOAD_FAILED);
        return;
    }
    menu.SetRightToLeft(m_localization.IsRightToLeft());
    // ID_WAKE_UP is the default of the sleep menu. The full menu takes the plan's default instead.
    UINT defaultCommand = ID_WAKE_UP;
    // Cleared for every menu, so commands from an earlier menu cannot reach stale indexes. In the
    // sleep menu the lists stay empty, and connection commands do nothing.
    m_connectEntries.clear();
    m_disconnectEntries.clear();
    if (sleeping) {
        menu.SetLargeImages(false);
    } else {
        menu.SetBanner(true);
        menu.SetLargeImages(!m_engine.GetOptions().useSmallIcons);

        TrayMenuState state;
        state.administrator = IsUserAdmin();
        state.globalConfiguration = CRegistry::GetRoot() == HKEY_LOCAL_MACHINE;
        // The upgrade check is offered to administrators, and to every user on Vista or later.
        state.upgradeCheckAllowed = state.administrator || IsWindowsVistaOrGreater();
        state.upgradeCheckReady = true;
        state.upgradeCheckRunning = m_engine.IsUpgradeCheckRunning();
        state.upgradeAvailable = m_engine.GetUpgrade().IsUpgradeAvailable();
        state.loggingOn = QxLog().IsEnabled();
        state.statusShown = m_engine.GetStatusView().IsShown();
        // When the cast fails, the menu is planned without connections and pending updates.
        if (const CConnections* connections = Connections()) {
            state.updatesPending = connections->GetPendingCount() > 0;
            for (std::size_t i = 0; i < connections->GetCount(); ++i) {
                const CConnectoid* connection = connections->GetAt(i);
                state.connections.push_back({connection->GetName(), connection->GetImageIndex(),
                                             connection->IsPresent(), connection->IsConnected()});
            }
        }
        const CProfile& profile = m_engine.GetProfile();
        for (std::size_t i = 0; i < profile.GetIdentityCount(); ++i) {
            const CIdentity* identity = profile.GetIdentity(i);
            state.identities.push_back(identity->GetName());
            // currentIdentity keeps its default when no identity matches the current one.
            if (identity == profile.GetCurrent())
                state.currentIdentity = i;
        }
        const TrayMenuPlan plan = PlanTrayMenu(state);
        ApplyPlan(menu, plan);
        m_localization.FillLanguageMenu(menu.GetPopup());
        defaultCommand = plan.defaultCommand;
    }

    // The owner must be in the foreground, or the tracked menu does not close when the user clicks
    // elsewhere.
    SetForegroundWindow(m_window);
    POINT at{};
    GetCursorPos(&at);
    // Zero means the menu was dismissed. A chosen command runs right away, through the same path
    // as WM_COMMAND.
    const UINT command = menu.Track(m_window, at, defaultCommand);
    if (command)
        OnCommand(command);
}

void CQuorvexDlg::ApplyPlan(CFancyMenu& menu, const TrayMenuPlan& plan)
{
    const HMENU popup = menu.GetPopup();
    for (const TrayMenuPlan::Deletion& deletion : plan.deleted) {
        const int count = GetMenuItemCount(popup);
        // Each deletion looks only at the top level of the popup, and only its first item with the
        // command is removed.
        for (int position = 0; position < count; ++position) {
            if (GetMenuItemID(popup, position) != deletion.command)
                continue;
            DeleteMenu(popup, static_cast<UINT>(position), MF_BYPOSITION);
            // After the deletion, the item below has moved up to the same position. It is removed
            // too when the plan asks for it and it is a separator.
            if (deletion.separatorBelow && (GetMenuState(popup, static_cast<UINT>(position), MF_BYPOSITION) & MF_SEPARATOR))
                DeleteMenu(popup, static_cast<UINT>(position), MF_BYPOSITION);
            break;
        }
    }
    for (unsigned command : plan.grayed)
        EnableMenuItem(popup, command, MF_BYCOMMAND | MF_GRAYED);
    if (plan.openBecomesClose)
        ModifyMenuW(popup, ID_OPEN_STATUS, MF_BYCOMMAND | MF_STRING, ID_CLOSE_STATUS,
                    LoadResourceString(IDS_MENU_CLOSE).c_str());
    for (const TrayMenuPopup& connections : plan.popups) {
        const HMENU submenu = CreatePopupMenu();
        // The popup built for ID_CONNECT fills the connect list; any other popup fills the
        // disconnect list. OnCommand maps a command back by its offset from ID_CONNECT_FIRST or
        // ID_DISCONNECT_FIRST into these lists. So the plan must number its entries from those
        // values in the order they are appended here.
        auto& entries = connections.item == ID_CONNECT ? m_connectEntries : m_disconnectEntries;
        for (const TrayMenuConnectionEntry& entry : connections.entries) {
            AppendMenuW(submenu, MF_STRING, entry.command, MenuText(entry.name).c_str());
            menu.SetImage(entry.command, entry.image);
            entries.push_back(entry.connection);
        }
        // An allCommand of 0 means the popup has no separator and no "all" item.
        if (connections.allCommand) {
            AppendMenuW(submenu, MF_SEPARATOR, 0, nullptr);
            AppendMenuW(submenu, MF_STRING, connections.allCommand, LoadResourceString(connections.allTextId).c_str());
        }
        // The menu owns the submenu from here on.
        ModifyMenuW(popup, connections.item, MF_BYCOMMAND | MF_POPUP | MF_STRING, reinterpret_cast<UINT_PTR>(submenu),
                    LoadResourceString(connections.titleId).c_str());
    }
    InsertIdentityEntries(menu, plan.identities);
}

void CQuorvexDlg::InsertIdentityEntries(CFancyMenu& menu, const std::vector<TrayMenuIdentityEntry>& entries)
{
    // The identities popup is found by its ID_ADD_IDENTITY command at any depth. Nothing is
    // inserted when it is missing or there are no entries.
    const HMENU identities = FindSubmenuOf(menu.GetPopup(), ID_ADD_IDENTITY);
    if (!identities || entries.empty())
        return;
    // Entries go in from the top in the given order, and one separator follows them, above the
    // popup's own commands.
    UINT position = 0;
    for (const TrayMenuIdentityEntry& entry : entries) {
        const std::wstring text = MenuText(entry.name);
        MENUITEMINFOW item{sizeof item};
        item.fMask = MIIM_FTYPE | MIIM_STATE | MIIM_ID | MIIM_STRING;
        item.fType = MFT_STRING | MFT_RADIOCHECK;
        item.fState = (entry.checked ? MFS_CHECKED : 0) | (entry.grayed ? MFS_GRAYED : 0);
        item.wID = entry.command;
        // InsertMenuItemW copies the text, and text lives until after the call.
        item.dwTypeData = const_cast<wchar_t*>(text.c_str());
        InsertMenuItemW(identities, position++, TRUE, &item);
        menu.SetImage(entry.command, entry.image);
    }
    InsertMenuW(identities, position, MF_BYPOSITION | MF_SEPARATOR, 0, nullptr);
}

// ---- Commands ----

void CQuorvexDlg::OnCommand(UINT command)
{
    // Ranged commands are tested before the switch. For example, ID_CONNECT_FIRST + 2 looks up
    // m_connectEntries[2] and connects the connection index stored there. An offset past the
    // recorded entries is ignored.
    if (command >= ID_CONNECT_FIRST && command <= ID_CONNECT_LAST) {
        const std::size_t entry = command - ID_CONNECT_FIRST;
        if (entry < m_connectEntries.size())
            ConnectEntry(m_connectEntries[entry]);
        return;
    }
    if (command >= ID_DISCONNECT_FIRST && command <= ID_DISCONNECT_LAST) {
        const std::size_t entry = command - ID_DISCONNECT_FIRST;
        if (entry < m_disconnectEntries.size())
            DisconnectEntry(m_disconnectEntries[entry]);
        return;
    }
    if (command >= ID_LANGUAGE_FIRST && command <= ID_LANGUAGE_LAST) {
        // The offset from the first language command is the index into the language list.
        SelectLanguage(command - ID_LANGUAGE_FIRST);
        return;
    }
    if (command >= ID_IDENTITY_FIRST && command <= ID_IDENTITY_LAST) {
        CManageIdentityDlg::MakeCurrent(m_engine, m_window, command - ID_IDENTITY_FIRST);
        return;
    }

    switch (command) {
    case ID_OPEN_STATUS:
        OpenStatusWindow();
        break;
    case ID_CLOSE_STATUS:
        CloseStatusWindow();
        break;
    case ID_UPDATE:
        m_engine.GetCycle().OnConfigurationChanged();
        break;
    case ID_CANCEL_UPDATES:
        m_engine.GetCycle().CancelAll();
        m_engine.GetUpgrade().Cancel();
        break;
    case ID_CHECK_UPGRADE:
        m_engine.GetUpgrade().StartCheck(false);
        break;
    case ID_INSTALL_UPGRADE:
        OfferUpgrade();
        break;
    case ID_EXIT:
        m_engine.Exit();
        break;
    case ID_CONNECT:
        // The plain Connect and Disconnect items act on connection 0.
        ConnectEntry(0);
        break;
    case ID_CONNECT_ALL:
        if (CConnections* connections = Connections())
            connections->ConnectAll();
        break;
    case ID_DISCONNECT:
        DisconnectEntry(0);
        break;
    case ID_HANG_UP:
        m_engine.GetCycle().HangUp();
        break;
    case ID_HANG_UP_AND_EXIT:
        m_engine.GetCycle().HangUpAndExit();
        break;
    case ID_SLEEP:
        m_engine.SetEnabled(false);
        break;
    case ID_WAKE_UP:
        m_engine.SetEnabled(true);
        break;
    case ID_STEALTH:
        m_engine.EnterStealthMode();
        // The status window is closed as well as the icon being taken away.
        CloseStatusWindow();
        break;
    case ID_IMPORT_CONFIGURATION:
        CConfigurationCommands(m_engine, m_window).Import();
        break;
    case ID_EXPORT_CONFIGURATION:
        CConfigurationCommands(m_engine, m_window).Export();
        break;
    case ID_VIEW_STATISTICS:
        // The status window is opened first, so the statistics view is shown in a visible window.
        OpenStatusWindow();
        m_engine.GetStatusView().ShowStatisticsView();
        break;
    case ID_EXPORT_STATISTICS:
        ExportStatistics();
        break;
    case ID_RESET_STATISTICS:
        ResetStatistics();
        break;
    case ID_VIEW_LOG:
        CLogCommands(m_window).View();
        break;
    case ID_RESET_LOG:
        CLogCommands(m_window).Reset();
        break;
    case ID_EXPORT_LOG:
        CLogCommands(m_window).Export();
        break;
    case ID_ADD_LOG_COMMENT:
        CLogCommands(m_window).AddComment();
        break;
    case ID_ADD_IDENTITY:
    case ID_MANAGE_IDENTITIES:
        CManageIdentityDlg::Manage(m_engine, m_window, command == ID_ADD_IDENTITY);
        break;
    case ID_HELP_CONTENTS:
        OpenHelp(m_window, m_localization.GetHelpFile(), L"");
        break;
    case ID_READ_ME:
        OpenReadMe(m_engine.GetProgramDirectory());
        break;
    case ID_HOME_PAGE:
        OpenHomePage();
        break;
    case ID_BUG_REPORT:
    case ID_SEND_FEEDBACK:
        SendFeedbackMail(m_engine, m_window, command == ID_BUG_REPORT);
        break;
    case ID_ABOUT:
        CAboutDlg(m_engine, m_localization).DoModal(m_window);
        break;
    case ID_SETUP:
        m_engine.RunSetup();
        break;
    case ID_ACCOUNT_ASSISTANT:
        m_engine.RunAccountAssistant();
        break;
    default:
        // The upgrade commands have no window yet; their menu items are
        // grayed.
        QxLog().Write(Severity::Debug, L"Command %u", command);
        break;
    }
}

void CQuorvexDlg::OpenStatusWindow()
{
    CStatusView& status = m_engine.GetStatusView();
    const HWND window = status.GetWindow();
    // The style is swapped and the window shown only when it is hidden. Restoring from minimized
    // and bringing it forward happen on every call.
    if (!status.IsShown()) {
        // With no window yet, the engine is still asked to show the status.
        if (window) {
            // An application window has a taskbar button; the hidden one
            // is a tool window.
            const LONG_PTR style = GetWindowLongPtrW(window, GWL_EXSTYLE);
            SetWindowLongPtrW(window, GWL_EXSTYLE, (style & ~WS_EX_TOOLWINDOW) | WS_EX_APPWINDOW);
        }
        m_engine.ShowStatusWindow(true);
    }
    if (window) {
        if (IsIconic(window))
            ShowWindow(window, SW_RESTORE);
        SetForegroundWindow(window);
    }
}

void CQuorvexDlg::CloseStatusWindow()
{
    CStatusView& status = m_engine.GetStatusView();
    // Nothing happens when it is already hidden.
    if (!status.IsShown())
        return;
    m_engine.ShowStatusWindow(false);
    if (const HWND window = status.GetWindow()) {
        const LONG_PTR style = GetWindowLongPtrW(window, GWL_EXSTYLE);
        // The style goes back to a tool window, so the hidden window has no taskbar button.
        SetWindowLongPtrW(window, GWL_EXSTYLE, (style & ~WS_EX_APPWINDOW) | WS_EX_TOOLWINDOW);
    }
}

void CQuorvexDlg::ConnectEntry(std::size_t index)
{
    CConnections* connections = Connections();
    // An index out of range, for example from a list that has since shrunk, is ignored.
    if (!connections || index >= connections->GetCount())
        return;
    CConnectoid* connection = connections->GetAt(index);
    // As Connect All does for each: when it connected, its updates start.
    if (!connection->IsConnected() && connection->OnConnected(0) && connection->StartUpdates())
        connections->GetEngine().AfterPass();
}

void CQuorvexDlg::DisconnectEntry(std::size_t index)
{
    CConnections* connections = Connections();
    if (!connections || index >= connections->GetCount())
        return;
    CConnectoid* connection = connections->GetAt(index);
    // Only a connected entry is disconnected.
    if (connection->IsConnected())
        connection->Disconnect(0);
}

void CQuorvexDlg::ExportStatistics()
{
    // No path means the user cancelled. "csv" is the default extension.
    const auto path = AskSaveFile(m_window, IDS_STATISTICS_FILTER, L"csv");
    if (!path)
        return;
    if (m_engine.GetStatusView().ExportStatistics(*path))
        MessageBoxFmt(m_window, MB_OK | MB_ICONINFORMATION, IDS_STATISTICS_EXPORTED);
    else
        MessageBoxFmt(m_window, MB_OK | MB_ICONERROR, IDS_STATISTICS_EXPORT_FAILED);
}

void CQuorvexDlg::ResetStatistics()
{
    // Nothing is reset unless the user answers Yes.
    if (MessageBoxFmt(m_window, MB_YESNO | MB_ICONQUESTION, IDS_CONFIRM_RESET_ALL) == IDYES)
        m_engine.GetStatusView().ResetAllStatistics();
}

void CQuorvexDlg::SelectLanguage(std::size_t index)
{
    const auto& languages = m_localization.GetLanguages();
    // An index out of range, or the language already in use, changes nothing and leaves the status
    // window intact.
    if (index >= languages.size() || languages[index].languageId == m_localization.GetCurrentLanguageId())
        return;

    // The status window plays its animation from the library in use: it
    // goes before that library does, and comes again with the new texts.
    CStatusView& status = m_engine.GetStatusView();
    const bool shown = status.IsShown();
    status.Destroy();
    // Before and after are compared because the selection may not take. Names are refreshed and
    // the choice saved only on a real change.
    const LANGID before = m_localization.GetCurrentLanguageId();
    m_localization.SelectLanguage(languages[index].languageId);
    const LANGID now = m_localization.GetCurrentLanguageId();
    if (now != before) {
        if (CConnections* connections = Connections())
            connections->RefreshNames();
        CRegistry::WriteNumber(L"Options", L"Language", now);
    }
    // Without a status window the program cannot go on, so it exits.
    if (!status.Create()) {
        m_engine.Exit();
        return;
    }
    m_engine.RefreshStatus(true);
    // Reopened only if it was shown before the switch.
    if (shown)
        OpenStatusWindow();
    m_engine.RefreshTrayIcon();
}

void CQuorvexDlg::OnDestroy()
{
    KillTimer(m_window, kTimerTick);
    // Cleared so the destructor does not destroy the window a second time. PostQuitMessage then
    // ends the message loop.
    m_window = nullptr;
    PostQuitMessage(0);
}
