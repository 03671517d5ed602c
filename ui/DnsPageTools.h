#pragma once
// What the DNS, zone and identity pages share: the names a new name must
// not take, the control of each checked field, showing a refusal, the
// lists of the string table and the address controls.

#include <windows.h>

#include <string>
#include <vector>

#include "ui/DnsRules.h"

class CItem;
class CQxDialog;
class CQxPropertyPage;

namespace dns_pages {

// Runs a sheet of the one page with the caption (string id); true when
// the user confirmed it.
bool RunOnePageSheet(CQxPropertyPage& page, UINT captionId, HWND owner);

// The literal names of the parent's children other than self (self need
// not be a child yet).
std::vector<std::wstring> OtherChildNames(const CItem* parent, const CItem* self);

// The control that shows the field.
int ControlOf(dns_rules::Field field);
// Shows the refusal on the page (message, focus) and answers false; true
// when there is none.
bool Accept(const CQxPropertyPage& page, const dns_rules::Check& check);

// A list of the string table ("a;b;c") as its entries.
std::vector<std::wstring> LoadStringList(UINT id);

// The address control's state for the rules.
dns_rules::AddressInput ReadAddressInput(const CQxDialog& page, int checkId, int addressId);
// Its text: empty when blank, else the dotted address.
std::wstring ReadAddress(const CQxDialog& page, int addressId);
// Shows a stored address: ticks the box and fills the control when the
// text is a dotted address, else both stay empty.
void ShowAddress(const CQxDialog& page, int checkId, int addressId, const std::wstring& text);
// The box enables its control; unticking it blanks the control.
void EnableAddress(const CQxDialog& page, int checkId, int addressId);

}  // namespace dns_pages
