#pragma once
// The "Status" page of a zone's information sheet ("Zone Status"): the
// zone, its server, the addresses and the state of the last update, and
// the server's message. Show runs the sheet.

#include "ui/QxPropertyPage.h"

class CZone;

class CZoneStatusPage : public CQxPropertyPage {
public:
    explicit CZoneStatusPage(const CZone& zone);

    static void Show(const CZone& zone, HWND owner);

protected:
    bool OnInitDialog() override;

private:
    const CZone& m_zone;
};
