#pragma once
// Encryption of the passwords the program stores (account passwords, the
// proxy password...), in the registry and, as letters, in exported
// configuration files.
//
// Encrypt: the password as UTF-8 with the byte-order mark EF BB BF in front
// and one zero byte after, zero-padded to a multiple of 8 bytes, encrypted
// with XTEA (32 cycles) in CBC mode with an all-zero initial vector. Each
// 64-bit block is two little-endian 32-bit words; the 128-bit key is four
// 32-bit words.
//
// Decrypt reverses that. The plaintext's byte-order mark selects UTF-32,
// UTF-16 (either byte order) or UTF-8; values written before marks were used
// have none and are in the system's ANSI code page, which the caller decodes.
// The text ends at the first zero code unit. Damaged input never fails: it
// gives whatever text it decodes to, or an empty one.
//
// The key is a setting: kDefaultKey unless the REG_BINARY value "PasswordKey"
// (16 bytes: four little-endian 32-bit words) under the program key's
// "Options" holds another one (CRegistry reads it). Installations that keep
// the default can read each other's exported configuration files; one with a
// key of its own can only read files exported under that same key.

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

class CPasswordCipher {
public:
    using Key = std::array<uint32_t, 4>;
    using Block = std::array<uint32_t, 2>;
    // Turns bytes of the system's ANSI code page into text; must be callable.
    using AnsiDecoder = std::function<std::wstring(std::string_view)>;

    static constexpr size_t kKeyBytes = 16;
    static constexpr Key kDefaultKey = {0x7A3C91E5, 0x2D84F06B, 0xC15B3E97, 0x94E2067D};

    static std::vector<uint8_t> Encrypt(std::wstring_view password, const Key& key);
    static std::wstring Decrypt(std::span<const uint8_t> bytes, const Key& key,
                                const AnsiDecoder& ansiDecoder);

    // A key stored as 16 bytes (four little-endian words); none for any other size.
    static std::optional<Key> KeyFromBytes(std::span<const uint8_t> bytes);

    // The layers of Encrypt and Decrypt.
    static Block EncryptBlock(Block block, const Key& key);
    static Block DecryptBlock(Block block, const Key& key);
    // Pads plain with zero bytes to whole blocks.
    static std::vector<uint8_t> EncryptCbc(std::span<const uint8_t> plain, const Key& key);
    // Empty unless cipher is whole blocks.
    static std::vector<uint8_t> DecryptCbc(std::span<const uint8_t> cipher, const Key& key);
    static std::wstring DecodeText(std::span<const uint8_t> plain, const AnsiDecoder& ansiDecoder);
};
