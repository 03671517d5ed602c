/*
 * Checks CRegistry against the live registry: paths are built under the fixture's CRegistrySandbox
 * company key, and SetRaw, GetRaw and KeyExists reach the same keys through the Win32 API
 * directly. A test either writes through CRegistry and inspects the stored type and bytes, or
 * plants raw data and checks what CRegistry reads back. RegistryTreeTest adds a builder and a
 * checker for one fixed key tree, used by the rename, copy and delete tests. Covered are round
 * trips, defaults on missing or mistyped data, password encryption and decoding, CRegSection
 * scopes and the choice of root key.
 */
#include "config/Registry.h"

#include "config/PasswordCipher.h"
#include "config/Section.h"
#include "tests/support/RegistrySandbox.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstring>
#include <optional>

namespace {

using Bytes = std::vector<BYTE>;
using testing::ElementsAre;
using testing::UnorderedElementsAre;

class RegistryTest : public testing::Test {
protected:
    // The full path below HKEY_CURRENT_USER for subKey: the sandbox company key, then the program
    // key, then subKey; an empty subKey names the program key itself, with no trailing backslash.
    std::wstring KeyPath(std::wstring_view subKey) const
    {
        std::wstring path = m_sandbox.CompanyKey() + L"\\Quorvex";
        if (!subKey.empty())
            path += L"\\" + std::wstring(subKey);
        return path;
    }

    // Values written and read past CRegistry, to see what is really stored.
    void SetRaw(std::wstring_view subKey, const wchar_t* name, DWORD type, const Bytes& data,
                HKEY root = HKEY_CURRENT_USER) const
    {
        // RegSetKeyValueW creates a missing key, so values can be planted under keys CRegistry
        // never wrote. A failing ASSERT inside a void helper returns only from the helper, not
        // from the calling test.
        ASSERT_EQ(RegSetKeyValueW(root, KeyPath(subKey).c_str(), name, type, data.data(),
                                  static_cast<DWORD>(data.size())),
                  ERROR_SUCCESS);
    }

    // The value type and the bytes exactly as the registry returns them.
    struct Raw {
        DWORD type;
        Bytes data;
    };
    std::optional<Raw> GetRaw(std::wstring_view subKey, const wchar_t* name) const
    {
        // 1024 bytes is the read limit, so a larger value makes RegGetValueW fail and reads as
        // missing.
        Raw raw = {REG_NONE, Bytes(1024)};
        DWORD size = static_cast<DWORD>(raw.data.size());
        // RRF_RT_ANY accepts every value type, leaving the type check to the test, and
        // RRF_NOEXPAND returns REG_EXPAND_SZ data unexpanded.
        if (RegGetValueW(HKEY_CURRENT_USER, KeyPath(subKey).c_str(), name, RRF_RT_ANY | RRF_NOEXPAND, &raw.type,
                         raw.data.data(), &size) != ERROR_SUCCESS)
            return std::nullopt;
        // size now holds the count of bytes actually stored, including a string's terminating zero
        // if it has one.
        raw.data.resize(size);
        return raw;
    }

    bool KeyExists(std::wstring_view subKey) const
    {
        UniqueRegKey key;
        // Opening with KEY_READ never creates a key, so this checks for existence without changing
        // the tree.
        return RegOpenKeyExW(HKEY_CURRENT_USER, KeyPath(subKey).c_str(), 0, KEY_READ, key.put()) == ERROR_SUCCESS;
    }

