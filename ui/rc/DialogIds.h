/*
 * Resource numbers of the About box, Manage Identities and wait dialogs, with their controls and
 * texts.
 */
#pragma once
// The small dialogs: About box, identities, wait dialog.

#define IDD_ABOUT               100
#define IDD_MANAGE_IDENTITIES   136
#define IDD_WAIT                158

// About box
#define IDC_ABOUT_ICON              1001
// These numbers, like the identity and wait ones below, also appear among the dynamic DNS sheets'
// controls, which works because a control number only has to be unique within its own dialog.
#define IDC_ABOUT_PRODUCT           1002
#define IDC_ABOUT_VERSION           1003
#define IDC_ABOUT_LANGUAGE          1004
#define IDC_ABOUT_LANGUAGE_VERSION  1005
#define IDC_ABOUT_TRANSLATOR        1006
#define IDC_ABOUT_PLUGIN_TIME_STAMP 1007
#define IDC_ABOUT_PLUGIN_VERSION    1008
#define IDC_ABOUT_CUSTOMISATION     1009
#define IDC_ABOUT_LINK              1010

// Manage Identities
#define IDC_IDENTITY_LIST           1020
#define IDC_IDENTITY_ADD            1021
#define IDC_IDENTITY_REMOVE         1022
#define IDC_IDENTITY_DUPLICATE      1023
#define IDC_IDENTITY_PROPERTIES     1024
#define IDC_IDENTITY_SET_DEFAULT    1025

// Wait dialog
#define IDC_WAIT_ANIMATION          1040
#define IDC_WAIT_TEXT               1041

// Texts
#define IDS_CONFIRM_DELETE_IDENTITIES 222
#define IDS_IDENTITIES_COLUMN       225
#define IDS_DEFAULT_IDENTITY_FAILED 229
#define IDS_NEW_IDENTITY_NAME       27100   // "Identity %d"
#define IDS_IDENTITY_NAME_INVALID   27101
#define IDS_LANGUAGE_VERSION        27102   // "%d.%02d.%d.%d"
#define IDS_ABOUT_URL               27103
