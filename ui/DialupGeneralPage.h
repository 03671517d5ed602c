#pragma once
// The "General" page of a dial-up connection: the device of its phonebook
// entry (with the system's editor of the entry), dialling at start, the
// check for a dropped line, reconnecting, and the redial delay and limit.

#include "detection/DialupConnectoid.h"
#include "ui/QxPropertyPage.h"

class CDialupGeneralPage : public CQxPropertyPage {
public:
    static constexpr int kMaxDelayNumber = 999;
    static constexpr int kMaxAttempts = 100;

    CDialupGeneralPage(CDialupConnectoid& connection, CDialupConnectoid::Settings& settings);

protected:
    bool OnInitDialog() override;
    bool OnCommand(UINT id, UINT code, HWND control) override;
    void OnApply() override;

private:
    void ShowDevice();
    void ShowSystemProperties();
    void UpdateControls();

    CDialupConnectoid& m_connection;
    CDialupConnectoid::Settings& m_settings;
};
