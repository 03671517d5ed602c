/*
 * Builds the text shown for a reply's code from the string table, then appends the mnemonic from
 * DnsResponseCodeName and the number.
 */
#include "dnsupdate/DnsResponseText.h"

#include "dnsupdate/DnsResponseCode.h"
#include "core/resource.h"
#include "util/Resources.h"

namespace {

// Codes without their own entry, such as 11 or 19, fall back to the general error text.
UINT TextId(int code)
{
    switch (code) {
    case 1: return IDS_DNS_FORMERR;
    case 2: return IDS_DNS_SERVFAIL;
    case 3: return IDS_DNS_NXDOMAIN;
    case 4: return IDS_DNS_NOTIMP;
    case 5: return IDS_DNS_REFUSED;
    case 6: return IDS_DNS_YXDOMAIN;
    case 7: return IDS_DNS_YXRRSET;
    case 8: return IDS_DNS_NXRRSET;
    case 9: return IDS_DNS_NOTAUTH;
    case 10: return IDS_DNS_NOTZONE;
    case 16: return IDS_DNS_BADSIG;
    case 17: return IDS_DNS_BADKEY;
    case 18: return IDS_DNS_BADTIME;
    default: return IDS_DNS_OTHER_ERROR;
    }
}

}  // namespace

std::wstring GetDnsResponseText(int code)
{
    if (code == 0)
        return LoadResourceString(IDS_DNS_SUCCESS);
    std::wstring text = LoadResourceString(TextId(code)) + L" (";
    const std::wstring name = DnsResponseCodeName(code);
    // A code without a mnemonic, e.g. 19, gets only its number in the brackets.
    if (!name.empty())
        text += name + L", ";
    return text + std::to_wstring(code) + L")";
}
