#pragma once
// Texts of the language and help commands and of the feedback mail.

#define IDS_BUG_REPORT_BODY     300
#define IDS_FEEDBACK_BODY       301
#define IDS_HELP_FILE           331
