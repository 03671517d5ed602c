#pragma once
// Resource numbers of the mail target: the built-in mail bodies and the
// texts of the SMTP client and the e-mail items (own numbers 27800-27849).

#define IDR_TEMPLATE_MAIL_ONLINE    271
#define IDR_TEMPLATE_MAIL_OFFLINE   273

// The e-mail item's status sheet.
#define IDS_EMAIL_STATUS            194   // "E-mail Address Status"
#define IDD_EMAIL_STATUS_PAGE       27810
#define IDC_ESTATUS_RECIPIENT       27811
#define IDC_ESTATUS_SERVER          27812
#define IDC_ESTATUS_LAST_ADDRESS    27813
#define IDC_ESTATUS_LAST_UPDATE     27814
#define IDC_ESTATUS_NEW_ADDRESS     27815
#define IDC_ESTATUS_TEXT            27816
#define IDC_ESTATUS_MESSAGE         27817
