#pragma once
// The "Status" page of a directory entry's or an FTP file's information
// sheet: the item, its server and its target (the entry's DN, the remote
// file name), the addresses and state of the last update, and the
// server's message. Show runs the sheet.

#include <string>

#include "ui/QxPropertyPage.h"

class CData;

class CTargetStatusPage : public CQxPropertyPage {
public:
    CTargetStatusPage(UINT templateId, const CData& item, std::wstring server, std::wstring target);

    static void Show(UINT templateId, UINT captionId, const CData& item, std::wstring server, std::wstring target,
                     HWND owner);

protected:
    bool OnInitDialog() override;

private:
    const CData& m_item;
    std::wstring m_server;
    std::wstring m_target;
};
