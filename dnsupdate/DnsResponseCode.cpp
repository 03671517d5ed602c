/*
 * Maps a DNS response code to its mnemonic by indexing a table at the code itself.
 */
#include "dnsupdate/DnsResponseCode.h"

std::wstring DnsResponseCodeName(int code)
{
    static const wchar_t* const kNames[] = {
        L"NOERROR", L"FORMERR", L"SERVFAIL", L"NXDOMAIN", L"NOTIMP", L"REFUSED", L"YXDOMAIN", L"YXRRSET",
        L"NXRRSET", L"NOTAUTH", L"NOTZONE", L"DSOTYPENI", nullptr, nullptr, nullptr, nullptr,
        L"BADSIG", L"BADKEY", L"BADTIME", L"BADMODE", L"BADNAME", L"BADALG", L"BADTRUNC", L"BADCOOKIE"};
    // Negative codes, codes past 23 and the null slots 12 to 15 all give an empty string.
    if (code < 0 || code >= static_cast<int>(std::size(kNames)) || !kNames[code])
        return {};
    return kNames[code];
}
