#pragma once
// The information sheet of a server list (DNS, FTP, LDAP or SMTP
// servers): its name and how many accounts it holds.

#include "ui/QxPropertyPage.h"

class CServers;

class CListInfoPage : public CQxPropertyPage {
public:
    explicit CListInfoPage(const CServers& list);

    // The caption of the list's sheet; 0 for a list this page does not
    // describe (the dynamic DNS services have a sheet of their own).
    static UINT CaptionOf(const CServers& list);
    // Runs the sheet; false for a list without one.
    static bool Show(const CServers& list, HWND owner);

protected:
    bool OnInitDialog() override;

private:
    const CServers& m_list;
};
