#pragma once
// The "Events / Log" page: what runs when a connection comes up or goes
// down, the IP address file and the log file.

#include "ui/SetupPage.h"

struct SetupSettings;

class CSetupEventsPage : public CSetupPage {
public:
    explicit CSetupEventsPage(SetupSettings& settings);

protected:
    bool OnInitDialog() override;
    bool OnCommand(UINT id, UINT code, HWND control) override;
    bool OnValidate() override;
    void OnApply() override;

private:
    void UpdateControls();
    // "..." of a command: appends the chosen program.
    void AddProgram(int editId);
    // "..." of a file name: replaces it with the chosen file.
    void ChooseFile(int editId, const wchar_t* initialName);
    // Logging switched on without a file: offer one in the documents.
    void OfferLogFile();

    SetupSettings& m_settings;
};
