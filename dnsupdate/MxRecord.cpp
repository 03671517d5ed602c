/*
 * Lists an MX record's data for both encoding and decoding: preference, then exchange name.
 */
#include "dnsupdate/MxRecord.h"

#include "dnsupdate/RecordFields.h"

void CMxRecord::TransferData(CRecordFields& fields)
{
    fields.UInt16(m_preference);
    fields.Name(m_exchange);
}
