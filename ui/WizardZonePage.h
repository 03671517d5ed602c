#pragma once
// The DNS assistant's zone page: the new zone's fields, as on the zone
// page, for the new or the chosen server.

#include "ui/WizardPage.h"
#include "ui/ZoneFields.h"

class CTargetWizardSheet;
class CZone;

class CWizardZonePage : public CWizardPage {
public:
    explicit CWizardZonePage(CTargetWizardSheet& sheet);

    // Stores the page's fields in the zone being created.
    void ApplyTo(CZone& zone) const { m_fields.Apply(zone); }
    dns_rules::ZoneInput Read() const { return m_fields.Read(); }

protected:
    bool OnInitDialog() override;
    void OnActivated() override;
    int OnWizardBack() override;
    int OnWizardNext() override;

private:
    CTargetWizardSheet& m_sheet;
    CZoneFields m_fields{*this};
};
