/*
 * Carries field values through a CMemoryArchive in the order they are listed, without names. Text
 * goes as strings, numbers as 32-bit integers, and times and passwords as a byte block preceded by
 * its length. Loading mirrors saving step by step, so a reader must list the same fields in the
 * same order as the writer did.
 */
#include "config/ArchiveFields.h"

#include <stdexcept>

#include "config/MemoryArchive.h"
#include "config/Registry.h"

void CArchiveFields::Text(const wchar_t*, std::wstring& value, const wchar_t*)
{
    if (Loading())
        value = m_archive.ReadString();
    else
        m_archive.WriteString(value);
}

void CArchiveFields::Number(const wchar_t*, std::uint32_t& value, std::uint32_t, Scope scope)
{
    // A registry-only number takes no slot in the archive, on either side.
    if (scope == Scope::RegistryOnly)
        return;
    if (Loading())
        value = static_cast<std::uint32_t>(m_archive.ReadInt32());
    else
        m_archive.WriteInt32(static_cast<int32_t>(value));
}

void CArchiveFields::Time(const wchar_t*, SYSTEMTIME& value)
{
    std::vector<BYTE> bytes;
    if (!Loading())
        bytes = CRegistry::TimeToBytes(value);
    Bytes(bytes);
    if (Loading())
        value = CRegistry::TimeFromBytes(bytes);
}

void CArchiveFields::Password(const wchar_t*, std::wstring& value)
{
    std::vector<BYTE> bytes;
    // An empty password is written as a zero length and read back as empty, with no decryption.
    if (!Loading() && !value.empty())
        bytes = CRegistry::EncryptPassword(value);
    Bytes(bytes);
    if (Loading())
        value = bytes.empty() ? std::wstring() : CRegistry::DecryptPassword(bytes);
}

void CArchiveFields::Bytes(std::vector<BYTE>& bytes)
{
    if (!Loading()) {
        m_archive.WriteInt32(static_cast<int32_t>(bytes.size()));
        m_archive.WriteBytes(bytes);
        return;
    }
    const int32_t length = m_archive.ReadInt32();
    // A negative length is reported as an out_of_range exception; it is never used as a byte
    // count.
    if (length < 0)
        throw std::out_of_range("bad byte count in archive");
    bytes = m_archive.ReadBytes(static_cast<size_t>(length));
}
