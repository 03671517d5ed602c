#pragma once
// INF texts whose lines and fields were measured with the system's INF
// parser. The native tests check the program's reader against the
// expected dumps; under Windows the same table is also run through the
// system's parser, so the expectations stay true to it.

#include <climits>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace inf_cases {

struct TextCase {
    const char* name;
    std::wstring_view text;
    // Every section but "Version": "[name]" and one row per line: the key
    // (or "<nokey>"), "=", the values separated by "|".
    std::wstring_view dump;
};

inline const std::vector<TextCase>& TextCases()
{
    static const std::vector<TextCase> cases = {
        {"QuotesKeepSeparators",
         L"[S]\r\nName = \"Foo, Inc; x\" , Former \r\n"
         L"Quote=\"say \"\"hi\"\" now\",a\"b,c\"d,\"x\"y\r\n"
         L"Mixed=\"a\"\"b\" c, \"d\" \"e\"\r\nEmptyQ=\"\"\r\nOnlyQ=\" \",\"\"\"\"\r\n",
         L"[S]\nName=Foo, Inc; x|Former\nQuote=say \"hi\" now|ab,cd|xy\nMixed=a\"b c|d e\nEmptyQ=\nOnlyQ= |\"\n"},
        {"Continuation",
         L"[S]\r\nCont=one,\\\r\n  two\r\nContSp=one,\\   \r\n  two\r\nJoin=ab \\\r\n  cd\r\n"
         // A quote left open ends with its line. (The system then keeps the
         // carriage return of a CR LF line end in the value; the reader drops
         // it, so these lines end with a bare line feed.)
         L"ContQ=\"a,\\\nb\"\nContC=x ;c \\\r\ny=1\r\nBs=a\\b,c\\\\,d\r\n",
         L"[S]\nCont=one|two\nContSp=one|two\nJoin=abcd\nContQ=a,\\\nb=b\nContC=x\ny=1\nBs=a\\b|c\\\\|d\n"},
        {"CommentsAndBlanks",
         L"; leading comment\r\n\r\n[S]\r\n  WebSite=http://a.test/x?y=1;comment\r\nSemi=x ;c\r\n"
         L"Spaces =  a  b  ,  , \"  c  \"\r\nTab=\tt1\t,\tt2\r\nK=\"a;b\";real\r\n; whole line\r\n\r\n",
         L"[S]\nWebSite=http://a.test/x?y=1\nSemi=x\nSpaces=a  b||  c  \nTab=t1|t2\nK=a;b\n"},
        {"Keys",
         L"[S]\r\nNoEquals,second,third\r\nJustWord\r\n=nokey\r\n\"quoted key\"=v\r\na b = c d\r\n"
         L"Eq=a=b,c\r\nEmpty=\r\nTrail=a,\r\n\"q=k\"=v\r\nx,y=z\r\n",
         L"[S]\n<nokey>=NoEquals|second|third\nJustWord=JustWord\n=nokey\nquoted key=v\na b=c d\n"
         L"Eq=a=b|c\nEmpty=\nTrail=a|\nq=k=v\n<nokey>=x|y=z\n"},
        {"Strings",
         L"[S]\r\nQPct=\"%acct%\",x%Acct%y\r\nPct=%%,50%,%unknown%,%a b%\r\nP2=%%%acct%%%\r\n"
         L"U=%unknown%acct%\r\nTwo%acct%=v\r\nK2=%lower%\r\n"
         L"[strings]\r\nAcct=val\r\nlower=\"with \"\"q\"\" and, comma\"\r\n",
         L"[S]\nQPct=val|xvaly\nPct=%|50%|%unknown%|%a b%\nP2=%val%\nU=%unknown%acct%\nTwoval=v\n"
         L"K2=with \"q\" and, comma\n"
         L"[strings]\nAcct=val\nlower=with \"q\" and, comma\n"},
        {"Sections",
         L"[Service]\r\nName=First\r\n[Empty]\r\n  [ Spaced ]  \r\nk=v\r\n[service]\r\nName=Second\r\n"
         L"[T]]x\r\nz=3\r\n[V] junk\r\nw=1\r\n[Tail] ; comment\r\nk2=v2\r\nUnterm=\"abc,def\n",  // open quote: see Continuation
         L"[Service]\nName=First\nName=Second\n[Empty]\n[ Spaced ]\nk=v\n[T]\nz=3\n[V]\nw=1\n"
         L"[Tail]\nk2=v2\nUnterm=abc,def\n"},
    };
    return cases;
}

// Texts the system's parser refuses, with the error and its line.
struct ErrorCase {
    const char* name;
    std::wstring_view text;
    uint32_t error;
    size_t line;
};

inline const std::vector<ErrorCase>& ErrorCases()
{
    static const std::vector<ErrorCase> cases = {
        {"LineBeforeSection", L"; fine\r\n\r\norphan=1\r\n[S]\r\nk=v\r\n", 0xE0000000, 3},
        {"UnclosedSection", L"[S]\r\nk=v\r\n[Bad\r\ny=2\r\n", 0xE0000001, 3},
    };
    return cases;
}

// Field texts read as integers: whether they read, and the value.
struct IntCase {
    std::wstring_view text;
    bool ok;
    int32_t value;
};

inline const std::vector<IntCase>& IntCases()
{
    static const std::vector<IntCase> cases = {
        {L"7", true, 7},           {L"-5", true, -5},         {L"+3", true, 3},
        {L"0x10", true, 16},       {L"0X1F", true, 31},       {L"010", true, 8},
        {L"-0", true, 0},          {L"", true, 0},            {L"  8", true, 8},
        {L"4294967295", true, INT32_MAX},                     {L"2147483648", true, INT32_MAX},
        {L"-2147483648", true, INT32_MIN},                    {L"-2147483649", true, INT32_MIN},
        {L"12abc", false, 0},      {L"0x", false, 0},         {L"08", false, 0},
        {L" ", false, 0},          {L"+", false, 0},          {L"7 ", false, 0},
        {L"abc", false, 0},
    };
    return cases;
}

// One INF text holding every integer case as a quoted value of section
// [Ints], in table order.
inline std::wstring IntCasesText()
{
    std::wstring text = L"[Ints]\r\n";
    for (const IntCase& c : IntCases())
        text += L"v=\"" + std::wstring(c.text) + L"\"\r\n";
    return text;
}

// The dump of TextCase::dump, from any reader with the operations of an
// INF file: FindFirstLine(section, line), FindNextLine(line),
// FieldCount(line), StringField(line, index, text).
template <typename Reader>
std::wstring Dump(Reader& reader, const std::vector<std::wstring>& sections)
{
    std::wstring out;
    for (const std::wstring& section : sections) {
        if (section == L"Version")
            continue;
        out += L"[" + section + L"]\n";
        typename Reader::Line line;
        for (bool ok = reader.FindFirstLine(section, line); ok; ok = reader.FindNextLine(line)) {
            std::wstring text;
            out += reader.StringField(line, 0, text) ? text : L"<nokey>";
            out += L"=";
            const size_t count = reader.FieldCount(line);
            for (size_t i = 1; i <= count; ++i) {
                if (!reader.StringField(line, i, text))
                    text = L"<fail>";
                out += (i > 1 ? L"|" : L"") + text;
            }
            if (reader.StringField(line, count + 1, text))
                out += L"<extra>";
            out += L"\n";
        }
    }
    return out;
}

}  // namespace inf_cases
