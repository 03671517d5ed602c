#include "app/SetupSession.h"

#include "app/Quorvex.h"
#include "app/SetupSettings.h"
#include "app/SetupWindows.h"
#include "detection/Connections.h"
#include "util/MessageBoxes.h"

namespace {

// "An error has occurred while saving the settings to the registry..."
// (the text the sheets share).
constexpr UINT kSaveSettingsFailed = 301;

}  // namespace

void CSetupSession::RunSetup()
{
    SetupSettings settings;
    settings.options = m_engine.GetOptions();
    m_engine.GetSetupWindows().RunSetupSheet(settings);
}

bool CSetupSession::SetupConnections()
{
    CConnections* connections = m_engine.GetCycle().GetConnections();
    if (connections)
        connections->Enumerate();
    const bool confirmed = m_engine.GetSetupWindows().RunConnectionSheet();
    if (connections) {
        connections->DiscardCandidates();
        if (confirmed && !connections->SaveToRegistry())
            MessageBoxFmt(nullptr, MB_OK | MB_ICONERROR, kSaveSettingsFailed);
    }
    m_engine.RefreshStatus(false);
    return confirmed;
}
