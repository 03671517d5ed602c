#pragma once
// Windows sockets started for as long as the object lives (tests that talk
// to the network themselves).

#include <winsock2.h>

struct Winsock {
    Winsock()
    {
        WSADATA data;
        WSAStartup(MAKEWORD(2, 2), &data);
    }
    Winsock(const Winsock&) = delete;
    Winsock& operator=(const Winsock&) = delete;
    ~Winsock() { WSACleanup(); }
};
