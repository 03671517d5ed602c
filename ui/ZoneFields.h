#pragma once
// The fields of a zone on a page: screen name, zone, host names, TTL,
// "Update zone as well" and, where the page has them, the alternate and
// offline addresses with their boxes. The zone page and the assistant's
// zone page both show them.

#include <windows.h>

#include <string>
#include <vector>

#include "ui/DnsRules.h"

class CQxPropertyPage;
class CZone;

class CZoneFields {
public:
    explicit CZoneFields(CQxPropertyPage& page) : m_page(page) {}

    void Show(const CZone& zone) const;
    // A new zone's values: nothing typed, the default TTL.
    void ShowDefaults() const;
    bool OnCommand(UINT id, UINT code) const;
    // others: the account's other zones.
    bool Validate(const std::vector<std::wstring>& others) const;
    void Apply(CZone& zone) const;

    dns_rules::ZoneInput Read() const;

private:
    bool HasAddresses() const;

    CQxPropertyPage& m_page;
};
