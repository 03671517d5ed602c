#pragma once
// The tray menu and the main window's own dialogs and texts.

#define IDR_TRAY_MENU           51
#define IDR_SLEEP_MENU          243

// Texts of the tray menu and its commands.
#define IDS_MENU_CLOSE              122   // "Cl&ose"
#define IDS_MENU_DISCONNECT         117   // "&Disconnect" (popup)
#define IDS_MENU_CONNECT_ALL        342
#define IDS_MENU_DISCONNECT_ALL     343
#define IDS_MENU_CONNECT            344   // "&Connect" (popup)
#define IDS_MENU_LOAD_FAILED        316
#define IDS_STATISTICS_EXPORT_FAILED 307
#define IDS_STATISTICS_EXPORTED     308
