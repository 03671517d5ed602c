#pragma once
// The tray menu and the main window's own dialogs and texts.

#define IDR_TRAY_MENU           51
#define IDR_SLEEP_MENU          243
