#pragma once
// Reader of files in the Windows INF syntax, as the service plug-ins are
// written. It gives the same lines and fields as the system's INF parser:
//
//  - "[name]" starts a section (the name is taken as written between the
//    brackets; the rest of the line is ignored); sections of the same name,
//    compared without regard to case, are one section;
//  - a line is "key = value, value, ..." or just "value, value, ...";
//    a line of a single value without "=" has that value as its key too;
//  - ";" starts a comment; a "\" that ends a line joins the next line on;
//  - blanks around a value are dropped; text in double quotes is kept as
//    it is, commas, semicolons and blanks included, and "" in quotes is one
//    quote character;
//  - "%name%" in keys and values is replaced by the value of the key "name"
//    of the section "Strings"; "%%" is one "%"; an unknown name stays.
//
// It needs no operating system; the error numbers are the system's own so
// that callers can report them like any other error.

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace inf_error {
inline constexpr uint32_t kFileNotFound = 2;          // ERROR_FILE_NOT_FOUND
inline constexpr uint32_t kInvalidData = 13;          // ERROR_INVALID_DATA
inline constexpr uint32_t kInvalidParameter = 87;     // ERROR_INVALID_PARAMETER
inline constexpr uint32_t kFileTooLarge = 223;        // ERROR_FILE_TOO_LARGE
inline constexpr uint32_t kExpectedSectionName = 0xE0000000;
inline constexpr uint32_t kBadSectionNameLine = 0xE0000001;
inline constexpr uint32_t kLineNotFound = 0xE0000102;
}  // namespace inf_error

class CInfFile {
public:
    // A position in the file: one line of one section.
    struct Context {
        size_t section = 0;
        size_t line = 0;
    };

    // Plug-in files are small; anything larger is refused.
    static constexpr size_t kMaxFileSize = 1024 * 1024;

    // Reads and parses a whole file. False with the reason in GetLastError
    // (and, for a syntax error, the line number in GetErrorLine).
    bool Open(const std::filesystem::path& path);
    bool Parse(std::wstring_view text);
    void Close();
    bool IsOpen() const { return m_open; }

    // The text of a file: UTF-16 (little-endian) or UTF-8 after their byte
    // order marks, Windows-1252 otherwise.
    static std::wstring Decode(std::span<const uint8_t> bytes);

    // The first line of a section, or its first line whose key is `key`
    // (without regard to case).
    bool FindFirstLine(std::wstring_view section, Context& context);
    bool FindFirstLine(std::wstring_view section, std::wstring_view key, Context& context);
    // The next line of the same section.
    bool FindNextLine(Context& context);
    // The next line of the same section with the key `key`.
    bool FindNextMatchLine(Context& context, std::wstring_view key);

    // The number of values of a line (the key not counted).
    size_t GetFieldCount(const Context& context) const;
    // Field 0 is the key, fields 1.. the values.
    bool GetStringField(const Context& context, size_t index, std::wstring& text);
    // A field read as a C integer literal (decimal, 0x hexadecimal or
    // 0 octal, with an optional sign); values beyond the 32-bit range are
    // clamped. An empty field reads as 0.
    bool GetIntField(const Context& context, size_t index, int32_t& value);

    uint32_t GetLastError() const { return m_lastError; }
    // The line (1-based) of the syntax error that made Open or Parse fail.
    size_t GetErrorLine() const { return m_errorLine; }

    // Section names in the order they first appear.
    std::vector<std::wstring> GetSectionNames() const;

private:
    struct Line {
        bool hasKey = false;
        std::wstring key;
        std::vector<std::wstring> fields;
    };
    struct Section {
        std::wstring name;
        std::vector<Line> lines;
    };

    const Line* LineAt(const Context& context) const;
    Section* FindSection(std::wstring_view name);
    void Substitute();
    bool Fail(uint32_t error);

    std::vector<Section> m_sections;
    bool m_open = false;
    uint32_t m_lastError = 0;
    size_t m_errorLine = 0;
};
