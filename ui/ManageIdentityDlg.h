#pragma once
// The dialog in which the user adds, renames, duplicates and deletes
// identities and chooses the current one.

#include "ui/QxDialog.h"

class CQuorvex;

class CManageIdentityDlg : public CQxDialog {
public:
    // The whole command: suspends the engine, runs the dialog (on adding it
    // starts with a new identity), saves and reloads on OK, resumes.
    static void Manage(CQuorvex& engine, HWND owner, bool adding);

private:
    explicit CManageIdentityDlg(CQuorvex& engine);

    CQuorvex& m_engine;
};
