#pragma once
// The general page of a zone's property sheet ("Zone Properties"), whose
// last page is the zone's connections. Edit runs the whole sheet.

#include "ui/QxPropertyPage.h"
#include "ui/ZoneFields.h"

class CZone;

class CZonePage : public CQxPropertyPage {
public:
    explicit CZonePage(CZone& zone);

    // The zone's sheet opened at page firstPage; true when confirmed.
    static bool Edit(CZone& zone, int firstPage, HWND owner);

protected:
    bool OnInitDialog() override;
    bool OnCommand(UINT id, UINT code, HWND control) override;
    bool OnValidate() override;
    void OnApply() override;

private:
    CZone& m_zone;
    CZoneFields m_fields{*this};
};
