#pragma once
// The encodings of a mail message: the bytes of a text in a charset,
// quoted-printable bodies, encoded words in headers, header values kept on
// one line, the date header, and dot-stuffing of the stream sent after DATA.

#include <string>
#include <string_view>

namespace mail_encoding {

// The text's bytes in the charset: UTF-8 for "utf-8" (any letter case),
// else ISO 8859-1, where a character beyond it becomes "?".
std::string CharsetBytes(std::wstring_view text, std::wstring_view charset);

// Quoted-printable (RFC 2045) of bytes whose lines end in CR LF: printable
// ASCII but "=" as it is, everything else as "=XX"; a blank or tab before a
// line end encoded too; lines longer than 76 characters broken with soft
// line breaks "=" CR LF, after a blank where there is one in reach, never
// inside an "=XX".
std::string QuotedPrintable(std::string_view bytes);

// A header text: as it is when plain ASCII, else one encoded word
// "=?charset?Q?...?=" (a blank as "_"; "=", "?", "_", control characters
// and bytes above 127 as "=XX").
std::string HeaderText(std::wstring_view text, std::wstring_view charset);

// A header value never spans lines: every CR, LF and other control
// character becomes a blank, so that no value can start a header of its own.
std::wstring SingleLine(std::wstring_view value);

// CR LF for every line end: CR LF, a lone CR and a lone LF.
std::wstring NormaliseLineEnds(std::wstring_view text);

// The stream after DATA as sent: every line that starts with "." gets a
// second one. Lines end in CR LF.
std::string DotStuff(std::string_view stream);

// The date header's text in English: "Sat, 12 Dec 2026 09:05:00 +0100".
// utcOffsetMinutes: local time minus UTC.
struct DateFields {
    int year, month, day, dayOfWeek, hour, minute, second;  // month 1..12, dayOfWeek 0 = Sunday
};
std::string FormatDate(const DateFields& date, int utcOffsetMinutes);

}  // namespace mail_encoding
