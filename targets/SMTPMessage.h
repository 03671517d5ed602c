#pragma once
// A mail message: sender, recipients, subject and a body of MIME parts, and
// the bytes sent after DATA (header block and body, before dot-stuffing).
//
// Header values stay on one line whatever they hold, so that no subject,
// name or address can add a header of its own; extra header lines with a
// line break are refused.

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "targets/SMTPAddress.h"
#include "targets/SMTPBodyPart.h"

class CSMTPMessage {
public:
    static constexpr wchar_t kPreamble[] = L"This is a multi-part message in MIME format";

    CSMTPMessage();
    virtual ~CSMTPMessage();
    CSMTPMessage(const CSMTPMessage&) = delete;
    CSMTPMessage& operator=(const CSMTPMessage&) = delete;

    void AddTo(CSMTPAddress address) { m_to.push_back(std::move(address)); }
    void AddCc(CSMTPAddress address) { m_cc.push_back(std::move(address)); }
    void AddBcc(CSMTPAddress address) { m_bcc.push_back(std::move(address)); }
    void RemoveAllRecipients();
    void SetFrom(CSMTPAddress address) { m_from = std::move(address); }
    void SetReplyTo(CSMTPAddress address) { m_replyTo = std::move(address); }
    void SetSubject(std::wstring subject) { m_subject = std::move(subject); }
    void SetMailer(std::wstring mailer) { m_mailer = std::move(mailer); }
    // False, nothing added, for a line with a line break.
    bool AddHeaderLine(std::wstring_view line);

    // Switches to MIME form once: the root becomes "multipart/mixed" with
    // the preamble, and its former text moves to a plain child.
    void SetMime();
    // The plain text: that of the first "text/plain" child, made when
    // there is none (the root becoming "multipart/mixed").
    void SetText(std::wstring_view text);
    // The HTML form of the body: the first "text/html" child, made when
    // there is none (the root becoming "multipart/alternative").
    void AddHtmlAlternative(std::wstring_view html, std::wstring_view contentBase);

    // The header block, each line ending in CR LF, and the blank line's CR
    // LF; date: the Date header's text (mail_encoding::FormatDate).
    std::string GetHeader(std::string_view date) const;
    // The header block and the body.
    std::string GetContent(std::string_view date) const;

    // Every recipient in the order RCPT TO names them: To, Cc, Bcc.
    std::vector<const CSMTPAddress*> GetRecipients() const;
    const std::vector<CSMTPAddress>& GetTo() const { return m_to; }
    const CSMTPAddress& GetFrom() const { return m_from; }
    const std::wstring& GetSubject() const { return m_subject; }
    CSMTPBodyPart& GetRoot() { return m_root; }
    const CSMTPBodyPart& GetRoot() const { return m_root; }
    bool IsMime() const { return m_mime; }

private:
    std::string JoinAddresses(const std::vector<CSMTPAddress>& addresses) const;
    CSMTPBodyPart* FindChild(std::wstring_view contentType);

    CSMTPAddress m_from;
    std::wstring m_subject;
    std::wstring m_mailer = L"Quorvex";
    CSMTPAddress m_replyTo;
    CSMTPBodyPart m_root;
    std::vector<CSMTPAddress> m_to;
    std::vector<CSMTPAddress> m_cc;
    std::vector<CSMTPAddress> m_bcc;
    std::vector<std::wstring> m_headerLines;
    bool m_mime = false;
};
