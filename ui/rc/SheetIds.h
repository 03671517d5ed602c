/*
 * Numbers of string resources that several sheets and assistants load, such as blank-field and
 * duplicate-name messages, captions and the list of duration units.
 */
#pragma once
// Texts shared by the property sheets and the assistants.

#define IDS_DOMAIN_NAME_BLANK   110
#define IDS_ENABLED             112
#define IDS_INVALID_IP_ADDRESS  139
#define IDS_ACCOUNT_NAME_BLANK  146
#define IDS_LOGIN_BLANK         147
#define IDS_PASSWORD_BLANK      148
#define IDS_HOST_NAME_BLANK     162
#define IDS_ACCOUNT_ASSISTANT   167
#define IDS_NAME_EXISTS         169
#define IDS_ACCOUNT_EXISTS      170
#define IDS_SERVER_PORT_ZERO    183
#define IDS_USER_NAME_BLANK     198
// The zone status page shows this text when the server's message is empty.
#define IDS_NO_MESSAGE          210
#define IDS_SERVER_NAME_BLANK   202
#define IDS_SCREEN_NAME_BLANK   205
#define IDS_SETUP_CAPTION       243
#define IDS_CLOSE               300
#define IDS_CREATE_ACCOUNT_FIRST 338
#define IDS_WIZARD_WHAT_TITLE   421
#define IDS_WIZARD_CONFIRM_TITLE 422
#define IDS_WIZARD_CONFIRM_SUBTITLE 423
#define IDS_WIZARD_ITEM_SUBTITLE 424
// "seconds;minutes;hours;days": the unit lists of durations.
#define IDS_DURATION_UNITS      27120
