#include "ui/SetupConnectionPage.h"

#include "ui/UiResources.h"

CSetupConnectionPage::CSetupConnectionPage(CConnections& connections)
    : CQxPropertyPage(IDD_SETUP_CONNECTIONS), m_connections(connections)
{
}
