/*
 * Reads and writes configuration values in the registry below a program key,
 * Software\<company>\<program name> of a root that is the current user by default. Each public
 * CRegistry call builds a path relative to that key and opens it for that one call through OpenKey
 * or OpenExisting. It then hands the handle to helpers that query or set raw typed bytes; every
 * handle is owned by a UniqueRegKey. Numbers, strings, times and encrypted passwords each have
 * their own encoding, and reads fall back to a default on any missing or mistyped value. Key moves
 * and copies are built from RegCopyTreeW and RegDeleteTreeW and undo their own partial work on
 * failure.
 */
#include "config/Registry.h"

#include <climits>
#include <cstring>
#include <limits>
#include <optional>

#include "config/Section.h"
#include "util/Ansi.h"

namespace {

// The root for every call that is not machine-wide; it is read at each call, so SetRoot or
// InitRoot affects only calls made after it.
HKEY g_root = HKEY_CURRENT_USER;
// The second path level below Software; OpenKey and OpenProgramKey both read it, so changing it
// points every later call at another tree.
std::wstring g_company = L"Brenmoor";

constexpr wchar_t kProgramName[] = L"Quorvex";
constexpr wchar_t kOptionsKey[] = L"Options";
constexpr wchar_t kGlobalValue[] = L"Global";
constexpr wchar_t kPasswordValue[] = L"Password";
constexpr wchar_t kPasswordKeyValue[] = L"PasswordKey";

// 8 bytes, the only length TimeFromBytes accepts.
constexpr size_t kFileTimeBytes = sizeof(FILETIME);
// Longest value name the registry allows, with room for the zero.
constexpr size_t kMaxNameLength = 16384;

// Type and bytes of a value as RegQueryValueExW reports them; type stays REG_NONE until a query
// fills it.
struct RawValue {
    DWORD type = REG_NONE;
    std::vector<BYTE> data;
};

// Leaves out the backslash when either part is empty, so JoinPath("Options", "") and JoinPath("",
// "Options") both give "Options" and an empty subKey names the program key itself.
std::wstring JoinPath(std::wstring_view parent, std::wstring_view name)
{
    if (parent.empty())
        return std::wstring(name);
    if (name.empty())
        return std::wstring(parent);
    std::wstring path(parent);
    path += L'\\';
    path += name;
    return path;
}

// On failure the key is emptied, so callers may test the handle instead of the status.
LSTATUS OpenChild(HKEY parent, std::wstring_view path, REGSAM access, UniqueRegKey& key)
{
    HKEY opened = nullptr;
    LSTATUS status = RegOpenKeyExW(parent, std::wstring(path).c_str(), 0, access, &opened);
    key.reset(status == ERROR_SUCCESS ? opened : nullptr);
    return status;
}

// disposition, when asked for, lets CopyKeyTree tell a new key from one that already existed.
LSTATUS CreateChild(HKEY parent, std::wstring_view path, REGSAM access, UniqueRegKey& key,
                    DWORD* disposition = nullptr)
{
    HKEY created = nullptr;
    LSTATUS status = RegCreateKeyExW(parent, std::wstring(path).c_str(), 0, nullptr, 0, access, nullptr,
                                     &created, disposition);
    key.reset(status == ERROR_SUCCESS ? created : nullptr);
    return status;
}

// The key subKey (empty: the program key itself) below the program key of
// root; empty when it cannot be opened. A writable key is created when missing,
// with the program key above it. One call for the whole path: every value
// the updates record goes through here, and each call of the registry is a
// round trip to the server under Wine.
UniqueRegKey OpenKey(HKEY root, std::wstring_view subKey, bool writable)
{
    // With subKey "Options" the path is Software\<company>\<program name>\Options; RegCreateKeyExW
    // makes every missing level on the way. A failure is not reported: the empty key makes every
    // use of it fail or fall back to a default.
    const std::wstring path = JoinPath(JoinPath(L"Software\\" + g_company, kProgramName), subKey);
    UniqueRegKey key;
    if (writable)
        CreateChild(root, path, KEY_READ | KEY_WRITE, key);
    else
        OpenChild(root, path, KEY_READ, key);
    return key;
}

// The existing key subKey (empty: the program key itself) of the
// configuration root, for changes; nothing is created.
LSTATUS OpenExisting(std::wstring_view subKey, REGSAM access, UniqueRegKey& key)
{
    // Opening the program key as writable creates the company and program keys when missing. Only
    // subKey itself must already exist, so a missing one comes back as ERROR_FILE_NOT_FOUND from
    // RegOpenKeyExW, which DeleteValue and DeleteKey read as already gone.
    UniqueRegKey program = CRegistry::OpenProgramKey(g_root, true);
    if (!program) {
        key.reset();
        return ERROR_CANTOPEN;
    }
    return OpenChild(program.get(), subKey, access, key);
}

// First asks for the size only, then reads into a buffer of that size. If the value grew in
// between, ERROR_MORE_DATA brings the new size and the loop tries again; any other status, such as
// a missing value, gives nothing.
std::optional<RawValue> QueryValue(HKEY key, std::wstring_view name)
{
    if (!key)
        return std::nullopt;
    const std::wstring valueName(name);
    RawValue value;
    DWORD size = 0;
    LSTATUS status = RegQueryValueExW(key, valueName.c_str(), nullptr, &value.type, nullptr, &size);
    while (status == ERROR_SUCCESS || status == ERROR_MORE_DATA) {
        value.data.resize(size);
        status = RegQueryValueExW(key, valueName.c_str(), nullptr, &value.type, value.data.data(), &size);
        if (status == ERROR_SUCCESS) {
            // The second call may report fewer bytes than the first asked for, so the buffer is
            // trimmed to what was written.
            value.data.resize(size);
            return value;
        }
    }
    return std::nullopt;
}

std::optional<RawValue> ReadValue(HKEY root, std::wstring_view subKey, std::wstring_view name)
{
    // Opens read-only, so a read never creates a key; the temporary key stays open until
    // QueryValue has returned.
    return QueryValue(OpenKey(root, subKey, false).get(), name);
}

DWORD ReadNumberAt(HKEY root, std::wstring_view subKey, std::wstring_view name, DWORD defaultValue)
{
    std::optional<RawValue> value = ReadValue(root, subKey, name);
    // Accepts only a REG_DWORD of exactly 4 bytes; anything else gives the default, as a missing
    // key or value does.
    if (!value || value->type != REG_DWORD || value->data.size() != sizeof(DWORD))
        return defaultValue;
    DWORD number;
    std::memcpy(&number, value->data.data(), sizeof number);
    return number;
}

std::vector<BYTE> ReadBinaryAt(HKEY root, std::wstring_view subKey, std::wstring_view name)
{
    return CRegistry::ReadBinary(OpenKey(root, subKey, false).get(), name);
}

// Fails without calling the registry on an empty key or on data longer than a DWORD can count.
bool SetValueIn(HKEY key, std::wstring_view name, DWORD type, std::span<const BYTE> data)
{
    return key && data.size() <= std::numeric_limits<DWORD>::max() &&
           RegSetValueExW(key, std::wstring(name).c_str(), 0, type, data.data(), static_cast<DWORD>(data.size())) ==
               ERROR_SUCCESS;
}

bool SetValue(HKEY root, std::wstring_view subKey, std::wstring_view name, DWORD type,
              std::span<const BYTE> data)
{
    return SetValueIn(OpenKey(root, subKey, true).get(), name, type, data);
}

std::wstring ReadStringAt(HKEY root, std::wstring_view subKey, std::wstring_view name, std::wstring_view defaultValue)
{
    std::optional<RawValue> value = ReadValue(root, subKey, name);
    if (!value || value->type != REG_SZ)
        return std::wstring(defaultValue);
    // The byte count is rounded down to whole wide characters: the 6 bytes of "ab" with its zero
    // give 3 characters, and wcslen then cuts at the first zero, leaving 2.
    std::wstring text(value->data.size() / sizeof(wchar_t), L'\0');
    std::memcpy(text.data(), value->data.data(), text.size() * sizeof(wchar_t));
    text.resize(std::wcslen(text.c_str()));   // the terminating zero, when stored
    return text;
}

bool StringValueIn(HKEY key, std::wstring_view name, std::wstring_view text)
{
    const std::wstring stored(text);
    const auto* bytes = reinterpret_cast<const BYTE*>(stored.c_str());
    // The zero is written too: "ab" is stored as (2 + 1) * 2 = 6 bytes.
    return SetValueIn(key, name, REG_SZ, {bytes, (stored.size() + 1) * sizeof(wchar_t)});
}

bool WriteStringAt(HKEY root, std::wstring_view subKey, std::wstring_view name, std::wstring_view text)
{
    return StringValueIn(OpenKey(root, subKey, true).get(), name, text);
}

// Calls enumerate for index 0, 1, 2 and so on until it reports anything but success, normally
// ERROR_NO_MORE_ITEMS. length goes in as the buffer size and comes back as the name's length
// without its zero.
template <typename EnumFunction>
std::vector<std::wstring> EnumNames(HKEY key, EnumFunction enumerate)
{
    std::vector<std::wstring> names;
    if (!key)
        return names;
    std::wstring buffer(256, L'\0');
    for (DWORD index = 0;;) {
        DWORD length = static_cast<DWORD>(buffer.size());
        LSTATUS status = enumerate(key, index, buffer.data(), &length);
        // The buffer starts at 256 characters and grows only once, to the longest name allowed,
        // and the same index is tried again. If the name still does not fit, the status is not
        // success and the list ends there.
        if (status == ERROR_MORE_DATA && buffer.size() < kMaxNameLength) {
            buffer.resize(kMaxNameLength);
            continue;
        }
        if (status != ERROR_SUCCESS)
            return names;
        names.emplace_back(buffer.data(), length);
        ++index;
    }
}

// A name for a direct child: not empty and with no backslash, so it cannot reach into a deeper
// key.
bool IsSingleName(std::wstring_view name)
{
    return !name.empty() && name.find(L'\\') == std::wstring_view::npos;
}

// A missing item counts as success, so a delete reports only whether the item is gone afterwards.
bool Gone(LSTATUS status)
{
    return status == ERROR_SUCCESS || status == ERROR_FILE_NOT_FOUND;
}

// Copies the key "from" of parent with everything below it into a new key
// "to" beside it. Refuses when "to" exists already; a failed copy removes
// what it made of "to". The new key is left open in target.
bool CopyKeyTree(HKEY parent, const std::wstring& from, const std::wstring& to, UniqueRegKey& target)
{
    // The source is only read; a missing "from" fails before anything is created.
    UniqueRegKey source;
    if (OpenChild(parent, from, KEY_READ, source) != ERROR_SUCCESS)
        return false;
    DWORD disposition = 0;
    if (CreateChild(parent, to, KEY_ALL_ACCESS, target, &disposition) != ERROR_SUCCESS)
        return false;
    // RegCreateKeyExW opens a key that already exists instead of making it, so any other
    // disposition means the name is taken; the copy is refused before that key's contents are
    // touched.
    if (disposition != REG_CREATED_NEW_KEY) {
        target.reset();
        return false;
    }
    if (RegCopyTreeW(source.get(), nullptr, target.get()) == ERROR_SUCCESS)
        return true;
    // The handle is closed before the tree is deleted. Only a key this call created can reach
    // here, since an existing one was refused above.
    target.reset();
    RegDeleteTreeW(parent, to.c_str());
    return false;
}

// Copies the key "from" of parent into a new key "to" beside it, then deletes
// "from". Refuses when "to" exists already. On failure "from" is left as it
// was and "to" is removed.
bool MoveKey(HKEY parent, const std::wstring& from, const std::wstring& to)
{
    UniqueRegKey target;
    if (!CopyKeyTree(parent, from, to, target))
        return false;
    // "from" is deleted only after the full copy succeeded, so until then the data lives in both
    // keys.
    if (RegDeleteTreeW(parent, from.c_str()) == ERROR_SUCCESS)
        return true;
    // The delete may have removed part of the old tree: put it back.
    UniqueRegKey restored;
    // The old key is made again and filled back from the copy before the copy is deleted, so the
    // data is not lost between the two steps.
    if (CreateChild(parent, from, KEY_ALL_ACCESS, restored) == ERROR_SUCCESS)
        RegCopyTreeW(target.get(), nullptr, restored.get());
    target.reset();
    RegDeleteTreeW(parent, to.c_str());
    return false;
}

}  // namespace

