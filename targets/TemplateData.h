#pragma once
// A data item that publishes a text made from a template file: the FTP file
// and the e-mail. It keeps two template paths, one for online and one for
// offline updates ("OnlineTemplate", "OfflineTemplate"; an empty offline
// template means the online one serves both), and expands the tags of their
// text (see targets/TagExpander.h) with the item's values (GetTagValue).
//
// Template files are read whole: a byte-order mark selects UTF-8 or UTF-16,
// a file without one is UTF-8. Written copies are UTF-8 with a mark and
// CR LF line ends. The built-in mail bodies are "TEMPLATES" resources of
// the resource module (a language library may carry its own).

#include <string>
#include <string_view>
#include <vector>

#include "config/Data.h"

class CTemplateData : public CData {
public:
    // The built-in mail bodies.
    static constexpr unsigned kOnlineMailTemplate = 271;
    static constexpr unsigned kOfflineMailTemplate = 273;

    using CData::CData;

    // False, path untouched, when the online template is empty. Otherwise
    // the online template when the item is online or has no offline one,
    // else the offline template.
    bool GetTemplatePath(std::wstring& path) const;
    // The file's text, each line tag-expanded and ended by CR LF. Sets the
    // HTML flag from the path (".htm" anywhere, any letter case). False when
    // the file cannot be read.
    bool ReadTemplate(const std::wstring& path, std::wstring& text);
    // Writes a tag-expanded copy of the source to the destination. False
    // when either cannot be opened (a destination left half written is
    // removed).
    bool ExpandFile(const std::wstring& source, const std::wstring& destination) const;
    void ExpandTags(std::wstring& text) const;
    // A built-in template (not expanded); false when the resource is missing.
    static bool LoadTemplateResource(unsigned id, std::wstring& text);

    const std::wstring& GetOnlineTemplate() const { return m_onlineTemplate; }
    void SetOnlineTemplate(std::wstring path) { m_onlineTemplate = std::move(path); }
    const std::wstring& GetOfflineTemplate() const { return m_offlineTemplate; }
    void SetOfflineTemplate(std::wstring path) { m_offlineTemplate = std::move(path); }
    bool IsHtml() const { return m_html; }
    void SetHtml(bool html) { m_html = html; }

    // Whether a path names an HTML file.
    static bool IsHtmlPath(std::wstring_view path);
    // The template of a pair for the online state (the same rule as
    // GetTemplatePath); empty when the online one is empty.
    static std::wstring ChooseTemplate(const std::wstring& online, const std::wstring& offline, bool isOnline);

protected:
    void ListFields(IFieldWalker& fields) override;

private:
    // The file's lines, expanded; false when it cannot be read.
    bool ReadExpandedLines(const std::wstring& path, std::vector<std::wstring>& lines) const;

    std::wstring m_onlineTemplate;
    std::wstring m_offlineTemplate;
    bool m_html = false;
};
