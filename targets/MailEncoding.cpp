/*
 * Implements the mail encodings as free functions. CharsetBytes turns wide text into charset
 * bytes, which QuotedPrintable and HeaderText then encode. QuotedPrintable splits its input at CR
 * LF and passes each line to EncodeLine, which keeps each line within 76 characters.
 */
#include "targets/MailEncoding.h"

#include <cstdio>

#include "util/Utf.h"

namespace mail_encoding {

namespace {

constexpr char kHex[] = "0123456789ABCDEF";
constexpr size_t kMaxLine = 76;

void AppendHex(std::string& out, unsigned char byte)
{
    out += '=';
    out += kHex[byte >> 4];
    out += kHex[byte & 0x0F];
}

// Compares ASCII letters without regard to case, so "UTF-8" and "Utf8" both match; CharsetBytes
// treats every other name as Latin-1.
bool IsUtf8(std::wstring_view charset)
{
    std::wstring lower;
    for (wchar_t c : charset)
        lower += (c >= L'A' && c <= L'Z') ? static_cast<wchar_t>(c - L'A' + L'a') : c;
    return lower == L"utf-8" || lower == L"utf8";
}

// One line (without its line end) quoted-printable, broken into pieces of
// at most 76 characters.
void EncodeLine(std::string_view line, std::string& out)
{
    // The encoded units of the line: a character or an "=XX" triplet.
    std::string current;
    size_t lastBlank = std::string::npos;  // in current, just after a blank
    for (size_t i = 0; i < line.size(); ++i) {
        const auto byte = static_cast<unsigned char>(line[i]);
        // A blank stays literal only when more bytes follow it; a blank that ends the line is
        // encoded, so "a " becomes "a=20".
        const bool last = i + 1 == line.size();
        std::string unit;
        if ((byte == ' ' || byte == '\t') && !last)
            unit = static_cast<char>(byte);
        else if (byte >= 33 && byte <= 126 && byte != '=')
            unit = static_cast<char>(byte);
        else
            AppendHex(unit, byte);
        // Room is kept for the soft break's "=".
        if (current.size() + unit.size() > kMaxLine - 1) {
            // When the pending text holds a blank, the break goes after the last one and the text
            // that follows it moves to the next line; lastBlank > 0 prevents an empty first piece.
            // Without a blank, the break goes before the new unit, so an "=XX" is never split.
            if (lastBlank != std::string::npos && lastBlank > 0) {
                out.append(current, 0, lastBlank);
                out += "=\r\n";
                current.erase(0, lastBlank);
            } else {
                out += current;
                out += "=\r\n";
                current.clear();
            }
            lastBlank = std::string::npos;
        }
        current += unit;
        if (byte == ' ' || byte == '\t')
            lastBlank = current.size();
    }
    out += current;
}

}  // namespace

std::string CharsetBytes(std::wstring_view text, std::wstring_view charset)
{
    if (IsUtf8(charset))
        return utf::ToUtf8(text);
    std::string bytes;
    for (size_t i = 0; i < text.size();) {
        const char32_t c = utf::NextCodePoint(text, i);
        // A code point above 0xFF does not fit in Latin-1, so U+20AC becomes "?"; NextCodePoint
        // moves i past the character it reads.
        bytes += c <= 0xFF ? static_cast<char>(c) : '?';
    }
    return bytes;
}

std::string QuotedPrintable(std::string_view bytes)
{
    std::string out;
    while (true) {
        // When no CR LF is left, end is npos and substr takes the rest, so the last line is still
        // encoded; input that ends in CR LF gives an empty final line.
        const size_t end = bytes.find("\r\n");
        EncodeLine(bytes.substr(0, end), out);
        if (end == std::string_view::npos)
            break;
        out += "\r\n";
        bytes.remove_prefix(end + 2);
    }
    return out;
}

std::string HeaderText(std::wstring_view text, std::wstring_view charset)
{
    // SingleLine runs first, so the ASCII test and the encoding see blanks in place of control
    // characters.
    const std::wstring line = SingleLine(text);
    bool plain = true;
    for (wchar_t c : line)
        plain = plain && c < 128;
    if (plain)
        return utf::ToUtf8(line);
    // Each byte of the text in that charset is encoded; "é" in ISO-8859-1 becomes "=E9".
    std::string out = "=?" + utf::ToUtf8(charset) + "?Q?";
    for (char c : CharsetBytes(line, charset)) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte == ' ')
            out += '_';
        else if (byte < 33 || byte > 126 || byte == '=' || byte == '?' || byte == '_')
            AppendHex(out, byte);
        else
            out += c;
    }
    out += "?=";
    return out;
}

std::wstring SingleLine(std::wstring_view value)
{
    std::wstring line(value);
    for (wchar_t& c : line)
        if (c < 32 || c == 127)
            c = L' ';
    return line;
}

std::wstring NormaliseLineEnds(std::wstring_view text)
{
    std::wstring out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        // A CR that is followed by an LF is one line end, so "a\r\nb" keeps a single break.
        if (text[i] == L'\r') {
            if (i + 1 < text.size() && text[i + 1] == L'\n')
                ++i;
            out += L"\r\n";
        } else if (text[i] == L'\n') {
            out += L"\r\n";
        } else {
            out += text[i];
        }
    }
    return out;
}

std::string DotStuff(std::string_view stream)
{
    std::string out;
    out.reserve(stream.size());
    // Starts as true so that a dot at the very start of the stream is doubled too.
    bool lineStart = true;
    for (char c : stream) {
        if (lineStart && c == '.')
            out += '.';
        out += c;
        lineStart = c == '\n';
    }
    return out;
}

std::string FormatDate(const DateFields& date, int utcOffsetMinutes)
{
    static const char* const days[] = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
    static const char* const months[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                         "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    // The double modulo keeps each index inside its table: dayOfWeek -1 gives "Sat", and month 13
    // gives "Jan".
    const char* day = days[((date.dayOfWeek % 7) + 7) % 7];
    const char* month = months[((date.month - 1) % 12 + 12) % 12];
    const char sign = utcOffsetMinutes < 0 ? '-' : '+';
    // The sign is printed apart from the absolute value, split into hours and minutes: -330 gives
    // "-0530".
    const int offset = utcOffsetMinutes < 0 ? -utcOffsetMinutes : utcOffsetMinutes;
    char text[64];
    std::snprintf(text, sizeof text, "%s, %02d %s %04d %02d:%02d:%02d %c%02d%02d", day, date.day, month, date.year,
                  date.hour, date.minute, date.second, sign, offset / 60 % 100, offset % 60);
    return text;
}

}  // namespace mail_encoding
