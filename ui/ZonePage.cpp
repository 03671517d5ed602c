/*
 * Edits one zone in a modal sheet of two pages, this one and a CBindingPage; m_fields loads the
 * zone on init, checks it on validate and writes it back on apply.
 */
#include "ui/ZonePage.h"

#include "dnsupdate/Zone.h"
#include "ui/BindingPage.h"
#include "ui/DnsPageTools.h"
#include "ui/QxPropertySheet.h"
#include "ui/UiResources.h"

CZonePage::CZonePage(CZone& zone) : CQxPropertyPage(IDD_ZONE_PAGE), m_zone(zone)
{
}

bool CZonePage::Edit(CZone& zone, int firstPage, HWND owner)
{
    CZonePage general(zone);
    CBindingPage connections(zone);
    CQxPropertySheet sheet(IDS_ZONE_PROPERTIES);
    sheet.AddPage(general);
    sheet.AddPage(connections);
    // Values out of range, such as 0, -1 or 2, keep the sheet on its first page.
    if (firstPage > 0 && firstPage < sheet.GetPageCount())
        sheet.SetStartPage(firstPage);
    return sheet.DoModal(owner) == IDOK;
}

bool CZonePage::OnInitDialog()
{
    m_fields.Show(m_zone);
    return true;
}

bool CZonePage::OnCommand(UINT id, UINT code, HWND control)
{
    return m_fields.OnCommand(id, code) || CQxPropertyPage::OnCommand(id, code, control);
}

bool CZonePage::OnValidate()
{
    return m_fields.Validate(dns_pages::OtherChildNames(m_zone.GetParent(), &m_zone));
}

void CZonePage::OnApply()
{
    m_fields.Apply(m_zone);
}
