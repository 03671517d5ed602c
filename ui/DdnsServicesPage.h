#pragma once
// The information page of the list of dynamic DNS services: every
// supported service and their number; a click on a service opens its web
// site.

#include "ui/QxPropertyPage.h"

class CDdnsServices;

class CDdnsServicesPage : public CQxPropertyPage {
public:
    explicit CDdnsServicesPage(CDdnsServices& services);

protected:
    bool OnInitDialog() override;
    std::optional<LRESULT> OnControlNotify(NMHDR& header) override;

private:
    CDdnsServices& m_services;
};
