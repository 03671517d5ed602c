#pragma once
// SSDP (UPnP discovery over UDP multicast): the search request we send, and
// the search responses and announcements devices send. OS-free.

#include <optional>
#include <string>
#include <string_view>

namespace upnp {

inline constexpr char kSsdpAddress[] = "239.255.255.250";
inline constexpr unsigned short kSsdpPort = 1900;
inline constexpr char kRootDevice[] = "upnp:rootdevice";

// "M-SEARCH * HTTP/1.1" for a search target, answers spread over mx seconds (1..5).
std::string BuildSearchRequest(std::string_view target, int mx);

struct SsdpMessage {
    enum class Kind { Response, Alive, ByeBye, Search };
    Kind kind = Kind::Response;
    std::string location;  // description URL (responses and alive)
    std::string usn;       // "uuid:...[::type]"
    std::string target;    // ST of a response or search, NT of an announcement
    int maxAge = 1800;     // seconds from CACHE-CONTROL (responses and alive)
};

// One datagram: a search response (200), a NOTIFY with ssdp:alive or
// ssdp:byebye, or an M-SEARCH. Nothing for anything else or when a field
// the kind needs is missing; a response or alive needs an http:// LOCATION.
std::optional<SsdpMessage> ParseSsdpMessage(std::string_view datagram);

// The "uuid:..." part of a USN.
std::string UdnOfUsn(std::string_view usn);

// A message about `announced` (its NT/ST) with `usn` answers a search for
// target: the same text; the same device or service type in the same or a
// later version; or, for a "uuid:" target, the device of that UDN.
bool MatchesTarget(std::string_view target, std::string_view announced, std::string_view usn);

}  // namespace upnp
