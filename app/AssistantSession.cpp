#include "app/AssistantSession.h"

#include "app/Quorvex.h"
#include "app/SetupWindows.h"

int CAssistantSession::RunAccountAssistant()
{
    return m_engine.GetSetupWindows().RunAccountAssistantSheet();
}

bool CAssistantSession::RunGettingStarted()
{
    return m_engine.GetSetupWindows().RunGettingStartedSheet();
}
