#pragma once
// The program's window messages, registered message names, window timers and
// command numbers. Every part of the program takes its numbers from here.
// Resource scripts include this file too, so command numbers are macros.

// ---- Commands (tray menu and posted commands) ----
#define ID_INSTALL_UPGRADE        32772
#define ID_OPEN_STATUS            32773
#define ID_CLOSE_STATUS           32774
#define ID_UPDATE                 32775
#define ID_CANCEL_UPDATES         32776
#define ID_SETUP                  32777
#define ID_ACCOUNT_ASSISTANT      32778
#define ID_EXIT                   32779
#define ID_CONNECT                32799
#define ID_CONNECT_FIRST          32800   // 32800-32899: connect connection n
#define ID_CONNECT_LAST           32899
#define ID_CONNECT_ALL            32900
#define ID_DISCONNECT             32999
#define ID_DISCONNECT_FIRST       33000   // 33000-33099: disconnect connection n
#define ID_DISCONNECT_LAST        33099
#define ID_HANG_UP                33100   // "Disconnect All"
#define ID_HANG_UP_AND_EXIT       33101   // posted only, no menu item
#define ID_SLEEP                  33199
#define ID_WAKE_UP                33200
#define ID_STEALTH                33201
#define ID_IMPORT_CONFIGURATION   33202
#define ID_EXPORT_CONFIGURATION   33203
#define ID_VIEW_STATISTICS        33205
#define ID_EXPORT_STATISTICS      33206
#define ID_RESET_STATISTICS       33207
#define ID_VIEW_LOG               33208
#define ID_RESET_LOG              33209
#define ID_EXPORT_LOG             33210
#define ID_ADD_LOG_COMMENT        33211
#define ID_LANGUAGE_FIRST         33300   // 33300-33399: language n
#define ID_LANGUAGE_LAST          33399
#define ID_ADD_IDENTITY           33401
#define ID_MANAGE_IDENTITIES      33402
#define ID_HELP_CONTENTS          33404
#define ID_READ_ME                33405
#define ID_HOME_PAGE              33408
#define ID_BUG_REPORT             33412
#define ID_SEND_FEEDBACK          33413
#define ID_CHECK_UPGRADE          33414
#define ID_ABOUT                  33415
#define ID_IDENTITY_FIRST         33500   // 33500-33599: make identity n of the profile current
#define ID_IDENTITY_LAST          33599

#ifndef RC_INVOKED

#include <windows.h>

#include "util/InstanceManager.h"

// ---- Messages to the main window ----
constexpr UINT kMsgUpdateResult      = WM_APP + 1;   // 0x8001 wParam status, lParam data item
constexpr UINT kMsgUpgradeChecked    = WM_APP + 2;   // 0x8002 wParam success
constexpr UINT kMsgUpgradeDownloaded = WM_APP + 3;   // 0x8003 wParam success
constexpr UINT kMsgConnectionsChanged = WM_APP + 4;  // 0x8004 wParam connection family
constexpr UINT kMsgConnected         = WM_APP + 5;   // 0x8005 lParam connection
constexpr UINT kMsgDisconnected      = WM_APP + 6;   // 0x8006 lParam connection
constexpr UINT kMsgAddressChanged    = WM_APP + 7;   // 0x8007 lParam connection
constexpr UINT kMsgReportSent        = WM_APP + 8;   // 0x8008 lParam notifier
constexpr UINT kMsgHangUpAndExit     = WM_APP + 9;   // 0x8009
constexpr UINT kMsgUpdateAll         = WM_APP + 10;  // 0x800A configuration changed
constexpr UINT kMsgFolderChanged     = WM_APP + 11;  // 0x800B shell notification
constexpr UINT kMsgWaitCancel        = WM_APP + 12;  // 0x800C Cancel pressed in the wait dialog

// ---- Registered message names ----
inline constexpr wchar_t kTaskbarNotifyMessage[] = L"TaskbarNotify";
inline constexpr wchar_t kTaskbarCreatedMessage[] = L"TaskbarCreated";
inline constexpr wchar_t kShutdownMessage[] = L"QuorvexShutdown";
// "ZLQInstanceNotify" and its codes belong to the instance manager
// (util/InstanceManager.h), which the utility library keeps.

// ---- Window timers of the main window ----
constexpr UINT_PTR kTimerTick = 1;         // the engine's one-second tick
constexpr UINT kTickInterval = 1000;       // ms
constexpr UINT_PTR kTimerBlink = 2;        // keyboard light
constexpr UINT kBlinkInterval = 500;       // ms

#endif  // RC_INVOKED
