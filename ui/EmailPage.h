#pragma once
// The general page of an e-mail address's sheet ("E-mail Address
// Properties"): the recipient and the address's own subject and message
// templates; the sheet's last page is the address's connections. Edit runs
// the whole sheet.

#include "ui/EmailFields.h"
#include "ui/MailTemplateFields.h"
#include "ui/QxPropertyPage.h"

class CEmail;

class CEmailPage : public CQxPropertyPage {
public:
    explicit CEmailPage(CEmail& email);

    // The address's sheet opened at page firstPage; true when confirmed.
    static bool Edit(CEmail& email, int firstPage, HWND owner);

protected:
    bool OnInitDialog() override;
    bool OnCommand(UINT id, UINT code, HWND control) override;
    bool OnValidate() override;
    void OnApply() override;

private:
    CEmail& m_email;
    CEmailFields m_fields{*this};
    CMailTemplateFields m_templates{*this};
};
