/*
 * Gives an adapter a new hardware address in three steps. WriteDriverValue finds, under the
 * adapter class key, the driver subkey whose NetCfgInstanceId matches the connection's instance
 * id, and writes the address there. RestartConnection asks the connection manager COM object for
 * the connection with the same GUID, then disconnects and reconnects it. Change runs these two
 * steps in that order and finally has the connection locate itself by its adapters again.
 * CoCreateInstance needs COM initialised on the calling thread.
 */
#include "ui/AdapterMacAddress.h"

#include <windows.h>

#include <netcon.h>
#include <objbase.h>

#include <memory>

#include "detection/AdapterConnectoid.h"
#include "util/UniqueHandle.h"

namespace {

// The drivers of the network adapter class.
constexpr wchar_t kAdapterClassKey[] =
    L"System\\CurrentControlSet\\Control\\Class\\{4D36E972-E325-11CE-BFC1-08002BE10318}";

// The system's network connection manager.
constexpr CLSID kConnectionManager = {0xBA126AD1, 0x2166, 0x11D1, {0xB1, 0xD0, 0x00, 0x80, 0x5F, 0xC1, 0x27, 0x0E}};
constexpr IID kConnectionManagerInterface = {0xC08956A2, 0x1CD3, 0x11D1,
                                             {0xB1, 0xC5, 0x00, 0x80, 0x5F, 0xC1, 0x27, 0x0E}};

// ComPtr releases its interface when it goes out of scope, so the early returns below drop every
// reference they took.
template <class Interface>
struct ComRelease {
    void operator()(Interface* object) const
    {
        if (object)
            object->Release();
    }
};
template <class Interface>
using ComPtr = std::unique_ptr<Interface, ComRelease<Interface>>;

std::wstring ReadString(HKEY key, const wchar_t* name)
{
    wchar_t buffer[128] = L"";
    // One wchar_t is kept free so the buffer stays terminated even when the stored value has no
    // terminator. A value longer than 127 characters makes the query fail and gives an empty
    // string.
    DWORD size = sizeof buffer - sizeof(wchar_t);
    DWORD type = 0;
    if (RegQueryValueExW(key, name, nullptr, &type, reinterpret_cast<BYTE*>(buffer), &size) != ERROR_SUCCESS ||
        type != REG_SZ)
        return {};
    return buffer;
}

}  // namespace

bool CAdapterMacAddress::Change(const std::wstring& address)
{
    // Without an instance id, the registry is never touched. A failed write skips the restart.
    if (m_connection.GetInstanceId().empty() || !WriteDriverValue(address) || !RestartConnection())
        return false;
    m_connection.LocateByAdapters();
    return true;
}

bool CAdapterMacAddress::WriteDriverValue(const std::wstring& address) const
{
    HKEY opened = nullptr;
    if (RegOpenKeyExW(HKEY_LOCAL_MACHINE, kAdapterClassKey, 0, KEY_ENUMERATE_SUB_KEYS, &opened) != ERROR_SUCCESS)
        return false;
    const UniqueRegKey adapters(opened);
    for (DWORD index = 0;; ++index) {
        wchar_t name[256] = L"";
        DWORD length = static_cast<DWORD>(std::size(name));
        const LONG result = RegEnumKeyExW(adapters.get(), index, name, &length, nullptr, nullptr, nullptr, nullptr);
        if (result == ERROR_NO_MORE_ITEMS)
            return false;
        if (result != ERROR_SUCCESS)
            continue;
        HKEY driverKey = nullptr;
        // A subkey that cannot be opened for writing is skipped. Without administrator rights,
        // every subkey is skipped and the result is false.
        if (RegOpenKeyExW(adapters.get(), name, 0, KEY_QUERY_VALUE | KEY_SET_VALUE, &driverKey) != ERROR_SUCCESS)
            continue;
        const UniqueRegKey driver(driverKey);
        // The instance ids are compared without regard to case.
        if (lstrcmpiW(ReadString(driver.get(), L"NetCfgInstanceId").c_str(), m_connection.GetInstanceId().c_str()) != 0)
            continue;
        // The size includes the terminating null. Twelve digits give (12 + 1) × 2 = 26 bytes.
        return RegSetValueExW(driver.get(), L"NetworkAddress", 0, REG_SZ, reinterpret_cast<const BYTE*>(address.c_str()),
                              static_cast<DWORD>((address.size() + 1) * sizeof(wchar_t))) == ERROR_SUCCESS;
    }
}

bool CAdapterMacAddress::RestartConnection() const
{
    GUID adapter{};
    // The instance id must parse as a GUID string; if it does not, nothing is restarted.
    if (FAILED(CLSIDFromString(m_connection.GetInstanceId().c_str(), &adapter)))
        return false;
    INetConnectionManager* managerObject = nullptr;
    if (FAILED(CoCreateInstance(kConnectionManager, nullptr, CLSCTX_LOCAL_SERVER | CLSCTX_NO_CODE_DOWNLOAD,
                                kConnectionManagerInterface, reinterpret_cast<void**>(&managerObject))))
        return false;
    const ComPtr<INetConnectionManager> manager(managerObject);
    IEnumNetConnection* enumObject = nullptr;
    if (FAILED(manager->EnumConnections(NCME_DEFAULT, &enumObject)) || !enumObject)
        return false;
    const ComPtr<IEnumNetConnection> connections(enumObject);
    for (;;) {
        INetConnection* connectionObject = nullptr;
        ULONG fetched = 0;
        // At the end, Next returns S_FALSE. Any result other than S_OK ends the search with false.
        if (connections->Next(1, &connectionObject, &fetched) != S_OK || fetched == 0)
            return false;
        const ComPtr<INetConnection> connection(connectionObject);
        NETCON_PROPERTIES* properties = nullptr;
        if (FAILED(connection->GetProperties(&properties)) || !properties)
            continue;
        const bool same = IsEqualGUID(properties->guidId, adapter);
        // The structure and its two strings are freed with CoTaskMemFree before the match is acted
        // on.
        CoTaskMemFree(properties->pszwName);
        CoTaskMemFree(properties->pszwDeviceName);
        CoTaskMemFree(properties);
        if (same)
            return SUCCEEDED(connection->Disconnect()) && SUCCEEDED(connection->Connect());
    }
}
