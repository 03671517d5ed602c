// Feeds outside datagrams to the SSDP reader; whatever it accepts must
// carry what its kind needs.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "detection/Ssdp.h"
#include "detection/UPnPHttp.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    // The whole input is the datagram, with no byte set aside, so even empty input reaches the
    // parser.
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    if (const auto message = upnp::ParseSsdpMessage(text)) {
        if (message->target.empty())
            std::abort();
        // A response or an alive notice must carry a location that ParseHttpUrl accepts; other
        // kinds may lack one.
        const bool needsLocation = message->kind == upnp::SsdpMessage::Kind::Response ||
                                   message->kind == upnp::SsdpMessage::Kind::Alive;
        if (needsLocation && !upnp::ParseHttpUrl(message->location))
            std::abort();
        // Run only to exercise the matcher on whatever the parser produced; its result is ignored.
        upnp::MatchesTarget("urn:schemas-upnp-org:device:InternetGatewayDevice:1", message->target, message->usn);
    }
    return 0;
}
