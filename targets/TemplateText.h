#pragma once
// The text of a template file from its bytes: a byte-order mark selects
// UTF-8 or UTF-16 (little- or big-endian); a file without one is UTF-8,
// which is what editors write today. Invalid bytes become U+FFFD.

#include <string>
#include <string_view>
#include <vector>

namespace template_text {

std::wstring Decode(std::string_view bytes);

// The lines of a text without their line ends (CR LF, LF or a lone CR). A
// final line end does not start another line.
std::vector<std::wstring> SplitLines(std::wstring_view text);

}  // namespace template_text
