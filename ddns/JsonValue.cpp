/*
 * Reads JSON text into a CJsonValue tree, walks such a tree by a path, and escapes wide text for
 * use inside a JSON string. JsonParser is a recursive-descent reader over a byte view with one
 * cursor; as a friend it fills a value's type, text, items and members in place as it goes. Parse
 * resets the output, drops a UTF-8 byte order mark, needs exactly one value followed only by
 * blanks, and resets the output again on any failure so the caller never keeps a half-built tree.
 * Find splits a path with ReadPiece and picks array items with MatchesConditions.
 */
#include "ddns/JsonValue.h"

#include <cstdint>

#include "util/Utf.h"


// Each method moves `at` past what it consumed; after a failure `at` is left where reading stopped
// and the whole parse is abandoned.
struct JsonParser {
    std::string_view text;
    size_t at = 0;

    void SkipBlanks()
    {
        // Only the four JSON blank characters are skipped.
        while (at < text.size() && (text[at] == ' ' || text[at] == '\t' || text[at] == '\n' || text[at] == '\r'))
            ++at;
    }

    bool Take(char c)
    {
        // Blanks are skipped even when `c` then does not match, so punctuation may have blanks
        // around it.
        SkipBlanks();
        if (at < text.size() && text[at] == c) {
            ++at;
            return true;
        }
        return false;
    }

    bool Word(std::string_view word, CJsonValue& value, CJsonValue::Type type)
    {
        // Value checks only the first letter, so the whole word is compared here; "tru" at the end
        // of the text fails because the substring is shorter.
        if (text.substr(at, word.size()) != word)
            return false;
        at += word.size();
        value.m_type = type;
        value.m_text = word;
        return true;
    }

    static void AppendUtf8(std::string& out, uint32_t code)
    {
        std::wstring character;
        utf::AppendCodePoint(character, static_cast<char32_t>(code));
        out += utf::ToUtf8(character);
    }

    bool Hex4(uint32_t& code)
    {
        // Exactly four hexadecimal digits of either case, e.g. "00e9" gives 0xE9.
        if (text.size() - at < 4)
            return false;
        code = 0;
        for (int i = 0; i < 4; ++i) {
            const char c = text[at++];
            code <<= 4;
            if (c >= '0' && c <= '9')
                code |= c - '0';
            else if (c >= 'a' && c <= 'f')
                code |= c - 'a' + 10;
            else if (c >= 'A' && c <= 'F')
                code |= c - 'A' + 10;
            else
                return false;
        }
        return true;
    }

    // After the opening quote.
    bool String(std::string& out)
    {
        while (at < text.size()) {
            const unsigned char c = static_cast<unsigned char>(text[at++]);
            if (c == '"')
                return true;
            // Raw control bytes are not allowed in a JSON string; bytes of 0x80 and above are
            // copied as they are.
            if (c < 0x20)
                return false;
            if (c != '\\') {
                out += static_cast<char>(c);
                continue;
            }
            if (at >= text.size())
                return false;
            switch (text[at++]) {
            case '"': out += '"'; break;
            case '\\': out += '\\'; break;
            case '/': out += '/'; break;
            case 'b': out += '\b'; break;
            case 'f': out += '\f'; break;
            case 'n': out += '\n'; break;
            case 'r': out += '\r'; break;
            case 't': out += '\t'; break;
            case 'u': {
                uint32_t code = 0;
                if (!Hex4(code))
                    return false;
                if (code >= 0xD800 && code <= 0xDBFF) {
                    // A high surrogate must be followed by its low half.
                    uint32_t low = 0;
                    if (text.substr(at, 2) != "\\u")
                        return false;
                    at += 2;
                    if (!Hex4(low) || low < 0xDC00 || low > 0xDFFF)
                        return false;
                    code = 0x10000 + ((code - 0xD800) << 10) + (low - 0xDC00);
                } else if (code >= 0xDC00 && code <= 0xDFFF) {
                    return false;
                }
                AppendUtf8(out, code);
                break;
            }
            default:
                return false;
            }
        }
        // The text ended before the closing quote.
        return false;
    }

