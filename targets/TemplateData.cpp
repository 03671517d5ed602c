/*
 * Reads template files and built-in template resources into text and expands their tags with the
 * item's values. ReadWholeFile gathers the raw bytes, and template_text decodes and splits them
 * into lines. ExpandTags then runs tags::Expand over each line, with GetTagValue as the lookup.
 * ReadTemplate joins the lines with CR LF into one text, while ExpandFile writes them out as a
 * UTF-8 file with a byte-order mark.
 */
#include "targets/TemplateData.h"

#include <cstdio>
#include <memory>

#include "config/FieldWalker.h"
#include "targets/TagExpander.h"
#include "targets/TemplateText.h"
#include "util/NoCase.h"
#include "util/Resources.h"
#include "util/Utf.h"

namespace {

constexpr wchar_t kOnlineTemplate[] = L"OnlineTemplate";
constexpr wchar_t kOfflineTemplate[] = L"OfflineTemplate";
constexpr wchar_t kTemplatesType[] = L"TEMPLATES";

struct FileCloser {
    // Serves as the unique_ptr deleter, so every early return closes the file.
    void operator()(FILE* file) const { fclose(file); }
};
using TemplateFile = std::unique_ptr<FILE, FileCloser>;

bool ReadWholeFile(const std::wstring& path, std::string& bytes)
{
    TemplateFile file(_wfopen(path.c_str(), L"rb"));
    if (!file)
        return false;
    char buffer[8192];
    size_t count;
    // Bytes are appended to what the caller passed in. A read error after some data still fails
    // through ferror.
    while ((count = fread(buffer, 1, sizeof buffer, file.get())) > 0)
        bytes.append(buffer, count);
    return !ferror(file.get());
}

}  // namespace

void CTemplateData::ListFields(IFieldWalker& fields)
{
    CData::ListFields(fields);
    fields.Text(kOnlineTemplate, m_onlineTemplate);
    fields.Text(kOfflineTemplate, m_offlineTemplate);
}

std::wstring CTemplateData::ChooseTemplate(const std::wstring& online, const std::wstring& offline, bool isOnline)
{
    if (online.empty())
        return {};
    // Example: online "a.txt" with an empty offline template gives "a.txt" in either state. With
    // offline "b.txt", the offline state gives "b.txt". An empty online template gives nothing
    // even when an offline one is set.
    return (isOnline || offline.empty()) ? online : offline;
}

bool CTemplateData::GetTemplatePath(std::wstring& path) const
{
    std::wstring chosen = ChooseTemplate(m_onlineTemplate, m_offlineTemplate, IsOnline());
    if (chosen.empty())
        return false;
    path = std::move(chosen);
    return true;
}

bool CTemplateData::IsHtmlPath(std::wstring_view path)
{
    // A plain substring test, so ".html" and a folder named "x.htm" both count.
    return FoldCase(path).find(L".htm") != std::wstring::npos;
}

void CTemplateData::ExpandTags(std::wstring& text) const
{
    tags::Expand(text, [this](wchar_t letter) { return GetTagValue(letter); });
}

bool CTemplateData::ReadExpandedLines(const std::wstring& path, std::vector<std::wstring>& lines) const
{
    std::string bytes;
    if (!ReadWholeFile(path, bytes))
        return false;
    lines = template_text::SplitLines(template_text::Decode(bytes));
    for (std::wstring& line : lines)
        ExpandTags(line);
    return true;
}

bool CTemplateData::ReadTemplate(const std::wstring& path, std::wstring& text)
{
    // The flag is set before reading, so it follows the path even when the read fails.
    m_html = IsHtmlPath(path);
    std::vector<std::wstring> lines;
    if (!ReadExpandedLines(path, lines))
        return false;
    text.clear();
    for (const std::wstring& line : lines) {
        text += line;
        // Every line, the last included, gets CR LF.
        text += L"\r\n";
    }
    return true;
}

bool CTemplateData::ExpandFile(const std::wstring& source, const std::wstring& destination) const
{
    std::vector<std::wstring> lines;
    if (!ReadExpandedLines(source, lines))
        return false;
    // The output starts with the byte-order mark, so readers take it as UTF-8.
    std::string bytes = "\xEF\xBB\xBF";
    for (const std::wstring& line : lines) {
        bytes += utf::ToUtf8(line);
        bytes += "\r\n";
    }
    TemplateFile file(_wfopen(destination.c_str(), L"wb"));
    if (!file)
        return false;
    const bool written = fwrite(bytes.data(), 1, bytes.size(), file.get()) == bytes.size();
    // release hands the file to fclose, so the deleter does not close it a second time. The close
    // is checked because buffered bytes are flushed there.
    const bool closed = fclose(file.release()) == 0;
    if (!written || !closed) {
        // Only a destination that was opened is removed; a failed open leaves any existing file
        // alone.
        _wremove(destination.c_str());
        return false;
    }
    return true;
}

bool CTemplateData::LoadTemplateResource(unsigned id, std::wstring& text)
{
    // A language library without its own templates falls back to ours.
    for (HMODULE module : {GetResourceModule(), static_cast<HMODULE>(nullptr)}) {
        // The resource module is tried first, then null, which names the running executable's own
        // module.
        HRSRC found = FindResourceW(module, MAKEINTRESOURCEW(id), kTemplatesType);
        if (!found)
            continue;
        HGLOBAL loaded = LoadResource(module, found);
        const void* data = loaded ? LockResource(loaded) : nullptr;
        if (!data)
            continue;
        // The resource bytes go through the same decoding as template files, so a byte-order mark
        // there selects the encoding too.
        text = template_text::Decode(std::string_view(static_cast<const char*>(data), SizeofResource(module, found)));
        return true;
    }
    return false;
}
