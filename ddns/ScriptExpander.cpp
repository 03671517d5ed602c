/*
 * Expands one template in a single left-to-right pass, building the sent text and its masked
 * display copy side by side through Append. "%", "$" and "<cr>" are swapped for host values or a
 * line break. "@name(arg)" first expands its argument recursively, one level deeper, then applies
 * Call to the result. Every secret value passed to Append is also added to m_secrets, which keeps
 * growing over all Expand calls on one expander, duplicates included. Any marker that does not
 * form a valid item is copied as plain text.
 */
#include "ddns/ScriptExpander.h"

#include "ddns/Parameter.h"
#include "ddns/ScriptHost.h"
#include "util/Md5.h"
#include "util/NoCase.h"
#include "util/SecretMask.h"
#include "util/Sha2.h"
#include "util/Trim.h"

namespace {

// Arguments nest; deeper calls than this are left as text.
constexpr int kMaxNesting = 32;

// Only ASCII letters and digits count, so any other character between "@" and "(" makes the "@"
// plain text.
bool IsNameChar(wchar_t c)
{
    return (c >= L'a' && c <= L'z') || (c >= L'A' && c <= L'Z') || (c >= L'0' && c <= L'9');
}

// Variables whose value is a password or is computed from one.
bool IsSecretKind(int kind)
{
    return kind == param_kind::kPassword || kind == param_kind::kPasswordHash || kind == param_kind::kMd5Password;
}

using text::Trim;

}  // namespace

// Starts at depth 0. The overall secret flag is not used here, because Append has already masked
// each secret part in `display`.
CScriptExpander::Result CScriptExpander::Expand(std::wstring_view templateText)
{
    Result out;
    bool secret = false;
    Expand(templateText, out, secret, 0);
    return out;
}

// An empty secret is neither masked nor recorded, so the display shows no mask where nothing was
// inserted.
void CScriptExpander::Append(Result& out, const std::wstring& value, bool secret)
{
    out.text += value;
    if (secret && !value.empty()) {
        out.display += kSecretMask;
        m_secrets.push_back(value);
    } else {
        out.display += value;
    }
}

size_t CScriptExpander::ParameterNameEnd(std::wstring_view text, size_t start)
{
    // For "$user@x" the name ends at "@" and is "user". When `start` is already on a delimiter,
    // `start` is returned, which the caller reads as an empty name.
    const size_t end = text.find_first_of(L" %@<$()", start);
    return end == std::wstring_view::npos ? text.size() : end;
}

bool CScriptExpander::ParseCall(std::wstring_view text, size_t pos, std::wstring_view& name,
                                std::wstring_view& argument, size_t& end)
{
    // The name is the trimmed text between "@" and the first "(". It may be empty, and Call then
    // returns the argument itself.
    const size_t open = text.find(L'(', pos + 1);
    if (open == std::wstring_view::npos)
        return false;
    name = Trim(text.substr(pos + 1, open - pos - 1));
    for (wchar_t c : name) {
        if (!IsNameChar(c))
            return false;  // "user@example.com (...)" is no call
    }
    // Nesting is counted so the argument can hold parentheses. For "@sha256(a(b)c)" the level goes
    // 1, 2, 1, 0, and the argument is "a(b)c".
    int level = 0;
    for (size_t i = open; i < text.size(); ++i) {
        if (text[i] == L'(') {
            ++level;
        } else if (text[i] == L')' && --level == 0) {
            argument = text.substr(open + 1, i - open - 1);
            end = i + 1;
            return true;
        }
    }
    return false;  // unbalanced: the "@" stays as it is
}

std::wstring CScriptExpander::Call(std::wstring_view name, const std::wstring& argument)
{
    // Only an empty name gives back the argument unchanged.
    if (name.empty())
        return argument;
    if (EqualsNoCase(name, L"gnudip")) {
        // The argument is not used here. The MD5 hex of the narrowed password, a ".", and the
        // challenge are hashed again with MD5, giving the lower-case hex of the second digest.
        const std::string inner = ToLowerHex(CMd5::Hash(AsBytes(m_host.ToNarrow(m_host.GetPassword()))));
        const std::string outer = inner + "." + m_host.ToNarrow(m_host.GetChallenge());
        return ToLowerHexW(CMd5::Hash(AsBytes(outer)));
    }
    // Narrowed through the host so each digest covers the bytes the server would get, not the wide
    // characters.
    const std::string bytes = m_host.ToNarrow(argument);
    if (EqualsNoCase(name, L"sha256"))
        return ToLowerHexW(CSha256::Hash(AsBytes(bytes)));
    if (EqualsNoCase(name, L"sha384"))
        return ToLowerHexW(CSha384::Hash(AsBytes(bytes)));
    if (EqualsNoCase(name, L"sha512"))
        return ToLowerHexW(CSha512::Hash(AsBytes(bytes)));
    return ToLowerHexW(CMd5::Hash(AsBytes(bytes)));  // "md5" and every unknown name
}

void CScriptExpander::Expand(std::wstring_view text, Result& out, bool& secret, int depth)
{
    size_t i = 0;
    while (i < text.size()) {
        const wchar_t c = text[i];
        const wchar_t next = i + 1 < text.size() ? text[i + 1] : L'\0';
        // A doubled marker gives one literal marker and is checked before any single-marker case,
        // so "$$name" becomes "$name" without a lookup.
        if ((c == L'%' || c == L'$' || c == L'@') && next == c) {
            Append(out, std::wstring(1, c), false);
            i += 2;
        } else if (c == L'%') {
            size_t length = 0;
            const int kind = CParameter::MatchVariable(text.substr(i + 1), length);
            // No variable name matches the prefix, so only the "%" is copied and scanning resumes
            // at the next character.
            if (kind == 0) {
                Append(out, L"%", false);
                ++i;
                continue;
            }
            std::wstring value;
            m_host.ResolveVariable(kind, value);
            const bool isSecret = IsSecretKind(kind);
            secret = secret || isSecret;
            Append(out, value, isSecret);
            i += 1 + length;
        } else if (c == L'$') {
            const size_t end = ParameterNameEnd(text, i + 1);
            // A "$" followed right away by a delimiter or the end of the text stays a literal "$".
            if (end == i + 1) {
                Append(out, L"$", false);
                ++i;
                continue;
            }
            std::wstring value;
            bool isSecret = false;
            // An unknown parameter inserts nothing, but its name is still skipped.
            if (m_host.FindParameterValue(text.substr(i + 1, end - i - 1), value, isSecret)) {
                secret = secret || isSecret;
                Append(out, value, isSecret);
            }
            i = end;
        } else if (c == L'<' && text.size() - i >= 4 && EqualsNoCase(text.substr(i, 4), L"<cr>")) {
            Append(out, L"\r\n", false);
            i += 4;
        } else if (c == L'@') {
            std::wstring_view name, argument;
            size_t end = 0;
            // From depth 32 on, and for any "@" that is not a well-formed call, only the "@" is
            // copied and the rest is scanned as ordinary text.
            if (depth >= kMaxNesting || !ParseCall(text, i, name, argument, end)) {
                Append(out, L"@", false);
                ++i;
                continue;
            }
            Result inner;
            bool innerSecret = false;
            // The inner display is dropped. If any secret went into the argument, the whole
            // result, such as a digest of a password, is masked as one secret.
            Expand(argument, inner, innerSecret, depth + 1);
            const bool isSecret = innerSecret || EqualsNoCase(name, L"gnudip");
            secret = secret || isSecret;
            Append(out, Call(name, inner.text), isSecret);
            i = end;
        } else {
            out.text += c;
            out.display += c;
            ++i;
        }
    }
}
