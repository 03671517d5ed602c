#pragma once
// The first page of the servers' assistants: a new server, or an item
// for one of the list's servers.

#include "ui/WizardPage.h"

class CTargetWizardSheet;

class CWizardWhatServerPage : public CWizardPage {
public:
    CWizardWhatServerPage(CTargetWizardSheet& sheet, UINT templateId, UINT subtitleId);

protected:
    bool OnInitDialog() override;
    bool OnCommand(UINT id, UINT code, HWND control) override;
    void OnActivated() override;
    int OnWizardBack() override;
    int OnWizardNext() override;

private:
    bool NewServerChosen() const;
    void Choose(bool newServer) const;

    CTargetWizardSheet& m_sheet;
};
