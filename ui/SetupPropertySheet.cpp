#include "ui/SetupPropertySheet.h"

#include "ui/UiResources.h"

CSetupPropertySheet::CSetupPropertySheet(CQuorvex& engine, SetupSettings& settings)
    : CQxPropertySheet(IDS_SETUP_CAPTION), m_engine(engine), m_settings(settings)
{
}