void CRegistry::SetRoot(HKEY root)
{
    g_root = root;
}

HKEY CRegistry::GetRoot()
{
    return g_root;
}

void CRegistry::InitRoot()
{
    // Read from the machine tree read-only, whatever the current root is, so a per-user value
    // cannot switch it; a missing value gives 0 and so the per-user root.
    const bool global = ReadNumberAt(HKEY_LOCAL_MACHINE, kOptionsKey, kGlobalValue, 0) != 0;
    SetRoot(global ? HKEY_LOCAL_MACHINE : HKEY_CURRENT_USER);
}

void CRegistry::SetCompanyName(std::wstring company)
{
    g_company = std::move(company);
}

UniqueRegKey CRegistry::OpenProgramKey(HKEY root, bool writable)
{
    // The program key is reached in three steps so that each level gets only the access it needs:
    // Software is only opened, the company key may add the program key, and the program key may
    // also set values when writable.
    const REGSAM companyAccess = writable ? KEY_READ | KEY_CREATE_SUB_KEY : KEY_READ;
    const REGSAM programAccess = writable ? KEY_READ | KEY_CREATE_SUB_KEY | KEY_SET_VALUE : KEY_READ;
    UniqueRegKey software;
    UniqueRegKey company;
    UniqueRegKey program;
    if (OpenChild(root, L"Software", KEY_READ, software) == ERROR_SUCCESS &&
        CreateChild(software.get(), g_company, companyAccess, company) == ERROR_SUCCESS) {
        CreateChild(company.get(), kProgramName, programAccess, program);
    }
    return program;
}

