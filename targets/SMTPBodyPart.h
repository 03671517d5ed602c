#pragma once
// One part of a mail body: its content type and charset, its text (CR LF
// line ends) and its child parts. A part with children is a multipart whose
// children are separated by its boundary.

#include <memory>
#include <string>
#include <vector>

class CSMTPBodyPart {
public:
    CSMTPBodyPart();
    virtual ~CSMTPBodyPart();
    CSMTPBodyPart(const CSMTPBodyPart&) = delete;
    CSMTPBodyPart& operator=(const CSMTPBodyPart&) = delete;

    // The text with its line ends made CR LF; the part becomes "text/plain".
    void SetText(std::wstring_view text);
    // Appends a child; its index.
    size_t AddPart(std::unique_ptr<CSMTPBodyPart> part);
    void RemoveChildren() { m_children.clear(); }

    // The part as sent below its parent's boundary: the separator and
    // header (none for the root, whose type the message header carries),
    // the text, then each child, and the closing boundary when it has some.
    std::string Emit(bool isRoot) const;

    std::wstring contentType = L"text/plain";
    std::wstring charset = L"utf-8";
    std::wstring contentBase;
    std::wstring contentId;
    std::wstring contentLocation;
    std::wstring text;
    bool quotedPrintable = true;

    const std::string& GetBoundary() const { return m_boundary; }
    const std::vector<std::unique_ptr<CSMTPBodyPart>>& GetChildren() const { return m_children; }
    CSMTPBodyPart* GetParent() const { return m_parent; }

private:
    std::string m_boundary;
    std::vector<std::unique_ptr<CSMTPBodyPart>> m_children;
    CSMTPBodyPart* m_parent = nullptr;
};
