// Feeds outside bytes to the GENA readers: a whole event message (head and
// body) and a subscription answer.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "detection/Gena.h"
#include "detection/UPnPHttp.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    // Input with no parsable HTTP head is dropped at once.
    const auto head = upnp::ParseHttpHead(text);
    if (!head)
        return 0;
    if (const auto subscription = upnp::ParseSubscribeAnswer(*head)) {
        // Every accepted subscription answer must have a SID and a timeout between 1 and 86400
        // seconds. A renewal built from it must not be empty.
        if (subscription->sid.empty() || subscription->seconds < 1 || subscription->seconds > 86400)
            std::abort();
        if (upnp::BuildRenew("http://h/e", subscription->sid, subscription->seconds).empty())
            std::abort();
    }
    std::string body;
    // The body starts after head->size bytes; a complete body may never exceed kMaxBodySize.
    if (upnp::ReadBody(*head, text.substr(head->size), true, body) == upnp::BodyState::Complete) {
        if (body.size() > upnp::kMaxBodySize)
            std::abort();
        // Any event parsed from the head and body must carry a SID.
        if (const auto event = upnp::ParseEventMessage(*head, body, "ExternalIPAddress"); event && event->sid.empty())
            std::abort();
    }
    return 0;
}
