// zone_bench PORT KEYNAME SECRET COUNT ZONE HOST [METHOD]
// Sends COUNT TSIG signed updates (METHOD: the account's "Auth" value of
// the algorithm, HMAC-MD5 when left out) of HOST.ZONE to the DNS server on
// 127.0.0.1:PORT with the program's own update client, one connection per
// update, each with another address, through one client kept from update to
// update as a zone item keeps its own. Prints the time they took; exit
// status 1 when any of them failed.
#include "dnsupdate/DnsUpdate.h"

#include <chrono>
#include <cstdio>
#include <cwchar>
#include <string>

int wmain(int argc, wchar_t** argv)
{
    if (argc != 7 && argc != 8) {
        std::fwprintf(stderr, L"usage: zone_bench PORT KEYNAME SECRET COUNT ZONE HOST [METHOD]\n");
        return 2;
    }
    const auto port = static_cast<uint16_t>(std::wcstoul(argv[1], nullptr, 10));
    const std::wstring keyName = argv[2];
    const std::wstring secret = argv[3];
    const unsigned long count = std::wcstoul(argv[4], nullptr, 10);
    const std::wstring zone = argv[5];
    const std::wstring host = argv[6];
    const int method = argc == 8 ? static_cast<int>(std::wcstol(argv[7], nullptr, 10)) : CDnsUpdate::kHmac;
    if (!CDnsUpdate::HashOf(method)) {
        std::fwprintf(stderr, L"zone_bench: %d is not a TSIG method\n", method);
        return 2;
    }

    WSADATA data;
    if (WSAStartup(MAKEWORD(2, 2), &data) != 0)
        return 2;
    int failures = 0;
    CDnsUpdate client;
    const auto start = std::chrono::steady_clock::now();
    for (unsigned long i = 0; i < count; ++i) {
        client.SetSecurity(method, keyName, secret);
        const uint32_t address = 0x0A000000u | (i & 0xFFFFu) << 8 | 1u;  // 10.x.y.1
        if (!client.Connect(L"127.0.0.1", port) || !client.UpdateZone(zone, host, false, address, 300)) {
            if (failures++ == 0)
                std::fwprintf(stderr, L"update %lu failed: error %lu, response code %d\n", i, client.GetError(),
                              client.GetResponseCode());
        }
        client.Close();
    }
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    std::wprintf(L"zone_bench: %lu updates in %.3f s, %d failed\n", count, seconds, failures);
    WSACleanup();
    return failures == 0 ? 0 : 1;
}
