/*
 * Builds TSIG records and produces their fields in two layouts. TransferData gives the record data
 * as sent, with the MAC and the original ID. WriteDigestVariables gives what the MAC covers: the
 * owner name, class and TTL, then the data fields without the MAC and the original ID.
 */
#include "dnsupdate/TsigRecord.h"

#include "dnsupdate/DnsStream.h"
#include "dnsupdate/RecordFields.h"

CTsigRecord::CTsigRecord(std::wstring keyName, std::wstring algorithm, uint64_t now)
    : CResourceRecord(std::move(keyName), dns::kTypeTsig),
      m_algorithm(std::move(algorithm)),
      m_timeSigned(now),
      m_fudge(kDefaultFudge)
{
}

void CTsigRecord::WriteDigestVariables(CDnsStream& stream) const
{
    stream.WriteName(m_name);
    stream.WriteUInt16(m_class);
    stream.WriteUInt32(m_ttl);
    stream.WriteName(m_algorithm);
    // The signing time is written in 48 bits here, as TransferData also does.
    stream.WriteTime48(m_timeSigned);
    stream.WriteUInt16(m_fudge);
    stream.WriteUInt16(m_error);
    stream.WriteBuffer(m_otherData);
}

void CTsigRecord::TransferData(CRecordFields& fields)
{
    fields.Name(m_algorithm);
    fields.Time48(m_timeSigned);
    fields.UInt16(m_fudge);
    // In the record data the MAC sits between fudge and original ID.
    fields.Sized(m_mac);
    fields.UInt16(m_originalId);
    fields.UInt16(m_error);
    fields.Sized(m_otherData);
}
