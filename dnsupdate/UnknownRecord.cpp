/*
 * Keeps a record of an uninterpreted type as one byte block, passed through Rest.
 */
#include "dnsupdate/UnknownRecord.h"

#include "dnsupdate/RecordFields.h"

void CUnknownRecord::TransferData(CRecordFields& fields)
{
    fields.Rest(m_data);
}
