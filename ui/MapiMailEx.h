#pragma once
// The system's mail client with its address book: the "&Select..." and
// "..." buttons pick recipients from it. Works on a logged-on session
// (CMapiMail::Logon).

#include <string>
#include <vector>

#include "targets/SMTPAddress.h"
#include "util/MapiMail.h"

class CMapiMailEx : public CMapiMail {
public:
    using CMapiMail::CMapiMail;

    // Shows the address book with one edit field (caption empty: the mail
    // client's own); each chosen entry adds a
    // recipient (name, address) to the list. False when the dialog failed
    // or was cancelled (GetLastResult says which); without a session the
    // result is MAPI_E_INVALID_SESSION (19) and nothing is shown.
    bool PickAddresses(HWND owner, const std::wstring& caption, std::vector<CSMTPAddress>& chosen);

    // An address-book entry as a recipient: "SMTP:" taken off the address,
    // a name equal to the address dropped; an entry without an address
    // keeps its name as the address.
    static CSMTPAddress RecipientOf(const MapiRecipDesc& entry);
};
