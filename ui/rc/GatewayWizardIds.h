#pragma once
// Resource numbers of the detection gateway assistant, the router-page
// gateway's own assistant and the detection test of the adapter sheet.

#define IDD_GATEWAY_WELCOME     365   // welcome page
#define IDD_GATEWAY_TYPE        366   // "Detection method"
#define IDD_HTTP_GATEWAY_ROUTER 367   // the router page's address
#define IDD_GATEWAY_DONE        369   // completion page
#define IDD_HTTP_GATEWAY_AUTH   370   // the router page's credentials

// Texts.
#define IDS_INVALID_SCRIPT_URL  124   // "Invalid script URL"
#define IDS_DETECTION_FAILED    320   // "Unable to detect the IP address..."
#define IDS_DETECTED_ADDRESS    369   // "The detected IP address is %s..."
#define IDS_GATEWAY_ADAPTER     485   // choices of the type page, in this order
#define IDS_GATEWAY_MODEM       486
#define IDS_GATEWAY_HTTP        487
#define IDS_GATEWAY_SNMP        488
#define IDS_WAIT_DETECTING      492   // "Detecting IP address. Please wait..."
#define IDS_GATEWAY_ASSISTANT   498   // "Detection Gateway Assistant"
#define IDS_GATEWAY_TYPE_TITLE  499
#define IDS_GATEWAY_TYPE_SUBTITLE 500
#define IDS_GATEWAY_UPNP        511
#define IDS_ROUTER_PAGE_TITLE   27760
#define IDS_ROUTER_PAGE_SUBTITLE 27761
#define IDS_ROUTER_AUTH_TITLE   27762
#define IDS_ROUTER_AUTH_SUBTITLE 27763
#define IDS_ROUTER_FILE_MISSING 27764 // "<router file not found>"

// Type page.
#define IDC_GWWIZ_TYPE          1475
#define IDC_GWWIZ_TYPE_LABEL    27770

// Router page.
#define IDC_GWWIZ_ROUTER        27771
#define IDC_GWWIZ_MODEL_LABEL   27772
#define IDC_GWWIZ_MODEL         27773
#define IDC_GWWIZ_HOST_LABEL    27774
#define IDC_GWWIZ_HOST          27775
#define IDC_GWWIZ_PORT_LABEL    27776
#define IDC_GWWIZ_PORT          27777
#define IDC_GWWIZ_DEFAULT       27778
#define IDC_GWWIZ_URL_LABEL     27779
#define IDC_GWWIZ_URL           27780

// Authentication page.
#define IDC_GWWIZ_AUTH_REQUIRED 27781
#define IDC_GWWIZ_LOGIN_LABEL   27782
#define IDC_GWWIZ_LOGIN         27783
#define IDC_GWWIZ_PASSWORD_LABEL 27784
#define IDC_GWWIZ_PASSWORD      27785
#define IDC_GWWIZ_CLEAR_TEXT    27786
