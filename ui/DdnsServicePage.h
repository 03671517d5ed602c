#pragma once
// The information page of one dynamic DNS service: its name, its number of
// accounts, and the server and port of its dynamic and static requests.

#include "ui/QxPropertyPage.h"

class CDdnsService;

class CDdnsServicePage : public CQxPropertyPage {
public:
    explicit CDdnsServicePage(CDdnsService& service);

protected:
    bool OnInitDialog() override;

private:
    CDdnsService& m_service;
};
