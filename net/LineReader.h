#pragma once
// Reads the replies of a line-based protocol (scripted dialogues, SMTP and
// the like) from a connection, never holding more than a named number of
// bytes: a peer that sends without end cannot make it grow.

#include <cstddef>
#include <string>

// Where the bytes come from.
class IByteSource {
public:
    virtual ~IByteSource() = default;
    // Up to capacity bytes: the count, 0 when the peer closed (or the read
    // must end), below 0 on an error.
    virtual int Receive(char* buffer, int capacity) = 0;
};

class CLineReader {
public:
    // A scripted dialogue's reply: at most this many bytes.
    static constexpr std::size_t kScriptReplyCap = 1023;
    // An SMTP reply line: 512 bytes by the standard; servers send longer.
    static constexpr std::size_t kSmtpLineCap = 4096;

    explicit CLineReader(std::size_t cap) : m_cap(cap) {}

    // Reads until what was received so far ends with a line feed or fills
    // the cap, and hands over all of it. Answers the byte count, or what the
    // source answered when it ended the read (0 or below 0); the bytes
    // received before that are dropped.
    int ReadReply(IByteSource& source, std::string& reply);
    // One line through its line feed (or the cap's worth of bytes when no
    // line feed comes); what arrived after it stays for the next read.
    // Answers as ReadReply.
    int ReadLine(IByteSource& source, std::string& line);

    // Whether bytes received make a whole reply for ReadReply.
    bool IsReplyComplete(const std::string& received) const;

private:
    // Receives once more into the free space; the source's answer.
    int Fill(IByteSource& source);
    int Take(std::size_t count, std::string& out);

    std::size_t m_cap;
    std::string m_pending;
};