DWORD CRegistry::ReadNumber(std::wstring_view subKey, std::wstring_view name, DWORD defaultValue)
{
    return ReadNumberAt(g_root, subKey, name, defaultValue);
}

bool CRegistry::WriteNumber(std::wstring_view subKey, std::wstring_view name, DWORD value)
{
    // The DWORD's own 4 bytes in memory order, which is the order REG_DWORD holds on Windows.
    return SetValue(g_root, subKey, name, REG_DWORD, {reinterpret_cast<const BYTE*>(&value), sizeof value});
}

std::wstring CRegistry::ReadString(std::wstring_view subKey, std::wstring_view name,
                                   std::wstring_view defaultValue)
{
    return ReadStringAt(g_root, subKey, name, defaultValue);
}
bool CRegistry::WriteString(std::wstring_view subKey, std::wstring_view name, std::wstring_view text)
{
    return WriteStringAt(g_root, subKey, name, text);
}

// The machine-wide forms pass HKEY_LOCAL_MACHINE directly and ignore the configured root.
DWORD CRegistry::ReadMachineNumber(std::wstring_view subKey, std::wstring_view name, DWORD defaultValue)
{
    return ReadNumberAt(HKEY_LOCAL_MACHINE, subKey, name, defaultValue);
}

bool CRegistry::WriteMachineNumber(std::wstring_view subKey, std::wstring_view name, DWORD value)
{
    return SetValue(HKEY_LOCAL_MACHINE, subKey, name, REG_DWORD, {reinterpret_cast<const BYTE*>(&value), sizeof value});
}

