/*
 * Loads a plug-in file into memory and answers lookups of its lines and fields. Open reads the
 * bytes up to kMaxFileSize, Decode turns them into text, and Parse splits the text into sections
 * of lines. Each line has an optional key and its fields, and quotes, comments, commas, "=" and
 * backslash continuations are handled by CLineBuilder. Substitute then expands "%name%" from the
 * section Strings. Callers walk lines with a Context (section index, line index) from
 * FindFirstLine, FindNextLine and FindNextMatchLine, and read fields with GetStringField and
 * GetIntField, where index 0 is the key. Each failure sets m_lastError through Fail, and each
 * success clears it.
 */
#include "ddns/InfFile.h"

#include <fstream>
#include <iterator>
#include <algorithm>
#include <limits>

#include "util/DigitValue.h"
#include "util/NoCase.h"
#include "util/Utf.h"

namespace {

constexpr size_t kMaxSectionName = 255;
constexpr uint32_t kSectionNameTooLong = 0xE0000002;  // ERROR_SECTION_NAME_TOO_LONG
constexpr wchar_t kControlZ = 0x1A;                    // ends the text, as in old text files

// No '\n' here: Parse has already split the text into lines; ParseInt32 skips '\n' on its own.
bool IsBlank(wchar_t c)
{
    return c == L' ' || c == L'\t' || c == L'\r' || c == L'\v' || c == L'\f';
}

// True when nothing but blanks and backslashes follows position `pos` on the
// line: the backslash there joins the next line on.
bool EndsWithContinuation(std::wstring_view line, size_t pos)
{
    for (size_t i = pos; i < line.size(); ++i) {
        if (line[i] != L'\\' && !IsBlank(line[i]))
            return false;
    }
    return true;
}

// Windows-1252 characters of the bytes 0x80..0x9F (0 where the code page
// has none; those keep their Latin-1 value).
constexpr char16_t kCp1252High[32] = {
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0,      0x017D, 0,
    0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};

// The values and the key of one logical line while it is being read.
class CLineBuilder {
public:
    bool Empty() const { return !m_hasKey && m_fields.empty() && !m_inField; }
    bool InQuotes() const { return m_quoted; }

    // Unquoted blanks before a field are dropped. m_keep marks the end of the last non-blank or
    // quoted character, so "ab  " keeps "ab" when the field ends, while a quoted "a " keeps its
    // blank.
    void Char(wchar_t c, bool blank)
    {
        if (blank && !m_quoted && !m_inField)
            return;  // leading blanks
        m_inField = true;
        m_text.push_back(c);
        if (!blank || m_quoted)
            m_keep = m_text.size();
    }
    void OpenQuote()
    {
        // Marks the field as started, so a bare "" still gives an empty field instead of no field.
        m_inField = true;
        m_quoted = true;
    }
    void CloseQuote() { m_quoted = false; }
    // A line that goes on on the next line: the blanks before the backslash
    // go, and so do the blanks that start the next line.
    void Continue()
    {
        // Cuts the blanks before the backslash; Resumed then makes Parse skip the blanks that open
        // the next physical line.
        m_text.resize(m_keep);
        m_resumed = true;
    }
    bool Resumed() const { return m_resumed; }
    void ResumeDone() { m_resumed = false; }

