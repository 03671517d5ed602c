#pragma once
// Stands in for the system's address-change notification where it never
// signals (Wine): Winsock's address-list change request, which completes
// when an IPv4 address of the computer is added, changed or removed. Like
// the notification it replaces, it signals the caller's event once per
// request and must be asked again after each signal. Nothing runs while
// nothing changes.

#include "util/UniqueHandle.h"  // <winsock2.h> before <windows.h>

class CAddressListNotifier {
public:
    CAddressListNotifier();
    CAddressListNotifier(const CAddressListNotifier&) = delete;
    CAddressListNotifier& operator=(const CAddressListNotifier&) = delete;
    // Ends a pending request.
    ~CAddressListNotifier();

    // Asks to have the event (not owned) signalled at the next change.
    // NO_ERROR when the request is pending (also when the last one still
    // is), else the Winsock error.
    DWORD Ask(HANDLE event);

    // Whether the system's own notification is known never to signal here.
    static bool IsNotificationBroken();

private:
    bool m_started = false;
    UniqueSocket m_socket;
    WSAOVERLAPPED m_overlapped{};
};
