#pragma once
// A Getting Started page that needs something configured before the user
// may go on: its action button opens the window that configures it, a line
// says how many there are, and Next is enabled only with at least one.
// Without one the action is the default button and has the focus.

#include <cstddef>

#include "ui/WizardPage.h"

class CWizardRequirementPage : public CWizardPage {
public:
    struct Texts {
        UINT noneYet;      // nothing configured
        UINT configured;   // "%d" configured
    };

    CWizardRequirementPage(UINT templateId, UINT titleId, UINT subtitleId, int actionId, int stateId, Texts texts);

protected:
    // How many are configured.
    virtual std::size_t CountConfigured() const = 0;
    // Opens the window that configures them.
    virtual void RunAction() = 0;

    void OnActivated() override;
    bool OnCommand(UINT id, UINT code, HWND control) override;

private:
    void ShowState() const;

    int m_actionId;
    int m_stateId;
    Texts m_texts;
};
