#pragma once
// The assistant's host page: screen name, host name, domain, full name,
// mode, and the host's property sheet behind "Advanced...".

#include <string>
#include <vector>

#include "ui/HostNameFields.h"
#include "ui/WizardPage.h"

class CDdnsWizardSheet;

class CWizardHostPage : public CWizardPage {
public:
    explicit CWizardHostPage(CDdnsWizardSheet& sheet);

protected:
    bool OnInitDialog() override;
    bool OnSetActive() override;
    void OnActivated() override;
    bool OnCommand(UINT id, UINT code, HWND control) override;
    int OnWizardBack() override;
    int OnWizardNext() override;

private:
    // The pending host's property sheet at that page; true when confirmed
    // (the page then shows what it holds).
    bool EditHost(int firstPage);
    std::vector<std::wstring> TakenNames() const;
    // Checks the page and keeps its values for the creation; false after a refusal.
    bool AcceptValues();

    CDdnsWizardSheet& m_sheet;
    CHostNameFields m_fields;
};
