#pragma once
// The hidden main window: a modeless dialog that is never shown. It is the
// program's message hub: the one-second tick, the results of worker
// threads, the notifications of other instances, the tray icon's events,
// the commands of the tray menu and the shut-down request of the installer
// all arrive here and go on to the engine and the windows.

#include <windows.h>

#include <cstddef>
#include <vector>

class CConnections;
class CLocalization;
class CQuorvex;
class CTrayIcon;
struct TrayMenuPlan;
struct TrayMenuIdentityEntry;
class CFancyMenu;

class CQuorvexDlg {
public:
    CQuorvexDlg(CQuorvex& engine, CLocalization& localization);
    CQuorvexDlg(const CQuorvexDlg&) = delete;
    CQuorvexDlg& operator=(const CQuorvexDlg&) = delete;
    ~CQuorvexDlg();

    // Creates the window from its dialog resource, hidden; false when it
    // cannot be created.
    bool Create(HINSTANCE instance);
    HWND GetHwnd() const { return m_window; }

private:
    static INT_PTR CALLBACK DialogProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    INT_PTR HandleMessage(UINT message, WPARAM wParam, LPARAM lParam);
    void OnInstanceNotify(WPARAM code, LPARAM hash);
    // A dialog procedure's answer to a message whose result is not TRUE/FALSE.
    INT_PTR Answer(LRESULT result) const;
    void OnTrayNotify(UINT mouseMessage);
    void OnBalloonClicked();
    // Continues an upgrade check whose offers wait (the choice of the
    // packages); false when none waits or a check runs.
    bool OfferUpgrade();
    void OnCommand(UINT command);
    void OnDestroy();

    // The tray menu of the current state at the cursor; runs the command
    // chosen.
    void ShowTrayMenu();
    void ApplyPlan(CFancyMenu& menu, const TrayMenuPlan& plan);
    // The entries above the commands of the "Identities" popup.
    static void InsertIdentityEntries(CFancyMenu& menu, const std::vector<TrayMenuIdentityEntry>& entries);
    // A visible window of the program that waits for the user (a dialog
    // or message box other than the status window); null when none.
    HWND FindModalWindow() const;

    void OpenStatusWindow();
    void CloseStatusWindow();
    void ConnectEntry(std::size_t connection);
    void DisconnectEntry(std::size_t connection);
    void ExportStatistics();
    void ResetStatistics();
    void SelectLanguage(std::size_t index);
    CConnections* Connections() const;
    CTrayIcon* TrayIcon() const;

    CQuorvex& m_engine;
    CLocalization& m_localization;
    HWND m_window = nullptr;
    HICON m_largeIcon = nullptr;
    HICON m_smallIcon = nullptr;
    // The connections the entries of the last menu's popups stand for.
    std::vector<std::size_t> m_connectEntries;
    std::vector<std::size_t> m_disconnectEntries;
};
