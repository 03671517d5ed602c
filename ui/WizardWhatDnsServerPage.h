#pragma once
// The DNS assistant's first page: a new DNS server, or a zone for one of
// the list's servers.

#include "ui/WizardPage.h"

class CDnsWizardSheet;

class CWizardWhatDnsServerPage : public CWizardPage {
public:
    explicit CWizardWhatDnsServerPage(CDnsWizardSheet& sheet);

protected:
    bool OnInitDialog() override;
    bool OnCommand(UINT id, UINT code, HWND control) override;
    void OnActivated() override;
    int OnWizardBack() override;
    int OnWizardNext() override;

private:
    bool NewServerChosen() const;
    void Choose(bool newServer) const;

    CDnsWizardSheet& m_sheet;
};
