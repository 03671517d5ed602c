// Feeds outside bytes to the SOAP answer reader, as a success and as a
// fault; the first byte picks the status.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "detection/UPnPSoap.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size == 0)
        return 0;
    const int status = (data[0] & 1) ? 500 : 200;
    const std::string_view text(reinterpret_cast<const char*>(data + 1), size - 1);
    if (const auto answer = upnp::ParseActionAnswer(status, text, "GetExternalIPAddress")) {
        if (answer->ok != (status == 200))
            std::abort();
    }
    return 0;
}
