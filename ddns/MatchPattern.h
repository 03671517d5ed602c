#pragma once
// The pattern test of service answers: true when the pattern occurs
// anywhere in the text, letters compared without regard to case, with "#"
// in the pattern matching any one character. An empty text never matches;
// an empty pattern matches any other text.

#include <string_view>

bool MatchPattern(std::wstring_view text, std::wstring_view pattern);
