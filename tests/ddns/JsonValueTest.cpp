#include "ddns/JsonValue.h"

#include <gtest/gtest.h>

namespace {

TEST(JsonValue, ReadsValuesAndFindsPaths)
{
    const std::string text = R"( {"success": true, "result": [{"id": "z1", "name": "example.org"},
        {"id": 12345678901234567890, "name": "other", "type": "A"}], "count": -1.5e3, "none": null,
        "a.b": {"x[1]": "dotted"}, "empty": {}, "list": []} )";
    CJsonValue root;
    ASSERT_TRUE(CJsonValue::Parse(text, root));
    struct Row {
        const char* path;
        const char* text;  // null: not found
    } rows[] = {
        {"success", "true"},
        {"result[0].id", "z1"},
        {".result[1].id", "12345678901234567890"},  // numbers keep their digits
        {"result[name=other].id", "12345678901234567890"},
        {"result[name=other,type=A].id", "12345678901234567890"},
        {"result[name=other,type=AAAA].id", nullptr},
        {"result[name=example.org].id", "z1"},
        {"count", "-1.5e3"},
        {"none", "null"},
        {"a\\.b.x\\[1\\]", "dotted"},
        {"result[2].id", nullptr},
        {"result[x].id", nullptr},
        {"result[].id", nullptr},
        {"result[0", nullptr},
        {"result.id", nullptr},
        {"success[0]", nullptr},
        {"missing", nullptr},
        {"result[99999999999999].id", nullptr},
    };
    for (const Row& row : rows) {
        const CJsonValue* found = root.Find(row.path);
        if (!row.text) {
            EXPECT_EQ(found, nullptr) << row.path;
            continue;
        }
        ASSERT_NE(found, nullptr) << row.path;
        EXPECT_EQ(found->GetText(), row.text) << row.path;
    }
    EXPECT_EQ(root.Find("")->GetType(), CJsonValue::Type::Object);
    EXPECT_EQ(root.Find("list")->GetType(), CJsonValue::Type::Array);
}

TEST(JsonValue, DecodesStringEscapes)
{
    struct Row {
        const char* json;
        const char* text;
    } rows[] = {
        {R"("a\"b\\c\/d")", "a\"b\\c/d"},
        {R"("\b\f\n\r\t")", "\b\f\n\r\t"},
        {R"("\u00e9\u20AC")", "\xC3\xA9\xE2\x82\xAC"},
        {R"("\ud83d\ude00")", "\xF0\x9F\x98\x80"},  // a surrogate pair is one character
        {"\"\xC3\xA9\"", "\xC3\xA9"},               // UTF-8 passes through
    };
    for (const Row& row : rows) {
        CJsonValue value;
        ASSERT_TRUE(CJsonValue::Parse(row.json, value)) << row.json;
        EXPECT_EQ(value.GetType(), CJsonValue::Type::String);
        EXPECT_EQ(value.GetText(), row.text) << row.json;
    }
}

TEST(JsonValue, RefusesMalformedDocuments)
{
    const char* bad[] = {
        "", "   ", "{", "[1,]", "{\"a\":1,}", "{\"a\" 1}", "{a:1}", "[1 2]", "01", "1.", "-", "1e", ".5",
        "tru", "nul", "\"open", "\"\\x\"", "\"\\u12\"", "\"\\ud83d\"", "\"\\ud83d\\u0041\"", "\"\\ude00\"",
        "\"tab\there\"", "{} {}", "1 x", "'single'",
    };
    for (const char* text : bad) {
        CJsonValue value;
        EXPECT_FALSE(CJsonValue::Parse(text, value)) << text;
        EXPECT_EQ(value.GetType(), CJsonValue::Type::Null) << text;
    }
}

TEST(JsonValue, LimitsDepthAndSize)
{
    CJsonValue value;
    const std::string deep = std::string(CJsonValue::kMaxDepth, '[') + std::string(CJsonValue::kMaxDepth, ']');
    EXPECT_TRUE(CJsonValue::Parse(deep, value));
    const std::string tooDeep = "[" + deep + "]";
    EXPECT_FALSE(CJsonValue::Parse(tooDeep, value));
    // A hostile answer of nothing but openings ends without exhausting the stack.
    EXPECT_FALSE(CJsonValue::Parse(std::string(100000, '['), value));
    const std::string big = "\"" + std::string(CJsonValue::kMaxSize, 'x') + "\"";
    EXPECT_FALSE(CJsonValue::Parse(big, value));
    EXPECT_TRUE(CJsonValue::Parse("\xEF\xBB\xBF{\"a\":1}", value));  // a byte-order mark first
}

TEST(JsonValue, EscapesTextForAJsonString)
{
    struct Row {
        const wchar_t* text;
        const wchar_t* escaped;
    } rows[] = {
        {L"plain 1.2.3.4", L"plain 1.2.3.4"},
        {L"a\"b", L"a\\\"b"},
        {L"back\\slash", L"back\\\\slash"},
        {L"line\r\nbreak\t", L"line\\r\\nbreak\\t"},
        {L"\x01\x1f", L"\\u0001\\u001f"},
        {L"\x2028", L"\\u2028"},
        {L"\x00e9\x20ac", L"\x00e9\x20ac"},
        {L"\",\"admin\":true,\"x\":\"", L"\\\",\\\"admin\\\":true,\\\"x\\\":\\\""},
    };
    for (const Row& row : rows)
        EXPECT_EQ(CJsonValue::Escape(row.text), row.escaped);
}

}  // namespace
