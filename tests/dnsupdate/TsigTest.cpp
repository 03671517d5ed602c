/*
 * Tests TSIG signing and reply verification byte for byte. CRecordingContext acts as the security
 * context: it always produces kFakeMac and keeps the last digest it was given, which the tests
 * compare with a digest assembled from wire bytes, the request or reply body followed by the TSIG
 * variables of DigestVariables. Replies are built as raw bytes from kReplyBody and ReplyTsig and
 * parsed with ReadReply, so the verifier sees what a server would send. The HmacContext tests
 * check the HMAC-MD5 context against CHmacMd5 and CMd5 computed directly.
 */
#include "dnsupdate/ARecord.h"
#include "dnsupdate/BinaryBuffer.h"
#include "dnsupdate/DnsPacket.h"
#include "dnsupdate/DnsStream.h"
#include "dnsupdate/HmacContext.h"
#include "dnsupdate/TsigRecord.h"
#include "dnsupdate/ZoneRecord.h"
#include "tests/dnsupdate/WireBytes.h"
#include "util/Base64.h"
#include "util/Hmac.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

using ::testing::ElementsAreArray;

namespace {

constexpr uint64_t kNow = 1700000000;  // 0x6553F100
// VerifyMac accepts only this exact MAC, length included.
const std::vector<uint8_t> kFakeMac = {1, 2, 3, 4};

// Records what it is asked to sign or verify; its MAC is always kFakeMac.
class CRecordingContext : public CSecurityContext {
public:
    // includeSize decides whether the request MAC enters a reply digest behind its 2-octet size;
    // the clock is fixed at kNow.
    explicit CRecordingContext(std::wstring keyName, bool includeSize = false)
        : CSecurityContext(std::move(keyName), [] { return kNow; }), m_includeSize(includeSize)
    {
    }

    bool IncludesRequestMacSize() const override { return m_includeSize; }
    bool AcceptsRequestMacSize() const override { return m_acceptsSize; }
    bool ComputeMac(std::span<const uint8_t> digest, CBinaryBuffer& mac) override
    {
        // Keeps the digest for the tests to compare; even a failing call has already filled mac
        // with kFakeMac.
        m_digest.assign(digest.begin(), digest.end());
        mac.Assign(kFakeMac);
        return m_macWorks;
    }
    bool VerifyMac(std::span<const uint8_t> digest, const CBinaryBuffer& mac) override
    {
        m_digest.assign(digest.begin(), digest.end());
        ++m_verifications;
        // With m_signerSizesRequestMac, only digests opening with the size 0, 4 of the request MAC
        // pass; a bare-MAC digest opens with the MAC itself, 1, 2, and fails.
        if (m_signerSizesRequestMac && !(digest.size() > 2 && digest[0] == 0 && digest[1] == kFakeMac.size()))
            return false;
        return mac.Bytes().size() == kFakeMac.size() && std::equal(kFakeMac.begin(), kFakeMac.end(), mac.Data());
    }
    std::wstring GetAlgorithmName() const override { return dns::kAlgorithmGss; }

