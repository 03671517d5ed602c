/*
 * Slides the pattern along the text, trying each start where it still fits, and returns at the
 * first start where every character matches.
 */
#include "ddns/MatchPattern.h"

#include "util/NoCase.h"

bool MatchPattern(std::wstring_view text, std::wstring_view pattern)
{
    if (text.empty())
        return false;
    if (pattern.size() > text.size())
        return false;
    for (size_t start = 0; start + pattern.size() <= text.size(); ++start) {
        size_t i = 0;
        while (i < pattern.size() && (pattern[i] == L'#' || FoldCase(pattern[i]) == FoldCase(text[start + i])))
            ++i;
        if (i == pattern.size())
            return true;
    }
    return false;
}