    void EndField()
    {
        m_text.resize(m_keep);
        m_fields.push_back(std::move(m_text));
        m_text.clear();
        m_keep = 0;
        m_inField = false;
        m_quoted = false;
    }
    // "=" ends the key when it follows the first field.
    bool TryKey()
    {
        // Only before any comma and only once: in "a,b=c" and in the second "=" of "a=b=c" the
        // sign stays text, so "a=b=c" gives key "a" and field "b=c".
        if (m_hasKey || !m_fields.empty())
            return false;
        m_text.resize(m_keep);
        m_key = std::move(m_text);
        m_text.clear();
        m_keep = 0;
        m_inField = false;
        m_hasKey = true;
        m_afterKey = true;
        return true;
    }
    // Ends the line; false when it held nothing.
    bool Finish(bool& hasKey, std::wstring& key, std::vector<std::wstring>& fields)
    {
        // m_afterKey lets "key=" end with one empty field, and a trailing comma adds one, so "a,"
        // gives the fields "a" and "".
        if (m_inField || m_afterKey || !m_fields.empty())
            EndField();
        if (!m_hasKey && m_fields.empty())
            return false;
        hasKey = m_hasKey;
        key = std::move(m_key);
        fields = std::move(m_fields);
        // A lone value without "=" is the line's key as well.
        if (!hasKey && fields.size() == 1) {
            hasKey = true;
            // The line "name" then reads as "name" both at index 0 and at index 1.
            key = fields[0];
        }
        *this = CLineBuilder();
        return true;
    }

private:
    bool m_hasKey = false;
    bool m_afterKey = false;
    bool m_inField = false;
    bool m_quoted = false;
    bool m_resumed = false;
    std::wstring m_key;
    std::vector<std::wstring> m_fields;
    std::wstring m_text;
    size_t m_keep = 0;  // m_text without its trailing blanks
};

// strtol with base 0 and a 32-bit long, as the system reads integer fields:
// the whole text must be used, except that a text without digits stops at
// its start (so an empty text reads as 0).
bool ParseInt32(std::wstring_view text, int32_t& value)
{
    size_t i = 0;
    // Leading blanks and newlines are skipped. Only "0x" followed by a hex digit switches to base
    // 16, and any other leading '0' means octal: "0x1A" gives 26, "010" gives 8, and "08" fails.
    while (i < text.size() && (IsBlank(text[i]) || text[i] == L'\n'))
        ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == L'+' || text[i] == L'-'))
        negative = text[i++] == L'-';
    unsigned base = 10;
    if (i + 2 < text.size() && text[i] == L'0' && (text[i + 1] == L'x' || text[i + 1] == L'X') &&
        DigitValue(text[i + 2]) < 16) {
        base = 16;
        i += 2;
    } else if (i < text.size() && text[i] == L'0') {
        base = 8;
    }
    const int64_t limit = negative ? int64_t{std::numeric_limits<int32_t>::max()} + 1 : std::numeric_limits<int32_t>::max();
    int64_t magnitude = 0;
    size_t digits = 0;
    for (; i < text.size(); ++i, ++digits) {
        const unsigned d = DigitValue(text[i]);
        if (d >= base)
            break;
        // Saturates instead of overflowing: "99999999999" gives 2147483647, while "-2147483648" is
        // reached exactly because the negative limit is one higher.
        magnitude = std::min(magnitude * base + d, limit);
    }
    // Only the empty text reads as 0; texts such as " ", "-" or "x" fail.
    if (digits == 0) {
        if (!text.empty())
            return false;
        value = 0;
        return true;
    }
    // Anything after the digits fails, so "12abc" is rejected rather than read as 12.
    if (i != text.size())
        return false;
    value = static_cast<int32_t>(negative ? -magnitude : magnitude);
    return true;
}

}  // namespace

std::wstring CInfFile::Decode(std::span<const uint8_t> bytes)
{
    // FF FE is the UTF-16LE byte order mark; the bytes after it are paired low byte first, and an
    // odd last byte is dropped.
    if (bytes.size() >= 2 && bytes[0] == 0xFF && bytes[1] == 0xFE) {
        std::u16string units;
        units.reserve(bytes.size() / 2);
        for (size_t i = 2; i + 1 < bytes.size(); i += 2)
            units.push_back(static_cast<char16_t>(bytes[i] | (bytes[i + 1] << 8)));
        return utf::FromUtf16(units);
    }
    // The UTF-8 byte order mark is skipped and the rest is decoded as UTF-8.
    if (bytes.size() >= 3 && bytes[0] == 0xEF && bytes[1] == 0xBB && bytes[2] == 0xBF)
        return utf::FromUtf8({reinterpret_cast<const char*>(bytes.data()) + 3, bytes.size() - 3});
    std::wstring text;
    text.reserve(bytes.size());
    for (uint8_t b : bytes) {
        // Without a mark, each byte is one character: 0x80..0x9F go through the table, and every
        // other byte keeps its own value.
        const char16_t high = b >= 0x80 && b < 0xA0 ? kCp1252High[b - 0x80] : 0;
        text.push_back(high ? static_cast<wchar_t>(high) : static_cast<wchar_t>(b));
    }
    return text;
}

bool CInfFile::Open(const std::filesystem::path& path)
{
    // Closed first, so a file that cannot be read leaves no sections from an earlier file behind.
    Close();
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return Fail(inf_error::kFileNotFound);
    std::vector<uint8_t> bytes;
    char buffer[4096];
    // gcount covers the last, short read, for which read() itself reports failure.
    while (in.read(buffer, sizeof buffer) || in.gcount() > 0) {
        bytes.insert(bytes.end(), buffer, buffer + in.gcount());
        // Checked after each 4096-byte chunk, so the read stops within one chunk of passing the
        // limit.
        if (bytes.size() > kMaxFileSize)
            return Fail(inf_error::kFileTooLarge);
    }
    return Parse(Decode(bytes));
}

void CInfFile::Close()
{
    m_sections.clear();
    m_open = false;
}

