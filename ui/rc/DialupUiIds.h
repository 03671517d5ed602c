#pragma once
// Resource numbers of the dial-up connection's property sheet.

#define IDD_DIALUP_GENERAL      235   // dial-up sheet: "General"
#define IDD_DIALUP_SCHEDULE     344   // dial-up sheet: "Schedule"

// Texts: the two kinds of schedule entries (list columns and kind list).
#define IDS_SCHEDULE_CONNECT_AT     345   // "Connect at"
#define IDS_SCHEDULE_DISCONNECT_AT  346   // "Disconnect at"

// General page.
#define IDC_DIALUP_USING_LABEL      28200
#define IDC_DIALUP_DEVICE           28201
#define IDC_DIALUP_CONFIGURE        28202
#define IDC_DIALUP_ON_LAUNCH        28203
#define IDC_DIALUP_CHECK_DROP       28204
#define IDC_DIALUP_DROP_NUMBER      28205
#define IDC_DIALUP_DROP_SPIN        28206
#define IDC_DIALUP_DROP_UNIT        28207
#define IDC_DIALUP_RECONNECT        28208
#define IDC_DIALUP_DELAY_LABEL      28209
#define IDC_DIALUP_DELAY_NUMBER     28210
#define IDC_DIALUP_DELAY_SPIN       28211
#define IDC_DIALUP_DELAY_UNIT       28212
#define IDC_DIALUP_LIMITED          28213
#define IDC_DIALUP_ATTEMPTS         28214
#define IDC_DIALUP_ATTEMPTS_SPIN    28215
#define IDC_DIALUP_UNLIMITED        28216

// Schedule page.
#define IDC_SCHEDULE_ACTIVE         28220
#define IDC_SCHEDULE_KIND           28221
#define IDC_SCHEDULE_TIME           28222
#define IDC_SCHEDULE_ADD            28223
#define IDC_SCHEDULE_LIST           28224
#define IDC_SCHEDULE_REMOVE         28225
