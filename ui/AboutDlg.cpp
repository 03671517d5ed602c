#include "ui/AboutDlg.h"

#include "ui/UiResources.h"

CAboutDlg::CAboutDlg(CQuorvex& engine, const CLocalization& localization)
    : CQxDialog(IDD_ABOUT), m_engine(engine), m_localization(localization)
{
}
