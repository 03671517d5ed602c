/*
 * Formats and checks mail addresses. ToText and ToHeader render an address for display or for a
 * header, Parse splits what the user typed into a name and an address, and IsSendable checks an
 * address before it goes into a command.
 */
#include "targets/SMTPAddress.h"

#include "targets/MailEncoding.h"
#include "util/Utf.h"

namespace {

std::wstring_view Trim(std::wstring_view text)
{
    // Only blank, tab, CR and LF are trimmed; other whitespace stays.
    const auto blank = [](wchar_t c) { return c == L' ' || c == L'\t' || c == L'\r' || c == L'\n'; };
    while (!text.empty() && blank(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && blank(text.back()))
        text.remove_suffix(1);
    return text;
}

bool IsAddressCharacter(wchar_t c)
{
    return (c >= L'a' && c <= L'z') || (c >= L'A' && c <= L'Z') || (c >= L'0' && c <= L'9') || c == L'@' ||
           c == L'.' || c == L'-' || c == L'_';
}

}  // namespace

std::wstring CSMTPAddress::ToText() const
{
    if (name.empty())
        return address;
    return name + L" <" + address + L">";
}

std::string CSMTPAddress::ToHeader(std::wstring_view charset) const
{
    const std::string bare = utf::ToUtf8(mail_encoding::SingleLine(address));
    if (name.empty())
        return bare;
    return mail_encoding::HeaderText(name, charset) + " <" + bare + ">";
}

std::optional<CSMTPAddress> CSMTPAddress::Parse(std::wstring_view text)
{
    CSMTPAddress parsed;
    const size_t open = text.find(L'<');
    if (open != std::wstring_view::npos) {
        // This is the first ">" anywhere in the text, so "x> <a@b>" fails because it comes before
        // "<"; any text after ">" is ignored.
        const size_t close = text.find(L'>');
        if (close == std::wstring_view::npos || close < open)
            return std::nullopt;
        parsed.address = Trim(text.substr(open + 1, close - open - 1));
        parsed.name = Trim(text.substr(0, open));
    } else {
        parsed.address = Trim(text);
    }
    if (parsed.address.empty() || parsed.address.find(L'@') == std::wstring::npos)
        return std::nullopt;
    for (wchar_t c : parsed.address)
        if (!IsAddressCharacter(c))
            return std::nullopt;
    return parsed;
}

bool CSMTPAddress::IsSendable(std::wstring_view address)
{
    const size_t at = address.find(L'@');
    // Rejects "x", "@x" and "x@"; only the first "@" is checked for its position.
    if (at == std::wstring_view::npos || at == 0 || at + 1 == address.size())
        return false;
    for (wchar_t c : address) {
        if (c <= 32 || c >= 127)
            return false;
        if (std::wstring_view(L"<>\"(),;:\\[]").find(c) != std::wstring_view::npos)
            return false;
    }
    return true;
}
