/*
 * Each Run method builds its sheet on the stack over the engine, runs it modally under the active
 * window and turns the sheet's result into what the base interface returns.
 */
#include "ui/QxSetupWindows.h"

#include "ui/AccountWizardSheet.h"
#include "ui/ConnectionSheet.h"
#include "ui/GetStartedWizardSheet.h"
#include "ui/SetupPropertySheet.h"

namespace {

HWND Owner()
{
    return GetActiveWindow();
}

}  // namespace

bool CQxSetupWindows::RunSetupSheet(SetupSettings& settings)
{
    CSetupPropertySheet sheet(m_engine, settings);
    return sheet.DoModal(Owner()) == IDOK;
}

bool CQxSetupWindows::RunConnectionSheet()
{
    CConnectionSheet sheet(m_engine);
    return sheet.DoModal(Owner()) == IDOK;
}

int CQxSetupWindows::RunAccountAssistantSheet()
{
    CAccountWizardSheet sheet(m_engine);
    // The assistant's DoModal result is passed on as it is.
    return static_cast<int>(sheet.DoModal(Owner()));
}

bool CQxSetupWindows::RunGettingStartedSheet()
{
    CGetStartedWizardSheet sheet(m_engine);
    return sheet.DoModal(Owner()) == CWizardSheet::kFinished;
}
