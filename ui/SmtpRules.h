#pragma once
// The rules of the SMTP account and e-mail pages and of the SMTP assistant
// that need no window: what each page refuses (the message and the field
// that gets the focus) and where the assistant's Next and Back lead.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace smtp_rules {

enum class Field { Name, Server, Port, Email, Timeout, Login, Password, RecipientName, RecipientAddress };
struct Refusal {
    unsigned messageId;
    Field field;
    bool operator==(const Refusal&) const = default;
};
using Check = std::optional<Refusal>;

// The longest time-out an account may set, in seconds.
constexpr std::uint32_t kMaxTimeout = 999;

// ---- Account ----
struct AccountInput {
    std::wstring name;
    std::wstring server;
    std::wstring port;       // as typed
    std::wstring email;      // the sender
    std::wstring timeout;    // as typed; empty: as in the program's options
    bool authenticate = false;
    std::wstring login;
    std::wstring password;
};
// others: the names of the list's other accounts. Checked in this order:
// name (146, not a key name, 170), server (202), port (183, range), sender
// (197, a usable address), time-out, and with authentication the login
// (147) and the password (148).
Check CheckAccount(const AccountInput& input, const std::vector<std::wstring>& others);
// The time-out typed: seconds 0..999, empty as 0; nothing otherwise.
std::optional<std::uint32_t> ParseTimeout(std::wstring_view text);

// ---- E-mail address ----
struct EmailInput {
    std::wstring name;
    std::wstring address;
};
// others: the names of the account's other e-mail items. Checked in this
// order: name (198, not a key name, 200), address (197, then one that can
// stand in an SMTP command and a header: CSMTPAddress::IsSendable).
Check CheckEmail(const EmailInput& input, const std::vector<std::wstring>& others);

// ---- Templates ----
// What a page stores of a box and its value: unticked stores nothing.
inline std::wstring Kept(bool enabled, const std::wstring& value)
{
    return enabled ? value : std::wstring();
}

}  // namespace smtp_rules
