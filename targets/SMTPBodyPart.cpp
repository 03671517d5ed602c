/*
 * Builds a MIME body as a tree of parts. AddPart links each child to its parent, and Emit writes a
 * part's headers, its text in its charset, each child in turn and the closing boundary. The root
 * writes no headers of its own. Each part gets a new random boundary when it is constructed.
 */
#include "targets/SMTPBodyPart.h"

#include <cstdio>
#include <random>

#include "targets/MailEncoding.h"
#include "util/Utf.h"

namespace {

// A fresh boundary in the form of a GUID's text: nothing a body holds.
std::string NewBoundary()
{
    // There is one generator per thread, seeded once, so parallel workers share no state.
    static thread_local std::mt19937_64 generator{std::random_device{}()};
    const uint64_t high = generator();
    const uint64_t low = generator();
    char text[48];
    // Takes 32, 16 and 16 bits of high, then 16 and 48 bits of low, which gives the 8-4-4-4-12
    // groups of hex digits.
    std::snprintf(text, sizeof text, "%08X-%04X-%04X-%04X-%012llX", static_cast<unsigned>(high >> 32),
                  static_cast<unsigned>((high >> 16) & 0xFFFF), static_cast<unsigned>(high & 0xFFFF),
                  static_cast<unsigned>(low >> 48), static_cast<unsigned long long>(low & 0xFFFFFFFFFFFFULL));
    return text;
}

std::string Ascii(const std::wstring& text)
{
    return utf::ToUtf8(mail_encoding::SingleLine(text));
}

}  // namespace

CSMTPBodyPart::CSMTPBodyPart() : m_boundary(NewBoundary()) {}

CSMTPBodyPart::~CSMTPBodyPart() = default;

void CSMTPBodyPart::SetText(std::wstring_view newText)
{
    text = mail_encoding::NormaliseLineEnds(newText);
    contentType = L"text/plain";
}

size_t CSMTPBodyPart::AddPart(std::unique_ptr<CSMTPBodyPart> part)
{
    // The parent pointer lets the child's Emit print the parent's boundary; the return value is
    // the child's index.
    part->m_parent = this;
    m_children.push_back(std::move(part));
    return m_children.size() - 1;
}

std::string CSMTPBodyPart::Emit(bool isRoot) const
{
    std::string out;
    if (!isRoot) {
        // The line end before a boundary belongs to the boundary, not to the
        // text before it.
        out += "\r\n--" + (m_parent ? m_parent->m_boundary : std::string()) + "\r\n";
        out += "Content-Type: " + Ascii(contentType) + "; charset=" + Ascii(charset);
        if (!m_children.empty())
            out += "; boundary=\"" + m_boundary + "\"";
        out += "\r\n";
        if (quotedPrintable)
            out += "Content-Transfer-Encoding: quoted-printable\r\n";
        if (!contentBase.empty())
            out += "Content-Base: " + Ascii(contentBase) + "\r\n";
        if (!contentId.empty())
            out += "Content-ID: " + Ascii(contentId) + "\r\n";
        if (!contentLocation.empty())
            out += "Content-Location: " + Ascii(contentLocation) + "\r\n";
    }
    out += "\r\n";
    // The text is converted to the part's charset before any quoted-printable encoding, so the
    // bytes match the charset that is declared.
    const std::string bytes = mail_encoding::CharsetBytes(text, charset);
    out += quotedPrintable ? mail_encoding::QuotedPrintable(bytes) : bytes;
    for (const auto& child : m_children)
        out += child->Emit(false);
    if (!m_children.empty())
        out += "\r\n--" + m_boundary + "--";
    return out;
}
