#pragma once
// Access to the configuration in the registry. Everything lives below the
// program key, "Software\<company>\Quorvex" of the configuration root.
// Every call opens the program key anew and closes all it opened before it
// returns; no key handle is kept between calls.
//
// Value encodings:
//   number    REG_DWORD
//   string    REG_SZ with the terminating zero
//   time      REG_BINARY, 8 bytes: the local SYSTEMTIME as a FILETIME (no
//             time-zone conversion). The all-zero time ("never") is stored as
//             a zero FILETIME and reads back as all zero.
//   password  REG_BINARY, encrypted by CPasswordCipher under the password key.
//
// Reads never fail: a missing key or value, or one of another type or size,
// gives the caller's default. Writes report failure by their result only.
//
// The password key is the REG_BINARY value "PasswordKey" under "Options":
// exactly 16 bytes, four little-endian 32-bit words. When it is absent or of
// another size, the program's built-in key (CPasswordCipher::kDefaultKey) is
// used. Keep the default unless passwords must be unreadable to other
// installations: exported configuration files carry passwords encrypted
// under this key, so only installations with the same key can import them.

#include <windows.h>

#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "config/PasswordCipher.h"
#include "util/UniqueHandle.h"

class CRegistry {
public:
    // Configuration root: HKEY_CURRENT_USER by default; HKEY_LOCAL_MACHINE when the DWORD "Global" under
    // "Software\<company>\Quorvex\Options" of HKEY_LOCAL_MACHINE is non-zero (InitRoot reads it).
    static void SetRoot(HKEY root);
    static HKEY GetRoot();
    static void InitRoot();
    // The maker's name below "Software" ("Brenmoor"); tests set a name of their own so processes do not collide.
    static void SetCompanyName(std::wstring company);

    // The program key, created when missing; empty on failure. Writable
    // means it may also create sub-keys and set values.
    static UniqueRegKey OpenProgramKey(HKEY root, bool writable);

    // subKey is relative to the program key; empty means the program key itself.
    static DWORD ReadNumber(std::wstring_view subKey, std::wstring_view name, DWORD defaultValue);
    static bool WriteNumber(std::wstring_view subKey, std::wstring_view name, DWORD value);
    static std::wstring ReadString(std::wstring_view subKey, std::wstring_view name, std::wstring_view defaultValue);
    static bool WriteString(std::wstring_view subKey, std::wstring_view name, std::wstring_view text);
    // Values that always live in the program key of HKEY_LOCAL_MACHINE,
    // whatever the root: "Global" under "Options", "ID" and "About".
    static DWORD ReadMachineNumber(std::wstring_view subKey, std::wstring_view name, DWORD defaultValue);
    static bool WriteMachineNumber(std::wstring_view subKey, std::wstring_view name, DWORD value);
    static std::wstring ReadMachineString(std::wstring_view subKey, std::wstring_view name);
    static bool WriteMachineString(std::wstring_view subKey, std::wstring_view name, std::wstring_view text);
    // Succeeds when the value is gone afterwards, also when there was none.
    static bool DeleteValue(std::wstring_view subKey, std::wstring_view name);
    static SYSTEMTIME ReadTime(std::wstring_view subKey, std::wstring_view name);   // all zero unless 8 bytes
    static bool WriteTime(std::wstring_view subKey, std::wstring_view name, const SYSTEMTIME& time);
    static std::wstring ReadPassword(std::wstring_view subKey);                    // value "Password"
    static bool WritePassword(std::wstring_view subKey, std::wstring_view password); // empty deletes
    // The same for a password value of another name ("ProxyPassword").
    static std::wstring ReadPassword(std::wstring_view subKey, std::wstring_view name);
    static bool WritePassword(std::wstring_view subKey, std::wstring_view name, std::wstring_view password);
    // The data of a REG_BINARY value; empty for a missing value or another type.
    static std::vector<BYTE> ReadBinary(HKEY key, std::wstring_view name);
    static std::vector<std::wstring> EnumSubKeys(std::wstring_view subKey);
    static std::vector<std::wstring> EnumValueNames(HKEY key);
    static bool SubKeyExists(std::wstring_view subKey, std::wstring_view name);
    // Deletes the key and everything below it. Succeeds when the key is gone
    // afterwards, also when there was none; an empty name is refused.
    static bool DeleteKey(std::wstring_view subKey, std::wstring_view name);
    // Moves the key with all its values and sub-keys. Fails, leaving the old
    // key as it was, when it does not exist, when newName names another
    // existing key, or when a name is empty or holds a backslash. A change of
    // letter case only is a rename too.
    static bool RenameKey(std::wstring_view subKey, std::wstring_view oldName, std::wstring_view newName);
    // Copies the key with all its values and sub-keys to a new key beside
    // it. Fails when toName exists already or a name is empty or holds a
    // backslash; a copy that fails half-way removes what it made.
    static bool CopyKey(std::wstring_view subKey, std::wstring_view fromName, std::wstring_view toName);

    // The key subKey (relative to the program key), created when missing,
    // for a caller that writes several values at once; empty on failure.
    static UniqueRegKey OpenForWriting(std::wstring_view subKey);
    // Values written into a key the caller holds open.
    static bool WriteNumberIn(HKEY key, std::wstring_view name, DWORD value);
    static bool WriteStringIn(HKEY key, std::wstring_view name, std::wstring_view text);
    static bool WriteTimeIn(HKEY key, std::wstring_view name, const SYSTEMTIME& time);

    // Two-argument forms: the sub-key is the current registry path (set by CRegSection scopes).
    static DWORD ReadNumber(std::wstring_view name, DWORD defaultValue);
    static bool WriteNumber(std::wstring_view name, DWORD value);
    static std::wstring ReadString(std::wstring_view name, std::wstring_view defaultValue);
    static bool WriteString(std::wstring_view name, std::wstring_view text);
    static SYSTEMTIME ReadTime(std::wstring_view name);
    static bool WriteTime(std::wstring_view name, const SYSTEMTIME& time);
    static std::wstring ReadPassword();
    static bool WritePassword(std::wstring_view password);

    // The encodings shared with the configuration file, which stores times
    // and passwords as the same bytes.
    static std::vector<BYTE> TimeToBytes(const SYSTEMTIME& time);
    static SYSTEMTIME TimeFromBytes(std::span<const BYTE> bytes);   // all zero unless 8 bytes
    static CPasswordCipher::Key ReadPasswordKey();                 // "Options", "PasswordKey"
    static std::vector<BYTE> EncryptPassword(std::wstring_view password);
    static std::wstring DecryptPassword(std::span<const BYTE> bytes);
};
