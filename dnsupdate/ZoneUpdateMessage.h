#pragma once
// The dynamic update that points a zone's address records at one address:
// the rules that need no operating system, shared by CDnsUpdate and its tests.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "dnsupdate/DnsPacket.h"

namespace zone_update {

// A dotted-decimal IPv4 address ("203.0.113.7") in host order: exactly four
// decimal parts of at most three digits, each 0..255, and nothing else (no
// blanks, no sign, no shortened forms such as "10.1"). Nothing for any
// other text, so that a mistyped address is never published.
std::optional<uint32_t> ParseAddress(std::wstring_view text);

// The relative host names of a zone item: the text split at ";", "," and
// blanks, empty pieces skipped.
std::vector<std::wstring> SplitHostNames(std::wstring_view hostNames);

// The names whose address records an update sets: the zone itself first when
// updateApex is set, then each host name followed by "." and the zone.
std::vector<std::wstring> TargetNames(const std::wstring& zone, std::wstring_view hostNames, bool updateApex);

// The UPDATE message for the zone: no prerequisites; for each target name
// the deletion of all its address records and, unless deleteOnly, the
// addition of one record with the address (host order) and TTL.
CDnsPacket BuildRequest(const std::wstring& zone, std::wstring_view hostNames, bool updateApex, uint32_t address,
                        uint32_t ttl, bool deleteOnly);

}  // namespace zone_update
