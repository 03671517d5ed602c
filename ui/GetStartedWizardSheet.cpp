#include "ui/GetStartedWizardSheet.h"

#include "ui/UiResources.h"

CGetStartedWizardSheet::CGetStartedWizardSheet(CQuorvex& engine) : CWizardSheet(IDS_GETTING_STARTED), m_engine(engine)
{
}
