/*
 * Simulates the dial-up and routing API with registry keys under HKEY_CURRENT_USER. The base key
 * comes from an environment variable, or kDefaultKey when it is unset or too long. Phonebook
 * entries are the subkeys of EntriesKey() and router interfaces the subkeys of RouterKey(). Their
 * values Connected, Address, DialAddress, DialError, Dials, HangUps, DeviceName, UserName, Enabled
 * and Type drive the answers, and RouterKey()'s ServiceRunning stands for the service. Every
 * handle is a 1-based position in the case-insensitively sorted subkey list, recomputed on each
 * call, so a subkey's entry, connection and interface handles are the same number. Changes to the
 * state go through BringUp and TakeDown under m_lock.
 */
#include "detection/SimulatedDialupApi.h"

#include <algorithm>
#include <cwctype>

#include "detection/DetectionRules.h"
#include "util/UniqueHandle.h"

namespace {

constexpr wchar_t kEnvironmentName[] = L"QX_DIALUP_SIMULATION";
// Error codes the simulation returns in place of the system's.
constexpr DWORD kErrorCannotFindPhonebookEntry = 623;
constexpr DWORD kErrorNoConnection = 668;
constexpr DWORD kErrorInterfaceNotConnected = 6;   // invalid handle
constexpr DWORD kErrorServiceNotRunning = 1060;    // ERROR_SERVICE_DOES_NOT_EXIST

std::wstring SubKey(const std::wstring& key, const std::wstring& name)
{
    // Registry path of a named subkey.
    return key + L'\\' + name;
}

// The fallback covers a missing key, a missing value and a value that is not a DWORD.
DWORD ReadDword(const std::wstring& key, const wchar_t* name, DWORD fallback)
{
    DWORD value = 0;
    DWORD size = sizeof value;
    if (RegGetValueW(HKEY_CURRENT_USER, key.c_str(), name, RRF_RT_REG_DWORD, nullptr, &value, &size) != ERROR_SUCCESS)
        return fallback;
    return value;
}

std::wstring ReadText(const std::wstring& key, const wchar_t* name)
{
    DWORD size = 0;
    if (RegGetValueW(HKEY_CURRENT_USER, key.c_str(), name, RRF_RT_REG_SZ, nullptr, nullptr, &size) != ERROR_SUCCESS ||
        size < sizeof(wchar_t))
        return {};
    std::wstring text(size / sizeof(wchar_t), L'\0');
    if (RegGetValueW(HKEY_CURRENT_USER, key.c_str(), name, RRF_RT_REG_SZ, nullptr, text.data(), &size) !=
        ERROR_SUCCESS)
        return {};
    // Drops the terminator counted in the byte size.
    text.resize(wcsnlen(text.c_str(), text.size()));
    return text;
}

void WriteDword(const std::wstring& key, const wchar_t* name, DWORD value)
{
    RegSetKeyValueW(HKEY_CURRENT_USER, key.c_str(), name, REG_DWORD, &value, sizeof value);
}

void WriteText(const std::wstring& key, const wchar_t* name, const std::wstring& text)
{
    // The size includes the terminating null.
    RegSetKeyValueW(HKEY_CURRENT_USER, key.c_str(), name, REG_SZ, text.c_str(),
                    static_cast<DWORD>((text.size() + 1) * sizeof(wchar_t)));
}

bool KeyExists(const std::wstring& key)
{
    HKEY handle = nullptr;
    if (RegOpenKeyExW(HKEY_CURRENT_USER, key.c_str(), 0, KEY_READ, &handle) != ERROR_SUCCESS)
        return false;
    RegCloseKey(handle);
    return true;
}

// The subkey names, sorted ignoring case, so that handles stay stable.
std::vector<std::wstring> ListSubKeys(const std::wstring& key)
{
    std::vector<std::wstring> names;
    HKEY raw = nullptr;
    if (RegOpenKeyExW(HKEY_CURRENT_USER, key.c_str(), 0, KEY_READ, &raw) != ERROR_SUCCESS)
        return names;
    UniqueRegKey handle(raw);
    // Holds a key name of up to 255 characters, the registry's limit.
    wchar_t name[256];
    for (DWORD index = 0;; ++index) {
        DWORD length = static_cast<DWORD>(std::size(name));
        if (RegEnumKeyExW(raw, index, name, &length, nullptr, nullptr, nullptr, nullptr) != ERROR_SUCCESS)
            break;
        names.emplace_back(name, length);
    }
    // Example: subkeys "b", "A", "c" sort as "A", "b", "c", so handle 2 names "b". Adding a subkey
    // that sorts earlier shifts the handles of all later ones.
    std::sort(names.begin(), names.end(),
              [](const std::wstring& a, const std::wstring& b) { return _wcsicmp(a.c_str(), b.c_str()) < 0; });
    return names;
}

}  // namespace

