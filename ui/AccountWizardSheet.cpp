/*
 * Builds the Account Assistant from its welcome, server-type and completion pages, in that order.
 * The completion page gets the server-type page, which is declared before it and so is constructed
 * first.
 */
#include "ui/AccountWizardSheet.h"

#include "ui/UiResources.h"

CAccountWizardSheet::CAccountWizardSheet(CQuorvex& engine)
    : CWizardSheet(IDS_ACCOUNT_ASSISTANT), m_serverType(engine), m_done(m_serverType)
{
    AddPage(m_welcome);
    AddPage(m_serverType);
    AddPage(m_done);
}
