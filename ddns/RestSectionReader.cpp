/*
 * Reads the REST keys of a plug-in's request section into CHttpServiceInformation. Read first
 * checks that the section has a "Request" line, then resets the REST fields. It passes every line
 * to ReadLine, which handles the request keys and answer rules that request and lookup sections
 * share. For a "Lookup" line, ReadLookup reads the named section the same way and also reads its
 * "Value" lines. The first invalid line stops reading, and Fail records the section and the
 * problem in m_problem; keys that neither function handles are skipped.
 */
#include "ddns/RestSectionReader.h"

#include "ddns/HttpServiceInformation.h"
#include "ddns/InfFields.h"
#include "ddns/InfFile.h"
#include "ddns/ServiceDefinition.h"
#include "util/NoCase.h"

using namespace inf_fields;

namespace {

bool IsTokenCharacter(wchar_t c)
{
    return (c >= L'a' && c <= L'z') || (c >= L'A' && c <= L'Z') || (c >= L'0' && c <= L'9') || c == L'-' ||
           c == L'_';
}

bool HasControlCharacter(const std::wstring& text)
{
    for (const wchar_t c : text)
        if (c < 0x20 || c == 0x7F)
            return true;
    return false;
}

// "Name: value" with a name of letters, digits, "-" and "_".
bool IsHeaderLine(const std::wstring& text)
{
    const size_t colon = text.find(L':');
    // A colon at 0 means an empty name. A control character anywhere is refused, so a header line
    // can never carry a line break.
    if (colon == 0 || colon == std::wstring::npos || HasControlCharacter(text))
        return false;
    for (size_t i = 0; i < colon; ++i)
        if (!IsTokenCharacter(text[i]))
            return false;
    return true;
}

bool IsStatusPattern(const std::wstring& text)
{
    // Exactly three characters, each a digit or "#": "4##" passes, while "40" and "4x4" do not.
    if (text.size() != 3)
        return false;
    for (const wchar_t c : text)
        if (c != L'#' && (c < L'0' || c > L'9'))
            return false;
    return true;
}

bool IsName(const std::wstring& text)
{
    if (text.empty())
        return false;
    for (const wchar_t c : text)
        if (!IsTokenCharacter(c))
            return false;
    return true;
}

// A matching Method is stored as spelled in this table, so "put" in the file is sent as "PUT".
constexpr const wchar_t* kMethods[] = {L"GET", L"POST", L"PUT", L"PATCH", L"DELETE"};

}  // namespace

bool CRestSectionReader::Fail(const std::wstring& section, const std::wstring& what)
{
    // Always returns false, so callers can return Fail(...) directly.
    m_problem = L"[" + section + L"]: " + what;
    return false;
}

bool CRestSectionReader::ReadLine(const std::wstring& section, const CInfFile::Context& line, CRestRequest& request,
                                  std::vector<CAnswerRule>& rules, bool& handled)
{
    handled = true;
    const std::wstring key = Field(m_file, line, 0);
    const std::wstring value = Field(m_file, line, 1);
    // Reads kind and code from two consecutive fields starting at kindField, defaulting to 0 and
    // -1. Status and Response keep them at field 2, while Json keeps them at field 3 because its
    // field 2 holds the expected value.
    const auto result = [&](size_t kindField) {
        return CServiceDefinition::ResponseResult(ReadInt(m_file, line, kindField, 0),
                                                  ReadInt(m_file, line, kindField + 1, -1));
    };
    if (EqualsNoCase(key, L"Request")) {
        if (value.empty() || HasControlCharacter(value))
            return Fail(section, L"\"Request\" needs a URL");
        request.url = value;
    } else if (EqualsNoCase(key, L"Method")) {
        for (const wchar_t* method : kMethods)
            if (EqualsNoCase(value, method)) {
                request.method = method;
                return true;
            }
        return Fail(section, L"unknown \"Method\" " + value);
    } else if (EqualsNoCase(key, L"Header")) {
        if (!IsHeaderLine(value))
            return Fail(section, L"\"Header\" is not \"Name: value\": " + value);
        request.headers.push_back(value);
    } else if (EqualsNoCase(key, L"Body")) {
        const std::wstring encoding = Field(m_file, line, 2);
        // An empty encoding or "json" leaves formBody false; only "form" sets it.
        if (!encoding.empty() && !EqualsNoCase(encoding, L"json") && !EqualsNoCase(encoding, L"form"))
            return Fail(section, L"unknown body encoding " + encoding);
        // A later Body or Request line replaces the earlier one, whereas Header lines accumulate.
        request.body = value;
        request.formBody = EqualsNoCase(encoding, L"form");
    } else if (EqualsNoCase(key, L"Status")) {
        if (!IsStatusPattern(value))
            return Fail(section, L"\"Status\" is not a three-digit status: " + value);
        rules.push_back({CAnswerRule::Kind::Status, value, L"", result(2)});
    } else if (EqualsNoCase(key, L"Json")) {
        if (value.empty())
            return Fail(section, L"\"Json\" needs a path");
        rules.push_back({CAnswerRule::Kind::Json, value, Field(m_file, line, 2), result(3)});
    } else if (EqualsNoCase(key, L"Response")) {
        // As in the plain format, a line without text is skipped.
        if (!value.empty())
            rules.push_back({CAnswerRule::Kind::Text, value, L"", result(2)});
    } else {
        handled = false;
    }
    return true;
}

