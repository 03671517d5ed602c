#pragma once
// Texts of the language and help commands and of the feedback mail.

#define IDS_BUG_REPORT_BODY     27110
#define IDS_FEEDBACK_BODY       27111
#define IDS_HELP_FILE           331
