#pragma once
// The sheets of the LDAP and FTP servers: account sheets, the sheets and
// status of directory entries and FTP files, and the two "add" assistants.

#include "ui/SheetProvider.h"

class CLdapFtpSheets : public CSheetProvider {
public:
    std::optional<bool> EditProperties(CItem& item, int firstPage, HWND owner) override;
    bool ShowInformation(CItem& item, HWND owner) override;
    std::optional<int> RunAssistant(CItem& list, HWND owner) override;
};
