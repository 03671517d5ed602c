#include "app/SetupSession.h"

#include "app/Quorvex.h"
#include "app/SetupSettings.h"
#include "app/SetupWindows.h"

void CSetupSession::RunSetup()
{
    SetupSettings settings;
    settings.options = m_engine.GetOptions();
    m_engine.GetSetupWindows().RunSetupSheet(settings);
}

bool CSetupSession::SetupConnections()
{
    return m_engine.GetSetupWindows().RunConnectionSheet();
}
