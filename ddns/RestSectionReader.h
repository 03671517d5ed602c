#pragma once
// Reads the REST keys of a plug-in's request section (plug-in files of
// format version 2 and later):
//
//   Request=URL            the request; it replaces "Script", and the
//                          parameters are not appended: the URL names them
//                          through placeholders
//   Method=PUT             GET (the default), POST, PUT, PATCH or DELETE
//   Header="Name: value"   a request header; the key repeats
//   Body="text"[,form]     the request body; placeholder values are
//                          JSON-escaped, or form-encoded after ",form"
//   Lookup=Section         a lookup request sent first, described by its
//                          own section; the key repeats, lookups run in
//                          file order
//   Status=401,kind,code   an answer rule on the HTTP status ("#" = any digit)
//   Json=path,value,kind,code   an answer rule on a value of a JSON answer
//   Response=text,kind,code     an answer rule on the answer's text
//
// A lookup section has the same keys but "Lookup", and
//   Value=name,path,kind,code   the placeholder "name" gets the value at
//                          `path` of the JSON answer; kind and code give
//                          the status when it is missing (default: host
//                          not found, on hold); a path with "," is quoted
//
// Answer rules are tried in file order; kind and code are those of
// "Response" lines. Any error leaves a description of the problem.

#include <string>
#include <vector>

#include "ddns/AnswerRule.h"
#include "ddns/InfFile.h"

struct CHttpServiceInformation;
struct CRestLookup;
struct CRestRequest;

class CRestSectionReader {
public:
    static constexpr size_t kMaxLookups = 4;

    explicit CRestSectionReader(CInfFile& file) : m_file(file) {}

    // False when the section has no "Request" (info.rest stays false) or
    // when one of its lines is not valid (GetProblem says which).
    bool Read(const wchar_t* section, CHttpServiceInformation& info);
    const std::wstring& GetProblem() const { return m_problem; }

private:
    bool ReadLookup(const std::wstring& section, CRestLookup& lookup);
    // One line of a request or lookup section: a request key or an answer
    // rule; `handled` is false for other keys.
    bool ReadLine(const std::wstring& section, const CInfFile::Context& line, CRestRequest& request,
                  std::vector<CAnswerRule>& rules, bool& handled);
    bool Fail(const std::wstring& section, const std::wstring& what);

    CInfFile& m_file;
    std::wstring m_problem;
};
