/*
 * Parses addresses to host-order 32-bit values, so validity, private ranges and the user's
 * patterns are all checked as integer comparisons. IsAcceptable chains these three checks, and
 * ExtractAddress applies it to each digit run of a page's text. DecideCheck and DecideRetry take
 * every flag as an argument, so the caller keeps all state. The command and page builders pass the
 * address through SafeAddressText before putting it in place of the tag.
 */
#include "detection/DetectionRules.h"
#include "util/DigitValue.h"
#include "util/Trim.h"

#include <algorithm>
#include <array>

namespace detection_rules {

namespace {

constexpr std::wstring_view kAddressTag = L"%ipaddr";

bool IsBlank(wchar_t c)
{
    return c == L' ' || c == L'\t' || c == L'\r' || c == L'\n';
}

using text::Trim;

// Appends the text between matches and the replacement in turn. The search resumes after each
// match, so text brought in by the replacement is never searched again.
std::wstring ReplaceAll(std::wstring_view text, std::wstring_view what, std::wstring_view with)
{
    std::wstring result;
    size_t start = 0;
    for (size_t found; (found = text.find(what, start)) != std::wstring_view::npos; start = found + what.size()) {
        result.append(text.substr(start, found - start));
        result.append(with);
    }
    result.append(text.substr(start));
    return result;
}

// One part of a dotted address in C notation; nothing on a bad digit or
// overflow beyond 32 bits.
std::optional<std::uint32_t> ParsePart(std::wstring_view part)
{
    if (part.empty())
        return std::nullopt;
    // A lone "0" stays decimal because both prefix checks need two characters. "0x" with nothing
    // after it fails. A "0" followed by digits is dropped and the rest is read as octal, so "017"
    // gives 15 and "08" fails on the digit 8.
    unsigned base = 10;
    if (part.size() > 1 && part[0] == L'0' && (part[1] == L'x' || part[1] == L'X')) {
        base = 16;
        part.remove_prefix(2);
        if (part.empty())
            return std::nullopt;
    } else if (part.size() > 1 && part[0] == L'0') {
        base = 8;
        part.remove_prefix(1);
    }
    std::uint64_t value = 0;
    for (wchar_t c : part) {
        const unsigned digit = DigitValue(c);
        if (digit >= base)
            return std::nullopt;
        value = value * base + digit;
        // The check runs after every digit in 64 bits, so the value cannot wrap before it is
        // tested.
        if (value > 0xFFFFFFFFu)
            return std::nullopt;
    }
    return static_cast<std::uint32_t>(value);
}

struct Pattern {
    std::uint32_t mask = 0;
    std::uint32_t value = 0;
};

// "*" stands for any value of its part: the mask clears the bits that
// differ between the pattern read with 0 and with 255 in its place.
std::optional<Pattern> ParsePattern(std::wstring_view text)
{
    const auto low = ParseDotted(ReplaceAll(text, L"*", L"0"));
    const auto high = ParseDotted(ReplaceAll(text, L"*", L"255"));
    if (!low || !high)
        return std::nullopt;
    return Pattern{~(*low ^ *high), *low & *high};
}

bool IsTokenChar(wchar_t c)
{
    return (c >= L'0' && c <= L'9') || c == L'.' || c == L'-' || c == L'*';
}

}  // namespace

std::optional<std::uint32_t> ParseValidAddress(std::wstring_view text)
{
    if (text.size() <= 6)
        return std::nullopt;
    std::uint32_t address = 0;
    int parts = 0;
    size_t start = 0;
    // Each pass takes the text up to the next dot. After the last part, start passes the end and
    // the loop stops. A trailing dot leaves an empty part, which fails.
    while (start <= text.size()) {
        size_t end = text.find(L'.', start);
        if (end == std::wstring_view::npos)
            end = text.size();
        const std::wstring_view part = text.substr(start, end - start);
        // Parts are counted before their digits are read, so a fifth part is refused before it is
        // parsed.
        if (part.empty() || ++parts > 4)
            return std::nullopt;
        unsigned value = 0;
        for (wchar_t c : part) {
            if (c < L'0' || c > L'9')
                return std::nullopt;
            value = value * 10 + static_cast<unsigned>(c - L'0');
            if (value > 255)
                return std::nullopt;
        }
        // The classic conversion reads a leading 0 as octal: both readings
        // must agree ("010" is 8 there, 10 here).
        if (part.size() > 1 && part[0] == L'0' && ParsePart(part) != std::optional<std::uint32_t>(value))
            return std::nullopt;
        address = (address << 8) | value;
        start = end + 1;
    }
    if (parts != 4 || address == 0 || address >= 0xE0000000u)
        return std::nullopt;
    return address;
}

bool IsValidAddress(std::wstring_view text)
{
    return ParseValidAddress(text).has_value();
}

std::wstring FormatAddress(std::uint32_t address)
{
    return std::to_wstring(address >> 24) + L'.' + std::to_wstring((address >> 16) & 0xFF) + L'.' +
           std::to_wstring((address >> 8) & 0xFF) + L'.' + std::to_wstring(address & 0xFF);
}

std::optional<std::uint32_t> ParseDotted(std::wstring_view text)
{
    std::array<std::uint32_t, 4> parts{};
    size_t count = 0;
    size_t start = 0;
    while (true) {
        size_t end = text.find(L'.', start);
        if (end == std::wstring_view::npos)
            end = text.size();
        // A fifth part fails here, before ParsePart sees it.
        if (count == parts.size())
            return std::nullopt;
        const auto part = ParsePart(text.substr(start, end - start));
        if (!part)
            return std::nullopt;
        parts[count++] = *part;
        if (end == text.size())
            break;
        start = end + 1;
    }
    // The last part fills the bytes that the earlier ones leave.
    std::uint32_t address = 0;
    // "1.2.3" gives parts 1, 2 and 3. The first two fill bytes 24 and 16, and the last may use the
    // remaining 16 bits, which gives 0x01020003. A leading part above 255 fails.
    for (size_t i = 0; i + 1 < count; ++i) {
        if (parts[i] > 255)
            return std::nullopt;
        address |= parts[i] << (24 - 8 * i);
    }
    // A single part has all 32 bits, so the shift, which would be undefined at 32, is skipped.
    const unsigned restBits = 32 - 8 * static_cast<unsigned>(count - 1);
    if (restBits < 32 && parts[count - 1] >> restBits)
        return std::nullopt;
    return address | parts[count - 1];
}

bool IsPrivate(std::uint32_t address)
{
    static constexpr std::uint32_t ranges[][2] = {
        {0x00000000u, 0x00FFFFFFu}, {0x0A000000u, 0x0AFFFFFFu}, {0x7F000000u, 0x7FFFFFFFu},
        {0xA9FE0000u, 0xA9FEFFFFu}, {0xAC100000u, 0xAC1FFFFFu}, {0xC0A80000u, 0xC0A8FFFFu},
        {0xFF000000u, 0xFFFFFFFFu},
    };
    // Both ends of each range are inclusive.
    return std::any_of(std::begin(ranges), std::end(ranges),
                       [address](const auto& range) { return address >= range[0] && address <= range[1]; });
}

std::wstring NormalizeExclusions(std::wstring_view list)
{
    std::wstring result;
    for (size_t i = 0; i < list.size(); ++i) {
        if (list[i] != L'-') {
            result.push_back(list[i]);
            continue;
        }
        while (!result.empty() && (IsBlank(result.back()) || result.back() == L'-'))
            result.pop_back();
        while (i + 1 < list.size() && (IsBlank(list[i + 1]) || list[i + 1] == L'-'))
            ++i;
        if (i + 1 < list.size())
            result.push_back(L'-');
    }
    return result;
}

bool IsExcluded(std::wstring_view list, std::uint32_t address)
{
    size_t i = 0;
    while (i < list.size()) {
        // Tokens are runs of digits, dots, dashes and stars. Any other character, such as ";", ","
        // or a blank, only separates them.
        if (!IsTokenChar(list[i])) {
            ++i;
            continue;
        }
        size_t end = i;
        while (end < list.size() && IsTokenChar(list[end]))
            ++end;
        const std::wstring_view token = list.substr(i, end - i);
        i = end;
        const size_t dash = token.find(L'-');
        if (dash == std::wstring_view::npos) {
            const auto pattern = ParsePattern(token);
            if (pattern && (address & pattern->mask) == pattern->value)
                return true;
            continue;
        }
        const auto low = ParsePattern(token.substr(0, dash));
        const auto high = ParsePattern(token.substr(dash + 1));
        if (low && high && (address & low->mask) >= low->value && high->value >= (address & high->mask))
            return true;
    }
    return false;
}

bool IsAcceptable(std::wstring_view address, bool acceptPrivate, std::wstring_view exclusions)
{
    const auto value = ParseValidAddress(address);
    if (!value)
        return false;
    // The private test runs before the exclusion list, and an empty list skips the scan.
    if (!acceptPrivate && IsPrivate(*value))
        return false;
    return exclusions.empty() || !IsExcluded(exclusions, *value);
}

std::optional<std::wstring> ExtractAddress(std::wstring_view text, bool acceptPrivate, std::wstring_view exclusions)
{
    constexpr std::wstring_view runCharacters = L"0123456789.";
    size_t start = text.find_first_of(runCharacters);
    while (start != std::wstring_view::npos) {
        size_t end = text.find_first_not_of(runCharacters, start);
        if (end == std::wstring_view::npos)
            end = text.size();
        std::wstring_view run = text.substr(start, end - start);
        while (!run.empty() && run.back() == L'.')
            run.remove_suffix(1);
        while (!run.empty() && run.front() == L'.')
            run.remove_prefix(1);
        if (IsAcceptable(run, acceptPrivate, exclusions))
            return std::wstring(run);
        // The next run starts after this one ends, so an address is never taken from the middle of
        // a longer run.
        start = text.find_first_of(runCharacters, end);
    }
    return std::nullopt;
}

bool IsAcceptedInterfaceType(std::uint32_t type)
{
    static constexpr std::uint32_t types[] = {6, 7, 8, 9, 10, 15, 26, 37, 55, 62, 69, 71, 115, 117, 134, 138};
    // An exact match against a fixed list of type codes; any code not listed is refused.
    return std::find(std::begin(types), std::end(types), type) != std::end(types);
}

std::wstring MacText(const std::uint8_t* bytes, std::size_t count)
{
    static constexpr wchar_t digits[] = L"0123456789ABCDEF";
    std::wstring text;
    for (size_t i = 0; i < count; ++i) {
        if (i)
            text.push_back(L'-');
        // The high nibble comes first, in upper-case hex, so the byte 0x1A becomes "1A".
        text.push_back(digits[bytes[i] >> 4]);
        text.push_back(digits[bytes[i] & 0x0F]);
    }
    return text;
}

std::wstring AdapterName(bool haveAdapterList, std::wstring_view friendlyName, bool severalAddresses, int index,
                         std::wstring_view baseName, int ordinal)
{
    if (haveAdapterList) {
        std::wstring name(friendlyName);
        // An index of 0 gives " @1". An ordinal of 1 adds nothing, and 2 gives "base 2".
        if (severalAddresses)
            name += L" @" + std::to_wstring(index + 1);
        return name;
    }
    std::wstring name(baseName);
    if (ordinal > 1)
        name += L' ' + std::to_wstring(ordinal);
    return name;
}

std::vector<std::wstring> ParseMacPresets(std::wstring_view text)
{
    std::vector<std::wstring> presets;
    size_t start = 0;
    // The test uses "<=" so that a last line without a line break is still read. A "\r\n" pair
    // leaves an empty line in between, which is skipped.
    while (start <= text.size()) {
        size_t end = text.find_first_of(L"\r\n", start);
        if (end == std::wstring_view::npos)
            end = text.size();
        const std::wstring_view line = Trim(text.substr(start, end - start));
        start = end + 1;
        if (line.empty() || line.front() == L';')
            continue;
        // Lower-case hex letters and blanks fail this test, so such lines are dropped without
        // notice.
        if (line.find_first_not_of(L"0123456789ABCDEF:-") == std::wstring_view::npos)
            presets.emplace_back(line);
    }
    return presets;
}

CheckOutcome DecideCheck(bool connected, bool haveAddress, std::wstring_view stored, std::wstring_view fresh)
{
    // A connection that is down reports only coming up. One that is up with no address went down,
    // and one that is up with an address is compared with the stored text.
    if (!connected)
        return haveAddress ? CheckOutcome::Connected : CheckOutcome::None;
    if (!haveAddress)
        return CheckOutcome::Disconnected;
    return stored == fresh ? CheckOutcome::None : CheckOutcome::AddressChanged;
}

RetryDecision DecideRetry(bool connected, std::size_t failedOffHold, bool limited, int attempt, int maxAttempts,
                          bool timerRunning)
{
    RetryDecision decision;
    if (!connected || failedOffHold == 0)
        return decision;
    // With a limit of 3, attempt 3 stops the retries and sets the attempt number back to 1.
    // Attempt 2 goes on retrying.
    if (limited && attempt >= maxAttempts) {
        decision.resetAttempts = true;
        return decision;
    }
    decision.retry = true;
    // A timer that is already running is kept, not restarted.
    decision.startTimer = !timerRunning;
    return decision;
}

std::wstring SafeAddressText(std::wstring_view address)
{
    if (IsValidAddress(address))
        return std::wstring(address);
    // Any text that is not a valid address loses every double quote and blank, so it cannot close
    // a quoted argument or split into more arguments.
    std::wstring text;
    for (wchar_t c : address)
        if (c != L'"' && !IsBlank(c))
            text.push_back(c);
    return text;
}

std::vector<Command> SplitCommands(std::wstring_view list, std::wstring_view address)
{
    const std::wstring substitute = SafeAddressText(address);
    std::vector<Command> commands;
    size_t start = 0;
    // The test uses "<=" so that the part after the last ";" is read. An empty list gives one
    // empty part, which is skipped.
    while (start <= list.size()) {
        size_t end = list.find(L';', start);
        if (end == std::wstring_view::npos)
            end = list.size();
        const std::wstring_view part = Trim(list.substr(start, end - start));
        start = end + 1;
        if (part.empty())
            continue;
        Command command;
        std::wstring_view rest;
        // If the closing quote is missing, the rest of the part becomes the program and there are
        // no parameters.
        if (part.front() == L'"') {
            const size_t close = part.find(L'"', 1);
            if (close == std::wstring_view::npos) {
                command.program = part.substr(1);
            } else {
                command.program = part.substr(1, close - 1);
                rest = part.substr(close + 1);
            }
        } else {
            // Unquoted, the program runs up to the first blank. For "run.exe /ip %ipaddr", the
            // parameters are "/ip" followed by the substituted address.
            size_t blank = 0;
            while (blank < part.size() && !IsBlank(part[blank]))
                ++blank;
            command.program = part.substr(0, blank);
            rest = part.substr(blank);
        }
        // Only the parameters are substituted, never the program.
        command.parameters = ReplaceAll(Trim(rest), kAddressTag, substitute);
        // An empty program, as from a part starting with two double quotes, drops the whole part.
        if (!command.program.empty())
            commands.push_back(std::move(command));
    }
    return commands;
}

std::vector<std::wstring> SplitUrls(std::wstring_view list, std::wstring_view address)
{
    const std::wstring substitute = SafeAddressText(address);
    std::vector<std::wstring> urls;
    size_t i = 0;
    while (i < list.size()) {
        // Commas and blanks are both separators, and runs of them yield no empty entries.
        if (list[i] == L',' || IsBlank(list[i])) {
            ++i;
            continue;
        }
        size_t end = i;
        while (end < list.size() && list[end] != L',' && !IsBlank(list[end]))
            ++end;
        urls.push_back(ReplaceAll(list.substr(i, end - i), kAddressTag, substitute));
        i = end;
    }
    return urls;
}

}  // namespace detection_rules