    bool m_includeSize;
    bool m_acceptsSize = false;
    bool m_signerSizesRequestMac = false;  // VerifyMac takes only such digests
    int m_verifications = 0;
    bool m_macWorks = true;
    std::vector<uint8_t> m_digest;
};

// The 48-bit big-endian time of a TSIG: kNow, 0x6553F100, becomes 00 00 65 53 F1 00.
std::vector<uint8_t> Time48(uint64_t t)
{
    return Wire({static_cast<int>(t >> 40 & 0xFF), static_cast<int>(t >> 32 & 0xFF), static_cast<int>(t >> 24 & 0xFF),
                 static_cast<int>(t >> 16 & 0xFF), static_cast<int>(t >> 8 & 0xFF), static_cast<int>(t & 0xFF)});
}

const std::vector<uint8_t> kGssAlgorithm = Wire({3, "gss", 9, "microsoft", 3, "com", 0});

// The signature variables of a TSIG record of key "key.name" that follow a
// message in its digest.
std::vector<uint8_t> DigestVariables(const std::vector<uint8_t>& algorithm, uint64_t timeSigned)
{
    return Join({Wire({3, "key", 4, "name", 0,  // owner, lower-cased
                       0, 0xFF,                 // class ANY
                       0, 0, 0, 0}),            // TTL 0
                 algorithm, Time48(timeSigned),
                 Wire({0x01, 0x2C,  // fudge 300
                       0, 0,        // error
                       0, 0})});    // no other data
}

// The update that Sign and Verify work on; its zone is mixed case, yet kRequestBytes shows it
// written in lower case.
CDnsPacket Request()
{
    CDnsPacket request(dns::kOpcodeUpdate, L"Example.Org", dns::kTypeSoa);
    request.m_id = 0x4242;
    request.m_authority.push_back(std::make_unique<CARecord>(L"web.example.org"));
    return request;
}

// The exact bytes of Request(), with which a signed request's digest must begin; the update record
// goes out with class ANY, TTL 0 and no data.
const std::vector<uint8_t> kRequestBytes = Wire({
    0x42, 0x42, 0x28, 0x00, 0, 1, 0, 0, 0, 1, 0, 0,                       // UPDATE, 1 zone, 1 update
    7, "example", 3, "org", 0, 0, 6, 0, 1,                                // example.org SOA IN
    3, "web", 7, "example", 3, "org", 0, 0, 1, 0, 0xFF, 0, 0, 0, 0, 0, 0  // delete web's A records
});

// A signed reply as a server sends it: the answer's owner name is
// compressed; the TSIG record follows (ARCOUNT 1).
const std::vector<uint8_t> kReplyBody = Wire({
    0x42, 0x42, 0xA8, 0x00, 0, 1, 0, 1, 0, 0, 0, 1,       // response to UPDATE
    7, "example", 3, "org", 0, 0, 6, 0, 1,                // zone
    0xC0, 12, 0, 1, 0, 1, 0, 0, 0, 60, 0, 4, 1, 2, 3, 4,  // an answer with a pointer
});

// Owner "<owner>.name", type 250, class ANY, TTL 0, then an RDLENGTH summed from the algorithm, 6
// for the time, 2 fudge, 2 MAC size, the MAC, and 6 for original id 0x4242, error and other
// length; with kGssAlgorithm (19 octets) and a 4-octet MAC that is 19+6+2+2+4+6 = 39. Only the low
// byte of each length is written, so they must stay below 256.
std::vector<uint8_t> ReplyTsig(const char* owner, uint64_t timeSigned, const std::vector<uint8_t>& mac,
                               const std::vector<uint8_t>& algorithm = kGssAlgorithm)
{
    return Join({Wire({3, owner, 4, "name", 0, 0, 250, 0, 0xFF, 0, 0, 0, 0,
                       0, static_cast<int>(algorithm.size() + 6 + 2 + 2 + mac.size() + 6)}),
                 algorithm, Time48(timeSigned),
                 Wire({0x01, 0x2C, 0, static_cast<int>(mac.size())}), mac,
                 Wire({0x42, 0x42, 0, 0, 0, 0})});
}

// A reply that does not parse fails the test, but the partly read packet is still returned.
CDnsPacket ReadReply(const std::vector<uint8_t>& bytes)
{
    CDnsStream stream(bytes);
    CDnsPacket reply;
    EXPECT_TRUE(reply.Read(stream));
    return reply;
}

// The reply as it was signed: ARCOUNT back to 0, the rest as received.
std::vector<uint8_t> ReplyBodyForDigest()
{
    // Index 11 is the low byte of ARCOUNT, which counted the TSIG record.
    std::vector<uint8_t> body = kReplyBody;
    body[11] = 0;
    return body;
}

}  // namespace

TEST(Tsig, SignDigestsMessageThenVariables)
{
    // A mixed-case key name: DigestVariables writes it in lower case, so Sign must lower-case it
    // for the digests to match.
    CRecordingContext context(L"Key.Name");
    CDnsPacket request = Request();
    ASSERT_TRUE(context.Sign(request));

    EXPECT_THAT(context.m_digest, ElementsAreArray(Join({kRequestBytes, DigestVariables(kGssAlgorithm, kNow)})));
    ASSERT_EQ(request.m_additional.size(), 1u);
    auto* tsig = dynamic_cast<CTsigRecord*>(request.m_additional.back().get());
    ASSERT_NE(tsig, nullptr);
    EXPECT_EQ(tsig->m_originalId, 0x4242);
    EXPECT_EQ(tsig->m_timeSigned, kNow);
    EXPECT_EQ(tsig->m_fudge, 300);
    EXPECT_THAT(tsig->m_mac.Bytes(), ElementsAreArray(kFakeMac));
}

TEST(Tsig, FailedMacLeavesMessageUnsigned)
{
    // With the MAC failing, Sign returns false and adds no TSIG record to the request.
    CRecordingContext context(L"key.name");
    context.m_macWorks = false;
    CDnsPacket request = Request();
    EXPECT_FALSE(context.Sign(request));
    EXPECT_TRUE(request.m_additional.empty());
}

