#pragma once
// The general page of an SMTP account's sheet ("SMTP Account Properties"),
// whose second page holds the account's subject and message templates
// (CSmtpOptionsPage). Edit runs the whole sheet.

#include "ui/QxPropertyPage.h"
#include "ui/SmtpAccountFields.h"

class CSmtpAccount;

class CSmtpAccountPage : public CQxPropertyPage {
public:
    explicit CSmtpAccountPage(CSmtpAccount& account);

    // The account's sheet opened at page firstPage; true when confirmed.
    static bool Edit(CSmtpAccount& account, int firstPage, HWND owner);

protected:
    bool OnInitDialog() override;
    bool OnCommand(UINT id, UINT code, HWND control) override;
    bool OnValidate() override;
    void OnApply() override;

private:
    CSmtpAccount& m_account;
    CSmtpAccountFields m_fields{*this};
};