std::wstring CRegistry::ReadMachineString(std::wstring_view subKey, std::wstring_view name)
{
    // A missing value reads as an empty string.
    return ReadStringAt(HKEY_LOCAL_MACHINE, subKey, name, L"");
}

bool CRegistry::WriteMachineString(std::wstring_view subKey, std::wstring_view name, std::wstring_view text)
{
    return WriteStringAt(HKEY_LOCAL_MACHINE, subKey, name, text);
}
bool CRegistry::DeleteValue(std::wstring_view subKey, std::wstring_view name)
{
    UniqueRegKey key;
    LSTATUS status = OpenExisting(subKey, KEY_SET_VALUE, key);
    // A missing key holds no value, so the delete counts as done; any other failure, such as
    // ERROR_CANTOPEN for the program key, gives false.
    if (status != ERROR_SUCCESS)
        return status == ERROR_FILE_NOT_FOUND;   // no key, no value
    return Gone(RegDeleteValueW(key.get(), std::wstring(name).c_str()));
}

std::vector<BYTE> CRegistry::TimeToBytes(const SYSTEMTIME& time)
{
    FILETIME fileTime = {};
    // A time that is not a date, such as the all-zero "never", is stored as zero.
    if (!SystemTimeToFileTime(&time, &fileTime))
        fileTime = {};
    const auto* bytes = reinterpret_cast<const BYTE*>(&fileTime);
    return {bytes, bytes + kFileTimeBytes};
}

SYSTEMTIME CRegistry::TimeFromBytes(std::span<const BYTE> bytes)
{
    SYSTEMTIME time = {};
    // Any other length, including the empty bytes of a missing value, gives the all-zero time.
    if (bytes.size() != kFileTimeBytes)
        return time;
    FILETIME fileTime;
    std::memcpy(&fileTime, bytes.data(), kFileTimeBytes);
    // A zero FILETIME is tested first because FileTimeToSystemTime would turn it into the first
    // moment of 1601 rather than the all-zero "never" that TimeToBytes stored.
    if ((fileTime.dwLowDateTime == 0 && fileTime.dwHighDateTime == 0) || !FileTimeToSystemTime(&fileTime, &time))
        time = {};
    return time;
}

