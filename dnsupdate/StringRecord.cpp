/*
 * Hands the record's one domain name, its whole data, to the record fields; nothing else follows
 * it.
 */
#include "dnsupdate/StringRecord.h"

#include "dnsupdate/RecordFields.h"

void CStringRecord::TransferData(CRecordFields& fields)
{
    fields.Name(m_target);
}
