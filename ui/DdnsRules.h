#pragma once
// The checks and texts of the dynamic DNS sheets and of the dynamic DNS
// assistant that need no window: what a page refuses (a message id and the
// field that gets the focus), how a typed host name is fitted to the
// chosen domain, which pages the assistant goes to, and the texts the
// pages show for a service or a user setting.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "ddns/Domain.h"

class CParameter;

namespace ddns_rules {

// The field a refusal puts the focus on.
enum class Field { None, ScreenName, HostName, Domain, Login, Password, AlternateAddress, OfflineAddress, Account };

struct Refusal {
    unsigned messageId = 0;  // 0: accepted
    Field field = Field::None;
    explicit operator bool() const { return messageId != 0; }
};

// Host name and domain boxes take control characters and the characters
// of host names, "*" and "@".
bool IsDomainCharacter(wchar_t c);

// What a host page holds when it is confirmed.
struct HostEntry {
    std::wstring screenName;
    std::wstring hostName;
    const CDomain* domain = nullptr;      // the selected entry of the domain list
    std::wstring typedDomain;             // the domain typed for the own-domain entry
    std::vector<std::wstring> takenNames; // the screen names of the account's other hosts
};
// The result: the refusal, else the host name cut before a repeated
// service domain, the domain and the entry's flags.
struct HostCheck {
    Refusal refusal;
    std::wstring hostName;
    std::wstring domain;
    bool ownDomain = false;
    bool selectable = false;
};
HostCheck CheckHost(const HostEntry& entry);

// An alternate or offline address: whether its box is ticked and how many
// of the address control's four fields are filled. A ticked address with
// some but not all fields filled is refused (message 139).
unsigned CheckAddress(bool ticked, int filledFields);

// The account sheet: name, other accounts' names, login, password.
Refusal CheckAccount(std::wstring_view name, const std::vector<std::wstring>& takenNames, std::wstring_view login,
                     bool passwordRequired, std::wstring_view password);

// The assistant's login page; a password that differs from its
// confirmation is refused with field Password (both boxes are emptied).
Refusal CheckLogin(std::wstring_view login, bool passwordRequired, std::wstring_view password,
                   std::wstring_view confirmation);

// The assistant's "what" page with "new account": the screen name against
// the service's accounts.
Refusal CheckNewAccountName(std::wstring_view name, const std::vector<std::wstring>& accountNames);
// The assistant's "what" page with "add a host": refused while the account
// already holds as many hosts as the service allows (0 or less: no limit).
Refusal CheckHostRoom(std::size_t hostCount, int maxHostNames);

// What the assistant builds.
enum class Mode { NewAccount = 0, NewAccountWithHost = 1, NewHost = 2 };
// Back from the host page, back from the confirmation page: a dialog id.
unsigned HostPageBack(Mode mode);
unsigned ConfirmationBack(Mode mode);

// The server and port of a request URL ("scheme://user@host:port/path");
// port 80 for http and 443 for https without one, 0 for other schemes.
struct ServerAddress {
    std::wstring server;
    unsigned port = 0;
};
ServerAddress ServerOfUrl(std::wstring_view url);

// The list texts of a user setting: its label (the name without one), and
// its tip "%s (%s)" (label, name; the name alone without a label) with the
// description on a new line when there is one. `format` is the tip format.
std::wstring SettingLabel(const CParameter& setting);
std::wstring SettingTip(const CParameter& setting, std::wstring_view format);
// The value as shown: a "boolean" as the enabled text for its first item
// and the disabled text for the other, a "cname" that follows the address
// as the address text, the others as they are.
std::wstring SettingText(const CParameter& setting, std::wstring_view enabled, std::wstring_view disabled,
                         std::wstring_view addressText);
// The value stored for a "cname" text: the address text stands for "%ipaddr".
std::wstring CnameValue(std::wstring_view text, std::wstring_view addressText);
// The value a "number" box stores: its digits as a decimal number, "0" when empty.
std::wstring NumberValue(std::wstring_view text);

}  // namespace ddns_rules
