#pragma once
// The "Connections" page: the connection candidates with check boxes; the
// ticked ones become the watched connections on OK.

#include "ui/QxPropertyPage.h"

class CConnections;

class CSetupConnectionPage : public CQxPropertyPage {
public:
    explicit CSetupConnectionPage(CConnections& connections);

private:
    CConnections& m_connections;
};
