#pragma once
// Getting Started: a fresh installation, or the settings of a ".qcf" file
// imported (administrators only).

#include "ui/WizardPage.h"

class CQuorvex;

class CWizardWhatConfigPage : public CWizardPage {
public:
    CWizardWhatConfigPage(CQuorvex& engine, bool administrator);

protected:
    bool OnInitDialog() override;
    void OnActivated() override;
    bool OnCommand(UINT id, UINT code, HWND control) override;
    int OnWizardNext() override;

private:
    bool IsImportChosen() const;
    void EnableFileControls() const;
    void Browse() const;
    // Imports the file with the engine's follow-up; false (after its
    // message) when it failed.
    bool Import(const std::wstring& path) const;

    CQuorvex& m_engine;
    bool m_administrator;
};
