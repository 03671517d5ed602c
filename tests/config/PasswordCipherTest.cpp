/*
 * Checks the password cipher from the block level up: XTEA blocks against known vectors, and CBC
 * output for whole passwords against fixed bytes. It also checks padding to 8-byte blocks and how
 * decrypted bytes are decoded, either by their byte-order mark or, without one, by an ANSI decoder
 * passed in as a callback. Latin1 plays that decoder here, and Decrypt wraps the three-argument
 * call with the vector key.
 */
#include "config/PasswordCipher.h"

#include "util/Utf.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace {

using Bytes = std::vector<uint8_t>;
using Key = CPasswordCipher::Key;

// Key 00 01 02 ... 0F read as four big-endian words, as the published
// XTEA test vectors give it.
constexpr Key kVectorKey = {0x00010203, 0x04050607, 0x08090A0B, 0x0C0D0E0F};

// Reads two hex digits per byte; an odd last digit is dropped, and std::stoi throws on a pair that
// is not hex.
Bytes FromHex(std::string_view hex)
{
    Bytes bytes;
    for (size_t i = 0; i + 1 < hex.size(); i += 2)
        bytes.push_back(static_cast<uint8_t>(std::stoi(std::string(hex.substr(i, 2)), nullptr, 16)));
    return bytes;
}

// Latin-1 as a stand-in for the system's ANSI code page.
std::wstring Latin1(std::string_view bytes)
{
    // Maps each byte to the code point of the same value, 0 to 255, so the text has one character
    // per byte.
    std::wstring text;
    for (char c : bytes)
        text.push_back(static_cast<wchar_t>(static_cast<unsigned char>(c)));
    return text;
}

std::wstring Decrypt(const Bytes& cipher, const Key& key = kVectorKey)
{
    return CPasswordCipher::Decrypt(cipher, key, Latin1);
}

