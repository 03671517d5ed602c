#pragma once
// Resource numbers of the assistant frame, the Getting Started assistant and the Account Assistant.

// Account Assistant pages
#define IDD_WIZARD_WELCOME      168
#define IDD_WIZARD_DONE         170
#define IDD_WIZARD_SERVER_TYPE  186

// Getting Started pages
#define IDD_START_WELCOME       322
#define IDD_GET_DYNDNS          323
#define IDD_SETUP_ACCOUNT       324
#define IDD_SETUP_CONNECTION    325
#define IDD_READY               326
#define IDD_WHAT_CONFIG         27300

// Controls
#define IDC_SERVER_TYPE_LIST    27330
#define IDC_ANOTHER_ACCOUNT     27331
#define IDC_CONFIG_FRESH        27332
#define IDC_CONFIG_IMPORT       27333
#define IDC_CONFIG_FILE         27334
#define IDC_CONFIG_BROWSE       27335
#define IDC_CONFIG_FILE_LABEL   27336
#define IDC_DYNDNS_LINK         27337
#define IDC_SETUP_CONNECTION    27338
#define IDC_CONNECTION_STATE    27339
#define IDC_RUN_ACCOUNT_ASSISTANT 27340
#define IDC_ACCOUNT_STATE       27341
#define IDC_CONFIG_IMPORT_NOTE  27342

// Texts
#define IDS_GETTING_STARTED     321   // "Getting Started Assistant"
#define IDS_DYNDNS_LINK         322   // the link to the list of supported services
#define IDS_FILE_NAME_BLANK     337
#define IDS_GET_DYNDNS_TITLE    416
#define IDS_SERVER_TYPE_TITLE   417
#define IDS_SETUP_ACCOUNT_TITLE 419
#define IDS_SETUP_CONNECTION_TITLE 420
#define IDS_GET_DYNDNS_SUBTITLE 425
#define IDS_SERVER_TYPE_SUBTITLE 426
#define IDS_SETUP_ACCOUNT_SUBTITLE 428
#define IDS_SETUP_CONNECTION_SUBTITLE 429
#define IDS_WHAT_CONFIG_TITLE   27320
#define IDS_WHAT_CONFIG_SUBTITLE 27321
#define IDS_SERVICES_URL        27322
#define IDS_NO_CONNECTION_YET   27323
#define IDS_CONNECTIONS_CONFIGURED 27324   // "%d"
#define IDS_NO_ITEM_YET         27325
#define IDS_ITEMS_CONFIGURED    27326      // "%d"
