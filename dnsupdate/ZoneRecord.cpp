/*
 * Writes or reads a zone-section entry in wire order: name, then type, then class, with no TTL or
 * data.
 */
#include "dnsupdate/ZoneRecord.h"

#include "dnsupdate/DnsStream.h"

void CZoneRecord::Write(CDnsStream& stream) const
{
    stream.WriteName(m_name);
    stream.WriteUInt16(m_type);
    stream.WriteUInt16(m_class);
}

void CZoneRecord::Read(CDnsStream& stream)
{
    m_name = stream.ReadName();
    m_type = stream.ReadUInt16();
    m_class = stream.ReadUInt16();
}
