/*
 * Passes the address to the record fields as one 32-bit value.
 */
#include "dnsupdate/ARecord.h"

#include "dnsupdate/RecordFields.h"

void CARecord::TransferData(CRecordFields& fields)
{
    fields.UInt32(m_address);
}