TEST(PasswordCipher, BlockCipherMatchesPublishedXteaVectors)
{
    struct Case {
        Key key;
        CPasswordCipher::Block plain;
        CPasswordCipher::Block cipher;
    };
    const Case cases[] = {
        {kVectorKey, {0x41424344, 0x45464748}, {0x497DF3D0, 0x72612CB5}},
        {kVectorKey, {0x41414141, 0x41414141}, {0xE78F2D13, 0x744341D8}},
        {{0, 0, 0, 0}, {0, 0}, {0xDEE9D4D8, 0xF7131ED9}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(CPasswordCipher::EncryptBlock(c.plain, c.key), c.cipher);
        EXPECT_EQ(CPasswordCipher::DecryptBlock(c.cipher, c.key), c.plain);
    }
}

TEST(PasswordCipher, EncryptsToKnownBytes)
{
    // Computed with an independent implementation: UTF-8 with its mark, a
    // zero, zero padding, XTEA-CBC with a zero vector, little-endian words.
    EXPECT_EQ(CPasswordCipher::Encrypt(L"correct horse", kVectorKey),
              FromHex("5ec498abac7dacee4bc0a4744b85914a30f4ea47aa4e69f6"));
    // The 3-byte mark, two ASCII bytes, three bytes for the euro sign and the zero make 9 bytes,
    // which pad to two blocks, 16 bytes.
    EXPECT_EQ(CPasswordCipher::Encrypt(L"Ab\u20AC", kVectorKey), FromHex("8e5631e57f6511fcacbffed80239804b"));
    // The 3-byte mark and 13 password bytes fill exactly two blocks, so the terminating zero opens
    // a third block of zeros: 24 bytes in all.
    EXPECT_EQ(CPasswordCipher::DecryptCbc(FromHex("5ec498abac7dacee4bc0a4744b85914a30f4ea47aa4e69f6"), kVectorKey),
              FromHex("efbbbf636f727265637420686f7273650000000000000000"));
}

TEST(PasswordCipher, DefaultKeyStaysTheSame)
{
    // Every stored password depends on it: changing it loses them all.
    EXPECT_EQ(CPasswordCipher::Encrypt(L"secret", CPasswordCipher::kDefaultKey),
              FromHex("4080cc1aef9a86f9c24e6caed89e876b"));
}

TEST(PasswordCipher, RoundTripsAndPadsToWholeBlocks)
{
    struct Case {
        const char* name;
        std::wstring password;
        size_t cipherBytes;
    };
    // Sizes follow 3 mark bytes plus the UTF-8 bytes plus 1 zero, rounded up to 8. Empty needs 4
    // and gives 8, abcd 8 gives 8, abcde 9 gives 16, and the non-ASCII text 16 + 4 = 20 gives 24.
    // The astral text needs 4 + 3 + 4 + 4 = 15 and gives 16, and 100 x 104 gives 104.
    const Case cases[] = {
        {"empty", L"", 8},
        {"fills one block exactly", L"abcd", 8},
        {"one byte over a block", L"abcde", 16},
        {"fills two blocks exactly", L"abcdefghijkl", 16},
        {"non-ASCII", L"p\u00E4\u00DFw\u00F6rt \u0436\u20AC", 24},
        {"astral characters", utf::FromUtf32(U"\U0001F600key\U00010348"), 16},
        {"long", std::wstring(100, L'x'), 104},
    };
    for (const Case& c : cases) {
        const Bytes cipher = CPasswordCipher::Encrypt(c.password, kVectorKey);
        EXPECT_EQ(cipher.size(), c.cipherBytes) << c.name;
        EXPECT_EQ(Decrypt(cipher), c.password) << c.name;
    }
}

TEST(PasswordCipher, KeyMatters)
{
    const Key otherKey = {1, 2, 3, 4};
    const Bytes cipher = CPasswordCipher::Encrypt(L"hunter2", kVectorKey);
    EXPECT_NE(CPasswordCipher::Encrypt(L"hunter2", otherKey), cipher);
    EXPECT_NE(Decrypt(cipher, otherKey), L"hunter2");
}

TEST(PasswordCipher, DecodesPlaintextByItsByteOrderMark)
{
    struct Case {
        const char* name;
        Bytes plain;
        std::wstring expected;
    };
    // U+0100 has a zero byte but is no zero code unit; the text ends at the
    // first zero unit, and bytes after it are ignored.
    const Case cases[] = {
        {"UTF-16LE", {0xFF, 0xFE, 'p', 0, 0x00, 0x01, 0x3D, 0xD8, 0x00, 0xDE, 0, 0, 'x', 0},
         utf::FromUtf32(U"p\u0100\U0001F600")},
        {"UTF-16BE", {0xFE, 0xFF, 0, 'p', 0x01, 0x00, 0xD8, 0x3D, 0xDE, 0x00, 0, 0, 0, 'x'},
         utf::FromUtf32(U"p\u0100\U0001F600")},
        {"UTF-32LE", {0xFF, 0xFE, 0, 0, 'p', 0, 0, 0, 0x00, 0x01, 0, 0, 0x00, 0xF6, 0x01, 0, 0, 0, 0, 0, 'x', 0, 0, 0},
         utf::FromUtf32(U"p\u0100\U0001F600")},
        {"UTF-32BE", {0, 0, 0xFE, 0xFF, 0, 0, 0, 'p', 0, 0, 0x01, 0x00, 0, 0x01, 0xF6, 0x00, 0, 0, 0, 0},
         utf::FromUtf32(U"p\u0100\U0001F600")},
        {"UTF-8", {0xEF, 0xBB, 0xBF, 'p', 0xC4, 0x80, 0, 'x'}, L"p\u0100"},
        {"UTF-32BE cut inside a unit", {0, 0, 0xFE, 0xFF, 0, 0, 0, 'a', 0, 0}, L"a"},
        {"UTF-32 beyond U+10FFFF", {0xFF, 0xFE, 0, 0, 0, 0, 0x11, 0}, L"\uFFFD"},
        {"UTF-16 mark only", {0xFF, 0xFE}, L""},
    };
    // The UTF-32LE mark starts with the two UTF-16LE mark bytes, and its case expects text, so FF
    // FE 00 00 must be taken as the four-byte mark, not as UTF-16 starting with a zero unit.
    for (const Case& c : cases) {
        // Each case goes once through encryption and decryption and once straight into DecodeText,
        // so both paths must give the same text.
        EXPECT_EQ(Decrypt(CPasswordCipher::EncryptCbc(c.plain, kVectorKey)), c.expected) << c.name;
        EXPECT_EQ(CPasswordCipher::DecodeText(c.plain, Latin1), c.expected) << c.name;
    }
    EXPECT_EQ(CPasswordCipher::DecodeText(Bytes{0xFF, 0xFE, 'a', 0, 'b', 0, 'c'}, Latin1), L"ab")
        << "a trailing half unit is dropped";
}

TEST(PasswordCipher, PlaintextWithoutMarkGoesToTheAnsiDecoderUpToTheFirstZero)
{
    // Passwords stored before byte-order marks were used.
    const Bytes legacy = CPasswordCipher::EncryptCbc(Bytes{'p', 0xE4, 's', 's', 0, 'x', 'y'}, kVectorKey);
    std::vector<std::string> seen;
    // The callback records each byte run it receives; only the bytes before the first zero may
    // reach it, exactly once, and the trailing x and y never do.
    const std::wstring text = CPasswordCipher::Decrypt(legacy, kVectorKey, [&](std::string_view bytes) {
        seen.emplace_back(bytes);
        return Latin1(bytes);
    });
    EXPECT_EQ(text, L"p\u00E4ss");
    EXPECT_THAT(seen, testing::ElementsAre("p\xE4ss"));
}

TEST(PasswordCipher, TruncatedInputDecodesToAPrefixOrNothing)
{
    const std::wstring password = L"a password of some length";
    const Bytes cipher = CPasswordCipher::Encrypt(password, kVectorKey);
    // The 25-character password needs 29 plaintext bytes, padded to 32, so every cut from 0 to 31
    // bytes is tried.
    for (size_t length = 0; length < cipher.size(); ++length) {
        const std::wstring text = Decrypt(Bytes(cipher.begin(), cipher.begin() + length));
        // Whole blocks hold the mark and then the password's first characters.
        const std::wstring expected = length % 8 != 0 || length == 0 ? L"" : password.substr(0, length - 3);
        EXPECT_EQ(text, expected) << "length " << length;
    }
}

TEST(PasswordCipher, KeyFromBytesTakesExactlySixteenLittleEndianBytes)
{
    Bytes bytes(16);
    for (size_t i = 0; i < bytes.size(); ++i)
        bytes[i] = static_cast<uint8_t>(i);
    // Each group of four bytes is read low byte first: 00 01 02 03 becomes 0x03020100.
    EXPECT_EQ(CPasswordCipher::KeyFromBytes(bytes), (Key{0x03020100, 0x07060504, 0x0B0A0908, 0x0F0E0D0C}));
    // Any length but 16, including empty, yields no key rather than a shortened or padded one.
    EXPECT_EQ(CPasswordCipher::KeyFromBytes(Bytes(15)), std::nullopt);
    EXPECT_EQ(CPasswordCipher::KeyFromBytes(Bytes(17)), std::nullopt);
    EXPECT_EQ(CPasswordCipher::KeyFromBytes(Bytes()), std::nullopt);
}

}  // namespace
