#pragma once
// The About box: program version, the language in use and its translator,
// the plug-in set's version, and the customisation line.

#include "ui/QxDialog.h"
#include "util/HyperLink.h"

class CLocalization;
class CQuorvex;

class CAboutDlg : public CQxDialog {
public:
    CAboutDlg(CQuorvex& engine, const CLocalization& localization);

protected:
    bool OnInitDialog() override;
    bool OnCommand(UINT id, UINT code, HWND control) override;

private:
    // Ctrl + double-click on the customisation line: after the user
    // confirms, the line empties and the values go (through the elevated
    // QxUAC.exe for a user who is no administrator). When they cannot, the
    // line shows the text again.
    void RemoveCustomisation();

    CQuorvex& m_engine;
    const CLocalization& m_localization;
    CHyperLink m_link;
    UniqueGdiObject m_productFont;
};
