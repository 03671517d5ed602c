#pragma once
// The one page of an LDAP account's property sheet ("LDAP Account
// Properties"). Edit runs the whole sheet.

#include "ui/LdapAccountFields.h"
#include "ui/QxPropertyPage.h"

class CLdapAccount;

class CLdapAccountPage : public CQxPropertyPage {
public:
    explicit CLdapAccountPage(CLdapAccount& account);

    // The account's sheet; true when the user confirmed it.
    static bool Edit(CLdapAccount& account, HWND owner);

protected:
    bool OnInitDialog() override;
    bool OnCommand(UINT id, UINT code, HWND control) override;
    bool OnValidate() override;
    void OnApply() override;

private:
    CLdapAccount& m_account;
    CLdapAccountFields m_fields{*this};
};
