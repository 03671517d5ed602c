#pragma once
// Resource numbers of the program's own resources (icons, dialogs, strings).
// Command numbers live in app/Messages.h.

#define IDI_QUORVEX             100
#define IDD_MAIN                253

// Tray icon states (the artwork comes with the tray icon itself).
#define IDI_TRAY_ONLINE         132
#define IDI_TRAY_OFFLINE        133
#define IDI_TRAY_FAILED         137
#define IDI_TRAY_DISABLED       244

// ---- Strings ----
#define IDS_WINSOCK_INIT_FAILED 103
#define IDS_TIP_STATUS          105
#define IDS_STATUS_DISABLED     113
#define IDS_TIP_ONLINE          128
#define IDS_STATUS_OFFLINE      136
#define IDS_TIMER_FAILED        163
#define IDS_EXPORT_FAILED       178
#define IDS_IMPORT_BAD_FILE     181
#define IDS_IMPORT_FAILED       184
#define IDS_CONFIRM_IMPORT      185
#define IDS_STATUS_ONLINE       189
#define IDS_IMPORT_DONE         207
#define IDS_OUT_OF_MEMORY       216
#define IDS_PROFILE_NO_MEMORY   230
#define IDS_WAIT_PRECONFIGURATION 235
#define IDS_TIP_SHORT_VERSION   236
#define IDS_TIP_SHORT           239
#define IDS_VERSION_LONG        291
#define IDS_WAIT_IMPORT         303
#define IDS_SAVE_PROFILE_FAILED 304
#define IDS_LOG_CREATE_FAILED   305
#define IDS_LOG_OPEN_FAILED     306
#define IDS_LOG_FILTER          310
#define IDS_LOG_RESET_FAILED    311
#define IDS_LOG_BAD_NAME        313
#define IDS_LOG_STARTING        378
#define IDS_LOG_SHUTTING_DOWN   379
#define IDS_WAIT_UPDATES        385
#define IDS_SOUND_UPDATE_OK     435
#define IDS_SOUND_UPDATE_FAILED 436
#define IDS_SOUND_CONNECTION    437
#define IDS_SOUND_DISCONNECTION 438
#define IDS_ALREADY_RUNNING     442
#define IDS_PLUGIN_INSTALLED    494
#define IDS_PLUGIN_INSTALL_FAILED 495
#define IDS_PLUGIN_ALREADY_INSTALLED 496
#define IDS_UNSUPPORTED_FILE    507
#define IDS_OS_VERSION          27003
#define IDS_CRASH_TITLE         27007
#define IDS_CRASH_CONTENT       27008
#define IDS_CRASH_MESSAGE       27009
#define IDS_LOG_NOT_CONFIGURED  27010
#define IDS_APP_TITLE           57344
