#pragma once
// The tags of template texts: "<Quorvex:" (any letter case), one letter,
// then anything up to the next "/>". "<Quorvex:i />" stands for the address
// being published; each kind of data item tells the value of a letter.
//
// Broken tags end the text: a prefix with no letter after it, or a letter
// with no "/>" after it, drops the rest of the text (the value of the
// letter is still written).

#include <functional>
#include <string>

namespace tags {

// The value of one tag letter, A-Z already lowered (CData::GetTagValue).
using ValueOf = std::function<std::wstring(wchar_t letter)>;

// Replaces every tag of text with its value.
void Expand(std::wstring& text, const ValueOf& valueOf);

}  // namespace tags
