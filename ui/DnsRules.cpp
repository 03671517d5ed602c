/*
 * Checks the DNS pages' input without any window. Each Check function tests the fields in a fixed
 * order and returns the first refusal, a message id with the field to focus, or nothing. Numbers
 * are parsed digit by digit against a limit, and names go through NameRefusal. A pasted key clause
 * is split into tokens and then matched against the form key NAME { statements } with an optional
 * final ";". The assistant's step functions pick Next and Back from the what page's choice and the
 * server page's zone box alone.
 */
#include "ui/DnsRules.h"

#include "config/ItemRules.h"
#include "ui/rc/DnsSheetsIds.h"
#include "ui/rc/SheetIds.h"
#include "util/NoCase.h"

namespace dns_rules {

namespace {

constexpr std::uint32_t kMaxPort = 65535;
constexpr std::uint32_t kMaxTtl = 0x7FFFFFFF;   // RFC 2181: TTLs use 31 bits

// Decimal digits only, at most the limit; nothing for anything else.
std::optional<std::uint32_t> ParseNumber(std::wstring_view text, std::uint32_t limit)
{
    // Empty text is refused here, so an empty port or TTL box fails.
    if (text.empty())
        return std::nullopt;
    std::uint64_t value = 0;
    for (wchar_t c : text) {
        if (c < L'0' || c > L'9')
            return std::nullopt;
        value = value * 10 + static_cast<std::uint64_t>(c - L'0');
        // Checked after every digit in 64 bits, so long input stops before it can overflow: with
        // limit 65535, "65536" fails on its last digit, while "0000080" gives 80.
        if (value > limit)
            return std::nullopt;
    }
    return static_cast<std::uint32_t>(value);
}

bool IsBlankOrComplete(const AddressInput& address)
{
    // A disabled box, an untouched control or all four fields pass; one to three filled fields are
    // refused.
    return !address.enabled || address.filledFields == 0 || address.filledFields == 4;
}

Check CheckName(const std::wstring& name, const std::vector<std::wstring>& others, unsigned blankId,
                unsigned takenId, Field field)
{
    if (const std::optional<unsigned> message = NameRefusal(name, others, blankId, takenId))
        return Refusal{*message, field};
    return std::nullopt;
}

}  // namespace

int NormalizeMethod(int method)
{
    // Only 0 through 7 are kept; for example 9 or -1 become kUnsecure.
    return method >= kUnsecure && method <= kTsigSha512 ? method : kUnsecure;
}

bool UsesKey(int method)
{
    // kGssTsig lies between kTsig and kTsigSha1 and is left out.
    return method == kTsig || (method >= kTsigSha1 && method <= kTsigSha512);
}

namespace {

// The words of a key clause: names, quoted strings (without their quotes)
// and the punctuation "{", "}" and ";". Comments are not expected in a
// pasted key and end the reading.
struct Token {
    enum Kind { Word, Quoted, Open, Close, End } kind;
    std::wstring text;
};

std::optional<std::vector<Token>> Tokenize(std::wstring_view text)
{
    // More than 64 tokens ends the parse, so a large clipboard text is not read in full.
    constexpr size_t kMaxTokens = 64;
    std::vector<Token> tokens;
    size_t i = 0;
    while (i < text.size()) {
        const wchar_t c = text[i];
        if (c == L' ' || c == L'\t' || c == L'\r' || c == L'\n') {
            ++i;
        } else if (c == L'{' || c == L'}' || c == L';') {
            tokens.push_back({c == L'{' ? Token::Open : c == L'}' ? Token::Close : Token::End, {}});
            ++i;
        } else if (c == L'"') {
            // An unclosed quote refuses the whole text; a backslash does not escape a quote.
            const size_t end = text.find(L'"', i + 1);
            if (end == std::wstring_view::npos)
                return std::nullopt;
            tokens.push_back({Token::Quoted, std::wstring(text.substr(i + 1, end - i - 1))});
            i = end + 1;
        } else {
            // A word ends at whitespace, punctuation or a quote, so "hmac-sha256;" gives the word
            // and then an End token.
            const size_t end = text.find_first_of(L" \t\r\n{};\"", i);
            const size_t stop = end == std::wstring_view::npos ? text.size() : end;
            tokens.push_back({Token::Word, std::wstring(text.substr(i, stop - i))});
            i = stop;
        }
        if (tokens.size() > kMaxTokens)
            return std::nullopt;
    }
    return tokens;
}

std::optional<int> MethodOfAlgorithm(std::wstring_view algorithm)
{
    static constexpr struct {
        std::wstring_view name;
        int method;
    } kAlgorithms[] = {
        {L"hmac-md5", kTsig},         {L"hmac-md5.sig-alg.reg.int", kTsig}, {L"hmac-sha1", kTsigSha1},
        {L"hmac-sha224", kTsigSha224}, {L"hmac-sha256", kTsigSha256},         {L"hmac-sha384", kTsigSha384},
        {L"hmac-sha512", kTsigSha512},
    };
    // Matched without regard to case; both MD5 spellings give kTsig, and any other name gives
    // nothing, which refuses the clause.
    for (const auto& known : kAlgorithms)
        if (EqualsNoCase(algorithm, known.name))
            return known.method;
    return std::nullopt;
}

}  // namespace

std::optional<KeyClause> ParseKeyClause(std::wstring_view text)
{
    const auto tokens = Tokenize(text);
    // Four tokens is the least that can hold key, the name, "{" and one more token.
    if (!tokens || tokens->size() < 4)
        return std::nullopt;
    const std::vector<Token>& t = *tokens;
    const bool nameToken = t[1].kind == Token::Word || t[1].kind == Token::Quoted;
    // The name may be quoted or bare but not empty, and "key" matches in any case.
    if (t[0].kind != Token::Word || !EqualsNoCase(t[0].text, L"key") || !nameToken || t[1].text.empty() ||
        t[2].kind != Token::Open)
        return std::nullopt;

    KeyClause key;
    key.name = t[1].text;
    std::optional<int> method;
    size_t i = 3;
    // Statements "algorithm NAME;" and "secret "TEXT";" up to the closing brace.
    while (i + 2 < t.size() && t[i].kind == Token::Word) {
        const Token& value = t[i + 1];
        if (t[i + 2].kind != Token::End || (value.kind != Token::Word && value.kind != Token::Quoted))
            return std::nullopt;
        if (EqualsNoCase(t[i].text, L"algorithm")) {
            method = MethodOfAlgorithm(value.text);
            if (!method)
                return std::nullopt;
        } else if (EqualsNoCase(t[i].text, L"secret")) {
            key.secret = value.text;
        } else {
            return std::nullopt;
        }
        i += 3;
    }
    // Both an algorithm and a non-empty secret are required; a missing algorithm is not taken as
    // the kTsig default of KeyClause.
    if (i >= t.size() || t[i].kind != Token::Close || !method || key.secret.empty())
        return std::nullopt;
    // Only the closing ";" may follow.
    if (t.size() - i > 2 || (t.size() - i == 2 && t[i + 1].kind != Token::End))
        return std::nullopt;
    key.method = *method;
    return key;
}

std::optional<unsigned> NameRefusal(const std::wstring& name, const std::vector<std::wstring>& others,
                                    unsigned blankId, unsigned takenId)
{
    if (name.empty())
        return blankId;
    if (!item_rules::IsValidName(name))
        return IDS_ITEM_NAME_INVALID;
    // Case is ignored, so "Home" is taken when "home" exists.
    if (IsNameTaken(name, others))
        return takenId;
    return std::nullopt;
}

bool IsNameTaken(std::wstring_view name, const std::vector<std::wstring>& others)
{
    for (const std::wstring& other : others)
        if (EqualsNoCase(name, other))
            return true;
    return false;
}

std::optional<std::uint32_t> ParsePort(std::wstring_view text)
{
    const std::optional<std::uint32_t> port = ParseNumber(text, kMaxPort);
    // Zero is refused separately because ParseNumber accepts it.
    if (!port || *port == 0)
        return std::nullopt;
    return port;
}

bool HasDomainPart(std::wstring_view server)
{
    const size_t at = server.find(L'@');
    // The @ must be present and not first: "a@b" and "a@" pass, while "@b" and "ab" do not.
    return at != std::wstring_view::npos && at > 0;
}

Check CheckAccount(const AccountInput& input, const std::vector<std::wstring>& others)
{
    if (Check name = CheckName(input.name, others, IDS_ACCOUNT_NAME_BLANK, IDS_ACCOUNT_EXISTS, Field::Name))
        return name;
    if (input.server.empty())
        return Refusal{IDS_SERVER_NAME_BLANK, Field::Server};
    if (!ParsePort(input.port)) {
        // "0" and an empty box are the port 0 of the message; other
        // numbers do not fit a port.
        const bool zero = input.port.find_first_not_of(L'0') == std::wstring::npos;
        return Refusal{zero ? unsigned{IDS_SERVER_PORT_ZERO} : unsigned{IDS_SERVER_PORT_RANGE}, Field::Port};
    }
    // Normalized first, so an unknown method is checked as unsecure and asks for no key.
    const int method = NormalizeMethod(input.method);
    if (UsesKey(method)) {
        if (input.keyName.empty())
            return Refusal{IDS_KEY_NAME_BLANK, Field::KeyName};
        if (input.keyValue.empty())
            return Refusal{IDS_KEY_VALUE_BLANK, Field::KeyValue};
    }
    if (method == kGssTsig && !HasDomainPart(input.server))
        return Refusal{IDS_GSS_SERVER_FORM, Field::Server};
    return std::nullopt;
}

Check CheckScreenName(const std::wstring& name, const std::vector<std::wstring>& others)
{
    return CheckName(name, others, IDS_SCREEN_NAME_BLANK, IDS_NAME_EXISTS, Field::ScreenName);
}

std::optional<std::uint32_t> ParseTtl(std::wstring_view text)
{
    return ParseNumber(text, kMaxTtl);
}

Check CheckZone(const ZoneInput& input, const std::vector<std::wstring>& others)
{
    if (Check name = CheckScreenName(input.screenName, others))
        return name;
    if (input.zone.empty())
        return Refusal{IDS_ZONE_NAME_BLANK, Field::Zone};
    // Only ASCII letters, digits and - . * @ pass; a space or an underscore is refused.
    if (input.zone.find_first_not_of(kZoneCharacters) != std::wstring::npos)
        return Refusal{IDS_ZONE_INVALID_CHARACTERS, Field::Zone};
    if (input.hostNames.empty() && !input.updateZone)
        return Refusal{IDS_HOST_NAMES_BLANK, Field::HostNames};
    if (!ParseTtl(input.ttl))
        return Refusal{IDS_TTL_INVALID, Field::Ttl};
    if (!IsBlankOrComplete(input.alternate))
        return Refusal{IDS_INVALID_IP_ADDRESS, Field::Alternate};
    if (!IsBlankOrComplete(input.offline))
        return Refusal{IDS_INVALID_IP_ADDRESS, Field::Offline};
    return std::nullopt;
}

std::optional<std::uint32_t> ParseDottedAddress(std::wstring_view text)
{
    std::uint32_t address = 0;
    for (int part = 0; part < 4; ++part) {
        // The last part runs to the end of the text, so any trailing characters make ParseNumber
        // fail; each part must be one to three characters.
        const size_t dot = part < 3 ? text.find(L'.') : text.size();
        if (dot == std::wstring_view::npos || dot == 0 || dot > 3)
            return std::nullopt;
        const std::optional<std::uint32_t> number = ParseNumber(text.substr(0, dot), 255);
        if (!number)
            return std::nullopt;
        address = address << 8 | *number;
        text.remove_prefix(part < 3 ? dot + 1 : dot);
    }
    return address;
}

std::wstring FormatDottedAddress(std::uint32_t address)
{
    std::wstring text;
    for (int shift = 24; shift >= 0; shift -= 8) {
        if (!text.empty())
            text += L'.';
        text += std::to_wstring(address >> shift & 0xFF);
    }
    return text;
}

std::wstring StatusMessage(const std::wstring& errorText, const std::wstring& securityPackage,
                           std::wstring_view suffixFormat)
{
    if (securityPackage.empty())
        return errorText;
    std::wstring suffix(suffixFormat);
    // Only the first %s is replaced; a format without one is appended as it stands.
    const size_t at = suffix.find(L"%s");
    if (at != std::wstring::npos)
        suffix.replace(at, 2, securityPackage);
    return errorText + suffix;
}

Step NextStep(Step from, const AssistantChoice& choice)
{
    switch (from) {
    case Step::What:
        return choice.newServer ? Step::Server : Step::Zone;
    case Step::Server:
        return choice.wantZone ? Step::Zone : Step::Confirm;
    // Zone and Confirm both lead to Confirm, so Next from the last page stays there.
    case Step::Zone:
    case Step::Confirm:
        break;
    }
    return Step::Confirm;
}

std::optional<Step> BackStep(Step from, const AssistantChoice& choice)
{
    switch (from) {
    case Step::What:
        return std::nullopt;
    case Step::Server:
        return Step::What;
    case Step::Zone:
        return choice.newServer ? Step::Server : Step::What;
    case Step::Confirm:
        // Mirrors NextStep: a new server without a zone reached Confirm from the server page, and
        // every other path came through the zone page.
        return choice.newServer && !choice.wantZone ? Step::Server : Step::Zone;
    }
    return std::nullopt;
}

std::optional<unsigned> CheckWhat(bool newServer, std::size_t accountCount)
{
    // A new server is always allowed; an existing one needs at least one account.
    if (!newServer && accountCount == 0)
        return IDS_CREATE_ACCOUNT_FIRST;
    return std::nullopt;
}

}  // namespace dns_rules
