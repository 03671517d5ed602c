#pragma once
// Page "General" of a dynamic DNS account's property sheet: screen name,
// the service (a link to its web site), login, password and whether the
// account takes part in updates.

#include "ui/QxPropertyPage.h"
#include "util/HyperLink.h"

class CDdnsAccount;

class CDdnsAccountPage : public CQxPropertyPage {
public:
    explicit CDdnsAccountPage(CDdnsAccount& account);

protected:
    bool OnInitDialog() override;
    bool OnCommand(UINT id, UINT code, HWND control) override;
    bool OnValidate() override;
    void OnApply() override;

private:
    void EnablePassword(bool focus) const;

    CDdnsAccount& m_account;
    CHyperLink m_serviceLink;
};
