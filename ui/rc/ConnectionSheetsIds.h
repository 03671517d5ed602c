#pragma once
// Resource numbers of the Connections page, the binding page and the connection sheets.

#define IDD_BINDING_PAGE        364   // "Connections" page of every data item
#define IDD_SETUP_CONNECTIONS   138   // "Connections" page of the setup and connection sheets
#define IDD_ADAPTER_GENERAL     359   // network adapter sheet: "General"
#define IDD_ADAPTER_OPTIONS     354   // network adapter sheet: "Options"
#define IDD_MAC_CHANGER         338   // "MAC Address Changer"

// Texts.
#define IDS_TICK_CONNECTION     126   // "Please tick at least one connection to monitor"
#define IDS_INTERVAL_TOO_SHORT  383   // the periodic check was raised to %d minutes
#define IDS_BINDING_CHOICES     482   // "Any available connection;...;" heads of the binding combos
#define IDS_GATEWAY_COLUMNS     483   // "Gateway;Name"
#define IDS_AUTOMATIC_DETECTION 484   // painted in an empty gateway list
#define IDS_MAC_CHANGE_FAILED   523
#define IDS_SYSTEM_PROPERTIES_FAILED 27600
#define IDS_MAC_INVALID         27601
#define IDS_SWITCH_CHOICES      27602 // "Never;...;" items of the switch combo

// Connections page.
#define IDC_CONNECTION_LIST     27610
#define IDC_CONNECTION_REMOVE   27611
#define IDC_CONNECTION_CONFIGURE 27612
#define IDC_CONNECTION_LABEL    27613

// Binding page.
#define IDC_BINDING_PRIMARY     27620
#define IDC_BINDING_SECONDARY   27621
#define IDC_BINDING_SWITCH      1463
#define IDC_BINDING_PROPERTIES  27622
#define IDC_BINDING_PROPERTIES2 27623
#define IDC_BINDING_PRIMARY_LABEL 27624
#define IDC_BINDING_SECONDARY_LABEL 27625
#define IDC_BINDING_SWITCH_LABEL 27626

// Adapter sheet, General page.
#define IDC_ADAPTER_USING_LABEL 27630
#define IDC_ADAPTER_DESCRIPTION 27631
#define IDC_ADAPTER_MAC         27632
#define IDC_ADAPTER_CONFIGURE   27633
#define IDC_GATEWAY_LABEL       27634
#define IDC_GATEWAY_LIST        27635
#define IDC_GATEWAY_ADD         27636
#define IDC_GATEWAY_EDIT        27637
#define IDC_GATEWAY_REMOVE      27638
#define IDC_GATEWAY_TEST        27639

// Adapter sheet, Options page.
#define IDC_OPTIONS_CHECK       27640
#define IDC_OPTIONS_NUMBER      27641
#define IDC_OPTIONS_SPIN        27642
#define IDC_OPTIONS_UNIT        27643
#define IDC_OPTIONS_PRIVATE     27644
#define IDC_OPTIONS_EXCLUDE     27645
#define IDC_OPTIONS_EXCLUDES    27646

// MAC Address Changer.
#define IDC_MAC_CURRENT_LABEL   27650
#define IDC_MAC_CURRENT         27651
#define IDC_MAC_NEW_LABEL       27652
#define IDC_MAC_NEW             27653
