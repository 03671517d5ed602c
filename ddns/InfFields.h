#pragma once
// Reading the fields of a plug-in file's lines with the defaults the
// plug-in format gives to missing values.

#include <cstdint>
#include <string>

#include "ddns/InfFile.h"

namespace inf_fields {

// Field `index` of the first line with `key`; false when there is none.
inline bool ReadText(CInfFile& file, const wchar_t* section, const wchar_t* key, size_t index, std::wstring& text)
{
    CInfFile::Context line;
    return file.FindFirstLine(section, key, line) && file.GetStringField(line, index, text);
}

// An integer field; a missing, empty or unreadable field gives the default.
// (An empty field would read as 0, and 0 means something for most keys.)
inline int ReadInt(CInfFile& file, const CInfFile::Context& line, size_t index, int fallback)
{
    std::wstring text;
    int32_t value = 0;
    if (!file.GetStringField(line, index, text) || text.empty() || !file.GetIntField(line, index, value))
        return fallback;
    return value;
}

inline int ReadInt(CInfFile& file, const wchar_t* section, const wchar_t* key, int fallback)
{
    CInfFile::Context line;
    return file.FindFirstLine(section, key, line) ? ReadInt(file, line, 1, fallback) : fallback;
}

// A field as text, empty when the line has no such field.
inline std::wstring Field(CInfFile& file, const CInfFile::Context& line, size_t index)
{
    std::wstring text;
    file.GetStringField(line, index, text);
    return text;
}

}  // namespace inf_fields