    static bool IsDigit(char c) { return c >= '0' && c <= '9'; }

    bool Digits()
    {
        const size_t start = at;
        while (at < text.size() && IsDigit(text[at]))
            ++at;
        return at > start;
    }

    bool Number(CJsonValue& value)
    {
        // JSON number grammar: optional minus, then either a lone 0 or a run of digits, then an
        // optional fraction and exponent that each need at least one digit. For "012" only "0" is
        // read, and the "12" left over then fails in the caller.
        const size_t start = at;
        if (at < text.size() && text[at] == '-')
            ++at;
        if (at < text.size() && text[at] == '0')
            ++at;
        else if (!Digits())
            return false;
        if (at < text.size() && text[at] == '.') {
            ++at;
            if (!Digits())
                return false;
        }
        if (at < text.size() && (text[at] == 'e' || text[at] == 'E')) {
            ++at;
            if (at < text.size() && (text[at] == '+' || text[at] == '-'))
                ++at;
            if (!Digits())
                return false;
        }
        value.m_type = CJsonValue::Type::Number;
        value.m_text = text.substr(start, at - start);
        return true;
    }

    bool Value(CJsonValue& value, size_t depth)
    {
        // The top value has depth 0 and each nesting adds one, so at most kMaxDepth levels are
        // accepted and the recursion stays bounded.
        if (depth >= CJsonValue::kMaxDepth)
            return false;
        SkipBlanks();
        if (at >= text.size())
            return false;
        switch (text[at]) {
        case '"':
            ++at;
            value.m_type = CJsonValue::Type::String;
            return String(value.m_text);
        case '{':
            ++at;
            // Members keep their order and duplicate names are all kept; GetMember returns the
            // first.
            value.m_type = CJsonValue::Type::Object;
            if (Take('}'))
                return true;
            do {
                std::string name;
                // A comma before "}" fails here, because a quoted name must follow it.
                if (!Take('"') || !String(name) || !Take(':'))
                    return false;
                // The member is added first and its value parsed in place, avoiding a copy of the
                // subtree.
                value.m_members.emplace_back(std::move(name), CJsonValue());
                if (!Value(value.m_members.back().second, depth + 1))
                    return false;
            } while (Take(','));
            return Take('}');
        case '[':
            ++at;
            value.m_type = CJsonValue::Type::Array;
            if (Take(']'))
                return true;
            do {
                value.m_items.emplace_back();
                if (!Value(value.m_items.back(), depth + 1))
                    return false;
            } while (Take(','));
            return Take(']');
        case 't':
            return Word("true", value, CJsonValue::Type::Boolean);
        case 'f':
            return Word("false", value, CJsonValue::Type::Boolean);
        case 'n':
            return Word("null", value, CJsonValue::Type::Null);
        default:
            // Any character that cannot start a number fails inside Number.
            return Number(value);
        }
    }
};

bool CJsonValue::Parse(std::string_view text, CJsonValue& value)
{
    value = CJsonValue();
    // The size limit counts the byte order mark too.
    if (text.size() > kMaxSize)
        return false;
    // A byte-order mark some services put first.
    if (text.substr(0, 3) == "\xEF\xBB\xBF")
        text.remove_prefix(3);
    JsonParser parser{text};
    if (!parser.Value(value, 0)) {
        value = CJsonValue();
        return false;
    }
    parser.SkipBlanks();
    // Only blanks may follow the value; "1 2" fails here.
    if (parser.at != text.size()) {
        value = CJsonValue();
        return false;
    }
    return true;
}

const CJsonValue* CJsonValue::GetMember(std::string_view name) const
{
    // Linear search with exact, case-sensitive names.
    for (const auto& [key, member] : m_members)
        if (key == name)
            return &member;
    return nullptr;
}

