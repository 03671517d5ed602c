#pragma once
// Checks the signature of a downloaded package: ECDSA on the curve P-256
// over the SHA-256 of the package's bytes, written as the 64 bytes r || s
// (big-endian), against a public key given as its 64 bytes x || y.
// The system's cryptography (CNG) does the work.

#include <windows.h>

#include <cstdint>
#include <span>

class CPackageSignature {
public:
    static constexpr size_t kKeySize = 64;
    static constexpr size_t kSignatureSize = 64;

    // False for a wrong signature, a malformed key or signature, and when
    // the system cannot check it; the reason in GetLastError then.
    static bool Verify(std::span<const uint8_t> data, std::span<const uint8_t> signature,
                       std::span<const uint8_t> publicKey);
    // The same for the content of an open file, read from its start in
    // pieces (at most `limit` bytes; a larger file fails).
    static bool VerifyFile(HANDLE file, uint64_t limit, std::span<const uint8_t> signature,
                           std::span<const uint8_t> publicKey);

private:
    static bool VerifyDigest(std::span<const uint8_t> digest, std::span<const uint8_t> signature,
                             std::span<const uint8_t> publicKey);
};
