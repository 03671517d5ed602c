/*
 * Implements the password cipher in layers. Encrypt frames the password as marked, zero-terminated
 * UTF-8; EncryptCbc pads and chains the blocks; EncryptBlock runs the rounds. Decrypt goes back
 * through DecryptCbc and DecodeText, which picks the encoding from the leading mark. Plaintext
 * buffers are wiped before release, but the returned text is not.
 */
#include "config/PasswordCipher.h"

#include "util/Utf.h"

#include <algorithm>
#include <initializer_list>

namespace {

constexpr uint32_t kDelta = 0x9E3779B9;
constexpr int kCycles = 32;
constexpr size_t kBlockBytes = 8;

// Plaintext buffers are cleared before they are freed, so a password does
// not linger in released memory.
template <typename Container>
void Wipe(Container& buffer)
{
    // Each write through a volatile pointer must be performed, so the zeroing is not dropped as a
    // dead store before the buffer is freed.
    volatile auto* p = buffer.data();
    for (size_t i = 0; i < buffer.size(); ++i)
        p[i] = 0;
}

uint32_t LoadWord(const uint8_t* p)
{
    // Little-endian: bytes 01 02 03 04 give 0x04030201; StoreWord is its inverse.
    return uint32_t{p[0]} | uint32_t{p[1]} << 8 | uint32_t{p[2]} << 16 | uint32_t{p[3]} << 24;
}

void StoreWord(uint32_t word, uint8_t* p)
{
    for (int i = 0; i < 4; ++i)
        p[i] = static_cast<uint8_t>(word >> (8 * i));
}

bool StartsWith(std::span<const uint8_t> bytes, std::initializer_list<uint8_t> mark)
{
    return bytes.size() >= mark.size() && std::equal(mark.begin(), mark.end(), bytes.begin());
}

// Code units up to the first zero unit; a trailing partial unit is ignored.
template <typename Unit>
std::basic_string<Unit> ReadUnits(std::span<const uint8_t> bytes, bool bigEndian)
{
    constexpr size_t unitBytes = sizeof(Unit);
    std::basic_string<Unit> units;
    for (size_t pos = 0; pos + unitBytes <= bytes.size(); pos += unitBytes) {
        uint32_t unit = 0;
        for (size_t i = 0; i < unitBytes; ++i) {
            // Bytes are shifted in most significant first. For little-endian UTF-16, the bytes 41
            // 00 are taken as 00 and then 41, giving 0x0041.
            size_t index = bigEndian ? i : unitBytes - 1 - i;
            unit = unit << 8 | bytes[pos + index];
        }
        if (unit == 0)
            break;
        units.push_back(static_cast<Unit>(unit));
    }
    return units;
}

std::string_view UpToZero(std::span<const uint8_t> bytes)
{
    std::string_view text(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    return text.substr(0, text.find('\0'));
}

}  // namespace

CPasswordCipher::Block CPasswordCipher::EncryptBlock(Block block, const Key& key)
{
    auto [v0, v1] = block;
    uint32_t sum = 0;
    for (int i = 0; i < kCycles; ++i) {
        v0 += (((v1 << 4) ^ (v1 >> 5)) + v1) ^ (sum + key[sum & 3]);
        sum += kDelta;
        v1 += (((v0 << 4) ^ (v0 >> 5)) + v0) ^ (sum + key[(sum >> 11) & 3]);
    }
    return {v0, v1};
}

CPasswordCipher::Block CPasswordCipher::DecryptBlock(Block block, const Key& key)
{
    auto [v0, v1] = block;
    // sum starts where EncryptBlock's ends (kDelta times kCycles, wrapping modulo 2^32). The two
    // half-steps run in reverse order, so each subtraction undoes the matching addition.
    uint32_t sum = kDelta * kCycles;
    for (int i = 0; i < kCycles; ++i) {
        v1 -= (((v0 << 4) ^ (v0 >> 5)) + v0) ^ (sum + key[(sum >> 11) & 3]);
        sum -= kDelta;
        v0 -= (((v1 << 4) ^ (v1 >> 5)) + v1) ^ (sum + key[sum & 3]);
    }
    return {v0, v1};
}

std::vector<uint8_t> CPasswordCipher::EncryptCbc(std::span<const uint8_t> plain, const Key& key)
{
    // Reserved first so that no copy of the plaintext is left behind by a
    // reallocation; the blocks are then encrypted in place.
    const size_t padded = (plain.size() + kBlockBytes - 1) / kBlockBytes * kBlockBytes;
    std::vector<uint8_t> out;
    out.reserve(padded);
    out.assign(plain.begin(), plain.end());
    out.resize(padded, 0);
    Block chain = {0, 0};
    // Each block is XORed with the previous ciphertext block (zeros for the first) before
    // encryption. It is then overwritten with the result, which becomes the next chain.
    for (size_t pos = 0; pos < out.size(); pos += kBlockBytes) {
        uint8_t* p = out.data() + pos;
        chain = EncryptBlock({LoadWord(p) ^ chain[0], LoadWord(p + 4) ^ chain[1]}, key);
        StoreWord(chain[0], p);
        StoreWord(chain[1], p + 4);
    }
    return out;
}

std::vector<uint8_t> CPasswordCipher::DecryptCbc(std::span<const uint8_t> cipher, const Key& key)
{
    // Partial blocks give an empty plaintext, which DecodeText hands to the ANSI decoder as no
    // bytes.
    if (cipher.size() % kBlockBytes != 0)
        return {};
    std::vector<uint8_t> out(cipher.size());
    Block chain = {0, 0};
    for (size_t pos = 0; pos < cipher.size(); pos += kBlockBytes) {
        const Block encrypted = {LoadWord(&cipher[pos]), LoadWord(&cipher[pos + 4])};
        const Block plain = DecryptBlock(encrypted, key);
        StoreWord(plain[0] ^ chain[0], &out[pos]);
        StoreWord(plain[1] ^ chain[1], &out[pos + 4]);
        // The chain is the ciphertext block just read, so the next XOR undoes the one EncryptCbc
        // applied.
        chain = encrypted;
    }
    return out;
}

std::wstring CPasswordCipher::DecodeText(std::span<const uint8_t> plain, const AnsiDecoder& ansiDecoder)
{
    std::wstring text;
    // The UTF-32 marks are tested before UTF-16 because FF FE 00 00 also begins with the UTF-16
    // little-endian mark FF FE. A first byte of 00 means the big-endian UTF-32 mark.
    if (StartsWith(plain, {0xFF, 0xFE, 0x00, 0x00}) || StartsWith(plain, {0x00, 0x00, 0xFE, 0xFF})) {
        std::u32string units = ReadUnits<char32_t>(plain.subspan(4), plain[0] == 0x00);
        text = utf::FromUtf32(units);
        Wipe(units);
    } else if (StartsWith(plain, {0xFF, 0xFE}) || StartsWith(plain, {0xFE, 0xFF})) {
        // A first byte of FE means the big-endian UTF-16 mark.
        std::u16string units = ReadUnits<char16_t>(plain.subspan(2), plain[0] == 0xFE);
        text = utf::FromUtf16(units);
        Wipe(units);
    } else if (StartsWith(plain, {0xEF, 0xBB, 0xBF})) {
        text = utf::FromUtf8(UpToZero(plain.subspan(3)));
    } else {
        text = ansiDecoder(UpToZero(plain));
    }
    return text;
}

std::vector<uint8_t> CPasswordCipher::Encrypt(std::wstring_view password, const Key& key)
{
    std::string utf8 = utf::ToUtf8(password);
    std::vector<uint8_t> plain;
    // Three mark bytes plus the terminating zero: "ab" becomes EF BB BF 61 62 00, six bytes, which
    // EncryptCbc pads to one 8-byte block.
    plain.reserve(utf8.size() + 4);
    plain.insert(plain.end(), {0xEF, 0xBB, 0xBF});
    plain.insert(plain.end(), utf8.begin(), utf8.end());
    plain.push_back(0);
    std::vector<uint8_t> cipher = EncryptCbc(plain, key);
    Wipe(utf8);
    Wipe(plain);
    return cipher;
}

std::wstring CPasswordCipher::Decrypt(std::span<const uint8_t> bytes, const Key& key,
                                      const AnsiDecoder& ansiDecoder)
{
    std::vector<uint8_t> plain = DecryptCbc(bytes, key);
    std::wstring text = DecodeText(plain, ansiDecoder);
    Wipe(plain);
    return text;
}

std::optional<CPasswordCipher::Key> CPasswordCipher::KeyFromBytes(std::span<const uint8_t> bytes)
{
    if (bytes.size() != kKeyBytes)
        return std::nullopt;
    Key key;
    // Word i comes from bytes 4i to 4i+3, little-endian, as in the blocks.
    for (size_t i = 0; i < key.size(); ++i)
        key[i] = LoadWord(&bytes[4 * i]);
    return key;
}
