#pragma once
// Resources of the dial-up connections: the countdown dialogs.
#define IDD_HANGUP_COUNTDOWN    165   // "Hanging-up '%s'..."
#define IDD_REDIAL_COUNTDOWN    302   // "Redialing '%s'..."

#define IDC_COUNTDOWN_PROGRESS  27940