bool CInfFile::Fail(uint32_t error)
{
    m_lastError = error;
    return false;
}

bool CInfFile::Parse(std::wstring_view text)
{
    Close();
    m_errorLine = 0;
    // Everything from the first Ctrl-Z on is ignored.
    if (size_t end = text.find(kControlZ); end != std::wstring_view::npos)
        text = text.substr(0, end);

    Section* section = nullptr;
    CLineBuilder builder;
    size_t lineNumber = 0;
    // A line with nothing left after comments and blanks is dropped; content before any section
    // header fails, and its line number is kept in m_errorLine.
    auto finishLine = [&]() -> bool {
        Line line;
        if (!builder.Finish(line.hasKey, line.key, line.fields))
            return true;
        if (!section) {
            m_errorLine = lineNumber;
            return Fail(inf_error::kExpectedSectionName);
        }
        section->lines.push_back(std::move(line));
        return true;
    };

    size_t pos = 0;
    // "<=" gives one more pass after a final '\n', so a last line without a newline is read and a
    // pending line is finished.
    while (pos <= text.size()) {
        size_t end = text.find(L'\n', pos);
        if (end == std::wstring_view::npos)
            end = text.size();
        std::wstring_view line = text.substr(pos, end - pos);
        if (!line.empty() && line.back() == L'\r')
            line.remove_suffix(1);
        pos = end + 1;
        ++lineNumber;

        size_t i = 0;
        // Blanks are skipped only where a logical line starts or resumes after a continuation, so
        // a "[" after blanks still opens a section.
        if (builder.Empty() || builder.Resumed()) {
            while (i < line.size() && IsBlank(line[i]))
                ++i;
            builder.ResumeDone();
        }
        // Only on an empty builder: a "[" inside a continued line is plain text. Whatever follows
        // "]" on the line is ignored.
        if (builder.Empty() && i < line.size() && line[i] == L'[') {
            const size_t close = line.find(L']', i + 1);
            if (close == std::wstring_view::npos) {
                m_errorLine = lineNumber;
                return Fail(inf_error::kBadSectionNameLine);
            }
            const std::wstring_view name = line.substr(i + 1, close - i - 1);
            if (name.size() > kMaxSectionName) {
                m_errorLine = lineNumber;
                return Fail(kSectionNameTooLong);
            }
            // A section name seen again in any case adds its lines to the first section of that
            // name.
            section = FindSection(name);
            if (!section) {
                m_sections.push_back({std::wstring(name), {}});
                section = &m_sections.back();
            }
            continue;
        }

        bool continued = false;
        for (; i < line.size(); ++i) {
            const wchar_t c = line[i];
            // Inside quotes ';', ',', '=' and '\\' are text, and a doubled quote gives one quote
            // character.
            if (builder.InQuotes()) {
                if (c != L'"')
                    builder.Char(c, false);
                else if (i + 1 < line.size() && line[i + 1] == L'"')
                    builder.Char(line[++i], false);
                else
                    builder.CloseQuote();
                continue;
            }
            // An unquoted ';' starts a comment that runs to the end of the physical line.
            if (c == L';')
                break;
            if (c == L'"') {
                builder.OpenQuote();
            } else if (c == L',') {
                builder.EndField();
            } else if (c == L'=') {
                if (!builder.TryKey())
                    builder.Char(c, false);
            } else if (c == L'\\' && EndsWithContinuation(line, i)) {
                builder.Continue();
                continued = true;
                break;
            } else {
                builder.Char(c, IsBlank(c));
            }
        }
        // The next physical line extends this logical line; at the end of the text, the line is
        // finished anyway.
        if (continued && pos <= text.size())
            continue;
        builder.CloseQuote();  // a quote left open ends with its line
        if (!finishLine())
            return false;
    }
    // Runs after the whole file is read, so a Strings section placed anywhere applies to every
    // section, Strings included.
    Substitute();
    m_open = true;
    m_lastError = 0;
    return true;
}

CInfFile::Section* CInfFile::FindSection(std::wstring_view name)
{
    for (Section& section : m_sections) {
        if (EqualsNoCase(section.name, name))
            return &section;
    }
    return nullptr;
}

