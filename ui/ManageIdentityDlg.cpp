#include "ui/ManageIdentityDlg.h"

#include "ui/UiResources.h"

CManageIdentityDlg::CManageIdentityDlg(CQuorvex& engine) : CQxDialog(IDD_MANAGE_IDENTITIES), m_engine(engine)
{
}

void CManageIdentityDlg::Manage(CQuorvex& /*engine*/, HWND /*owner*/, bool /*adding*/)
{
}
