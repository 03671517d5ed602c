/*
 * Turns a zone item's settings into a DNS UPDATE message. ParseAddress accepts only strict dotted
 * IPv4 text. SplitHostNames and TargetNames produce the owner names. For each name, BuildRequest
 * emits a deletion record and, unless deleteOnly, an addition record.
 */
#include "dnsupdate/ZoneUpdateMessage.h"

#include "dnsupdate/ARecord.h"
#include "dnsupdate/ZoneRecord.h"

namespace zone_update {

std::optional<uint32_t> ParseAddress(std::wstring_view text)
{
    uint32_t address = 0;
    size_t pos = 0;
    for (int part = 0; part < 4; ++part) {
        if (part > 0) {
            if (pos >= text.size() || text[pos] != L'.')
                return std::nullopt;
            ++pos;
        }
        uint32_t value = 0;
        size_t digits = 0;
        // Up to four digits are taken so that a four-digit part such as "1234" is caught below
        // instead of being left behind as trailing text. The value stays at most 9999, so it
        // cannot overflow.
        while (pos < text.size() && text[pos] >= L'0' && text[pos] <= L'9' && digits < 4) {
            value = value * 10 + static_cast<uint32_t>(text[pos] - L'0');
            ++pos;
            ++digits;
        }
        if (digits == 0 || digits > 3 || value > 255)
            return std::nullopt;
        address = (address << 8) | value;
    }
    if (pos != text.size())
        return std::nullopt;
    return address;
}

std::vector<std::wstring> SplitHostNames(std::wstring_view hostNames)
{
    std::vector<std::wstring> names;
    std::wstring current;
    for (wchar_t c : hostNames) {
        // Runs of separators, as in "a;;b" or "a, b", yield no empty names.
        if (c == L';' || c == L',' || c == L' ') {
            if (!current.empty())
                names.push_back(std::move(current));
            current.clear();
        } else {
            current += c;
        }
    }
    if (!current.empty())
        names.push_back(std::move(current));
    return names;
}

std::vector<std::wstring> TargetNames(const std::wstring& zone, std::wstring_view hostNames, bool updateApex)
{
    std::vector<std::wstring> names;
    if (updateApex)
        names.push_back(zone);
    for (std::wstring& host : SplitHostNames(hostNames))
        names.push_back(host + L"." + zone);
    return names;
}

CDnsPacket BuildRequest(const std::wstring& zone, std::wstring_view hostNames, bool updateApex, uint32_t address,
                        uint32_t ttl, bool deleteOnly)
{
    // The zone section names the zone with type SOA.
    CDnsPacket request(dns::kOpcodeUpdate, zone, dns::kTypeSoa);
    for (const std::wstring& name : TargetNames(zone, hostNames, updateApex)) {
        // A record with only its name set, keeping the constructor's class and TTL and no data,
        // stands for the deletion of all the name's address records.
        request.m_authority.push_back(std::make_unique<CARecord>(name));
        // The deletion precedes the addition, so the name ends with the one new address.
        if (deleteOnly)
            continue;
        auto add = std::make_unique<CARecord>(name);
        add->m_class = dns::kClassIn;
        add->m_ttl = ttl;
        // Four data bytes: one IPv4 address.
        add->m_rdLength = 4;
        add->m_address = address;
        request.m_authority.push_back(std::move(add));
    }
    return request;
}

}  // namespace zone_update
