/*
 * Checks the text GetDnsResponseText gives each response code: 0 reads as success, codes with a
 * sentence of their own add name and number, 21 keeps its name under the generic sentence, and 14
 * shows only its number.
 */
#include "dnsupdate/DnsResponseText.h"

#include <gtest/gtest.h>

TEST(DnsResponseText, ErrorsNameTheirCode)
{
    const std::pair<int, const wchar_t*> cases[] = {
        {0, L"Successfully updated."},
        {5, L"DNS operation refused. (REFUSED, 5)"},
        {9, L"DNS server not authoritative for zone. (NOTAUTH, 9)"},
        {16, L"DNS signature failed to verify. (BADSIG, 16)"},
        {17, L"DNS bad key. (BADKEY, 17)"},
        {18, L"DNS signature validity expired. (BADTIME, 18)"},
        {21, L"The DNS server answered with an error. (BADALG, 21)"},
        {14, L"The DNS server answered with an error. (14)"},
    };
    for (const auto& [code, text] : cases)
        EXPECT_EQ(GetDnsResponseText(code), text) << code;
}
