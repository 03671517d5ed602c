// Feeds a server's bytes to the SMTP reply reader and the EHLO reader: a
// reply read must end with a final line of its code and stay within the cap.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <algorithm>
#include <cstring>
#include <string>

#include "targets/SmtpReply.h"

namespace {

class Bytes : public IByteSource {
public:
    Bytes(const std::uint8_t* data, std::size_t size) : m_data(data), m_size(size) {}
    int Receive(char* buffer, int capacity) override
    {
        // Pieces of varying size, as a network delivers them.
        std::size_t count = std::min<std::size_t>({static_cast<std::size_t>(capacity), m_size - m_at, 1 + m_at % 7});
        std::memcpy(buffer, m_data + m_at, count);
        m_at += count;
        return static_cast<int>(count);
    }

private:
    const std::uint8_t* m_data;
    std::size_t m_size;
    std::size_t m_at = 0;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    Bytes source(data, size);
    CSmtpReplyReader reader;
    std::string reply;
    for (int code; (code = reader.Read(source, reply)) != 0;) {
        if (code < 1 || code > 999 || reply.size() > smtp_reply::kMaxReplyBytes)
            std::abort();
        if (smtp_reply::FinalLineCode(reply.substr(reply.rfind('\n', reply.size() - 2) + 1)) != code)
            std::abort();
        smtp_reply::ParseExtensions(reply);
        smtp_reply::LastLineText(reply);
    }
    return 0;
}
