#pragma once
// A mail address with its friendly name: "Name <user@example.org>" or the
// bare address.

#include <optional>
#include <string>
#include <string_view>

struct CSMTPAddress {
    std::wstring name;
    std::wstring address;

    // "%s <%s>" with a friendly name, else the address.
    std::wstring ToText() const;
    // The header form: the friendly name as an encoded word when it is not
    // plain ASCII, on one line.
    std::string ToHeader(std::wstring_view charset) const;

    // A recipient typed by the user: "Name <address>" or a bare address,
    // trimmed; the address must hold "@" and only ASCII letters, digits and
    // "@", ".", "-", "_". Nothing for other texts.
    static std::optional<CSMTPAddress> Parse(std::wstring_view text);
    // Whether an address may stand in an SMTP command and a header: ASCII,
    // an "@" inside, no blanks, controls, "<", ">", quotes, "," or ";".
    static bool IsSendable(std::wstring_view address);
};
