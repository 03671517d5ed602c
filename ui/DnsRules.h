#pragma once
// The rules of the DNS account and zone pages and of the DNS assistant
// that need no window: what each page refuses (the message and the field
// that gets the focus), the zone status message and where the assistant's
// Next and Back lead.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace dns_rules {

// ---- Signing methods ----
// In the order of the method list (the account's stored "Auth").
enum Method : int {
    kUnsecure = 0,
    kTsig = 1,  // HMAC-MD5
    kGssTsig = 2,
    kTsigSha1 = 3,
    kTsigSha224 = 4,
    kTsigSha256 = 5,
    kTsigSha384 = 6,
    kTsigSha512 = 7,
};
// A method the program does not know is kept as unsecure.
int NormalizeMethod(int method);
// Only TSIG (any algorithm) asks for a key: the key fields are enabled for
// it alone.
bool UsesKey(int method);

// A key as BIND writes it ("tsig-keygen" prints one):
//   key "name" { algorithm hmac-sha256; secret "base64"; };
struct KeyClause {
    std::wstring name;
    int method = kTsig;
    std::wstring secret;
    bool operator==(const KeyClause&) const = default;
};
// The key of the text; nothing when it is not one key clause with a name,
// an algorithm this program signs with and a secret.
std::optional<KeyClause> ParseKeyClause(std::wstring_view text);

// A page's refusal: the message (string id) and the field to focus.
enum class Field {
    Name, Server, Port, KeyName, KeyValue,                     // account
    ScreenName, Zone, HostNames, Ttl, Alternate, Offline,      // zone
};
struct Refusal {
    unsigned messageId;
    Field field;
    bool operator==(const Refusal&) const = default;
};
using Check = std::optional<Refusal>;

// Whether the name is one of the others (letter case ignored).
bool IsNameTaken(std::wstring_view name, const std::vector<std::wstring>& others);
// The message refusing a name: blankId when blank, the invalid-name message
// when it cannot be a key name, takenId when in use; nothing when it is good.
std::optional<unsigned> NameRefusal(const std::wstring& name, const std::vector<std::wstring>& others,
                                    unsigned blankId, unsigned takenId);
// The screen name of a data item: not blank (205), a possible key name,
// not one of the others (169).
Check CheckScreenName(const std::wstring& name, const std::vector<std::wstring>& others);

// ---- Account ----
struct AccountInput {
    std::wstring name;
    std::wstring server;
    std::wstring port;       // as typed
    int method = kUnsecure;
    std::wstring keyName;
    std::wstring keyValue;
};
// others: the names of the list's other accounts. Checked in this order:
// name (146, not a key name, 170), server (202), port (183, range),
// TSIG key name (466) and value (467), GSS-TSIG server form (520).
Check CheckAccount(const AccountInput& input, const std::vector<std::wstring>& others);
// The port typed: a number 1..65535; nothing otherwise.
std::optional<std::uint32_t> ParsePort(std::wstring_view text);
// The GSS-TSIG server form: an "@" after the first character.
bool HasDomainPart(std::wstring_view server);

// ---- Zone ----
// An address control: how many of its four fields hold a number.
struct AddressInput {
    bool enabled = false;   // its check box
    int filledFields = 0;
};
struct ZoneInput {
    std::wstring screenName;
    std::wstring zone;
    std::wstring hostNames;
    std::wstring ttl;        // as typed
    bool updateZone = false;
    AddressInput alternate;
    AddressInput offline;
};
// The characters a zone name may hold.
constexpr std::wstring_view kZoneCharacters =
    L"abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789-.*@";
// others: the names of the account's other zones. Checked in this order:
// screen name (205, not a key name, 169), zone (363, 368), host names
// (364 unless the zone itself is updated), TTL, then each enabled address
// that is neither blank nor complete (139).
Check CheckZone(const ZoneInput& input, const std::vector<std::wstring>& others);
// The TTL typed: seconds 0..2147483647; nothing otherwise.
std::optional<std::uint32_t> ParseTtl(std::wstring_view text);

// The stored text of an address control: a dotted IPv4 address (four
// numbers 0..255) as a number with the first part in the high byte;
// nothing for anything else (the control then stays blank).
std::optional<std::uint32_t> ParseDottedAddress(std::wstring_view text);
std::wstring FormatDottedAddress(std::uint32_t address);

// ---- Zone status ----
// The server's message: the error text, followed by the suffix format
// (" [SPNEGO:%s]") with the package when a negotiation chose one.
std::wstring StatusMessage(const std::wstring& errorText, const std::wstring& securityPackage,
                           std::wstring_view suffixFormat);

// ---- The DNS assistant ----
enum class Step { What, Server, Zone, Confirm };
struct AssistantChoice {
    bool newServer = true;   // a new server, or a zone for an existing one
    bool wantZone = true;    // the server page's "configure a zone" box
};
// The page after this one.
Step NextStep(Step from, const AssistantChoice& choice);
// The page before this one; nothing on the first page (the assistant ends).
std::optional<Step> BackStep(Step from, const AssistantChoice& choice);
// Next on the what page: choosing an existing server without any is
// refused with 338.
std::optional<unsigned> CheckWhat(bool newServer, std::size_t accountCount);

}  // namespace dns_rules
