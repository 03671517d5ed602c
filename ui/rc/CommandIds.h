#pragma once
// The commands' own dialogs and texts: log comment, file dialogs,
// configuration import and export.

#define IDD_LOG_COMMENT         334
#define IDC_COMMENT_TEXT        1000
