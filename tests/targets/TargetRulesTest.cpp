// How LDAP and FTP outcomes become update statuses, and which StartTLS
// answers let a session go on in clear text.
#include "config/ItemRules.h"
#include "targets/TargetRules.h"

#include <gtest/gtest.h>

using namespace item_rules;
using namespace target_rules;

TEST(TargetRules, OnlyAServerRefusalOfStartTlsMeansNoTlsIsOffered)
{
    // The server's own answers: it does not do TLS.
    for (uint32_t code : {0x02u, 0x0Cu, 0x34u, 0x35u})
        EXPECT_TRUE(IsTlsNotOffered(code)) << code;
    // The client's: the negotiation failed (a certificate refused, the
    // server gone, a time-out), never a reason to fall back to clear text.
    for (uint32_t code : {0x00u, 0x01u, 0x31u, kLdapServerDown, 0x52u, kLdapTimeout, kLdapConnectError, kErrorCancelled})
        EXPECT_FALSE(IsTlsNotOffered(code)) << code;
}

TEST(TargetRules, LdapFailuresMapToStatuses)
{
    struct Case {
        uint32_t error;
        int connect;
        int modify;
    } cases[] = {
        {49, kConnectionFailed, kUpdateFailed},
        {32, kConnectionFailed, kUpdateFailed},
        {kLdapServerDown, kConnectionFailed, kUpdateFailed},
        {kErrorNoTls, kConnectionFailed, kUpdateFailed},
        {kLdapTimeout, kTimedOut, kTimedOut},
        {kErrorCancelled, kCancelled, kCancelled},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(LdapConnectFailureStatus(c.error), c.connect) << c.error;
        EXPECT_EQ(LdapModifyFailureStatus(c.error), c.modify) << c.error;
    }
}

TEST(TargetRules, FtpErrorsMapToStatuses)
{
    struct Case {
        uint32_t error;
        int status;
    } cases[] = {
        {0, kUpToDate},           {8, kLowMemory},          {1223, kCancelled},       {12017, kCancelled},
        {12002, kTimedOut},       {12003, kNotCompleted},   {12007, kConnectionFailed}, {12029, kConnectionFailed},
        {12030, kConnectionFailed}, {12031, kConnectionFailed}, {12164, kConnectionFailed}, {kErrorNoTls, kConnectionFailed},
        {12014, kNotCompleted},   {5, kNotCompleted},
    };
    for (const Case& c : cases)
        EXPECT_EQ(FtpStatusFromError(c.error), c.status) << c.error;
}
