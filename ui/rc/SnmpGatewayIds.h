#pragma once
// Resource numbers of the SNMP gateway's assistant page.

#define IDD_SNMP_GATEWAY        368   // the router's address, community and interface

// Texts.
#define IDS_SNMP_INVALID_ROUTER 114   // "Invalid router address or host name."
#define IDS_SNMP_PAGE_TITLE     27700
#define IDS_SNMP_PAGE_SUBTITLE  27701

// Controls.
#define IDC_SNMP_HOST           27710
#define IDC_SNMP_COMMUNITY      27711
#define IDC_SNMP_INTERFACE      27712
#define IDC_SNMP_UPDATE         27713
