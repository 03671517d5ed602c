/*
 * Lists an SRV record's data in wire order: priority, weight, port, then target name.
 */
#include "dnsupdate/SrvRecord.h"

#include "dnsupdate/RecordFields.h"

void CSrvRecord::TransferData(CRecordFields& fields)
{
    fields.UInt16(m_priority);
    fields.UInt16(m_weight);
    fields.UInt16(m_port);
    fields.Name(m_target);
}
