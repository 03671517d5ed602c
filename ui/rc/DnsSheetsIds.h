#pragma once
// Resource numbers of the sheets and the assistant of the DNS servers and zones, the identity and the information sheets.

// ---- Texts ----
#define IDS_SMTP_SERVER_PROPERTIES  215   // "SMTP Server Properties"
#define IDS_SERVICES_PROPERTIES     212   // "Quorvex Services Properties"
#define IDS_IDENTITY_PROPERTIES     221   // "Identity Properties"
#define IDS_DNS_SERVER_PROPERTIES   231   // "DNS Server Properties"
#define IDS_LDAP_SERVER_PROPERTIES  280   // "LDAP Server Properties"
#define IDS_FTP_SERVER_PROPERTIES   336   // "FTP Server Properties"
#define IDS_ZONE_NAME_BLANK         363
#define IDS_HOST_NAMES_BLANK        364
#define IDS_DNS_ACCOUNT_PROPERTIES  365   // "DNS Account Properties"
#define IDS_ZONE_STATUS             366   // "Zone Status"
#define IDS_ZONE_PROPERTIES         367   // "Zone Properties"
#define IDS_ZONE_INVALID_CHARACTERS 368
#define IDS_WIZARD_DNS_SERVER_TITLE 408   // "Configuration of a DNS server"
#define IDS_WIZARD_ZONE_TITLE       409   // "Configuration of a zone"
#define IDS_WIZARD_DNS_SUBTITLE     431
#define IDS_KEY_NAME_BLANK          466
#define IDS_KEY_VALUE_BLANK         467
#define IDS_GSS_SERVER_FORM         520   // "Server name must be in the form: <server>@<domain> ..."
// Texts of this block's own.
#define IDS_ITEM_NAME_INVALID       27500 // a name that cannot be a registry key
#define IDS_DNS_METHODS             27501 // "Unsecure;TSIG (HMAC-MD5);GSS-TSIG;TSIG (HMAC-SHA1);...": the method list, in method order
#define IDS_SPNEGO_SUFFIX           27502 // " [SPNEGO:%s]"
#define IDS_INFO_LIST_COLUMN        27503 // "Server list"
#define IDS_INFO_COUNT_COLUMN       27504 // "Accounts"
#define IDS_SERVER_PORT_RANGE       27505
#define IDS_TTL_INVALID             27506
#define IDS_SUMMARY_SERVER          27508 // "DNS server: %s (%s)" on the confirmation page
#define IDS_SUMMARY_ZONE            27509 // "Zone: %s (%s)"

// ---- Dialogs ----
#define IDD_DNS_ACCOUNT_PAGE        27500
#define IDD_ZONE_PAGE               27501
#define IDD_ZONE_STATUS_PAGE        27502
#define IDD_LIST_INFO_PAGE          27503
#define IDD_ROOT_INFO_PAGE          27504
#define IDD_IDENTITY_PAGE           27505
#define IDD_WIZARD_WHAT_DNS         27506
#define IDD_WIZARD_DNS_SERVER       27507
#define IDD_WIZARD_ZONE             27508
#define IDD_WIZARD_CREATE_DNS       27509

// ---- Controls ----
// The DNS account's fields (account page and the assistant's server page).
#define IDC_DNS_NAME                27510
#define IDC_DNS_SERVER              27511
#define IDC_DNS_PORT                27512
#define IDC_DNS_METHOD              27513
#define IDC_DNS_KEY_NAME            27514
#define IDC_DNS_KEY_VALUE           27515
#define IDC_DNS_DEFAULTS            27516
#define IDC_DNS_INCLUDE             27517
#define IDC_DNS_WANT_ZONE           27518
// The zone's fields (zone page and the assistant's zone page).
#define IDC_ZONE_SCREEN_NAME        27521
#define IDC_ZONE_ZONE               27522
#define IDC_ZONE_HOSTS              27523
#define IDC_ZONE_TTL                27524
#define IDC_ZONE_UPDATE_ZONE        27525
#define IDC_ZONE_ALTERNATE_CHECK    27526
#define IDC_ZONE_ALTERNATE          27527
#define IDC_ZONE_OFFLINE_CHECK      27528
#define IDC_ZONE_OFFLINE            27529
// Zone status.
#define IDC_ZSTATUS_ZONE             27530
#define IDC_ZSTATUS_SERVER           27531
#define IDC_ZSTATUS_LAST_ADDRESS     27532
#define IDC_ZSTATUS_LAST_UPDATE      27533
#define IDC_ZSTATUS_NEW_ADDRESS      27534
#define IDC_ZSTATUS_TEXT             27535
#define IDC_ZSTATUS_MESSAGE          27536
// Information sheets.
#define IDC_INFO_NAME               27537
#define IDC_INFO_COUNT              27538
#define IDC_INFO_LISTS              27539
#define IDC_INFO_IDENTITY           27540
// Identity.
#define IDC_IDENTITY_PAGE_NAME      27541
#define IDC_IDENTITY_PAGE_USER      27542
#define IDC_IDENTITY_PAGE_EMAIL     27543
#define IDC_IDENTITY_PAGE_CREATED   27544
// The assistant's what and confirmation pages.
#define IDC_WHAT_NEW_SERVER         27545
#define IDC_WHAT_NEW_ZONE           27546
#define IDC_WHAT_SERVER_ACCOUNT     27547
#define IDC_CREATE_SUMMARY          27548
