#pragma once
// Asks for an identity's name. It stands in for the identity's property
// sheet while the item tree has none: Add and Properties of the identity
// dialog open it.

#include <string>

#include "ui/QxDialog.h"

class CIdentity;
class CProfile;

class CIdentityNameDlg : public CQxDialog {
public:
    // identity: the one being named; it need not be in the profile yet.
    CIdentityNameDlg(const CProfile& profile, const CIdentity& identity);

    // The name entered; set when the dialog ended with OK.
    const std::wstring& GetName() const { return m_name; }

    // A name is accepted when it can be a key and a section name and no
    // other identity of the profile has it (letter case ignored).
    static bool IsAcceptable(const CProfile& profile, const CIdentity& identity, const std::wstring& name);

protected:
    bool OnInitDialog() override;
    bool OnCommand(UINT id, UINT code, HWND control) override;

private:
    const CProfile& m_profile;
    const CIdentity& m_identity;
    std::wstring m_name;
};
