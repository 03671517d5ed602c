#include "ui/ConnectionSheet.h"

#include "ui/UiResources.h"

CConnectionSheet::CConnectionSheet(CQuorvex& engine) : CQxPropertySheet(IDS_SETUP_CAPTION), m_engine(engine)
{
}
