/*
 * Builds TKEY records for one step of a GSS-API negotiation and hands their data to the record
 * fields in a fixed order. The order is algorithm name, inception, expiration, mode, error, key
 * data and other data.
 */
#include "dnsupdate/TkeyRecord.h"

#include "dnsupdate/RecordFields.h"

CTkeyRecord::CTkeyRecord(std::wstring keyName, std::wstring algorithm, std::span<const uint8_t> token, uint64_t now)
    : CResourceRecord(std::move(keyName), dns::kTypeTkey),
      m_algorithm(std::move(algorithm)),
      m_keyData(token),
      m_mode(kModeGssApi),
      m_inception(now),
      m_expiration(now + kLifetime)
{
}

void CTkeyRecord::TransferData(CRecordFields& fields)
{
    fields.Name(m_algorithm);
    fields.Time32(m_inception);
    fields.Time32(m_expiration);
    fields.UInt16(m_mode);
    fields.UInt16(m_error);
    // The key data and other data each go through Sized, after the two 16-bit fields.
    fields.Sized(m_keyData);
    fields.Sized(m_otherData);
}
