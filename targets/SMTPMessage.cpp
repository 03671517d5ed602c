/*
 * Holds a message's recipients, header fields and a tree of body parts rooted at m_root, and
 * renders them as the header block plus body. SetMime, SetText and AddHtmlAlternative reshape the
 * root into a multipart with typed children. GetHeader derives Content-Type and transfer encoding
 * from whether the root has children, and GetContent appends the root's emitted body. Every header
 * value passes through mail_encoding so that it stays on one line.
 */
#include "targets/SMTPMessage.h"

#include "targets/MailEncoding.h"
#include "util/Utf.h"

CSMTPMessage::CSMTPMessage() = default;
CSMTPMessage::~CSMTPMessage() = default;

void CSMTPMessage::RemoveAllRecipients()
{
    m_to.clear();
    m_cc.clear();
    m_bcc.clear();
}

bool CSMTPMessage::AddHeaderLine(std::wstring_view line)
{
    // A line that SingleLine would change is refused, as is an empty line, which would end the
    // header block early.
    if (line.empty() || mail_encoding::SingleLine(line) != line)
        return false;
    m_headerLines.emplace_back(line);
    return true;
}

void CSMTPMessage::SetMime()
{
    // m_mime is set only here, so the reshaping below happens at most once per message.
    if (m_mime)
        return;
    m_mime = true;
    // The copy is needed because SetText on the root overwrites its text with the preamble.
    // Existing children are dropped first, and the former text then comes back as a new text/plain
    // child.
    const std::wstring former = m_root.text;
    m_root.RemoveChildren();
    m_root.SetText(kPreamble);
    m_root.contentType = L"multipart/mixed";
    // An empty former text makes no child, so the root stays a multipart with no parts.
    if (!former.empty())
        SetText(former);
}

CSMTPBodyPart* CSMTPMessage::FindChild(std::wstring_view contentType)
{
    // The search covers only the root's direct children, in order, and returns the first match.
    for (const auto& child : m_root.GetChildren())
        if (child->contentType == contentType)
            return child.get();
    return nullptr;
}

void CSMTPMessage::SetText(std::wstring_view text)
{
    // When a plain child exists, only its text changes; the root keeps its type and preamble.
    if (CSMTPBodyPart* plain = FindChild(L"text/plain")) {
        plain->SetText(text);
        return;
    }
    m_root.SetText(kPreamble);
    m_root.contentType = L"multipart/mixed";
    auto part = std::make_unique<CSMTPBodyPart>();
    // The new child takes the root's charset rather than its own "utf-8" default.
    part->charset = m_root.charset;
    part->SetText(text);
    m_root.AddPart(std::move(part));
}

void CSMTPMessage::AddHtmlAlternative(std::wstring_view html, std::wstring_view contentBase)
{
    // On this path only the text is replaced; the contentBase argument is not applied to the
    // existing child.
    if (CSMTPBodyPart* existing = FindChild(L"text/html")) {
        existing->SetText(html);
        existing->contentType = L"text/html";
        return;
    }
    m_root.SetText(kPreamble);
    // This replaces any "multipart/mixed" set earlier by SetMime or SetText.
    m_root.contentType = L"multipart/alternative";
    auto part = std::make_unique<CSMTPBodyPart>();
    part->charset = m_root.charset;
    part->SetText(html);
    part->contentType = L"text/html";
    part->contentBase = contentBase;
    m_root.AddPart(std::move(part));
}

std::vector<const CSMTPAddress*> CSMTPMessage::GetRecipients() const
{
    std::vector<const CSMTPAddress*> all;
    // The pointers point into m_to, m_cc and m_bcc, so they stay valid only until one of those
    // lists changes.
    for (const auto* list : {&m_to, &m_cc, &m_bcc})
        for (const CSMTPAddress& address : *list)
            all.push_back(&address);
    return all;
}

std::string CSMTPMessage::JoinAddresses(const std::vector<CSMTPAddress>& addresses) const
{
    std::string joined;
    for (const CSMTPAddress& address : addresses) {
        // The separator goes only between entries: two addresses give "A, B", and an empty list
        // gives "".
        if (!joined.empty())
            joined += ", ";
        joined += address.ToHeader(m_root.charset);
    }
    return joined;
}

std::string CSMTPMessage::GetHeader(std::string_view date) const
{
    // Used for values written raw: the mailer name, content type and charset are flattened to one
    // line, then converted to UTF-8.
    const auto ascii = [](const std::wstring& text) { return utf::ToUtf8(mail_encoding::SingleLine(text)); };
    std::string header = "From: " + m_from.ToHeader(m_root.charset) + "\r\n";
    // The To line is written even when m_to is empty.
    header += "To: " + JoinAddresses(m_to) + "\r\n";
    if (!m_cc.empty())
        header += "Cc: " + JoinAddresses(m_cc) + "\r\n";
    header += "Subject: " + mail_encoding::HeaderText(m_subject, m_root.charset) + "\r\n";
    header += "Date: " + std::string(date) + "\r\n";
    header += "X-Mailer: " + ascii(m_mailer) + "\r\n";
    // Whether the body is multipart is decided by the presence of children, not by the root's
    // content type.
    const bool multipart = !m_root.GetChildren().empty();
    if (m_mime || multipart) {
        header += "MIME-Version: 1.0\r\n";
        // A multipart without parts would be unreadable: its text goes as
        // plain text.
        const bool emptyMultipart = !multipart && m_root.contentType.rfind(L"multipart/", 0) == 0;
        header += "Content-Type: " + (emptyMultipart ? std::string("text/plain") : ascii(m_root.contentType));
        if (multipart)
            header += "; boundary=\"" + m_root.GetBoundary() + "\"";
        else
            header += "; charset=" + ascii(m_root.charset);
        header += "\r\n";
    }
    // A multipart's own encoding is 7bit; its parts say how they are encoded.
    if (!multipart && m_root.quotedPrintable)
        header += "Content-Transfer-Encoding: quoted-printable\r\n";
    // Reply-To is written only when its address is set.
    if (!m_replyTo.address.empty())
        header += "Reply-To: " + m_replyTo.ToHeader(m_root.charset) + "\r\n";
    // These lines were checked by AddHeaderLine and are written after all the generated headers.
    for (const std::wstring& line : m_headerLines)
        header += utf::ToUtf8(line) + "\r\n";
    return header;
}

std::string CSMTPMessage::GetContent(std::string_view date) const
{
    // Emit(true) leaves out the root's own part header, because the header block above already
    // carries its type.
    return GetHeader(date) + m_root.Emit(true);
}
