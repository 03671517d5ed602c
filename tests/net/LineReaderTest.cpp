/*
 * Tests CLineReader's ReadReply and ReadLine against a scripted IByteSource that hands out preset
 * chunks. The cases check four things: a reply ends at the line feed that ends the data received;
 * a reader never holds more than its cap; bytes after a line stay in the reader for the next read;
 * and once the source ends, its code is answered and any partial line is dropped.
 */
#include "net/LineReader.h"

#include <gtest/gtest.h>

#include <deque>
#include <string>

namespace {

// Hands out its chunks one receive at a time (cut to the capacity asked
// for), then answers its end code.
class CScriptedSource : public IByteSource {
public:
    CScriptedSource(std::deque<std::string> chunks, int end = 0) : m_chunks(std::move(chunks)), m_end(end) {}

    int Receive(char* buffer, int capacity) override
    {
        ++calls;
        // Once the chunks run out, every call answers the end code, which is 0 or negative in
        // these tests.
        if (m_chunks.empty())
            return m_end;
        std::string& chunk = m_chunks.front();
        // When the capacity is smaller than the chunk, only the first part is copied and the rest
        // stays at the front for the next call.
        const size_t n = std::min(chunk.size(), static_cast<size_t>(capacity));
        chunk.copy(buffer, n);
        chunk.erase(0, n);
        if (chunk.empty())
            m_chunks.pop_front();
        return static_cast<int>(n);
    }

    int calls = 0;

private:
    std::deque<std::string> m_chunks;
    int m_end;
};

}  // namespace

TEST(LineReader, ReplyEndsWithTheLineFeedThatEndsTheDataReceived)
{
    struct Case {
        const char* name;
        std::deque<std::string> chunks;
        std::string reply;
    } cases[] = {
        {"one segment", {"220 ready\r\n"}, "220 ready\r\n"},
        {"split line", {"220 re", "ady\r\n"}, "220 ready\r\n"},
        {"two lines in one segment", {"a\nb\n"}, "a\nb\n"},
        {"carriage return alone is not the end", {"abc\r", "\n"}, "abc\r\n"},
    };
    for (const Case& c : cases) {
        CScriptedSource source(c.chunks);
        CLineReader reader(CLineReader::kScriptReplyCap);
        std::string reply;
        EXPECT_EQ(reader.ReadReply(source, reply), static_cast<int>(c.reply.size())) << c.name;
        EXPECT_EQ(reply, c.reply) << c.name;
    }
}

TEST(LineReader, NeverHoldsMoreThanItsCap)
{
    // A peer that sends without a line feed: the reply is complete at the cap,
    // and the rest waits for the next read.
    CScriptedSource source({std::string(1500, 'x') + "\n"});
    CLineReader reader(CLineReader::kScriptReplyCap);
    std::string reply;
    // The 1500 x's come with no line feed within the cap, so the reply stops at 1023 characters
    // and the rest stays in the reader.
    EXPECT_EQ(reader.ReadReply(source, reply), 1023);
    EXPECT_EQ(reply, std::string(1023, 'x'));
    // The rest is the 477 x's left plus the line feed: 1500 - 1023 + 1 = 478.
    EXPECT_EQ(reader.ReadLine(source, reply), 478);

    CScriptedSource lines({std::string(10, 'y') + "\n"});
    // Ten y's and a line feed make 11 characters, so a cap of 4 gives reads of 4, 4 and 3, the
    // last being "yy\n".
    CLineReader small(4);
    EXPECT_EQ(small.ReadLine(lines, reply), 4);
    EXPECT_EQ(small.ReadLine(lines, reply), 4);
    EXPECT_EQ(small.ReadLine(lines, reply), 3);
    EXPECT_EQ(reply, "yy\n");
}

TEST(LineReader, LinesKeepWhatFollowsForTheNextRead)
{
    CScriptedSource source({"250-first\r\n250-sec", "ond\r\n250 last\r\n"});
    CLineReader reader(CLineReader::kSmtpLineCap);
    std::string line;
    ASSERT_GT(reader.ReadLine(source, line), 0);
    EXPECT_EQ(line, "250-first\r\n");
    ASSERT_GT(reader.ReadLine(source, line), 0);
    EXPECT_EQ(line, "250-second\r\n");
    ASSERT_GT(reader.ReadLine(source, line), 0);
    EXPECT_EQ(line, "250 last\r\n");
    // Two receives are enough: the first chunk gives the first line and the start of the second,
    // the second chunk the rest. The third line is served from what the reader already holds.
    EXPECT_EQ(source.calls, 2);
}

TEST(LineReader, AnEndedReadAnswersTheSourcesCodeAndDropsAHalfLine)
{
    for (int end : {0, -1}) {
        CScriptedSource source({"half a li"}, end);
        CLineReader reader(CLineReader::kSmtpLineCap);
        std::string line = "untouched";
        EXPECT_EQ(reader.ReadLine(source, line), end);
        EXPECT_EQ(line, "untouched");
        // A fresh source with no chunks answers the end code at once, so ReadReply can only return
        // it if nothing of "half a li" was kept.
        CScriptedSource empty({}, end);
        EXPECT_EQ(reader.ReadReply(empty, line), end) << "nothing of the half line is left";
    }
}
