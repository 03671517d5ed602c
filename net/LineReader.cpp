/*
 * Buffers received bytes in m_pending, never beyond m_cap, and cuts them into replies or lines.
 * Fill receives into the free space. Take hands over a prefix and keeps the rest for the next
 * read.
 */
#include "net/LineReader.h"

#include <algorithm>

bool CLineReader::IsReplyComplete(const std::string& received) const
{
    // With a cap of 1023, 1023 bytes without a line feed also count as complete.
    return (!received.empty() && received.back() == '\n') || received.size() >= m_cap;
}

int CLineReader::Fill(IByteSource& source)
{
    const std::size_t used = m_pending.size();
    const std::size_t room = m_cap - used;
    // The string is widened to the cap so Receive writes straight into its storage. Callers only
    // fill while below the cap, so the room is never zero.
    m_pending.resize(m_cap);
    const int n = source.Receive(m_pending.data() + used, static_cast<int>(room));
    m_pending.resize(used + static_cast<std::size_t>(std::max(n, 0)));
    // On a close or an error, bytes already buffered are dropped.
    if (n <= 0)
        m_pending.clear();
    return n;
}

int CLineReader::Take(std::size_t count, std::string& out)
{
    out.assign(m_pending, 0, count);
    // Bytes after the taken prefix stay for the next ReadLine or ReadReply.
    m_pending.erase(0, count);
    return static_cast<int>(count);
}

int CLineReader::ReadReply(IByteSource& source, std::string& reply)
{
    while (!IsReplyComplete(m_pending)) {
        const int n = Fill(source);
        if (n <= 0)
            return n;
    }
    return Take(m_pending.size(), reply);
}

int CLineReader::ReadLine(IByteSource& source, std::string& line)
{
    while (true) {
        const std::size_t end = m_pending.find('\n');
        if (end != std::string::npos)
            return Take(end + 1, line);
        // A cap's worth of bytes without a line feed is handed over as one line.
        if (m_pending.size() >= m_cap)
            return Take(m_cap, line);
        const int n = Fill(source);
        if (n <= 0)
            return n;
    }
}
