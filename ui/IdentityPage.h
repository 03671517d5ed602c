#pragma once
// The page of an identity's property sheet ("Identity Properties"): its
// name, the user's name and e-mail address, and when it was created.
// Edit runs the whole sheet.

#include "ui/QxPropertyPage.h"

class CIdentity;

class CIdentityPage : public CQxPropertyPage {
public:
    explicit CIdentityPage(CIdentity& identity);

    // The identity's sheet; true when confirmed. An identity that has no
    // creation date yet (a year before 1999) is dated now first.
    static bool Edit(CIdentity& identity, HWND owner);

protected:
    bool OnInitDialog() override;
    bool OnValidate() override;
    void OnApply() override;

private:
    CIdentity& m_identity;
};
