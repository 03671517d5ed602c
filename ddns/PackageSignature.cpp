/*
 * Checks ECDSA P-256 signatures over SHA-256 digests with the system's CNG provider. Verify hashes
 * a buffer and VerifyFile hashes a file read from its start in 64 KiB pieces; both pass the digest
 * to VerifyDigest, which imports the raw public key and asks the provider to check the signature.
 * Failures return false with the reason left for GetLastError, and unique_ptr deleters close the
 * handles on every path.
 */
#include "ddns/PackageSignature.h"

#include <windows.h>

#include <bcrypt.h>

#include <memory>
#include <vector>

#include "util/Sha2.h"

namespace {

bool Ok(NTSTATUS status)
{
    // NTSTATUS values of zero or above are success or informational codes; negative values are
    // errors.
    return status >= 0;
}

struct AlgorithmCloser {
    void operator()(BCRYPT_ALG_HANDLE h) const { BCryptCloseAlgorithmProvider(h, 0); }
};
struct KeyCloser {
    void operator()(BCRYPT_KEY_HANDLE h) const { BCryptDestroyKey(h); }
};
using UniqueAlgorithm = std::unique_ptr<void, AlgorithmCloser>;
using UniqueKey = std::unique_ptr<void, KeyCloser>;

UniqueAlgorithm OpenAlgorithm(const wchar_t* name)
{
    BCRYPT_ALG_HANDLE handle = nullptr;
    return UniqueAlgorithm(Ok(BCryptOpenAlgorithmProvider(&handle, name, nullptr, 0)) ? handle : nullptr);
}

}  // namespace

bool CPackageSignature::Verify(std::span<const uint8_t> data, std::span<const uint8_t> signature,
                               std::span<const uint8_t> publicKey)
{
    if (signature.size() != kSignatureSize || publicKey.size() != kKeySize || data.size() > MAXDWORD) {
        SetLastError(ERROR_INVALID_DATA);
        return false;
    }
    return VerifyDigest(CSha256::Hash(data), signature, publicKey);
}

bool CPackageSignature::VerifyFile(HANDLE file, uint64_t limit, std::span<const uint8_t> signature,
                                   std::span<const uint8_t> publicKey)
{
    LARGE_INTEGER start{};
    // Rewinding first makes the digest cover the whole file wherever the handle was left.
    if (!SetFilePointerEx(file, start, nullptr, FILE_BEGIN))
        return false;
    CSha256 hash;
    std::vector<uint8_t> piece(64 * 1024);
    uint64_t total = 0;
    for (;;) {
        DWORD read = 0;
        if (!ReadFile(file, piece.data(), static_cast<DWORD>(piece.size()), &read, nullptr))
            return false;
        // A successful read of zero bytes marks the end of the file.
        if (read == 0)
            break;
        total += read;
        // The total is checked before the piece is hashed, so a file longer than limit fails as
        // soon as a read passes it.
        if (total > limit) {
            SetLastError(ERROR_FILE_TOO_LARGE);
            return false;
        }
        hash.Update(std::span<const uint8_t>(piece.data(), read));
    }
    return VerifyDigest(hash.Final(), signature, publicKey);
}

bool CPackageSignature::VerifyDigest(std::span<const uint8_t> digest, std::span<const uint8_t> signature,
                                     std::span<const uint8_t> publicKey)
{
    if (signature.size() != kSignatureSize || publicKey.size() != kKeySize) {
        SetLastError(ERROR_INVALID_DATA);
        return false;
    }
    const UniqueAlgorithm ecdsa = OpenAlgorithm(BCRYPT_ECDSA_P256_ALGORITHM);
    if (!ecdsa) {
        SetLastError(NTE_BAD_ALGID);
        return false;
    }
    // The blob is the BCRYPT_ECCKEY_BLOB header followed by X and then Y, each cbKey bytes, so
    // publicKey holds the two coordinates back to back.
    std::vector<uint8_t> blob(sizeof(BCRYPT_ECCKEY_BLOB) + kKeySize);
    auto* header = reinterpret_cast<BCRYPT_ECCKEY_BLOB*>(blob.data());
    header->dwMagic = BCRYPT_ECDSA_PUBLIC_P256_MAGIC;
    header->cbKey = kKeySize / 2;
    std::copy(publicKey.begin(), publicKey.end(), blob.begin() + sizeof(BCRYPT_ECCKEY_BLOB));
    BCRYPT_KEY_HANDLE key = nullptr;
    if (!Ok(BCryptImportKeyPair(ecdsa.get(), nullptr, BCRYPT_ECCPUBLIC_BLOB, &key, blob.data(),
                                static_cast<ULONG>(blob.size()), 0))) {
        SetLastError(NTE_BAD_KEY);
        return false;
    }
    // Owned only after a successful import, so the key is destroyed on both returns below.
    const UniqueKey keyOwner(key);
    if (!Ok(BCryptVerifySignature(key, nullptr, const_cast<PUCHAR>(digest.data()), static_cast<ULONG>(digest.size()),
                                  const_cast<PUCHAR>(signature.data()),
                                  static_cast<ULONG>(signature.size()), 0))) {
        SetLastError(static_cast<DWORD>(NTE_BAD_SIGNATURE));
        return false;
    }
    return true;
}
