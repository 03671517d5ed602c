/*
 * Turns template bytes into wide text, choosing a decoder from the leading byte-order mark, and
 * splits that text into lines.
 */
#include "targets/TemplateText.h"

#include "util/Utf.h"

namespace template_text {

namespace {

std::wstring DecodeUtf16(std::string_view bytes, bool bigEndian)
{
    std::u16string units;
    units.reserve(bytes.size() / 2);
    // Each byte pair forms one unit: bytes 0x41 0x00 give 0x0041 little-endian and 0x4100
    // big-endian.
    for (size_t i = 0; i + 1 < bytes.size(); i += 2) {
        const auto first = static_cast<unsigned char>(bytes[i]);
        const auto second = static_cast<unsigned char>(bytes[i + 1]);
        units.push_back(static_cast<char16_t>(bigEndian ? (first << 8 | second) : (second << 8 | first)));
    }
    std::wstring text = utf::FromUtf16(units);
    // An odd count leaves one byte unpaired. The loop skips it, and one replacement character
    // stands in its place.
    if (bytes.size() % 2 != 0)
        utf::AppendCodePoint(text, utf::kReplacement);  // half a unit at the end
    return text;
}

}  // namespace

std::wstring Decode(std::string_view bytes)
{
    // The mark is cut off before decoding, so it never appears in the text.
    if (bytes.starts_with("\xEF\xBB\xBF"))
        return utf::FromUtf8(bytes.substr(3));
    if (bytes.starts_with("\xFF\xFE"))
        return DecodeUtf16(bytes.substr(2), false);
    if (bytes.starts_with("\xFE\xFF"))
        return DecodeUtf16(bytes.substr(2), true);
    return utf::FromUtf8(bytes);
}

std::vector<std::wstring> SplitLines(std::wstring_view text)
{
    std::vector<std::wstring> lines;
    size_t start = 0;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] != L'\r' && text[i] != L'\n')
            continue;
        lines.emplace_back(text.substr(start, i - start));
        // CR LF counts as one line end: "a\r\nb\rc\n" gives "a", "b" and "c", while "a\n\nb" keeps
        // an empty middle line.
        if (text[i] == L'\r' && i + 1 < text.size() && text[i + 1] == L'\n')
            ++i;
        start = i + 1;
    }
    if (start < text.size())
        lines.emplace_back(text.substr(start));
    return lines;
}

}  // namespace template_text
