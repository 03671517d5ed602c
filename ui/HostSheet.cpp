/*
 * Builds a host's three-page property sheet and lets the Parameters page follow the mode chosen on
 * the General page.
 */
#include "ui/HostSheet.h"

#include "ddns/Host.h"
#include "ui/UiResources.h"

CHostSheet::CHostSheet(CHost& host, int firstPage)
    : CQxPropertySheet(IDS_HOST_PROPERTIES), m_general(host),
      m_parameters(host, [this] { return m_general.IsDynamicShown(); }),
      m_binding(host)
{
    AddPage(m_general);
    AddPage(m_parameters);
    AddPage(m_binding);
    // Any value other than kParametersPage opens the sheet on General.
    SetStartPage(firstPage == kParametersPage ? kParametersPage : kGeneralPage);
}
