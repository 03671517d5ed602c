/*
 * Turns the outcome of a dynamic DNS HTTP request into update statuses, first from the transport
 * error or HTTP status and then from the answer text matched against the section's patterns. It
 * also reads meta tag values from an HTML answer and builds the Basic authorization header. All
 * functions keep no state.
 */
#include "ddns/HttpAnswer.h"

#include "ddns/HttpServiceInformation.h"
#include "ddns/MatchPattern.h"
#include "util/Base64.h"
#include "util/NoCase.h"

namespace http_answer {

namespace {

// Attribute keys and values are kept up to this many characters.
constexpr size_t kMaxAttribute = 49;

bool IsOneOf(uint32_t value, std::initializer_list<uint32_t> set)
{
    for (uint32_t item : set)
        if (item == value)
            return true;
    return false;
}

// Between attributes: quotes, white space and the "/" of "<meta ... />".
bool IsSkipped(wchar_t c)
{
    return c == L'"' || c == L' ' || c == L'\t' || c == L'\r' || c == L'\n' || c == L'/';
}

bool IsBlank(wchar_t c)
{
    return c == L' ' || c == L'\t' || c == L'\r' || c == L'\n';
}

}  // namespace

int ResultFromTransport(uint32_t lastError, int httpStatus)
{
    // An error of 0 means an answer arrived, so its HTTP status decides. A status of 200 to 202
    // gives 26. A 408 gives 6, the same as the first error group below. Any other 4xx gives -22,
    // and any other status, such as 3xx or 5xx, gives 22.
    if (lastError == 0) {
        if (httpStatus >= 200 && httpStatus <= 202)
            return 26;
        if (httpStatus == 401)
            return -12;
        if (httpStatus == 408)
            return 6;
        if (httpStatus >= 400 && httpStatus <= 499)
            return -22;
        return 22;
    }
    // Error codes are mapped in groups, and any code that is not listed gives 3.
    if (IsOneOf(lastError, {12002, 12017}))
        return 6;
    if (lastError == 8)
        return 2;
    if (lastError == 1223)
        return 23;
    if (IsOneOf(lastError, {12007, 12029, 12030, 12031, 12164}))
        return 5;
    if (IsOneOf(lastError, {12037, 12038, 12055, 12056, 12057, 12169, 12170}))
        return 16;
    return 3;
}

bool FindMetaContent(std::wstring_view html, std::wstring_view name, std::wstring& content)
{
    content.clear();
    // Tags are found in the folded copy, but attributes are read from html at the same positions.
    // This relies on folding keeping every character at its place.
    const std::wstring folded = FoldCase(html);
    size_t pos = 0;
    while (true) {
        const size_t tag = folded.find(L"<meta", pos);
        if (tag == std::wstring::npos)
            return false;
        // This skips "<meta" and the character after it, usually the blank before the first
        // attribute.
        pos = tag + 6;  // "<meta" and the character after it
        std::wstring tagName, tagContent;
        while (true) {
            while (pos < html.size() && IsSkipped(html[pos]))
                ++pos;
            if (pos >= html.size())
                return false;
            // Name and content are collected before ">", so they may come in either order. A tag
            // whose name does not match is left for the next one.
            if (html[pos] == L'>') {
                if (EqualsNoCase(tagName, name)) {
                    content = tagContent;
                    return true;
                }
                break;
            }
            // A key ends at a quote, blank, "=" or ">". An unclosed tag or quote ends the whole
            // search with false.
            const size_t keyEnd = html.find_first_of(L"\" =>\t\r\n", pos);
            if (keyEnd == std::wstring_view::npos)
                return false;
            const std::wstring_view key = html.substr(pos, std::min(keyEnd - pos, kMaxAttribute));
            pos = keyEnd;
            while (pos < html.size() && (IsBlank(html[pos]) || html[pos] == L'='))
                ++pos;
            size_t valueEnd;
            std::wstring_view value;
            if (pos < html.size() && html[pos] == L'"') {
                valueEnd = html.find(L'"', pos + 1);
                if (valueEnd == std::wstring_view::npos)
                    return false;
                value = html.substr(pos + 1, valueEnd - pos - 1);
                pos = valueEnd + 1;
            } else {
                valueEnd = html.find_first_of(L" >\t\r\n", pos);
                if (valueEnd == std::wstring_view::npos)
                    return false;
                value = html.substr(pos, valueEnd - pos);
                pos = valueEnd;
            }
            // A content longer than 49 characters comes back with only its first 49.
            value = value.substr(0, std::min(value.size(), kMaxAttribute));
            if (EqualsNoCase(key, L"content"))
                tagContent = value;
            else if (EqualsNoCase(key, L"name"))
                tagName = value;
        }
        // The break leaves pos on ">", so this moves past it before the next "<meta" search.
        pos += 1;
    }
}

int ClassifyAnswer(const CHttpServiceInformation& section, std::wstring_view answer)
{
    // Patterns are tried in their listed order, and the first match decides even when a later one
    // would also match.
    if (section.responses.empty())
        return 26;
    for (const CResponse& response : section.responses)
        if (MatchPattern(answer, response.pattern))
            return response.result;
    return 22;
}

std::wstring BasicCredentials(std::wstring_view login, std::wstring_view password)
{
    if (password.empty())
        return std::wstring(login);
    if (login.empty())
        return std::wstring(password);
    return std::wstring(login) + L":" + std::wstring(password);
}

std::wstring BuildBasicAuthorization(std::string_view credentials)
{
    if (credentials.empty())
        return {};
    // The credentials arrive as bytes, so their encoding is chosen by the caller. The Base64 text
    // is ASCII, so it widens one character at a time.
    const std::string encoded = CBase64::Encode(credentials);
    return L"Authorization: Basic " + std::wstring(encoded.begin(), encoded.end()) + L"\r\n\r\n";
}

}  // namespace http_answer
