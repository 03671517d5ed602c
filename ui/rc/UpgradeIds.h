#pragma once
// The upgrade dialog.

#define IDD_UPGRADE             27971
#define IDC_UPGRADE_LIST        27972
#define IDC_UPGRADE_COMMENTS    27973
#define IDC_UPGRADE_AUTO        27974
#define IDC_UPGRADE_CHECK       27975
#define IDS_UPGRADE_COLUMNS     334   // "File Description;Version"
