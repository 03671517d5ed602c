/*
 * Copies the connection's detection settings into m_settings, which both pages edit by reference.
 * m_settings is declared before the pages, so it is built before they take that reference. The
 * gateway pointers stay owned by the connection's set. Run copies the edited values back only
 * after OK and then calls ApplySettings.
 */
#include "ui/AdapterSheet.h"

#include "detection/AdapterConnectoid.h"
#include "detection/GatewaySet.h"

CAdapterSheet::CAdapterSheet(CAdapterConnectoid& connection, std::wstring macPresets, CWaitRunner* waitRunner)
    : CQxPropertySheet(0),
      m_connection(connection),
      m_settings{connection.IsCheckingChanges(), connection.GetCheckDelay(), connection.IsAcceptingPrivate(),
                 connection.GetExclusions(), {}},
      m_general(connection, std::move(macPresets), m_settings, waitRunner),
      m_options(connection, m_settings)
{
    for (const auto& gateway : connection.GetGateways().GetGateways())
        m_settings.gateways.push_back(gateway.get());
    SetCaption(connection.GetName());
    AddPage(m_general);
    AddPage(m_options);
}

bool CAdapterSheet::Run(HWND owner)
{
    if (DoModal(owner) != IDOK)
        return false;
    m_connection.SetCheck(m_settings.checkIpChange, m_settings.checkDelay);
    m_connection.SetAcceptPrivate(m_settings.acceptPrivate);
    m_connection.SetExclusions(m_settings.exclusions);
    // Runs after all three setters, so the connection applies the complete new set of values.
    m_connection.ApplySettings();
    return true;
}