// Checked as RFC 8945 says: the key, then the MAC over the request MAC (with
// or without its size), the reply and its variables, then the time signed
// against the clock (kNow), within plus or minus the fudge (300 s).
TEST(Tsig, ReplyIsCheckedForKeyMacAndTime)
{
    const std::vector<uint8_t> hmacAlgorithm = Wire({8, "hmac-md5", 7, "sig-alg", 3, "reg", 3, "int", 0});
    struct Case {
        const char* what;
        const char* replyOwner;
        int64_t offset;  // reply time signed - now
        bool includeSize;
        bool signRequest;
        int code;
        const std::vector<uint8_t>* algorithm = &kGssAlgorithm;
    };
    // With kNow fixed and a fudge of 300, offsets of plus or minus 300 pass and 301 gives BADTIME
    // 18; a different key name or algorithm gives BADKEY 17 before any MAC check; owner case does
    // not matter.
    const Case cases[] = {
        {"same time, bare MAC", "key", 0, false, true, 0},
        {"same time, MAC with its size", "key", 0, true, true, 0},
        {"no signed request: no request MAC", "key", 0, false, false, 0},
        {"300 s later", "key", 300, false, true, 0},
        {"301 s later", "key", 301, false, true, 18},
        {"300 s earlier", "key", -300, false, true, 0},
        {"301 s earlier", "key", -301, false, true, 18},
        {"owner in capitals", "KEY", 0, false, true, 0},
        {"another key", "kez", 0, false, true, 17},
        {"another algorithm", "key", 0, false, true, 17, &hmacAlgorithm},
    };
    for (const Case& c : cases) {
        // The key name is in capitals while the reply owner is mostly lower case, so case is
        // ignored on both sides.
        CRecordingContext context(L"KEY.name", c.includeSize);
        CDnsPacket request = Request();
        if (c.signRequest) {
            ASSERT_TRUE(context.Sign(request));
        }

        const uint64_t replyTime = kNow + c.offset;
        CDnsPacket reply = ReadReply(Join({kReplyBody, ReplyTsig(c.replyOwner, replyTime, kFakeMac, *c.algorithm)}));
        int code = -1;
        EXPECT_EQ(context.Verify(reply, code), c.code == 0) << c.what;
        EXPECT_EQ(code, c.code) << c.what;
        // Verify takes the TSIG record off the reply whether it verifies or not.
        EXPECT_TRUE(reply.m_additional.empty()) << c.what;
        // For 17 no digest is made, so the m_digest checks below do not apply.
        if (c.code == 17) {
            EXPECT_EQ(context.m_verifications, 0) << c.what << ": another key's MAC is not checked";
            continue;
        }

        // The reply digest opens with the request MAC, behind its size 0, 4 when includeSize, and
        // without it when the request was never signed.
        std::vector<uint8_t> requestMac;
        if (c.signRequest)
            requestMac = c.includeSize ? Join({Wire({0, 4}), kFakeMac}) : kFakeMac;
        std::vector<uint8_t> variables = DigestVariables(kGssAlgorithm, replyTime);
        // Position 0 holds the label length 3; the owner's three letters go to 1 to 3 and are then
        // lower-cased, so "KEY" digests as "key".
        std::copy_n(c.replyOwner, 3, variables.begin() + 1);  // the owner as the reply spells it
        for (size_t i = 1; i < 4; ++i)
            variables[i] = static_cast<uint8_t>(std::tolower(variables[i]));
        // The digest is the request MAC, the reply with ARCOUNT 0, then the variables carrying the
        // reply's own time.
        EXPECT_THAT(context.m_digest, ElementsAreArray(Join({requestMac, ReplyBodyForDigest(), variables})))
            << c.what;
    }
}

TEST(Tsig, UnsignedOrWronglySignedReplyFails)
{
    CRecordingContext context(L"key.name");
    CDnsPacket request = Request();
    ASSERT_TRUE(context.Sign(request));

    int code = -1;
    // A reply without a TSIG record fails with code 1.
    CDnsPacket unsignedReply = ReadReply(ReplyBodyForDigest());
    EXPECT_FALSE(context.Verify(unsignedReply, code));
    EXPECT_EQ(code, 1);

    // A MAC wrong in its last octet fails with BADSIG 16.
    CDnsPacket forged = ReadReply(Join({kReplyBody, ReplyTsig("key", kNow, {1, 2, 3, 5})}));
    EXPECT_FALSE(context.Verify(forged, code));
    EXPECT_EQ(code, 16);

    // A label may hold a dot, which no name written again can: such a reply
    // cannot be digested.
    CDnsPacket malformed;
    malformed.m_answers.push_back(std::make_unique<CARecord>(L"a..b"));
    malformed.m_additional.push_back(std::make_unique<CTsigRecord>(L"key.name", dns::kAlgorithmGss, kNow));
    EXPECT_FALSE(context.Verify(malformed, code));
    EXPECT_EQ(code, 1);
}

