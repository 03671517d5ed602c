#include "ui/AccountWizardSheet.h"

#include "ui/UiResources.h"

CAccountWizardSheet::CAccountWizardSheet(CQuorvex& engine) : CWizardSheet(IDS_ACCOUNT_ASSISTANT), m_engine(engine)
{
}
