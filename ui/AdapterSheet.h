#pragma once
// The property sheet of a network adapter connection: its General page
// (adapter, MAC changer, system properties, detection gateways) and its
// Options page (periodic check, private addresses, exclusions). The pages
// work on a copy of the detection settings; OK copies them back and lets
// the connection apply them.

#include <string>

#include "ui/AdapterGeneralPage.h"
#include "ui/AdapterOptionsPage.h"
#include "ui/QxPropertySheet.h"

class CAdapterConnectoid;
class CWaitRunner;

class CAdapterSheet : public CQxPropertySheet {
public:
    // macPresets: the "mac.cfg" file offered by the MAC changer;
    // waitRunner: shows the wait of a detection test (null: none shown).
    CAdapterSheet(CAdapterConnectoid& connection, std::wstring macPresets, CWaitRunner* waitRunner = nullptr);

    // True when the user pressed OK (the settings are then applied).
    bool Run(HWND owner);

private:
    CAdapterConnectoid& m_connection;
    AdapterSettings m_settings;
    CAdapterGeneralPage m_general;
    CAdapterOptionsPage m_options;
};
