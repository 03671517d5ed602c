#pragma once
// The upgrade dialog.

#define IDD_UPGRADE             27971
#define IDC_UPGRADE_LIST        27972
#define IDC_UPGRADE_COMMENTS    27973
#define IDC_UPGRADE_AUTO        27974
#define IDC_UPGRADE_CHECK       27975
#define IDS_UPGRADE_COLUMNS     334   // "File Description;Version"

// The download progress window.
#define IDD_DOWNLOAD                207
#define IDC_DOWNLOAD_ANIMATION      28250
#define IDC_DOWNLOAD_ACTION         28251
#define IDC_DOWNLOAD_FILE           28252
#define IDC_DOWNLOAD_PACKAGE        28253
#define IDC_DOWNLOAD_PROGRESS       28254
#define IDC_DOWNLOAD_DONE           28255
#define IDC_DOWNLOAD_LEFT           28256
#define IDC_DOWNLOAD_RATE           28257
#define IDS_DOWNLOAD_TIP            28258   // "Quorvex Update"
#define IDS_DOWNLOAD_PER_SECOND     175     // "/Sec"
#define IDS_DOWNLOAD_PERCENT        251     // "%d%% of %s completed"
#define IDS_DOWNLOAD_UNKNOWN_SIZE   252     // "n/a (%s copied)"
#define IDS_DOWNLOAD_TIME_LEFT      253     // "%sleft (%s of %s copied)"
#define IDS_SIZE_GB                 254
#define IDS_SIZE_MB                 255
#define IDS_SIZE_KB                 256
#define IDS_SIZE_BYTES              257
#define IDS_TIME_HOURS              258
#define IDS_TIME_MINUTES            259
#define IDS_TIME_SECONDS            260
#define IDS_DOWNLOAD_FROM           261     // "%s from %s"
#define IDS_DOWNLOAD_DOWNLOADING    262     // "Downloading:"
#define IDS_DOWNLOAD_EXTRACTING     297     // "Extracting:"
#define IDS_DOWNLOAD_TO_TEMP        328     // "%s to temporary folder..."
#define IDS_DOWNLOAD_NUMBER         329     // "%d of %d"
