// Feeds arbitrary bytes to the password decoder, both as ciphertext and as
// decrypted plaintext, and checks that whatever text comes out survives
// another round trip through the cipher.
#include "config/PasswordCipher.h"

#include <cstdint>
#include <cstdlib>

namespace {

std::wstring Latin1(std::string_view bytes)
{
    std::wstring text;
    for (char c : bytes)
        text.push_back(static_cast<wchar_t>(static_cast<unsigned char>(c)));
    return text;
}

void CheckRoundTrip(const std::wstring& text)
{
    const auto& key = CPasswordCipher::kDefaultKey;
    if (CPasswordCipher::Decrypt(CPasswordCipher::Encrypt(text, key), key, Latin1) != text)
        std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::span<const uint8_t> bytes(data, size);
    CheckRoundTrip(CPasswordCipher::Decrypt(bytes, CPasswordCipher::kDefaultKey, Latin1));
    CheckRoundTrip(CPasswordCipher::DecodeText(bytes, Latin1));
    return 0;
}