CSimulatedDialupApi::CSimulatedDialupApi()
{
    wchar_t buffer[512];
    const DWORD length = GetEnvironmentVariableW(kEnvironmentName, buffer, static_cast<DWORD>(std::size(buffer)));
    // An unset variable gives 0, and a value of 512 characters or more returns a size at least as
    // large as the buffer; either case uses kDefaultKey.
    m_key = (length > 0 && length < std::size(buffer)) ? std::wstring(buffer, length) : std::wstring(kDefaultKey);
}

std::wstring CSimulatedDialupApi::TakeAnnouncement()
{
    std::lock_guard guard(m_lock);
    // The announcement text is returned only on the first call; every later call gets an empty
    // string.
    if (m_announced)
        return {};
    m_announced = true;
    return L"Remote access: the system's service does not work here, using the simulated one (HKEY_CURRENT_USER\\" +
           m_key + L")";
}

std::wstring CSimulatedDialupApi::NameOfHandle(const std::wstring& listKey, ULONG_PTR handle) const
{
    const std::vector<std::wstring> names = ListSubKeys(listKey);
    // Handle 0 or one past the list gives an empty name, which callers treat as an invalid handle.
    if (handle == 0 || handle > names.size())
        return {};
    return names[handle - 1];
}

ULONG_PTR CSimulatedDialupApi::HandleOfName(const std::wstring& listKey, const std::wstring& name) const
{
    const std::vector<std::wstring> names = ListSubKeys(listKey);
    for (size_t i = 0; i < names.size(); ++i) {
        if (_wcsicmp(names[i].c_str(), name.c_str()) == 0)
            return i + 1;
    }
    return 0;
}

DWORD CSimulatedDialupApi::BringUp(const std::wstring& lineKey)
{
    // Dialling a line that is up joins it, as the system does.
    if (ReadDword(lineKey, L"Connected", 0) != 0)
        return ERROR_SUCCESS;
    // Each real dial attempt is counted, including one that fails with DialError; joining a line
    // that is already up is not counted.
    WriteDword(lineKey, L"Dials", ReadDword(lineKey, L"Dials", 0) + 1);
    // A non-zero DialError is returned as the dial's failure, and the line stays down.
    if (const DWORD error = ReadDword(lineKey, L"DialError", 0))
        return error;
    // The connected address is copied from DialAddress and is empty when that value is missing.
    WriteText(lineKey, L"Address", ReadText(lineKey, L"DialAddress"));
    WriteDword(lineKey, L"Connected", 1);
    return ERROR_SUCCESS;
}

void CSimulatedDialupApi::TakeDown(const std::wstring& lineKey)
{
    // Counts the hang-up, marks the line down and deletes its address.
    WriteDword(lineKey, L"HangUps", ReadDword(lineKey, L"HangUps", 0) + 1);
    WriteDword(lineKey, L"Connected", 0);
    RegDeleteKeyValueW(HKEY_CURRENT_USER, lineKey.c_str(), L"Address");
}

// ---- Phonebook ----

DWORD CSimulatedDialupApi::EnumEntries(std::vector<std::wstring>& names)
{
    names = ListSubKeys(EntriesKey());
    return ERROR_SUCCESS;
}

DWORD CSimulatedDialupApi::GetEntryDevice(const std::wstring& entry, std::wstring& deviceName,
                                           std::wstring& deviceType)
{
    const std::wstring key = SubKey(EntriesKey(), entry);
    // An empty name would resolve to EntriesKey() itself, so it is rejected.
    if (entry.empty() || !KeyExists(key))
        return kErrorCannotFindPhonebookEntry;
    deviceName = ReadText(key, L"DeviceName");
    deviceType = ReadText(key, L"DeviceType");
    return ERROR_SUCCESS;
}

DWORD CSimulatedDialupApi::GetEntryUserName(const std::wstring& entry, std::wstring& userName)
{
    const std::wstring key = SubKey(EntriesKey(), entry);
    if (entry.empty() || !KeyExists(key))
        return kErrorCannotFindPhonebookEntry;
    userName = ReadText(key, L"UserName");
    return ERROR_SUCCESS;
}

DWORD CSimulatedDialupApi::EnumConnections(std::vector<Connection>& connections)
{
    connections.clear();
    const std::vector<std::wstring> names = ListSubKeys(EntriesKey());
    for (size_t i = 0; i < names.size(); ++i) {
        // Only connected entries are listed, each under the same handle Dial gives it.
        if (ReadDword(SubKey(EntriesKey(), names[i]), L"Connected", 0) != 0)
            connections.push_back({i + 1, names[i]});
    }
    return ERROR_SUCCESS;
}

DWORD CSimulatedDialupApi::GetProjectedAddress(ULONG_PTR connection, std::wstring& address)
{
    const std::wstring name = NameOfHandle(EntriesKey(), connection);
    const std::wstring key = SubKey(EntriesKey(), name);
    if (name.empty() || ReadDword(key, L"Connected", 0) == 0)
        return ERROR_INVALID_HANDLE;
    address = ReadText(key, L"Address");
    // An address that does not parse as dotted, including an empty one, reports no connection.
    return detection_rules::ParseDotted(address) ? ERROR_SUCCESS : kErrorNoConnection;
}

