#pragma once
// The "Status" page of an e-mail item's information sheet ("E-mail Address
// Status"): the recipient, the SMTP server, the addresses and the state of
// the last update, and why it failed (the client's reason or the server's
// last reply). Show runs the sheet.

#include "ui/QxPropertyPage.h"

class CEmail;

class CEmailStatusPage : public CQxPropertyPage {
public:
    explicit CEmailStatusPage(const CEmail& email);

    static void Show(const CEmail& email, HWND owner);

protected:
    bool OnInitDialog() override;

private:
    const CEmail& m_email;
};