bool CRestSectionReader::Read(const wchar_t* sectionName, CHttpServiceInformation& info)
{
    m_problem.clear();
    const std::wstring section = sectionName;
    CInfFile::Context line;
    // Without a "Request" this returns false, leaving info untouched and m_problem empty. That is
    // how a section that is not REST differs from an invalid one.
    if (!m_file.FindFirstLine(section, L"Request", line))
        return false;
    // info is marked REST and cleared before any line is checked, so it stays marked REST even
    // when a later line fails.
    info.rest = true;
    info.request = {};
    info.lookups.clear();
    info.rules.clear();
    for (bool ok = m_file.FindFirstLine(section, line); ok; ok = m_file.FindNextLine(line)) {
        bool handled = false;
        if (!ReadLine(section, line, info.request, info.rules, handled))
            return false;
        // Handled lines and lines with keys other than "Lookup" go no further.
        if (handled || !EqualsNoCase(Field(m_file, line, 0), L"Lookup"))
            continue;  // the plain format's keys ("Script", "Metatag") are not used here
        // The check runs before reading the new lookup, so a fifth "Lookup" line fails.
        if (info.lookups.size() == kMaxLookups)
            return Fail(section, L"more than " + std::to_wstring(kMaxLookups) + L" lookups");
        CRestLookup lookup;
        // Field 1 names the lookup's own section. Because ReadLine does not handle "Lookup", a
        // "Lookup" line inside a lookup section is ignored.
        if (!ReadLookup(Field(m_file, line, 1), lookup))
            return false;
        info.lookups.push_back(std::move(lookup));
    }
    return true;
}

bool CRestSectionReader::ReadLookup(const std::wstring& section, CRestLookup& lookup)
{
    lookup.section = section;
    CInfFile::Context line;
    // An empty section name also fails, and its message then reads "[]: ...".
    if (section.empty() || !m_file.FindFirstLine(section, L"Request", line))
        return Fail(section, L"the lookup section has no \"Request\"");
    for (bool ok = m_file.FindFirstLine(section, line); ok; ok = m_file.FindNextLine(line)) {
        bool handled = false;
        if (!ReadLine(section, line, lookup.request, lookup.rules, handled))
            return false;
        if (handled || !EqualsNoCase(Field(m_file, line, 0), L"Value"))
            continue;
        CRestValue value{Field(m_file, line, 1), Field(m_file, line, 2)};
        if (!IsName(value.name) || value.path.empty())
            return Fail(section, L"\"Value\" needs a name and a path");
        // Missing: host not found, on hold, unless the line says otherwise.
        value.missingResult =
            CServiceDefinition::ResponseResult(ReadInt(m_file, line, 3, 2), ReadInt(m_file, line, 4, 9));
        lookup.values.push_back(std::move(value));
    }
    // A lookup must fill at least one placeholder, otherwise it is refused.
    if (lookup.values.empty())
        return Fail(section, L"the lookup takes no \"Value\" from its answer");
    return true;
}
