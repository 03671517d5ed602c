/*
 * Names the numbers of the program's icon, main dialog and string table entries, so code loads
 * each resource by the same name the resource script defines it under.
 */
#pragma once
// Resource numbers of the program's own resources (icons, dialogs, strings).
// Command numbers live in app/Messages.h.

#define IDI_QUORVEX             100
#define IDD_MAIN                253

// ---- Strings ----
#define IDS_WINSOCK_INIT_FAILED 103
#define IDS_OUT_OF_MEMORY       216
#define IDS_SAVE_PROFILE_FAILED 304
#define IDS_LOG_CREATE_FAILED   305
#define IDS_LOG_OPEN_FAILED     306
#define IDS_LOG_FILTER          310
#define IDS_LOG_RESET_FAILED    311
#define IDS_LOG_BAD_NAME        313
#define IDS_LOG_STARTING        378
#define IDS_LOG_SHUTTING_DOWN   379
#define IDS_SOUND_UPDATE_OK     435
#define IDS_SOUND_UPDATE_FAILED 436
#define IDS_SOUND_CONNECTION    437
#define IDS_SOUND_DISCONNECTION 438
#define IDS_PLUGIN_INSTALLED    494
#define IDS_PLUGIN_INSTALL_FAILED 495
#define IDS_PLUGIN_ALREADY_INSTALLED 496
#define IDS_PLUGIN_BAD_FORMAT   507
#define IDS_OS_VERSION          27003
#define IDS_CRASH_TITLE         27007
#define IDS_CRASH_CONTENT       27008
#define IDS_CRASH_MESSAGE       27009
#define IDS_APP_TITLE           57344
