#pragma once
// Resource numbers of the program's own resources (icons, dialogs, strings).
// Command numbers live in core/Messages.h.

#include "util/UtilResources.h"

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
#define IDS_QUORVEX_SERVICES    115
#define IDS_STATUS_NOT_CONNECTED 118
#define IDS_STATUS_UPDATING     119
#define IDS_STATUS_SUCCEEDED    120
#define IDS_STATUS_FAILED       121
#define IDS_STATUS_TIMED_OUT    123
#define IDS_TIP_ONLINE          128
#define IDS_STATUS_CANCELLED    129
#define IDS_STATUS_NOT_COMPLETED 130
#define IDS_STATUS_LOW_RESOURCE 131
#define IDS_STATUS_LOW_MEMORY   132
#define IDS_SHORT_FAILURE       134
#define IDS_SHORT_UP_TO_DATE    135
#define IDS_STATUS_OFFLINE      136
#define IDS_STATUS_IGNORED      158
#define IDS_TIMER_FAILED        163
#define IDS_DEFAULT_IDENTITY    168
#define IDS_UNAVAILABLE         171
#define IDS_CONFIGURATION_FILTER 173
#define IDS_EXPORT_FAILED       178
#define IDS_IMPORT_BAD_FILE     181
#define IDS_IMPORT_FAILED       184
#define IDS_CONFIRM_IMPORT      185
#define IDS_STATUS_ONLINE       189
#define IDS_IMPORT_DONE         207
#define IDS_STATUS_INVALID_REQUEST 211
#define IDS_OUT_OF_MEMORY       216
#define IDS_DEFAULT_SUFFIX      223
#define IDS_UPNP_GATEWAY        512
#define IDS_PROFILE_NO_MEMORY   230
#define IDS_WAIT_PRECONFIGURATION 235
#define IDS_TIP_SHORT_VERSION   236
#define IDS_TIP_SHORT           239
#define IDS_STATUS_CONNECTION_FAILED 247
#define IDS_STATUS_INVALID_LOGIN 248
#define IDS_VERSION_LONG        291
#define IDS_WAIT_EXPORT         302
#define IDS_WAIT_IMPORT         303
#define IDS_SAVE_PROFILE_FAILED 304
#define IDS_LOG_CREATE_FAILED   305
#define IDS_LOG_OPEN_FAILED     306
#define IDS_STATISTICS_FILTER   309
#define IDS_LOG_FILTER          310
#define IDS_LOG_RESET_FAILED    311
#define IDS_LOG_BAD_NAME        313
#define IDS_LOG_STARTING        378
#define IDS_LOG_SHUTTING_DOWN   379
#define IDS_WAIT_UPDATES        385
#define IDS_DNS_SERVERS         387
#define IDS_DDNS_SERVICES       388
#define IDS_FTP_SERVERS         389
#define IDS_LDAP_SERVERS        390
#define IDS_SMTP_SERVERS        391
#define IDS_STATUS_DISABLED_HOST 392
#define IDS_STATUS_DISABLED_ACCOUNT 393
#define IDS_STATUS_INCORRECT_PASSWORD 394
#define IDS_STATUS_UNKNOWN_USER 395
#define IDS_STATUS_INVALID_CREDENTIALS 396
#define IDS_STATUS_TOO_FREQUENT 397
#define IDS_STATUS_HOST_NOT_FOUND 398
#define IDS_STATUS_UNAUTHORIZED_HOST 399
#define IDS_STATUS_SERVER_FAILURE 400
#define IDS_STATUS_INVALID_HOST_NAME 401
#define IDS_STATUS_MAINTENANCE  402
#define IDS_STATUS_INVALID_ADDRESS 403
#define IDS_STATUS_INVALID_DATA 404
#define IDS_STATUS_NOT_ACTIVATED 405
#define IDS_SOUND_UPDATE_OK     435
#define IDS_SOUND_UPDATE_FAILED 436
#define IDS_SOUND_CONNECTION    437
#define IDS_SOUND_DISCONNECTION 438
#define IDS_ALREADY_RUNNING     442
#define IDS_DNS_SUCCESS         468
#define IDS_DNS_FORMERR         469
#define IDS_DNS_SERVFAIL        470
#define IDS_DNS_NXDOMAIN        471
#define IDS_DNS_NOTIMP          472
#define IDS_DNS_REFUSED         473
#define IDS_DNS_YXDOMAIN        474
#define IDS_DNS_YXRRSET         475
#define IDS_DNS_NXRRSET         476
#define IDS_DNS_NOTAUTH         477
#define IDS_DNS_NOTZONE         478
#define IDS_DNS_BADKEY          479
#define IDS_DNS_BADTIME         480
#define IDS_DNS_BADSIG          481
#define IDS_SNMP_ANY_INTERFACE  455
#define IDS_SNMP_GATEWAY        491
#define IDS_PLUGIN_INSTALLED    494
#define IDS_PLUGIN_INSTALL_FAILED 495
#define IDS_PLUGIN_ALREADY_INSTALLED 496
#define IDS_UNSUPPORTED_FILE    507
#define IDS_OS_VERSION          27003
#define IDS_CRASH_TITLE         27007
#define IDS_CRASH_CONTENT       27008
#define IDS_CRASH_MESSAGE       27009
// Connections and the update cycle.
#define IDS_LOCAL_AREA_CONNECTION 138
#define IDS_GROUP_DIALUP        143
#define IDS_GROUP_ADAPTERS      144
#define IDS_STATUS_WAITING_RETRY 150
#define IDS_GROUP_DEMAND_DIAL   152
#define IDS_DETECTION_THREAD_FAILED 203
#define IDS_STATUS_UPDATING_SERVERS 286
#define IDS_LOG_DISCONNECTED    370
#define IDS_LOG_CONNECTED       371
#define IDS_LOG_OFFLINE_MODE    372
#define IDS_LOG_ATTEMPT         373
#define IDS_LOG_SCHEDULED_CONNECT 374
#define IDS_LOG_SCHEDULED_DISCONNECT 375
#define IDS_LOG_DROPPED         376
#define IDS_LOG_DIALING         380
#define IDS_LOG_HANGING_UP      381
#define IDS_LOG_ADDRESS_CHANGED 382
#define IDS_WAIT_DISCONNECTIONS 384
#define IDS_BALLOON_CONNECTED   441
#define IDS_BALLOON_NEW_ADDRESS 443
#define IDS_BALLOON_UPDATE_ERROR 444
#define IDS_STATUS_SENDING_NOTIFICATIONS 463
#define IDS_LOG_DEVICE_PLUGGED  508
#define IDS_LOG_DEVICE_UNPLUGGED 509
#define IDS_DIAL_NOT_SUPPORTED  519
// The router-page gateway.
#define IDS_HTTP_GATEWAY        490
#define IDS_CUSTOM_DETECTION_SCRIPT 497
// The mail client's own texts (27800-27849) and its "Invalid server name.".
#define IDS_SMTP_INVALID_SERVER 296
#define IDS_SMTP_NO_AUTH_METHOD 27800
#define IDS_SMTP_CLEAR_TEXT_LOGIN 27801
#define IDS_SMTP_TLS_FAILED     27802
#define IDS_SMTP_BAD_ADDRESS    27803
// The error report by e-mail.
#define IDS_REPORT_CONNECTION   192
#define IDS_REPORT_SUBJECT      267
#define IDS_REPORT_GENERATED    268
#define IDS_REPORT_ITEM         281
#define IDS_LOG_REPORT_SENT     461
// Texts added by this program (28000 and up), apart from the numbered set.
#define IDS_LOG_NOT_CONFIGURED  28000
#define IDS_IMPORT_BAD_NAME     28001
#define IDS_GLOBAL_NOT_CHANGED  28020
#define IDS_DNS_OTHER_ERROR     28040
#define IDS_DNS_KEY_EXCHANGE_MISMATCH 28041
#define IDS_ENDING_SESSION      28060   // the reason the end of the session waits for the program
// Errors of the LDAP entries and FTP files (27850 to 27899).
#define IDS_LDAP_NO_TLS         27850
#define IDS_LDAP_CERTIFICATE_UNCHECKED 27851
#define IDS_FTP_NO_TLS          27852

// Texts of the configuration windows that the engine shows itself.
#define IDS_NO_IDENTITY         228   // "This feature is disabled because there is no available identity."
#define IDS_SAVE_SETTINGS_FAILED 301  // "An error has occurred while saving the settings to the registry..."

// The program upgrade check.
#define IDS_UPGRADE_LATEST      106   // "You are using the very latest version of the program."
#define IDS_UPGRADE_PROCEED     266   // "The update files were successfully downloaded and extracted..."
#define IDS_UPGRADE_CHECK_FAILED 456  // "Unable to check for updates availability"
#define IDS_UPGRADE_DOWNLOAD_FAILED 457
#define IDS_UPGRADE_INSTALL_FAILED 458
#define IDS_UPGRADE_LEVEL       459   // "Level: %d\nError: %s"
#define IDS_UPGRADE_AVAILABLE   510   // the balloon of an automatic check
#define IDS_UPGRADE_REASON      27970 // why a package was refused
