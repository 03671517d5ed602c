#pragma once
// String ids of QxUAC.exe's own string table.

#define IDS_UAC_CAPTION 101
#define IDS_UAC_ACCESS_DENIED 102
#define IDS_UAC_INVALID_CALL 103
