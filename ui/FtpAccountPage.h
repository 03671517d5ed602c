#pragma once
// The one page of an FTP account's property sheet ("FTP Account
// Properties"). Edit runs the whole sheet.

#include "ui/FtpAccountFields.h"
#include "ui/QxPropertyPage.h"

class CFtpAccount;

class CFtpAccountPage : public CQxPropertyPage {
public:
    explicit CFtpAccountPage(CFtpAccount& account);

    // The account's sheet; true when the user confirmed it.
    static bool Edit(CFtpAccount& account, HWND owner);

protected:
    bool OnInitDialog() override;
    bool OnCommand(UINT id, UINT code, HWND control) override;
    bool OnValidate() override;
    void OnApply() override;

private:
    CFtpAccount& m_account;
    CFtpAccountFields m_fields{*this};
};
