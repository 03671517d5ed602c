#pragma once
// What the LDAP and FTP pages share: the control of each checked field,
// showing a refusal, and the check boxes.

#include <windows.h>

#include "ui/LdapFtpRules.h"

class CData;
class CQxDialog;
class CQxPropertyPage;

namespace ldapftp_pages {

// The control that shows the field.
int ControlOf(ldapftp_rules::Field field);
// Shows the refusal on the page (message, focus) and answers false; true
// when there is none.
bool Accept(const CQxPropertyPage& page, const ldapftp_rules::Check& check);

// Check boxes a page may lack (the assistant's pages show fewer).
bool IsChecked(const CQxDialog& page, int id);
void SetChecked(const CQxDialog& page, int id, bool checked);

// Runs an item's sheet: the general page, then the item's connections,
// opened at page firstPage; true when confirmed.
bool RunItemSheet(CQxPropertyPage& general, CData& item, UINT captionId, int firstPage, HWND owner);

// The port typed, or the default when the box holds no port.
DWORD PortOf(const std::wstring& typed, DWORD defaultPort);

}  // namespace ldapftp_pages