TEST(Tsig, BareRequestMacFailsOverToSizedWhereAccepted)
{
    for (bool accepts : {false, true}) {
        CRecordingContext context(L"key.name");
        context.m_acceptsSize = accepts;
        // The verifier accepts only size-prefixed request MACs and the context sends the bare one
        // first; where sized MACs are accepted it tries again with the size, giving 2
        // verifications and code 0, otherwise 1 and BADSIG 16.
        context.m_signerSizesRequestMac = true;
        CDnsPacket request = Request();
        ASSERT_TRUE(context.Sign(request));
        CDnsPacket reply = ReadReply(Join({kReplyBody, ReplyTsig("key", kNow, kFakeMac)}));
        int code = -1;
        EXPECT_EQ(context.Verify(reply, code), accepts);
        EXPECT_EQ(code, accepts ? 0 : 16);
        EXPECT_EQ(context.m_verifications, accepts ? 2 : 1);
    }
}

TEST(HmacContext, SignsAndVerifiesWithTheSharedKey)
{
    const std::wstring secret = L"c2RcssT7ANuvxAAnUqSlSRTs";  // "secret key of 20 b" plus
    const std::vector<uint8_t> key = CBase64::Decode(secret);
    // A mixed-case key name and a fixed clock, so the request digest equals the one assembled by
    // hand below.
    CHmacContext client(L"Key.Name", secret, [] { return kNow; });
    CDnsPacket request = Request();
    ASSERT_TRUE(client.Sign(request));

    // What a server computes for the request, and for its reply.
    const auto requestDigest = Join({kRequestBytes, DigestVariables(Wire({8, "hmac-md5", 7, "sig-alg", 3, "reg", 3, "int", 0}), kNow)});
    // What the server would compute: HMAC-MD5 over kRequestBytes and the variables naming
    // hmac-md5.
    const auto requestMac = CHmacMd5::Compute(key, requestDigest);
    auto* tsig = dynamic_cast<CTsigRecord*>(request.m_additional.back().get());
    ASSERT_NE(tsig, nullptr);
    EXPECT_THAT(tsig->m_mac.Bytes(), ElementsAreArray(requestMac));

    const auto hmacName = Wire({8, "hmac-md5", 7, "sig-alg", 3, "reg", 3, "int", 0});
    // The reply digest opens with the 16-octet request MAC behind its size 0, 16, then the reply
    // with ARCOUNT 0 and variables signed at kNow+1, within the fudge.
    const auto replyDigest = Join({Wire({0, 16}), std::vector<uint8_t>(requestMac.begin(), requestMac.end()),
                                   ReplyBodyForDigest(), DigestVariables(hmacName, kNow + 1)});
    const auto replyMacArray = CHmacMd5::Compute(key, replyDigest);
    const std::vector<uint8_t> replyMac(replyMacArray.begin(), replyMacArray.end());
    // RDLENGTH 26+6+2+2+16+6 = 58: the 26-octet algorithm name, the time, fudge, MAC size, the
    // MAC, then original id, error and other length.
    const auto tsigRecord = Join({Wire({3, "key", 4, "name", 0, 0, 250, 0, 0xFF, 0, 0, 0, 0, 0, 26 + 6 + 2 + 2 + 16 + 6}),
                                  hmacName, Time48(kNow + 1), Wire({0x01, 0x2C, 0, 16}), replyMac,
                                  Wire({0x42, 0x42, 0, 0, 0, 0})});
    CDnsPacket reply = ReadReply(Join({kReplyBody, tsigRecord}));
    int code = -1;
    EXPECT_TRUE(client.Verify(reply, code));
    EXPECT_EQ(code, 0);
}

TEST(HmacContext, KeyTextAsTyped)
{
    const uint8_t message[] = {'a', 'b', 'c'};
    auto macOf = [&](const std::wstring& secret) {
        CHmacContext context(L"k", secret);
        CBinaryBuffer mac;
        EXPECT_TRUE(context.ComputeMac(message, mac));
        return std::vector<uint8_t>(mac.Bytes().begin(), mac.Bytes().end());
    };
    // Line breaks and spaces inside the base64 text leave the key unchanged.
    EXPECT_EQ(macOf(L"c2VjcmV0\r\n IGtleQ=="), macOf(L"c2VjcmV0IGtleQ=="));

    // A key longer than the 64-octet block is replaced by its MD5 digest.
    const std::vector<uint8_t> longKey(80, 0xAB);
    const auto hashed = CMd5::Hash(longKey);
    const auto expected = CHmacMd5::Compute(hashed, message);
    EXPECT_THAT(macOf(CBase64::EncodeWide(longKey)), ElementsAreArray(expected));
    // An empty secret still yields a full 16-octet MAC.
    EXPECT_EQ(macOf(L"").size(), 16u);
}
