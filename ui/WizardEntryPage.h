#pragma once
// The LDAP assistant's entry page: the new directory entry's fields, as on
// the entry page, for the new or the chosen server.

#include "ui/WizardPage.h"

class CEntry;
class CTargetWizardSheet;

class CWizardEntryPage : public CWizardPage {
public:
    explicit CWizardEntryPage(CTargetWizardSheet& sheet);

    // Stores the page's fields in the entry being created.
    void ApplyTo(CEntry& entry) const;

protected:
    void OnActivated() override;
    int OnWizardBack() override;
    int OnWizardNext() override;

private:
    CTargetWizardSheet& m_sheet;
};