    CRegistrySandbox m_sandbox{L"QuorvexTest"};
};

// The raw bytes of the wide characters, two per character on Windows, with no terminator unless
// the view includes one; callers pass {text, n + 1} to include the zero.
Bytes Utf16Bytes(std::wstring_view text)
{
    const auto* p = reinterpret_cast<const BYTE*>(text.data());
    return Bytes(p, p + text.size() * sizeof(wchar_t));
}

bool SameTime(const SYSTEMTIME& a, const SYSTEMTIME& b)
{
    // All eight WORD fields are compared, day of week and milliseconds included, so a read that
    // drops or recomputes any field fails.
    return std::memcmp(&a, &b, sizeof a) == 0;
}

// Fields in SYSTEMTIME order: year, month, day of week, day, hour, minute, second, milliseconds;
// the day of week must match the date because SameTime compares it too.
const SYSTEMTIME kLeapDay = {2024, 2, 4, 29, 13, 45, 7, 123};   // a Thursday

TEST_F(RegistryTest, RoundTripsNumbersAndStringsInTheirRegistryTypes)
{
    // 0xFFFFFFFE checks that the top of the unsigned 32-bit range survives, not only small values.
    ASSERT_TRUE(CRegistry::WriteNumber(L"Options", L"Timeout", 0xFFFFFFFE));
    EXPECT_EQ(CRegistry::ReadNumber(L"Options", L"Timeout", 5), 0xFFFFFFFEu);
    std::optional<Raw> number = GetRaw(L"Options", L"Timeout");
    ASSERT_TRUE(number);
    EXPECT_EQ(number->type, static_cast<DWORD>(REG_DWORD));

    const std::wstring text = L"Caf\u00E9 \u20AC";
    ASSERT_TRUE(CRegistry::WriteString(L"Identities\\Home", L"UserName", text));
    EXPECT_EQ(CRegistry::ReadString(L"Identities\\Home", L"UserName", L"default"), text);
    std::optional<Raw> string = GetRaw(L"Identities\\Home", L"UserName");
    ASSERT_TRUE(string);
    EXPECT_EQ(string->type, static_cast<DWORD>(REG_SZ));
    // REG_SZ data must end with the terminating zero, so the expected bytes take text.size() + 1
    // characters from c_str().
    EXPECT_EQ(string->data, Utf16Bytes(std::wstring_view(text.c_str(), text.size() + 1))) << "with its zero";

    // An empty value name addresses the key's unnamed default value.
    ASSERT_TRUE(CRegistry::WriteString(L"Identities", L"", L"Home")) << "the unnamed value";
    EXPECT_EQ(CRegistry::ReadString(L"Identities", L"", L""), L"Home");
    // An empty string is stored and read back as empty, not replaced by the default.
    ASSERT_TRUE(CRegistry::WriteString(L"Identities\\Home", L"Email", L""));
    EXPECT_EQ(CRegistry::ReadString(L"Identities\\Home", L"Email", L"default"), L"");

    // An empty sub-key writes straight into the program key.
    ASSERT_TRUE(CRegistry::WriteNumber(L"", L"Version", 2)) << "the program key itself";
    EXPECT_EQ(CRegistry::ReadNumber(L"", L"Version", 0), 2u);
    EXPECT_TRUE(GetRaw(L"", L"Version"));
}

TEST_F(RegistryTest, TimeIsTheLocalTimeAsAnEightByteFileTime)
{
    ASSERT_TRUE(CRegistry::WriteTime(L"Options\\Log", L"LastReset", kLeapDay));
    std::optional<Raw> raw = GetRaw(L"Options\\Log", L"LastReset");
    ASSERT_TRUE(raw);
    EXPECT_EQ(raw->type, static_cast<DWORD>(REG_BINARY));
    // 100-ns intervals from 1601-01-01 to 2024-02-29 13:45:07.123, as written.
    EXPECT_EQ(raw->data, (Bytes{0x30, 0x78, 0x74, 0x81, 0x15, 0x6B, 0xDA, 0x01}));
    EXPECT_TRUE(SameTime(CRegistry::ReadTime(L"Options\\Log", L"LastReset"), kLeapDay));

    const SYSTEMTIME never = {};
    // The all-zero time is stored as eight zero bytes and those bytes read back as the all-zero
    // time.
    ASSERT_TRUE(CRegistry::WriteTime(L"Options\\Log", L"LastReset", never));
    EXPECT_EQ(GetRaw(L"Options\\Log", L"LastReset")->data, Bytes(8, 0));
    EXPECT_TRUE(SameTime(CRegistry::ReadTime(L"Options\\Log", L"LastReset"), never));
}

TEST_F(RegistryTest, MissingOrMismatchedValuesReadAsDefaults)
{
    // Each value below is planted with a type or size the matching reader rejects; {L"12", 3}
    // includes the terminating zero.
    SetRaw(L"Options", L"NumberAsString", REG_SZ, Utf16Bytes({L"12", 3}));
    SetRaw(L"Options", L"ShortNumber", REG_DWORD, Bytes{1, 0});
    SetRaw(L"Options", L"BinaryNumber", REG_BINARY, Bytes{1, 0, 0, 0});
    SetRaw(L"Options", L"StringAsNumber", REG_DWORD, Bytes{1, 0, 0, 0});
    SetRaw(L"Options", L"ExpandString", REG_EXPAND_SZ, Utf16Bytes({L"%TEMP%", 7}));
    SetRaw(L"Options", L"SevenByteTime", REG_BINARY, Bytes{0x30, 0x78, 0x74, 0x81, 0x15, 0x6B, 0xDA});
    SetRaw(L"Options", L"NineByteTime", REG_BINARY, Bytes{0x30, 0x78, 0x74, 0x81, 0x15, 0x6B, 0xDA, 0x01, 0});
    SetRaw(L"Options", L"TimeAsQword", REG_QWORD, Bytes{0x30, 0x78, 0x74, 0x81, 0x15, 0x6B, 0xDA, 0x01});
    SetRaw(L"Options", L"StringWithoutZero", REG_SZ, Utf16Bytes(L"abc"));
    SetRaw(L"Accounts\\A", L"Password", REG_SZ, Utf16Bytes({L"secret", 7}));

    // ReadNumber accepts only a four-byte REG_DWORD: a string, a two-byte DWORD and a four-byte
    // REG_BINARY all give the default 42, like a missing value or key.
    EXPECT_EQ(CRegistry::ReadNumber(L"Options", L"NumberAsString", 42), 42u);
    EXPECT_EQ(CRegistry::ReadNumber(L"Options", L"ShortNumber", 42), 42u);
    EXPECT_EQ(CRegistry::ReadNumber(L"Options", L"BinaryNumber", 42), 42u);
    EXPECT_EQ(CRegistry::ReadNumber(L"Options", L"Missing", 42), 42u);
    EXPECT_EQ(CRegistry::ReadNumber(L"No\\Such\\Key", L"Timeout", 42), 42u);
    // ReadString accepts only REG_SZ; a DWORD and a REG_EXPAND_SZ both give the default.
    EXPECT_EQ(CRegistry::ReadString(L"Options", L"StringAsNumber", L"dflt"), L"dflt");
    EXPECT_EQ(CRegistry::ReadString(L"Options", L"ExpandString", L"dflt"), L"dflt");
    EXPECT_EQ(CRegistry::ReadString(L"No\\Such\\Key", L"Name", L"dflt"), L"dflt");
    // A REG_SZ stored without its zero still reads as its full text.
    EXPECT_EQ(CRegistry::ReadString(L"Options", L"StringWithoutZero", L"dflt"), L"abc");
    const SYSTEMTIME zero = {};
    // ReadTime needs exactly eight bytes of REG_BINARY: seven bytes, nine bytes or the same eight
    // bytes typed REG_QWORD all read as the zero time.
    for (const wchar_t* name : {L"SevenByteTime", L"NineByteTime", L"TimeAsQword", L"Missing"})
        EXPECT_TRUE(SameTime(CRegistry::ReadTime(L"Options", name), zero)) << testing::PrintToString(name);
    // A Password stored as plain REG_SZ is not taken as a password and reads as empty, like a
    // missing one.
    EXPECT_EQ(CRegistry::ReadPassword(L"Accounts\\A"), L"");
    EXPECT_EQ(CRegistry::ReadPassword(L"Accounts\\Missing"), L"");
    // The failed reads under No\Such\Key above left no key behind.
    EXPECT_FALSE(KeyExists(L"No")) << "reads create no sub-keys";
}

TEST_F(RegistryTest, PasswordIsStoredEncryptedAndEmptyDeletesIt)
{
    const std::wstring password = L"p\u00E4ss w\u00F6rd";
    ASSERT_TRUE(CRegistry::WritePassword(L"Accounts\\A", password));
    std::optional<Raw> raw = GetRaw(L"Accounts\\A", L"Password");
    ASSERT_TRUE(raw);
    EXPECT_EQ(raw->type, static_cast<DWORD>(REG_BINARY));
    // The stored bytes equal a fresh Encrypt of the same text with the same key, so encryption
    // gives the same bytes each time for a given input.
    EXPECT_EQ(raw->data, CPasswordCipher::Encrypt(password, CPasswordCipher::kDefaultKey));
    EXPECT_EQ(CRegistry::ReadPassword(L"Accounts\\A"), password);

    // An empty password deletes the value instead of storing an encrypted empty string.
    ASSERT_TRUE(CRegistry::WritePassword(L"Accounts\\A", L""));
    EXPECT_FALSE(GetRaw(L"Accounts\\A", L"Password"));
    EXPECT_EQ(CRegistry::ReadPassword(L"Accounts\\A"), L"");
    // Deleting an absent password still counts as success.
    EXPECT_TRUE(CRegistry::WritePassword(L"Accounts\\A", L"")) << "deleting a missing password";
}

TEST_F(RegistryTest, PasswordsWithAndWithoutByteOrderMarkAreDecoded)
{
    const auto& key = CPasswordCipher::kDefaultKey;
    // Written before byte-order marks were used: ANSI code page bytes.
    const Bytes ansi = {'p', 0xE4, 's', 's', 0};
    // EncryptCbc takes the plaintext bytes as given, so the exact byte layout ReadPassword must
    // decode can be planted.
    SetRaw(L"Accounts\\Legacy", L"Password", REG_BINARY, CPasswordCipher::EncryptCbc(ansi, key));
    wchar_t expected[8] = {};
    // The expected text comes from the same ANSI code page conversion of the four bytes before the
    // zero, so the test holds whatever code page the machine uses.
    MultiByteToWideChar(CP_ACP, 0, reinterpret_cast<const char*>(ansi.data()), 4, expected, 8);
    EXPECT_EQ(CRegistry::ReadPassword(L"Accounts\\Legacy"), expected);

    // 0xFF 0xFE is the UTF-16 little-endian byte-order mark; after it ReadPassword decodes the
    // rest as UTF-16 up to the zero.
    Bytes utf16 = {0xFF, 0xFE};
    const Bytes text = Utf16Bytes({L"w\u00F6rd", 5});
    utf16.insert(utf16.end(), text.begin(), text.end());
    SetRaw(L"Accounts\\Utf16", L"Password", REG_BINARY, CPasswordCipher::EncryptCbc(utf16, key));
    EXPECT_EQ(CRegistry::ReadPassword(L"Accounts\\Utf16"), L"w\u00F6rd");
}

TEST_F(RegistryTest, PasswordKeySettingReplacesTheBuiltInKey)
{
    // Read as four little-endian 32-bit words, these sixteen bytes are the key {1, 2, 3, 4} used
    // below.
    const Bytes keyBytes = {1, 0, 0, 0, 2, 0, 0, 0, 3, 0, 0, 0, 4, 0, 0, 0};
    SetRaw(L"Options", L"PasswordKey", REG_BINARY, keyBytes);
    ASSERT_TRUE(CRegistry::WritePassword(L"Accounts\\A", L"hunter2"));
    EXPECT_EQ(GetRaw(L"Accounts\\A", L"Password")->data, CPasswordCipher::Encrypt(L"hunter2", {1, 2, 3, 4}));
    EXPECT_EQ(CRegistry::ReadPassword(L"Accounts\\A"), L"hunter2");

    // Dropping the last byte leaves fifteen, which ReadPasswordKey rejects, so writes fall back to
    // the built-in key.
    SetRaw(L"Options", L"PasswordKey", REG_BINARY, Bytes(keyBytes.begin(), keyBytes.end() - 1));
    EXPECT_EQ(CRegistry::ReadPasswordKey(), CPasswordCipher::kDefaultKey) << "15 bytes are no key";
    ASSERT_TRUE(CRegistry::WritePassword(L"Accounts\\A", L"hunter2"));
    EXPECT_EQ(GetRaw(L"Accounts\\A", L"Password")->data,
              CPasswordCipher::Encrypt(L"hunter2", CPasswordCipher::kDefaultKey));
}

TEST_F(RegistryTest, TwoArgumentFormsUseTheCurrentRegistryPath)
{
    {
        // The true flag sets an absolute path; the next two scopes append to it, giving the path
        // checked after the block.
        CRegSection identity(L"Identities\\Home", true);
        CRegSection servers(L"DNS Servers");
        CRegSection account(L"ns1");
        // The two-argument forms take no sub-key and use CRegSection's current path.
        ASSERT_TRUE(CRegistry::WriteNumber(L"Include", 1));
        ASSERT_TRUE(CRegistry::WriteString(L"Login", L"admin"));
        ASSERT_TRUE(CRegistry::WriteTime(L"LastUpdated", kLeapDay));
        ASSERT_TRUE(CRegistry::WritePassword(L"s3cret"));
        EXPECT_EQ(CRegistry::ReadNumber(L"Include", 0), 1u);
        EXPECT_EQ(CRegistry::ReadString(L"Login", L""), L"admin");
        EXPECT_TRUE(SameTime(CRegistry::ReadTime(L"LastUpdated"), kLeapDay));
        EXPECT_EQ(CRegistry::ReadPassword(), L"s3cret");
    }
    const std::wstring path = L"Identities\\Home\\DNS Servers\\ns1";
    // After the scopes end, the same values are reached through the explicit path.
    EXPECT_THAT(GetRaw(path, L"Include")->data, ElementsAre(1, 0, 0, 0));
    EXPECT_EQ(CRegistry::ReadString(path, L"Login", L""), L"admin");
    EXPECT_EQ(CRegistry::ReadPassword(path), L"s3cret");
    // With every scope gone the current path is restored, so this read goes to the program key,
    // where no Include exists.
    EXPECT_EQ(CRegistry::ReadNumber(L"Include", 7), 7u) << "outside the scopes: the program key";
}

TEST_F(RegistryTest, EnumeratesSubKeysAndValueNames)
{
    // Written in non-alphabetic order, so the enumeration check below is order-free.
    for (const wchar_t* name : {L"beta", L"alpha", L"gamma"})
        ASSERT_TRUE(CRegistry::WriteNumber(std::wstring(L"List\\") + name, L"Include", 1));
    ASSERT_TRUE(CRegistry::WriteString(L"List", L"Name", L"x"));
    ASSERT_TRUE(CRegistry::WriteNumber(L"List", L"Count", 3));

    EXPECT_THAT(CRegistry::EnumSubKeys(L"List"), UnorderedElementsAre(L"alpha", L"beta", L"gamma"));
    EXPECT_THAT(CRegistry::EnumSubKeys(L"List\\alpha"), ElementsAre());
    EXPECT_THAT(CRegistry::EnumSubKeys(L"Missing"), ElementsAre());
    UniqueRegKey list;
    ASSERT_EQ(RegOpenKeyExW(HKEY_CURRENT_USER, KeyPath(L"List").c_str(), 0, KEY_READ, list.put()), ERROR_SUCCESS);
    // EnumValueNames takes an open handle rather than a path; a null handle gives an empty list.
    EXPECT_THAT(CRegistry::EnumValueNames(list.get()), UnorderedElementsAre(L"Name", L"Count"));
    EXPECT_THAT(CRegistry::EnumValueNames(nullptr), ElementsAre());

    EXPECT_TRUE(CRegistry::SubKeyExists(L"List", L"beta"));
    // An empty parent means the program key itself.
    EXPECT_TRUE(CRegistry::SubKeyExists(L"", L"List"));
    EXPECT_FALSE(CRegistry::SubKeyExists(L"List", L"delta"));
}

class RegistryTreeTest : public RegistryTest {
protected:
    // Servers\Old with a value, a password and a nested tree below it.
    void MakeTree(const std::wstring& name)
    {
        const std::wstring root = L"Servers\\" + name;
        // Login and the password hold the tree's own name, so ExpectTree can tell which tree a
        // renamed or copied key came from.
        ASSERT_TRUE(CRegistry::WriteString(root, L"Login", name));
        ASSERT_TRUE(CRegistry::WritePassword(root, L"pw-" + name));
        ASSERT_TRUE(CRegistry::WriteNumber(root + L"\\zone1", L"Include", 1));
        // Three levels deep plus an unnamed value below, so a rename or copy must recurse and
        // carry default values.
        ASSERT_TRUE(CRegistry::WriteTime(root + L"\\zone1\\deep", L"LastUpdated", kLeapDay));
        ASSERT_TRUE(CRegistry::WriteString(root + L"\\zone2", L"", L"unnamed"));
    }