SYSTEMTIME CRegistry::ReadTime(std::wstring_view subKey, std::wstring_view name)
{
    return TimeFromBytes(ReadBinaryAt(g_root, subKey, name));
}

bool CRegistry::WriteTime(std::wstring_view subKey, std::wstring_view name, const SYSTEMTIME& time)
{
    return SetValue(g_root, subKey, name, REG_BINARY, TimeToBytes(time));
}

// The caller keeps the key open and writes several values through the *In methods: one open for
// all of them instead of one per value.
UniqueRegKey CRegistry::OpenForWriting(std::wstring_view subKey)
{
    return OpenKey(g_root, subKey, true);
}

bool CRegistry::WriteNumberIn(HKEY key, std::wstring_view name, DWORD value)
{
    return SetValueIn(key, name, REG_DWORD, {reinterpret_cast<const BYTE*>(&value), sizeof value});
}

bool CRegistry::WriteStringIn(HKEY key, std::wstring_view name, std::wstring_view text)
{
    return StringValueIn(key, name, text);
}

bool CRegistry::WriteTimeIn(HKEY key, std::wstring_view name, const SYSTEMTIME& time)
{
    return SetValueIn(key, name, REG_BINARY, TimeToBytes(time));
}

CPasswordCipher::Key CRegistry::ReadPasswordKey()
{
    // Read anew for each encryption and decryption, so a changed key takes effect at once; the
    // built-in default is used when KeyFromBytes gives no key for the stored bytes.
    return CPasswordCipher::KeyFromBytes(ReadBinaryAt(g_root, kOptionsKey, kPasswordKeyValue))
        .value_or(CPasswordCipher::kDefaultKey);
}

std::vector<BYTE> CRegistry::EncryptPassword(std::wstring_view password)
{
    return CPasswordCipher::Encrypt(password, ReadPasswordKey());
}

std::wstring CRegistry::DecryptPassword(std::span<const BYTE> bytes)
{
    return CPasswordCipher::Decrypt(bytes, ReadPasswordKey(), FromAnsi);
}

std::wstring CRegistry::ReadPassword(std::wstring_view subKey)
{
    return ReadPassword(subKey, kPasswordValue);
}

std::wstring CRegistry::ReadPassword(std::wstring_view subKey, std::wstring_view name)
{
    std::vector<BYTE> bytes = ReadBinaryAt(g_root, subKey, name);
    // A missing or non-binary value gives an empty password without calling the cipher.
    return bytes.empty() ? std::wstring() : DecryptPassword(bytes);
}

bool CRegistry::WritePassword(std::wstring_view subKey, std::wstring_view password)
{
    return WritePassword(subKey, kPasswordValue, password);
}

bool CRegistry::WritePassword(std::wstring_view subKey, std::wstring_view name, std::wstring_view password)
{
    // An empty password removes the value instead of storing an encrypted empty one, so it still
    // reads back empty.
    if (password.empty())
        return DeleteValue(subKey, name);
    return SetValue(g_root, subKey, name, REG_BINARY, EncryptPassword(password));
}

std::vector<BYTE> CRegistry::ReadBinary(HKEY key, std::wstring_view name)
{
    std::optional<RawValue> value = QueryValue(key, name);
    if (!value || value->type != REG_BINARY)
        return {};
    // The bytes are moved out of the optional rather than copied.
    return std::move(value->data);
}

std::vector<std::wstring> CRegistry::EnumSubKeys(std::wstring_view subKey)
{
    // Opened read-only: a missing key gives an empty list and creates nothing.
    UniqueRegKey key = OpenKey(g_root, subKey, false);
    return EnumNames(key.get(), [](HKEY k, DWORD index, wchar_t* name, DWORD* length) {
        return RegEnumKeyExW(k, index, name, length, nullptr, nullptr, nullptr, nullptr);
    });
}

std::vector<std::wstring> CRegistry::EnumValueNames(HKEY key)
{
    return EnumNames(key, [](HKEY k, DWORD index, wchar_t* name, DWORD* length) {
        return RegEnumValueW(k, index, name, length, nullptr, nullptr, nullptr, nullptr);
    });
}

