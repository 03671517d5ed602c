#pragma once
// The small dialogs: About box, identities, wait dialog.

#define IDD_ABOUT               100
#define IDD_MANAGE_IDENTITIES   136
#define IDD_WAIT                158
