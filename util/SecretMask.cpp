#include "util/SecretMask.h"

#include <algorithm>

namespace {

bool IsLineEnd(wchar_t c) { return c == L'\r' || c == L'\n'; }

wchar_t AsciiLower(wchar_t c) { return c >= L'A' && c <= L'Z' ? static_cast<wchar_t>(c - L'A' + L'a') : c; }

// Position of a lower-case ASCII word in text, in any case, or npos.
size_t FindNoCase(std::wstring_view text, std::wstring_view lowerWord, size_t from)
{
    auto found = std::search(text.begin() + static_cast<std::ptrdiff_t>(from), text.end(), lowerWord.begin(),
                             lowerWord.end(), [](wchar_t a, wchar_t b) { return AsciiLower(a) == b; });
    return found == text.end() ? std::wstring_view::npos : static_cast<size_t>(found - text.begin());
}

// "Authorization:" also finds the end of "Proxy-Authorization:".
void MaskAuthorizationValues(std::wstring& text)
{
    constexpr std::wstring_view kHeader = L"authorization:";
    size_t pos = 0;
    while ((pos = FindNoCase(text, kHeader, pos)) != std::wstring::npos) {
        size_t start = pos + kHeader.size();
        while (start < text.size() && (text[start] == L' ' || text[start] == L'\t'))
            ++start;
        size_t end = start;
        while (end < text.size() && !IsLineEnd(text[end]))
            ++end;
        if (end > start)
            text.replace(start, end - start, kSecretMask);
        pos = start;
    }
}

// The authority of a URL ends at the path, query, fragment or a blank.
bool EndsAuthority(wchar_t c)
{
    return c == L'/' || c == L'?' || c == L'#' || c == L' ' || c == L'\t' || IsLineEnd(c);
}

void MaskUrlPasswords(std::wstring& text)
{
    constexpr std::wstring_view kSchemeEnd = L"://";
    size_t pos = 0;
    while ((pos = text.find(kSchemeEnd, pos)) != std::wstring::npos) {
        size_t start = pos + kSchemeEnd.size();
        size_t end = start;
        while (end < text.size() && !EndsAuthority(text[end]))
            ++end;
        std::wstring_view authority = std::wstring_view(text).substr(start, end - start);
        size_t at = authority.rfind(L'@');
        size_t colon = authority.substr(0, at == std::wstring_view::npos ? 0 : at).find(L':');
        if (colon != std::wstring_view::npos && colon + 1 < at)
            text.replace(start + colon + 1, at - colon - 1, kSecretMask);
        pos = start;
    }
}

template <typename Secrets>
std::wstring MaskEach(std::wstring_view text, const Secrets& secrets)
{
    std::wstring masked;
    masked.reserve(text.size());
    size_t pos = 0;
    while (pos < text.size()) {
        size_t longest = 0;
        for (std::wstring_view secret : secrets) {
            if (secret.size() > longest && text.substr(pos).starts_with(secret))
                longest = secret.size();
        }
        if (longest > 0) {
            masked += kSecretMask;
            pos += longest;
        } else {
            masked += text[pos++];
        }
    }
    return masked;
}

}  // namespace

std::wstring MaskSecrets(std::wstring_view text, std::initializer_list<std::wstring_view> secrets)
{
    return MaskEach(text, secrets);
}

std::wstring MaskSecrets(std::wstring_view text, const std::vector<std::wstring>& secrets)
{
    return MaskEach(text, secrets);
}

std::wstring MaskCredentials(std::wstring_view text)
{
    std::wstring masked(text);
    MaskAuthorizationValues(masked);
    MaskUrlPasswords(masked);
    return masked;
}