bool CRegistry::SubKeyExists(std::wstring_view subKey, std::wstring_view name)
{
    // OpenProgramKey creates the program key even for a read, so in practice only the child key is
    // tested.
    UniqueRegKey program = OpenProgramKey(g_root, false);
    UniqueRegKey key;
    // subKey and name are joined, so here name may itself be a deeper path, unlike in RenameKey
    // and CopyKey.
    return program && OpenChild(program.get(), JoinPath(subKey, name), KEY_READ, key) == ERROR_SUCCESS;
}

bool CRegistry::DeleteKey(std::wstring_view subKey, std::wstring_view name)
{
    // An empty name would name the parent key itself, so it is refused.
    if (name.empty())
        return false;
    UniqueRegKey parent;
    LSTATUS status = OpenExisting(subKey, KEY_READ | KEY_WRITE, parent);
    if (status != ERROR_SUCCESS)
        return status == ERROR_FILE_NOT_FOUND;   // no parent, no key
    return Gone(RegDeleteTreeW(parent.get(), std::wstring(name).c_str()));
}

bool CRegistry::RenameKey(std::wstring_view subKey, std::wstring_view oldName, std::wstring_view newName)
{
    if (!IsSingleName(oldName) || !IsSingleName(newName))
        return false;
    // Renaming to the same name changes nothing; the result only tells whether the key exists, as
    // a rename of a missing key would fail.
    if (oldName == newName)
        return SubKeyExists(subKey, oldName);
    UniqueRegKey parent;
    if (OpenExisting(subKey, KEY_READ | KEY_WRITE, parent) != ERROR_SUCCESS)
        return false;
    const std::wstring from(oldName);
    const std::wstring to(newName);
    // The ordinal compare ignores case: "Home" and "home" match, so moving straight to the new
    // name would find it taken.
    const bool caseOnly = CompareStringOrdinal(from.c_str(), static_cast<int>(from.size()), to.c_str(),
                                               static_cast<int>(to.size()), TRUE) == CSTR_EQUAL;
    if (!caseOnly)
        return MoveKey(parent.get(), from, to);
    // The registry ignores letter case, so the new name counts as taken:
    // move through a temporary name.
    const std::wstring temporary = to + L".renaming";
    // "Home" to "HOME" goes through "HOME.renaming"; if that name exists already, this first move
    // refuses and nothing has changed.
    if (!MoveKey(parent.get(), from, temporary))
        return false;
    if (MoveKey(parent.get(), temporary, to))
        return true;
    // The second move failed after the first one succeeded, so the key is moved back to its old
    // name before the call reports failure.
    MoveKey(parent.get(), temporary, from);
    return false;
}

bool CRegistry::CopyKey(std::wstring_view subKey, std::wstring_view fromName, std::wstring_view toName)
{
    if (!IsSingleName(fromName) || !IsSingleName(toName))
        return false;
    UniqueRegKey parent;
    if (OpenExisting(subKey, KEY_READ | KEY_WRITE, parent) != ERROR_SUCCESS)
        return false;
    UniqueRegKey target;
    // Only the handle to the new key is closed when the call returns; the copy stays.
    return CopyKeyTree(parent.get(), std::wstring(fromName), std::wstring(toName), target);
}

DWORD CRegistry::ReadNumber(std::wstring_view name, DWORD defaultValue)
{
    // The two-argument forms read the current path at call time, so they act on whichever
    // CRegSection scope is innermost.
    return ReadNumber(CRegSection::GetCurrentPath(), name, defaultValue);
}

bool CRegistry::WriteNumber(std::wstring_view name, DWORD value)
{
    return WriteNumber(CRegSection::GetCurrentPath(), name, value);
}

std::wstring CRegistry::ReadString(std::wstring_view name, std::wstring_view defaultValue)
{
    return ReadString(CRegSection::GetCurrentPath(), name, defaultValue);
}

bool CRegistry::WriteString(std::wstring_view name, std::wstring_view text)
{
    return WriteString(CRegSection::GetCurrentPath(), name, text);
}

SYSTEMTIME CRegistry::ReadTime(std::wstring_view name)
{
    return ReadTime(CRegSection::GetCurrentPath(), name);
}

bool CRegistry::WriteTime(std::wstring_view name, const SYSTEMTIME& time)
{
    return WriteTime(CRegSection::GetCurrentPath(), name, time);
}

std::wstring CRegistry::ReadPassword()
{
    return ReadPassword(CRegSection::GetCurrentPath());
}

bool CRegistry::WritePassword(std::wstring_view password)
{
    return WritePassword(CRegSection::GetCurrentPath(), password);
}