    void ExpectTree(const std::wstring& name, const std::wstring& content)
    {
        const std::wstring root = L"Servers\\" + name;
        EXPECT_EQ(CRegistry::ReadString(root, L"Login", L""), content);
        EXPECT_EQ(CRegistry::ReadPassword(root), L"pw-" + content);
        EXPECT_THAT(CRegistry::EnumSubKeys(root), UnorderedElementsAre(L"zone1", L"zone2"));
        EXPECT_EQ(CRegistry::ReadNumber(root + L"\\zone1", L"Include", 0), 1u);
        EXPECT_TRUE(SameTime(CRegistry::ReadTime(root + L"\\zone1\\deep", L"LastUpdated"), kLeapDay));
        EXPECT_EQ(CRegistry::ReadString(root + L"\\zone2", L"", L""), L"unnamed");
    }
};

TEST_F(RegistryTreeTest, RenameMovesTheWholeTree)
{
    MakeTree(L"Old");
    ASSERT_TRUE(CRegistry::RenameKey(L"Servers", L"Old", L"New"));
    EXPECT_FALSE(KeyExists(L"Servers\\Old"));
    ExpectTree(L"New", L"Old");
    // ElementsAre, not unordered: only New may remain under Servers.
    EXPECT_THAT(CRegistry::EnumSubKeys(L"Servers"), ElementsAre(L"New"));
}

TEST_F(RegistryTreeTest, RenameChangesLetterCase)
{
    MakeTree(L"name");
    // The registry compares names without regard to case, yet a rename that changes only the case
    // succeeds and the listing shows the new case.
    ASSERT_TRUE(CRegistry::RenameKey(L"Servers", L"name", L"Name"));
    EXPECT_THAT(CRegistry::EnumSubKeys(L"Servers"), ElementsAre(L"Name"));
    ExpectTree(L"Name", L"name");
}

TEST_F(RegistryTreeTest, RenameFailsCleanlyAndLeavesBothKeys)
{
    MakeTree(L"A");
    MakeTree(L"B");
    EXPECT_FALSE(CRegistry::RenameKey(L"Servers", L"A", L"B")) << "the new name is taken";
    // The taken-name check ignores letter case, as the registry does.
    EXPECT_FALSE(CRegistry::RenameKey(L"Servers", L"A", L"b")) << "taken in another letter case";
    EXPECT_FALSE(CRegistry::RenameKey(L"Servers", L"Missing", L"C"));
    // New names containing a backslash, or empty, are refused.
    EXPECT_FALSE(CRegistry::RenameKey(L"Servers", L"A", L"A\\C"));
    EXPECT_FALSE(CRegistry::RenameKey(L"Servers", L"A", L""));
    // A missing parent fails without being created, as the last check shows.
    EXPECT_FALSE(CRegistry::RenameKey(L"Nowhere", L"A", L"C"));
    ExpectTree(L"A", L"A");
    ExpectTree(L"B", L"B");
    EXPECT_THAT(CRegistry::EnumSubKeys(L"Servers"), UnorderedElementsAre(L"A", L"B"));
    EXPECT_FALSE(KeyExists(L"Nowhere"));
}

TEST_F(RegistryTreeTest, CopyLeavesTheOriginalAndRefusesATakenName)
{
    MakeTree(L"A");
    MakeTree(L"B");
    ASSERT_TRUE(CRegistry::CopyKey(L"Servers", L"A", L"C"));
    ExpectTree(L"A", L"A");
    ExpectTree(L"C", L"A");
    // As with RenameKey, a name taken in any letter case is refused, and the refused copies leave
    // B as it was.
    EXPECT_FALSE(CRegistry::CopyKey(L"Servers", L"A", L"b"));
    EXPECT_FALSE(CRegistry::CopyKey(L"Servers", L"Missing", L"D"));
    EXPECT_FALSE(CRegistry::CopyKey(L"Servers", L"A", L"D\\E"));
    ExpectTree(L"B", L"B");
    EXPECT_THAT(CRegistry::EnumSubKeys(L"Servers"), UnorderedElementsAre(L"A", L"B", L"C"));
}

TEST_F(RegistryTreeTest, DeleteKeyRemovesTheWholeTree)
{
    MakeTree(L"A");
    MakeTree(L"B");
    ASSERT_TRUE(CRegistry::DeleteKey(L"Servers", L"A"));
    EXPECT_FALSE(KeyExists(L"Servers\\A"));
    ExpectTree(L"B", L"B");
    // DeleteKey counts an absent key or an absent parent as success.
    EXPECT_TRUE(CRegistry::DeleteKey(L"Servers", L"A")) << "already gone";
    EXPECT_TRUE(CRegistry::DeleteKey(L"Nowhere", L"A"));
    // An empty sub-key name is refused, and B is still there afterwards.
    EXPECT_FALSE(CRegistry::DeleteKey(L"Servers", L"")) << "would delete the parent's whole content";
    EXPECT_TRUE(KeyExists(L"Servers\\B"));
}

TEST_F(RegistryTest, DeleteValueRemovesOnlyThatValue)
{
    ASSERT_TRUE(CRegistry::WriteString(L"Options", L"A", L"1"));
    ASSERT_TRUE(CRegistry::WriteString(L"Options", L"B", L"2"));
    EXPECT_TRUE(CRegistry::DeleteValue(L"Options", L"A"));
    EXPECT_FALSE(GetRaw(L"Options", L"A"));
    EXPECT_EQ(CRegistry::ReadString(L"Options", L"B", L""), L"2");
    EXPECT_TRUE(CRegistry::DeleteValue(L"Options", L"A"));
    // Deleting from a missing key succeeds and creates no key.
    EXPECT_TRUE(CRegistry::DeleteValue(L"Missing", L"A"));
    EXPECT_FALSE(KeyExists(L"Missing"));
}

TEST_F(RegistryTest, InitRootFollowsGlobalInTheLocalMachine)
{
    // Global is planted under the program key in HKEY_LOCAL_MACHINE, where InitRoot reads it.
    SetRaw(L"Options", L"Global", REG_DWORD, Bytes{1, 0, 0, 0}, HKEY_LOCAL_MACHINE);
    // InitRoot chooses HKEY_LOCAL_MACHINE as the root when Global is nonzero there and
    // HKEY_CURRENT_USER when it is zero.
    CRegistry::InitRoot();
    EXPECT_EQ(CRegistry::GetRoot(), HKEY_LOCAL_MACHINE);
    ASSERT_TRUE(CRegistry::WriteNumber(L"Options", L"Timeout", 9));
    // GetRaw reads only HKEY_CURRENT_USER, so the value's absence there shows the write went to
    // the other root.
    EXPECT_FALSE(GetRaw(L"Options", L"Timeout")) << "written to the local machine";

    SetRaw(L"Options", L"Global", REG_DWORD, Bytes{0, 0, 0, 0}, HKEY_LOCAL_MACHINE);
    CRegistry::InitRoot();
    EXPECT_EQ(CRegistry::GetRoot(), HKEY_CURRENT_USER);
}

TEST_F(RegistryTest, UnreachableRootGivesDefaultsAndFailedWrites)
{
    CRegistry::SetRoot(HKEY_CURRENT_USER);
    CRegistry::SetCompanyName(std::wstring(300, L'x'));   // longer than a key name may be
    EXPECT_FALSE(CRegistry::OpenProgramKey(HKEY_CURRENT_USER, true));
    // With the program key unreachable, each read gives its default and each write, delete and
    // rename returns false.
    EXPECT_EQ(CRegistry::ReadNumber(L"Options", L"Timeout", 30), 30u);
    EXPECT_EQ(CRegistry::ReadString(L"Options", L"Name", L"dflt"), L"dflt");
    EXPECT_FALSE(CRegistry::WriteNumber(L"Options", L"Timeout", 1));
    EXPECT_FALSE(CRegistry::WriteString(L"Options", L"Name", L"x"));
    EXPECT_FALSE(CRegistry::WritePassword(L"Accounts\\A", L"x"));
    EXPECT_FALSE(CRegistry::DeleteValue(L"Options", L"Name"));
    EXPECT_FALSE(CRegistry::DeleteKey(L"Servers", L"A"));
    EXPECT_FALSE(CRegistry::RenameKey(L"Servers", L"A", L"B"));
}

}  // namespace