namespace {

// Reads the next piece of a path up to one of `stops`, "\" escaping one
// character; `at` is left on the stop (or the end).
std::string ReadPiece(std::string_view path, size_t& at, std::string_view stops)
{
    std::string piece;
    while (at < path.size() && stops.find(path[at]) == std::string_view::npos) {
        // "\" makes the next character plain, so "a\.b" with stops ".[" reads "a.b"; a "\" at the
        // very end is kept literally.
        if (path[at] == '\\' && at + 1 < path.size())
            ++at;
        piece += path[at++];
    }
    return piece;
}

// Compares GetText, so numbers match as written: a condition "1" matches the number 1 and the
// string "1" but not 1.0, and "true" or "null" match those words. Arrays and objects are refused
// because their empty text would match an empty condition.
bool MatchesConditions(const CJsonValue& item, const std::vector<std::pair<std::string, std::string>>& conditions)
{
    for (const auto& [key, text] : conditions) {
        const CJsonValue* member = item.GetMember(key);
        if (!member || member->GetType() == CJsonValue::Type::Array ||
            member->GetType() == CJsonValue::Type::Object || member->GetText() != text)
            return false;
    }
    return true;
}

}  // namespace

const CJsonValue* CJsonValue::Find(std::string_view path) const
{
    const CJsonValue* current = this;
    size_t at = 0;
    while (at < path.size()) {
        // Dots only separate steps, so "a..b" equals "a.b" and a leading dot is allowed; an empty
        // path returns this value.
        if (path[at] == '.') {
            ++at;
            continue;
        }
        if (path[at] != '[') {
            const std::string name = ReadPiece(path, at, ".[");
            if (current->m_type != Type::Object || !(current = current->GetMember(name)))
                return nullptr;
            continue;
        }
        ++at;  // "["
        std::vector<std::pair<std::string, std::string>> conditions;
        // The first piece is an index unless "=" follows it, in which case it is a condition key.
        std::string first = ReadPiece(path, at, "=,]");
        if (at < path.size() && path[at] == '=') {
            for (;;) {
                ++at;  // "="
                std::string text = ReadPiece(path, at, ",]");
                conditions.emplace_back(std::move(first), std::move(text));
                if (at >= path.size() || path[at] != ',')
                    break;
                ++at;
                first = ReadPiece(path, at, "=,]");
                // After a comma another key=text condition must follow, so "[type=A,0]" yields
                // null.
                if (at >= path.size() || path[at] != '=')
                    return nullptr;
            }
        }
        // A bracket step applies only to an array and must be closed by "]".
        if (at >= path.size() || path[at] != ']' || current->m_type != Type::Array)
            return nullptr;
        ++at;
        if (!conditions.empty()) {
            const CJsonValue* found = nullptr;
            // The first matching item in array order wins; items that are not objects are skipped.
            for (const CJsonValue& item : current->m_items) {
                if (item.m_type == Type::Object && MatchesConditions(item, conditions)) {
                    found = &item;
                    break;
                }
            }
            if (!(current = found))
                return nullptr;
            continue;
        }
        // Only plain digits: "[-1]" and "[ 1]" fail, and at most nine digits keep the value within
        // what stoul returns without throwing.
        if (first.empty() || first.size() > 9 || first.find_first_not_of("0123456789") != std::string::npos)
            return nullptr;
        const size_t index = std::stoul(first);
        if (index >= current->m_items.size())
            return nullptr;
        current = &current->m_items[index];
    }
    return current;
}

std::wstring CJsonValue::Escape(std::wstring_view text)
{
    static constexpr wchar_t kHex[] = L"0123456789abcdef";
    std::wstring out;
    out.reserve(text.size());
    // Works on single wchar_t units, so characters outside the basic plane pass through as their
    // surrogate pairs unchanged.
    for (const wchar_t c : text) {
        switch (c) {
        case L'"': out += L"\\\""; break;
        case L'\\': out += L"\\\\"; break;
        case L'\n': out += L"\\n"; break;
        case L'\r': out += L"\\r"; break;
        case L'\t': out += L"\\t"; break;
        default:
            // Controls, and the two line separators that break some readers.
            if (c < 0x20 || c == 0x2028 || c == 0x2029) {
                out += L"\\u";
                for (int shift = 12; shift >= 0; shift -= 4)
                    out += kHex[(c >> shift) & 0xF];
            } else {
                out += c;
            }
        }
    }
    return out;
}
