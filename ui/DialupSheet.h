#pragma once
// The property sheet of a dial-up connection (also of the connections of
// the proprietary dialers): its General and Schedule pages work on a copy
// of the settings and the schedule; OK copies them back and lets the
// connection apply them.

#include <cstdint>
#include <vector>

#include "ui/DialupGeneralPage.h"
#include "ui/DialupSchedulePage.h"
#include "ui/QxPropertySheet.h"

class CDialupSheet : public CQxPropertySheet {
public:
    explicit CDialupSheet(CDialupConnectoid& connection);

    // True when the user pressed OK (the settings are then applied).
    bool Run(HWND owner);

private:
    CDialupConnectoid& m_connection;
    CDialupConnectoid::Settings m_settings;
    std::vector<std::uint32_t> m_schedule;
    CDialupGeneralPage m_general;
    CDialupSchedulePage m_schedulePage;
};
