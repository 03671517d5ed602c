#pragma once
// Resource numbers of the template files dialog and of the sheets and
// assistants of the LDAP and FTP servers, entries and files.

// ---- Texts ----
#define IDS_TEMPLATE_MISSING        133   // "The specified template file does not exist"
#define IDS_TEMPLATE_FILTER         177   // "Web Pages (*.htm)|*.htm|Text Files (*.txt)|*.txt|All Files (*.*)|*.*||"
#define IDS_FTP_ACCOUNT_PROPERTIES  275   // "FTP Account Properties"
#define IDS_ENTRY_PROPERTIES        276   // "Directory Entry Properties"
#define IDS_LDAP_ACCOUNT_PROPERTIES 277   // "LDAP Account Properties"
#define IDS_ENTRY_STATUS            279   // "Directory Entry Status"
#define IDS_DN_BLANK                284
#define IDS_ATTRIBUTE_BLANK         285
#define IDS_FTP_FILE_PROPERTIES     290   // "FTP File Properties"
#define IDS_FTP_FILE_STATUS         335   // "FTP File Status"
#define IDS_WIZARD_FTP_SERVER_TITLE 410   // "Configuration of a FTP server"
#define IDS_WIZARD_FTP_FILE_TITLE   411   // "Configuration of a file"
#define IDS_WIZARD_LDAP_SERVER_TITLE 412  // "Configuration of a LDAP server"
#define IDS_WIZARD_ENTRY_TITLE      413   // "Configuration of a directory entry"
#define IDS_WIZARD_FTP_SUBTITLE     432
#define IDS_WIZARD_LDAP_SUBTITLE    433
// Texts of this block's own.
#define IDS_CONTROL_CHARACTERS      28100 // a line break in a text the server receives in a command
#define IDS_SUMMARY_LDAP_SERVER     28101 // "LDAP server: %s (%s)" on the confirmation page
#define IDS_SUMMARY_ENTRY           28102 // "Directory entry: %s (%s)"
#define IDS_SUMMARY_FTP_SERVER      28103 // "FTP server: %s (%s)"
#define IDS_SUMMARY_FTP_FILE        28104 // "File: %s (%s)"

// ---- Dialogs ----
#define IDD_TEMPLATE_FILES          296   // "Template Files"

// ---- Controls ----
// The template files dialog.
#define IDC_TEMPLATE_ONLINE         28100
#define IDC_TEMPLATE_ONLINE_BROWSE  28101
#define IDC_TEMPLATE_OFFLINE        28102
#define IDC_TEMPLATE_OFFLINE_BROWSE 28103
#define IDC_TEMPLATE_SAME           28104

// ---- Pages of the sheets and the assistants ----
#define IDD_LDAP_ACCOUNT_PAGE       28100
#define IDD_ENTRY_PAGE              28101
#define IDD_ENTRY_STATUS_PAGE       28102
#define IDD_FTP_ACCOUNT_PAGE        28103
#define IDD_FTP_FILE_PAGE           28104
#define IDD_FTP_FILE_STATUS_PAGE    28105
#define IDD_WIZARD_WHAT_LDAP        28106
#define IDD_WIZARD_LDAP_SERVER      28107
#define IDD_WIZARD_ENTRY            28108
#define IDD_WIZARD_CREATE_LDAP      28109
#define IDD_WIZARD_WHAT_FTP         28110
#define IDD_WIZARD_FTP_SERVER       28111
#define IDD_WIZARD_FTP_FILE         28112
#define IDD_WIZARD_CREATE_FTP       28113

// The fields of an LDAP or FTP account (account pages and the assistants'
// server pages).
#define IDC_TGT_NAME                28105
#define IDC_TGT_SERVER              28106
#define IDC_TGT_PORT                28107
#define IDC_TGT_DEFAULTS            28108
#define IDC_TGT_LOGIN               28109
#define IDC_TGT_PASSWORD            28110
#define IDC_TGT_INCLUDE             28111
#define IDC_LDAP_ATTRIBUTE          28112
#define IDC_LDAP_LDAPS              28113
#define IDC_TGT_ALLOW_CLEAR         28114
#define IDC_LDAP_IGNORE_CERT        28115
#define IDC_FTP_PASSIVE             28116
#define IDC_FTP_AUTH                28117
#define IDC_TGT_WANT_ITEM           28118
// The fields of an entry or a file.
#define IDC_ITEM_SCREEN_NAME        28119
#define IDC_ENTRY_DN                28120
#define IDC_FILE_NAME               28121
#define IDC_FILE_CUSTOM             28122
#define IDC_FILE_CONFIGURE          28123
// The status pages.
#define IDC_TSTATUS_NAME            28124
#define IDC_TSTATUS_SERVER          28125
#define IDC_TSTATUS_TARGET          28126
#define IDC_TSTATUS_LAST_ADDRESS    28127
#define IDC_TSTATUS_LAST_UPDATE     28128
#define IDC_TSTATUS_NEW_ADDRESS     28129
#define IDC_TSTATUS_TEXT            28130
#define IDC_TSTATUS_MESSAGE         28131
