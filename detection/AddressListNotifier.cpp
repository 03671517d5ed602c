#include "detection/AddressListNotifier.h"

CAddressListNotifier::CAddressListNotifier()
{
    WSADATA data;
    m_started = WSAStartup(MAKEWORD(2, 2), &data) == 0;
}

CAddressListNotifier::~CAddressListNotifier()
{
    m_socket.reset();  // ends a waiting request; before Winsock is let go
    if (m_started)
        WSACleanup();
}

bool CAddressListNotifier::IsNotificationBroken()
{
    // Wine accepts the request but never completes it.
    const HMODULE ntdll = GetModuleHandleW(L"ntdll.dll");
    return ntdll && GetProcAddress(ntdll, "wine_get_version") != nullptr;
}

DWORD CAddressListNotifier::Ask(HANDLE event)
{
    if (!m_started)
        return WSANOTINITIALISED;
    if (!m_socket) {
        m_socket.reset(WSASocketW(AF_INET, SOCK_DGRAM, IPPROTO_UDP, nullptr, 0, WSA_FLAG_OVERLAPPED));
        if (!m_socket)
            return static_cast<DWORD>(WSAGetLastError());
    }
    if (!HasOverlappedIoCompleted(&m_overlapped))
        return NO_ERROR;  // the last request is still waiting
    m_overlapped = WSAOVERLAPPED{};
    m_overlapped.hEvent = event;
    DWORD bytes = 0;
    if (WSAIoctl(m_socket.get(), SIO_ADDRESS_LIST_CHANGE, nullptr, 0, nullptr, 0, &bytes, &m_overlapped, nullptr) ==
        0) {
        // Completed at once: a change happened meanwhile.
        SetEvent(event);
        return NO_ERROR;
    }
    const int error = WSAGetLastError();
    return error == WSA_IO_PENDING ? NO_ERROR : static_cast<DWORD>(error);
}
