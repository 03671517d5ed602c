#pragma once
// Checks the signature of a downloaded package: ECDSA on the curve P-256
// over the SHA-256 of the package's bytes, written as the 64 bytes r || s
// (big-endian), against a public key given as its 64 bytes x || y.
// The system's cryptography (CNG) does the work.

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
};