// Replaces "%name%" by the value of "name" in the section "Strings". The
// values are taken as written: a value's own "%...%" is not expanded again.
void CInfFile::Substitute()
{
    std::vector<std::pair<std::wstring, std::wstring>> strings;
    if (const Section* section = FindSection(L"Strings")) {
        for (const Line& line : section->lines) {
            // The value is the first field; with a name given twice, lookup returns the first one.
            if (line.hasKey && !line.fields.empty())
                strings.emplace_back(line.key, line.fields[0]);
        }
    }
    auto lookup = [&](std::wstring_view name) -> const std::wstring* {
        for (const auto& [key, value] : strings) {
            if (EqualsNoCase(key, name))
                return &value;
        }
        return nullptr;
    };
    auto substitute = [&](std::wstring& text) {
        if (text.find(L'%') == std::wstring::npos)
            return;
        std::wstring out;
        size_t start = 0;
        bool inside = false;
        for (size_t p = 0; p < text.size(); ++p) {
            if (text[p] != L'%')
                continue;
            // Percent signs pair up from left to right: in "a%x%b" the name is "x", and text
            // between pairs is copied as is.
            inside = !inside;
            if (inside) {
                out.append(text, start, p - start);
                start = p;
                continue;
            }
            const std::wstring_view name(text.data() + start + 1, p - start - 1);
            // "%%" gives a single "%".
            if (name.empty())
                out.push_back(L'%');
            else if (const std::wstring* value = lookup(name))
                out += *value;
            else
                out.append(text, start, p - start + 1);
            start = p + 1;
        }
        out.append(text, start, std::wstring::npos);
        text = std::move(out);
    };
    for (Section& section : m_sections) {
        for (Line& line : section.lines) {
            // Keys are expanded too, so a key lookup matches the substituted text.
            substitute(line.key);
            for (std::wstring& field : line.fields)
                substitute(field);
        }
    }
}

std::vector<std::wstring> CInfFile::GetSectionNames() const
{
    std::vector<std::wstring> names;
    for (const Section& section : m_sections)
        names.push_back(section.name);
    return names;
}

bool CInfFile::FindFirstLine(std::wstring_view section, Context& context)
{
    for (size_t s = 0; s < m_sections.size(); ++s) {
        // A section without lines counts as missing and gives kLineNotFound.
        if (EqualsNoCase(m_sections[s].name, section) && !m_sections[s].lines.empty()) {
            context = {s, 0};
            m_lastError = 0;
            return true;
        }
    }
    return Fail(inf_error::kLineNotFound);
}

bool CInfFile::FindFirstLine(std::wstring_view section, std::wstring_view key, Context& context)
{
    Context first;
    if (!FindFirstLine(section, first))
        return false;
    // Checked directly because FindNextMatchLine starts looking after context.line.
    const Line& line = m_sections[first.section].lines[0];
    if (line.hasKey && EqualsNoCase(line.key, key)) {
        context = first;
        return true;
    }
    if (!FindNextMatchLine(first, key))
        return false;
    context = first;
    return true;
}

bool CInfFile::FindNextLine(Context& context)
{
    // Stays within one section; on failure the context is left unchanged.
    if (context.section < m_sections.size() && context.line + 1 < m_sections[context.section].lines.size()) {
        ++context.line;
        m_lastError = 0;
        return true;
    }
    return Fail(inf_error::kLineNotFound);
}

bool CInfFile::FindNextMatchLine(Context& context, std::wstring_view key)
{
    if (context.section < m_sections.size()) {
        const auto& lines = m_sections[context.section].lines;
        for (size_t i = context.line + 1; i < lines.size(); ++i) {
            if (lines[i].hasKey && EqualsNoCase(lines[i].key, key)) {
                context.line = i;
                m_lastError = 0;
                return true;
            }
        }
    }
    return Fail(inf_error::kLineNotFound);
}

const CInfFile::Line* CInfFile::LineAt(const Context& context) const
{
    if (context.section >= m_sections.size() || context.line >= m_sections[context.section].lines.size())
        return nullptr;
    return &m_sections[context.section].lines[context.line];
}

size_t CInfFile::GetFieldCount(const Context& context) const
{
    const Line* line = LineAt(context);
    return line ? line->fields.size() : 0;
}

bool CInfFile::GetStringField(const Context& context, size_t index, std::wstring& text)
{
    const Line* line = LineAt(context);
    // For the line "a=b,c", index 0 reads "a", 1 reads "b" and 2 reads "c", while 3 fails; index 0
    // also fails on a line without a key, such as "b,c".
    if (!line || index > line->fields.size() || (index == 0 && !line->hasKey))
        return Fail(inf_error::kInvalidParameter);
    text = index == 0 ? line->key : line->fields[index - 1];
    m_lastError = 0;
    return true;
}

bool CInfFile::GetIntField(const Context& context, size_t index, int32_t& value)
{
    std::wstring text;
    if (!GetStringField(context, index, text))
        return false;
    // The field must be a whole number as ParseInt32 reads it; "12abc" fails with kInvalidData.
    if (!ParseInt32(text, value))
        return Fail(inf_error::kInvalidData);
    return true;
}
