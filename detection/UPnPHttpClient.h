#pragma once
// One HTTP exchange with a UPnP device over a fresh TCP connection: the
// request goes out whole, the answer is read until its body is complete.
// Every wait is bounded by the time-out and ends early when the cancel
// event is set.

#include <winsock2.h>
#include <windows.h>

#include <string>

#include "detection/UPnPHttp.h"

class CUPnPHttpClient {
public:
    struct Answer {
        upnp::HttpHead head;
        std::string body;
    };

    // S_OK with the answer; E_ABORT when cancelled, HRESULT_FROM_WIN32 of the
    // Winsock error or WSAETIMEDOUT, E_FAIL for an answer that is not HTTP.
    static HRESULT Exchange(const upnp::HttpUrl& url, const std::string& request, DWORD timeoutMs, HANDLE cancel,
                            Answer& answer);
    // GET of a URL (device descriptions).
    static HRESULT Get(const std::string& url, DWORD timeoutMs, HANDLE cancel, Answer& answer);
    // The IPv4 address of a host: dotted text as it is, a name by a lookup.
    static bool Resolve(const std::string& host, IN_ADDR& address);
    // The local address this computer uses to reach the given one.
    static bool LocalAddressFor(const IN_ADDR& remote, IN_ADDR& local);
};
