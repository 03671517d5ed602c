/*
 * Runs the General and Schedule pages on copies of a connection's settings and schedule; only an
 * OK writes the copies back and lets the connection apply them. The copies are declared before the
 * pages, so they exist when the pages bind to them.
 */
#include "ui/DialupSheet.h"

CDialupSheet::CDialupSheet(CDialupConnectoid& connection)
    : CQxPropertySheet(0),
      m_connection(connection),
      m_settings(connection.GetSettings()),
      m_schedule(connection.GetSchedule()),
      m_general(connection, m_settings),
      m_schedulePage(m_settings, m_schedule)
{
    SetCaption(connection.GetName());
    AddPage(m_general);
    AddPage(m_schedulePage);
}

bool CDialupSheet::Run(HWND owner)
{
    if (DoModal(owner) != IDOK)
        return false;
    m_connection.GetSettings() = m_settings;
    m_connection.SetSchedule(m_schedule);
    m_connection.ApplySettings();
    return true;
}
