// Any bytes as a received DNS message: parsing must fail cleanly or give a
// message that writes out again and can be checked as a signed reply.
#include "dnsupdate/DnsFormatError.h"
#include "dnsupdate/DnsPacket.h"
#include "dnsupdate/DnsStream.h"
#include "dnsupdate/DnsTcpFraming.h"
#include "dnsupdate/HmacContext.h"

#include <cstddef>
#include <cstdint>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    std::vector<uint8_t> bytes(data, data + size);

    CDnsTcpFraming framing;
    framing.Feed(bytes);
    (void)framing.IsComplete();

    CDnsStream stream(bytes);
    CDnsPacket packet;
    if (!packet.Read(stream))
        return 0;
    (void)packet.GetResponseCode();
    try {
        CDnsStream out;
        packet.Write(out);
    } catch (const CDnsFormatError&) {
        // a label holding a dot or a name that grows when written
    }
    CHmacContext context(L"key", L"c2VjcmV0", [] { return uint64_t{1700000000}; });
    int code = 0;
    context.Verify(packet, code);
    return 0;
}
