#pragma once
// CInfFile behind the operations inf_cases::Dump uses.

#include "ddns/InfFile.h"

struct InfReaderAdapter {
    using Line = CInfFile::Context;
    CInfFile& file;

    bool FindFirstLine(const std::wstring& section, Line& line) { return file.FindFirstLine(section, line); }
    bool FindNextLine(Line& line) { return file.FindNextLine(line); }
    size_t FieldCount(const Line& line) { return file.GetFieldCount(line); }
    bool StringField(const Line& line, size_t index, std::wstring& text) { return file.GetStringField(line, index, text); }
};
