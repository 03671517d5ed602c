#include "targets/TargetRules.h"

#include "config/ItemRules.h"

namespace target_rules {

bool IsTlsNotOffered(uint32_t startTlsResult)
{
    switch (startTlsResult) {
    case 0x02:  // protocol error: the extended operation is unknown
    case 0x0C:  // unavailable critical extension
    case 0x34:  // unavailable
    case 0x35:  // unwilling to perform
        return true;
    default:
        return false;
    }
}

int LdapConnectFailureStatus(uint32_t error)
{
    if (error == kErrorCancelled)
        return item_rules::kCancelled;
    if (error == kLdapTimeout)
        return item_rules::kTimedOut;
    return item_rules::kConnectionFailed;
}

int LdapModifyFailureStatus(uint32_t error)
{
    if (error == kErrorCancelled)
        return item_rules::kCancelled;
    if (error == kLdapTimeout)
        return item_rules::kTimedOut;
    return item_rules::kUpdateFailed;
}

int FtpStatusFromError(uint32_t error)
{
    switch (error) {
    case 0:
        return item_rules::kUpToDate;
    case 8:  // not enough memory
        return item_rules::kLowMemory;
    case kErrorCancelled:
    case 12017:  // operation cancelled (handle closed)
        return item_rules::kCancelled;
    case 12002:  // timed out
        return item_rules::kTimedOut;
    case 12007:  // name not resolved
    case 12029:  // cannot connect
    case 12030:  // connection aborted
    case 12031:  // connection reset
    case 12164:  // no network
    case kErrorNoTls:
        return item_rules::kConnectionFailed;
    default:  // 12003 (the server's answer) and the rest
        return item_rules::kNotCompleted;
    }
}

}  // namespace target_rules
