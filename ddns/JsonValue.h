#pragma once
// A JSON document as a tree of values, read from the answers of REST
// services, and the escaping of text placed inside a JSON string.
//
// Strings are kept as UTF-8 (escapes decoded, \u surrogate pairs joined);
// numbers are kept as the text they were written with, so an identifier
// such as 123456789012345678901 reaches the next request unchanged. The
// reader refuses documents deeper than kMaxDepth or longer than kMaxSize.

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

class CJsonValue {
public:
    enum class Type { Null, Boolean, Number, String, Array, Object };

    static constexpr size_t kMaxDepth = 64;
    static constexpr size_t kMaxSize = 1024 * 1024;

    // The whole text must be one JSON value (blanks around it allowed).
    static bool Parse(std::string_view text, CJsonValue& value);

    Type GetType() const { return m_type; }
    // Strings: their text; numbers: as written; true, false, null: those words;
    // arrays and objects: empty.
    const std::string& GetText() const { return m_text; }
    const std::vector<CJsonValue>& GetItems() const { return m_items; }  // arrays
    const std::vector<std::pair<std::string, CJsonValue>>& GetMembers() const { return m_members; }
    // The first member of that name; null when there is none.
    const CJsonValue* GetMember(std::string_view name) const;

    // The value a path leads to, or null. A path is a chain of steps:
    //   name  or  .name   a member of an object
    //   [3]               an item of an array
    //   [key=text]        the first item of an array that is an object whose
    //                     member "key" has the text "text"; several
    //                     conditions are joined with "," ([type=A,name=x])
    // e.g. "result[0].id" or "records[type=A].id". Within a step "\" makes
    // the next character plain (for names holding ".", "[", "]", "=" or ",").
    const CJsonValue* Find(std::string_view path) const;

    // The text with '"', '\' and control characters escaped for use inside
    // a JSON string (the quotes themselves are not added).
    static std::wstring Escape(std::wstring_view text);

private:
    friend struct JsonParser;  // the reader, in the .cpp file

    Type m_type = Type::Null;
    std::string m_text;
    std::vector<CJsonValue> m_items;
    std::vector<std::pair<std::string, CJsonValue>> m_members;
};
