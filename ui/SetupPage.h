#pragma once
// A page of the setup sheet: F1 and the title bar's "?" open the setup
// topic of the help file.

#include <string>

#include "ui/QxPropertyPage.h"

class CSetupPage : public CQxPropertyPage {
public:
    explicit CSetupPage(UINT templateId) : CQxPropertyPage(templateId) {}

    void SetHelpFile(std::wstring helpFile) { m_helpFile = std::move(helpFile); }

protected:
    std::optional<INT_PTR> OnMessage(UINT message, WPARAM wParam, LPARAM lParam) override;

private:
    std::wstring m_helpFile;
};
