#pragma once
// The About box: program version, the language in use and its translator,
// the plug-in set's version, and the customisation line.

#include "ui/QxDialog.h"

class CLocalization;
class CQuorvex;

class CAboutDlg : public CQxDialog {
public:
    CAboutDlg(CQuorvex& engine, const CLocalization& localization);

private:
    CQuorvex& m_engine;
    const CLocalization& m_localization;
};
