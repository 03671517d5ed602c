/*
 * Names the numbers of the status window's dialog, its controls, its two context menus and its two
 * accelerator tables, so the code and the resource script agree.
 */
#pragma once
// The status window and its list.

#define IDD_STATUS              102
#define IDC_STATUS_LIST         1000
#define IDC_STATUS_TEXT         1017
#define IDC_STATUS_ADDRESS      1018
#define IDC_STATUS_ANIMATION    1028
#define IDC_STATUS_CONNECTIONS  1031
#define IDC_STATUS_PENDING      1057
#define IDC_STATUS_TABS         1083
#define IDC_STATUS_IDENTITY     1085
#define IDC_STATUS_COUNT        1162
#define IDR_ITEM_MENU           163
#define IDR_LIST_MENU           165
#define IDR_STATUS_ACCELERATORS 165
#define IDR_LIST_ACCELERATORS   166
