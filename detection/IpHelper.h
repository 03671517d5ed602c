#pragma once
// The IP Helper library, loaded at run time and shared by every adapter
// connection: loaded when the first one is made, freed after the last.
// A missing entry point means the feature is absent (error 50).

#include "util/UniqueHandle.h"

#include <iphlpapi.h>

#include <memory>
#include <vector>

#include "util/Module.h"

class CIpHelper {
public:
    // The shared binding; null when the library cannot be loaded.
    static std::shared_ptr<CIpHelper> Acquire();

    using GetIpAddrTableFn = DWORD(WINAPI*)(PMIB_IPADDRTABLE, PULONG, BOOL);
    using GetIfEntryFn = DWORD(WINAPI*)(PMIB_IFROW);
    using NotifyAddrChangeFn = DWORD(WINAPI*)(PHANDLE, LPOVERLAPPED);
    using CancelIPChangeNotifyFn = BOOL(WINAPI*)(LPOVERLAPPED);
    using GetAdaptersAddressesFn = ULONG(WINAPI*)(ULONG, ULONG, PVOID, PIP_ADAPTER_ADDRESSES, PULONG);

    bool HasAdapterList() const { return m_getAdaptersAddresses != nullptr; }
    bool HasNotification() const { return m_notifyAddrChange && m_cancelIpChangeNotify; }

    // The IPv4 address table in table order; error 50 without the entry point.
    DWORD GetAddressTable(std::vector<MIB_IPADDRROW>& rows) const;
    DWORD GetInterfaceRow(DWORD interfaceIndex, MIB_IFROW& row) const;
    // The IPv4 adapter list (skip anycast, multicast and DNS servers) in an
    // aligned buffer; error 50 without the entry point.
    DWORD GetAdapterList(std::vector<ULONGLONG>& buffer) const;
    NotifyAddrChangeFn GetNotify() const { return m_notifyAddrChange; }
    CancelIPChangeNotifyFn GetCancelNotify() const { return m_cancelIpChangeNotify; }

    // The first adapter of a list filled by GetAdapterList.
    static const IP_ADAPTER_ADDRESSES* FirstAdapter(const std::vector<ULONGLONG>& buffer);

private:
    CModule m_library;
    GetIpAddrTableFn m_getIpAddrTable = nullptr;
    GetIfEntryFn m_getIfEntry = nullptr;
    NotifyAddrChangeFn m_notifyAddrChange = nullptr;
    CancelIPChangeNotifyFn m_cancelIpChangeNotify = nullptr;
    GetAdaptersAddressesFn m_getAdaptersAddresses = nullptr;
};