// ---- Dialling ----

DWORD CSimulatedDialupApi::Dial(HWND, const std::wstring& entry, bool, ULONG_PTR& handle)
{
    // The lock serialises Dial with the other state-changing calls, so the read-then-write of
    // counters and flags in BringUp and TakeDown is not interleaved.
    std::lock_guard guard(m_lock);
    handle = 0;
    const std::wstring key = SubKey(EntriesKey(), entry);
    if (entry.empty() || !KeyExists(key))
        return kErrorCannotFindPhonebookEntry;
    if (const DWORD error = BringUp(key))
        return error;
    // The handle is looked up after the line is up, matching the name without regard to case.
    handle = HandleOfName(EntriesKey(), entry);
    return ERROR_SUCCESS;
}

DWORD CSimulatedDialupApi::HangUp(ULONG_PTR handle)
{
    std::lock_guard guard(m_lock);
    const std::wstring name = NameOfHandle(EntriesKey(), handle);
    if (name.empty())
        return ERROR_INVALID_HANDLE;
    TakeDown(SubKey(EntriesKey(), name));
    return ERROR_SUCCESS;
}

// ---- Routing service ----

bool CSimulatedDialupApi::AcquireRouter()
{
    // Only reads ServiceRunning: there is no hold to count, and nothing has to be released.
    return ReadDword(RouterKey(), L"ServiceRunning", 0) != 0;
}

DWORD CSimulatedDialupApi::EnumInterfaces(std::vector<RouterInterface>& interfaces)
{
    interfaces.clear();
    if (!AcquireRouter())
        return kErrorServiceNotRunning;
    for (const std::wstring& name : ListSubKeys(RouterKey())) {
        const std::wstring key = SubKey(RouterKey(), name);
        // Enabled defaults to 1 and Type to 1, a type CRRasConnectoid does not exclude.
        interfaces.push_back({name, ReadDword(key, L"Enabled", 1) != 0, ReadDword(key, L"Type", 1)});
    }
    return ERROR_SUCCESS;
}

DWORD CSimulatedDialupApi::GetInterfaceHandle(const std::wstring& name, ULONG_PTR& handle)
{
    if (!AcquireRouter())
        return kErrorServiceNotRunning;
    handle = HandleOfName(RouterKey(), name);
    // A zero handle means no subkey has this name.
    return handle ? ERROR_SUCCESS : ERROR_NOT_FOUND;
}

DWORD CSimulatedDialupApi::GetInterfaceDeviceName(ULONG_PTR handle, std::wstring& deviceName)
{
    // Unlike the enumeration calls, this does not check ServiceRunning.
    const std::wstring name = NameOfHandle(RouterKey(), handle);
    if (name.empty())
        return ERROR_INVALID_HANDLE;
    deviceName = ReadText(SubKey(RouterKey(), name), L"DeviceName");
    return ERROR_SUCCESS;
}

DWORD CSimulatedDialupApi::ConnectInterface(ULONG_PTR handle)
{
    std::lock_guard guard(m_lock);
    const std::wstring name = NameOfHandle(RouterKey(), handle);
    if (name.empty())
        return ERROR_INVALID_HANDLE;
    return BringUp(SubKey(RouterKey(), name));
}

DWORD CSimulatedDialupApi::DisconnectInterface(ULONG_PTR handle)
{
    std::lock_guard guard(m_lock);
    const std::wstring name = NameOfHandle(RouterKey(), handle);
    if (name.empty())
        return ERROR_INVALID_HANDLE;
    TakeDown(SubKey(RouterKey(), name));
    return ERROR_SUCCESS;
}

DWORD CSimulatedDialupApi::EnumRouterConnections(std::vector<RouterConnection>& connections)
{
    connections.clear();
    if (!AcquireRouter())
        return kErrorServiceNotRunning;
    const std::vector<std::wstring> names = ListSubKeys(RouterKey());
    for (size_t i = 0; i < names.size(); ++i) {
        const std::wstring key = SubKey(RouterKey(), names[i]);
        if (ReadDword(key, L"Connected", 0) != 0)
            connections.push_back({i + 1, i + 1, ReadText(key, L"Address")});
    }
    return ERROR_SUCCESS;
}

DWORD CSimulatedDialupApi::GetRouterConnectionUser(ULONG_PTR connection, std::wstring& userName)
{
    const std::wstring name = NameOfHandle(RouterKey(), connection);
    // A handle naming no subkey fails; whether the interface is connected is not checked.
    if (name.empty())
        return kErrorInterfaceNotConnected;
    userName = ReadText(SubKey(RouterKey(), name), L"UserName");
    return ERROR_SUCCESS;
}
