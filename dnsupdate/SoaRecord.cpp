/*
 * Lists an SOA record's data in wire order: two names, then the five 32-bit values from serial to
 * minimum.
 */
#include "dnsupdate/SoaRecord.h"

#include "dnsupdate/RecordFields.h"

void CSoaRecord::TransferData(CRecordFields& fields)
{
    fields.Name(m_primaryServer);
    fields.Name(m_mailbox);
    fields.UInt32(m_serial);
    fields.UInt32(m_refresh);
    fields.UInt32(m_retry);
    fields.UInt32(m_expire);
    fields.UInt32(m_minimum);
}
