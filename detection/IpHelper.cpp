#include "detection/IpHelper.h"

#include <mutex>

namespace {

constexpr ULONG kAdapterFlags = GAA_FLAG_SKIP_ANYCAST | GAA_FLAG_SKIP_MULTICAST | GAA_FLAG_SKIP_DNS_SERVER;
// Room for this many addresses at the first reading of the address table,
// so that one call is usually enough (the table is read often under Wine).
constexpr ULONG kFirstTableRows = 16;
// Room for the adapter list at its first reading. Asking for the size first
// builds the whole list twice, and under Wine every build is a series of
// requests to another process.
constexpr ULONG kFirstAdapterListBytes = 16 * 1024;

}  // namespace

std::shared_ptr<CIpHelper> CIpHelper::Acquire()
{
    static std::mutex lock;
    static std::weak_ptr<CIpHelper> shared;
    std::lock_guard guard(lock);
    if (auto existing = shared.lock())
        return existing;
    auto helper = std::make_shared<CIpHelper>();
    if (!helper->m_library.Load(L"iphlpapi.dll"))
        return nullptr;
    helper->m_getIpAddrTable = helper->m_library.GetProc<GetIpAddrTableFn>("GetIpAddrTable");
    helper->m_getIfEntry = helper->m_library.GetProc<GetIfEntryFn>("GetIfEntry");
    // The later ones are only used when the table functions exist.
    if (helper->m_getIpAddrTable && helper->m_getIfEntry) {
        helper->m_notifyAddrChange = helper->m_library.GetProc<NotifyAddrChangeFn>("NotifyAddrChange");
        helper->m_cancelIpChangeNotify = helper->m_library.GetProc<CancelIPChangeNotifyFn>("CancelIPChangeNotify");
        helper->m_getAdaptersAddresses = helper->m_library.GetProc<GetAdaptersAddressesFn>("GetAdaptersAddresses");
    }
    shared = helper;
    return helper;
}

DWORD CIpHelper::GetAddressTable(std::vector<MIB_IPADDRROW>& rows) const
{
    rows.clear();
    if (!m_getIpAddrTable)
        return ERROR_NOT_SUPPORTED;
    std::vector<ULONGLONG> buffer;
    ULONG size = sizeof(MIB_IPADDRTABLE) + kFirstTableRows * sizeof(MIB_IPADDRROW);
    DWORD error = ERROR_INSUFFICIENT_BUFFER;
    for (int tries = 0; error == ERROR_INSUFFICIENT_BUFFER && tries < 5; ++tries) {
        buffer.assign(size / sizeof(ULONGLONG) + 1, 0);
        size = static_cast<ULONG>(buffer.size() * sizeof(ULONGLONG));
        error = m_getIpAddrTable(reinterpret_cast<PMIB_IPADDRTABLE>(buffer.data()), &size, FALSE);
    }
    if (error != NO_ERROR)
        return error;
    const auto* table = reinterpret_cast<const MIB_IPADDRTABLE*>(buffer.data());
    rows.assign(table->table, table->table + table->dwNumEntries);
    return NO_ERROR;
}

DWORD CIpHelper::GetInterfaceRow(DWORD interfaceIndex, MIB_IFROW& row) const
{
    if (!m_getIfEntry)
        return ERROR_NOT_SUPPORTED;
    row = MIB_IFROW{};
    row.dwIndex = interfaceIndex;
    return m_getIfEntry(&row);
}

DWORD CIpHelper::GetAdapterList(std::vector<ULONGLONG>& buffer) const
{
    buffer.clear();
    if (!m_getAdaptersAddresses)
        return ERROR_NOT_SUPPORTED;
    ULONG size = kFirstAdapterListBytes;
    ULONG error = ERROR_BUFFER_OVERFLOW;
    for (int tries = 0; error == ERROR_BUFFER_OVERFLOW && tries < 5; ++tries) {
        buffer.assign(size / sizeof(ULONGLONG) + 1, 0);
        size = static_cast<ULONG>(buffer.size() * sizeof(ULONGLONG));
        error = m_getAdaptersAddresses(AF_INET, kAdapterFlags, nullptr,
                                       reinterpret_cast<PIP_ADAPTER_ADDRESSES>(buffer.data()), &size);
    }
    // No adapter at all answers "no data": an empty list.
    if (error == ERROR_NO_DATA) {
        buffer.clear();
        return NO_ERROR;
    }
    if (error != NO_ERROR)
        buffer.clear();
    return error;
}

const IP_ADAPTER_ADDRESSES* CIpHelper::FirstAdapter(const std::vector<ULONGLONG>& buffer)
{
    return buffer.empty() ? nullptr : reinterpret_cast<const IP_ADAPTER_ADDRESSES*>(buffer.data());
}
