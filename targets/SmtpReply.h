#pragma once
// The replies of an SMTP server: reading one whole reply (all its lines)
// from a connection, and what an EHLO reply announces.
//
// A reply ends with a line whose fourth character is a blank and whose
// leading number is positive: that number is the reply's code. Lines with
// a hyphen (or anything else) there continue the reply. A reply never holds
// more than kMaxReplyBytes: a server that sends without end fails the read.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "net/LineReader.h"

namespace smtp_reply {

constexpr std::size_t kMaxReplyBytes = 64 * 1024;

// The code when the line (with or without its line end) ends a reply.
std::optional<int> FinalLineCode(std::string_view line);

// What an EHLO reply announces.
struct Extensions {
    bool startTls = false;
    // The AUTH methods, in capitals.
    std::vector<std::string> authMethods;
    bool Offers(std::string_view method) const;
};
Extensions ParseExtensions(std::string_view reply);

// The text after the code of a reply's last line, without its line end
// (the challenge of an AUTH step).
std::string_view LastLineText(std::string_view reply);

}  // namespace smtp_reply

class CSmtpReplyReader {
public:
    CSmtpReplyReader() : m_lines(CLineReader::kSmtpLineCap) {}

    // Reads one whole reply into text: its code, or 0 when the connection
    // ended, failed or sent more than a reply may hold (text keeps what
    // came).
    int Read(IByteSource& source, std::string& text);

private:
    CLineReader m_lines;
};
