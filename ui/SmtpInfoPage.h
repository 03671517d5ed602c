#pragma once
// The information sheet of the SMTP servers ("SMTP Server Properties"):
// the list's name, how many accounts it holds and which of them is the
// default, through which the error reports go out.

#include "ui/QxPropertyPage.h"

class CSmtpServers;

class CSmtpInfoPage : public CQxPropertyPage {
public:
    explicit CSmtpInfoPage(const CSmtpServers& list);

    static void Show(const CSmtpServers& list, HWND owner);

protected:
    bool OnInitDialog() override;

private:
    const CSmtpServers& m_list;
};
