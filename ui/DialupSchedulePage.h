#pragma once
// The "Schedule" page of a dial-up connection: whether it connects and
// disconnects every day at set times, and the list of those times (one
// entry per time of day, sorted by time).

#include <cstdint>
#include <vector>

#include "detection/DialupConnectoid.h"
#include "ui/QxPropertyPage.h"

class CDialupSchedulePage : public CQxPropertyPage {
public:
    CDialupSchedulePage(CDialupConnectoid::Settings& settings, std::vector<std::uint32_t>& schedule);

protected:
    bool OnInitDialog() override;
    bool OnCommand(UINT id, UINT code, HWND control) override;
    std::optional<LRESULT> OnControlNotify(NMHDR& header) override;
    void OnApply() override;

private:
    void FillList(int selected);
    void UpdateControls();
    void AddEntry();
    void RemoveEntries();
    void ShowSelected();

    CDialupConnectoid::Settings& m_settings;
    std::vector<std::uint32_t>& m_schedule;
    // The list as the page shows it, sorted by time of day.
    std::vector<std::uint32_t> m_entries;
};
