#pragma once
// The text form of a configuration file (".qcf"): parsing, formatting and
// the value codecs. Nothing here touches the system, so all of it can be
// tested and fuzzed natively; CIniFile adds the file and the value kinds
// that need the system (times, passwords).
//
// Layout written: "QCF2", a comment header, then for each section an empty
// line, "[name]" and one "key=value" line per entry; lines end in CR LF.

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "config/IniSection.h"

class CIniText {
public:
    using Sections = std::vector<std::unique_ptr<CIniSection>>;

    static constexpr std::wstring_view kMagic = L"QCF2";

    // The file's bytes as text: a byte-order mark selects UTF-16LE,
    // UTF-16BE or UTF-8; without one the bytes are taken as UTF-8.
    static std::wstring Decode(std::span<const uint8_t> bytes);
    // UTF-16LE with a byte-order mark.
    static std::vector<uint8_t> Encode(std::wstring_view text);

    // Replaces sections with the file's content. False, with sections
    // emptied, when the first line is not exactly the magic.
    static bool Parse(std::wstring_view text, Sections& sections);
    // The whole file: header with the given export date and version text,
    // then the sections.
    static std::wstring Format(const Sections& sections, std::wstring_view exportDate,
                               std::wstring_view version);

    // Finds a section by name (letter case ignored); null when absent.
    static CIniSection* Find(const Sections& sections, std::wstring_view name);

    // Text values: a value that starts or ends with a blank, tab, apostrophe
    // or double quote is written inside one pair of double quotes, and
    // reading removes exactly that pair, so such values survive the trip.
    // Other values are read as files have always been read: blanks, tabs,
    // apostrophes and double quotes removed at both ends.
    static std::wstring QuoteValue(std::wstring_view value);
    static std::wstring UnquoteValue(std::wstring_view raw);

    // Binary values: two capital letters per byte, 'A' plus the low four
    // bits then 'A' plus the high four bits (0x3C is "MD"). Decoding stops
    // at the first pair that is not two letters 'A'..'P'.
    static std::wstring EncodeBinary(std::span<const uint8_t> bytes);
    static std::vector<uint8_t> DecodeBinary(std::wstring_view text);

    // Integers: decimal text; reading takes the leading optional sign and
    // digits after leading white space, 0 when there are none (as atoi).
    static std::wstring FormatInteger(int32_t value);
    static int32_t ParseInteger(std::wstring_view text);
};
