#pragma once
// Resource numbers of the SMTP account and e-mail sheets, the SMTP list's
// information sheet and the SMTP assistant (own numbers 28150-28199).

// ---- Texts ----
#define IDS_SMTP_ACCOUNT_PROPERTIES  190   // "SMTP Account Properties"
#define IDS_EMAIL_PROPERTIES         191   // "E-mail Address Properties"
#define IDS_EMAIL_BLANK              197
#define IDS_USER_EXISTS              200
#define IDS_WIZARD_SMTP_SERVER_TITLE 414   // "Configuration of a SMTP server"
#define IDS_WIZARD_EMAIL_TITLE       415   // "Configuration of an e-mail address"
#define IDS_WIZARD_SMTP_SUBTITLE     434
// Texts of this block's own.
#define IDS_NO_MAIL_CLIENT           28150 // no address book to pick from
#define IDS_MAIL_CLIENT_ERROR        28151 // "... could not be opened: %s"
#define IDS_SUMMARY_SMTP_SERVER      28152 // "SMTP server: %s (%s)"
#define IDS_SUMMARY_EMAIL            28153 // "E-mail address: %s"
#define IDS_PICK_RECIPIENT           28154 // caption of the address book
#define IDS_EMAIL_INVALID            28155 // an address that cannot be sent to
#define IDS_NO_DEFAULT_ACCOUNT       28156 // "(none)"
#define IDS_SMTP_TIMEOUT_RANGE       28157

// ---- Dialogs ----
#define IDD_SMTP_ACCOUNT_PAGE        28150
#define IDD_SMTP_OPTIONS_PAGE        28151
#define IDD_EMAIL_PAGE               28152
#define IDD_WIZARD_WHAT_SMTP         28153
#define IDD_WIZARD_SMTP_SERVER       28154
#define IDD_WIZARD_EMAIL             28155
#define IDD_WIZARD_CREATE_SMTP       28156
#define IDD_SMTP_INFO_PAGE           28157

// ---- Controls ----
// The SMTP account's fields (account page and the assistant's server page).
#define IDC_SMTP_NAME                28160
#define IDC_SMTP_SERVER              28161
#define IDC_SMTP_PORT                28162
#define IDC_SMTP_DEFAULTS            28163
#define IDC_SMTP_EMAIL               28164
#define IDC_SMTP_AUTH                28165
#define IDC_SMTP_LOGIN               28166
#define IDC_SMTP_PASSWORD            28167
#define IDC_SMTP_CLEAR_LOGIN         28168
#define IDC_SMTP_IGNORE_CERT         28169
#define IDC_SMTP_INCLUDE             28170
#define IDC_SMTP_TIMEOUT             28171
// Custom subject and message templates (account options, e-mail page).
#define IDC_MAIL_SUBJECT_CHECK       28172
#define IDC_MAIL_SUBJECT             28173
#define IDC_MAIL_TEMPLATES_CHECK     28174
#define IDC_MAIL_CONFIGURE           28175
// The e-mail item's fields (e-mail page and the assistant's page).
#define IDC_EMAIL_NAME               28176
#define IDC_EMAIL_ADDRESS            28177
#define IDC_EMAIL_SELECT             28178
// The assistant.
#define IDC_SMTP_WANT_EMAIL          28182
// The list's information.
#define IDC_SMTP_INFO_DEFAULT        28186
