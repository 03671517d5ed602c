#pragma once
// Resource numbers of the UPnP gateway's assistant page.

#define IDD_UPNP_GATEWAY_PAGE   371   // device list of the UPnP gateway assistant

// Texts.
#define IDS_UPNP_DEVICES_TITLE  514   // "Devices detection"
#define IDS_UPNP_DEVICES_SUBTITLE 515 // "Please wait while the UPnP gateways are detected..."
#define IDS_UPNP_DEVICE_COLUMNS 516   // "Local Address;Gateway Name"
#define IDS_UPNP_SEARCHING      517   // painted in the empty list while searching
#define IDS_UPNP_NO_DEVICES     518   // painted in the empty list after the search

// Controls.
#define IDC_UPNP_DEVICE_LIST    1478
#define IDC_UPNP_INTRO          27720
#define IDC_UPNP_HINT           27721
