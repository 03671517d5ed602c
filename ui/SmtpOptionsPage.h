#pragma once
// The "Options" page of an SMTP account's sheet: the subject and the
// message templates of the account's e-mail addresses that have none of
// their own.

#include "ui/MailTemplateFields.h"
#include "ui/QxPropertyPage.h"

class CSmtpAccount;

class CSmtpOptionsPage : public CQxPropertyPage {
public:
    explicit CSmtpOptionsPage(CSmtpAccount& account);

protected:
    bool OnInitDialog() override;
    bool OnCommand(UINT id, UINT code, HWND control) override;
    void OnApply() override;

private:
    CSmtpAccount& m_account;
    CMailTemplateFields m_fields{*this};
};
