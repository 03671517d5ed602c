/*
 * Checks the hash classes, the HMAC template and the hex helpers against fixed expected digests.
 * Table-driven tests pair a hasher, wrapped by HexHash as a plain function pointer, with a message
 * and an expected lowercase hex string. A typed suite runs every hasher through the same
 * incremental checks, comparing Update and Final against the static one-shot Hash. The HMAC tests
 * do the same for keyed MACs, including the rule for hashing long keys and a CRAM-MD5 exchange
 * that links HMAC-MD5 to Base64.
 */
#include "util/Base64.h"
#include "util/Hmac.h"
#include "util/Md5.h"
#include "util/Sha1.h"
#include "util/Sha2.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace {

// Gives every hasher with a static Hash the same function signature, so hashers with digests of
// different sizes can share one table column. ToLowerHex writes two digits per byte, so the
// 16-byte MD5 digest gives 32 characters.
template <typename Hasher>
std::string HexHash(std::span<const uint8_t> message)
{
    return ToLowerHex(Hasher::Hash(message));
}

// One million bytes, a bit length of 8,000,000, which needs more than the low bytes of the length
// field.
const std::string kMillionA(1000000, 'a');
// 56 bytes: with the 0x80 byte and the 8-byte length this cannot fit in one 64-byte block (56 + 1
// + 8 = 65), so the padding spills into a second block.
const std::string kTwoBlocks256 = "abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq";
// 112 bytes, which causes the same spill for the 128-byte blocks of SHA-384 and SHA-512: 112 + 1 +
// 16 = 129.
const std::string kTwoBlocks512 =
    "abcdefghbcdefghicdefghijdefghijkefghijklfghijklmghijklmnhijklmnoijklmnopjklmnopqklmnopqrlmnopqrsmnopqrstnopqrstu";

TEST(Digest, PublishedVectors)
{
    // Each row carries a name, so a failing comparison reports which vector broke.
    struct Case {
        const char* name;
        std::string (*hash)(std::span<const uint8_t>);
        std::string message;
        const char* expected;
    };
    const Case cases[] = {
        // RFC 1321, appendix A.5
        {"md5 empty", HexHash<CMd5>, "", "d41d8cd98f00b204e9800998ecf8427e"},
        {"md5 a", HexHash<CMd5>, "a", "0cc175b9c0f1b6a831c399e269772661"},
        {"md5 abc", HexHash<CMd5>, "abc", "900150983cd24fb0d6963f7d28e17f72"},
        {"md5 message digest", HexHash<CMd5>, "message digest", "f96b697d7cb7938d525a2f31aaf161d0"},
        {"md5 alphabet", HexHash<CMd5>, "abcdefghijklmnopqrstuvwxyz", "c3fcd3d76192e4007dfb496cca67e13b"},
        {"md5 62 characters", HexHash<CMd5>, "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789",
         "d174ab98d277d9f5a5611c2c9f419d9f"},
        {"md5 80 digits", HexHash<CMd5>,
         "12345678901234567890123456789012345678901234567890123456789012345678901234567890",
         "57edf4a22be3c955ac49da2e2107b67a"},
        // FIPS 180-4 examples
        {"sha1 empty", HexHash<CSha1>, "", "da39a3ee5e6b4b0d3255bfef95601890afd80709"},
        {"sha1 abc", HexHash<CSha1>, "abc", "a9993e364706816aba3e25717850c26c9cd0d89d"},
        {"sha1 two blocks", HexHash<CSha1>, kTwoBlocks256, "84983e441c3bd26ebaae4aa1f95129e5e54670f1"},
        {"sha1 million a", HexHash<CSha1>, kMillionA, "34aa973cd4c4daa4f61eeb2bdbad27316534016f"},
        {"sha224 empty", HexHash<CSha224>, "", "d14a028c2a3a2bc9476102bb288234c415a2b01f828ea62ac5b3e42f"},
        {"sha224 abc", HexHash<CSha224>, "abc", "23097d223405d8228642a477bda255b32aadbce4bda0b3f7e36c9da7"},
        {"sha224 two blocks", HexHash<CSha224>, kTwoBlocks256,
         "75388b16512776cc5dba5da1fd890150b0c6455cb4f58b1952522525"},
        {"sha256 empty", HexHash<CSha256>, "", "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855"},
        {"sha256 abc", HexHash<CSha256>, "abc", "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad"},
        {"sha256 two blocks", HexHash<CSha256>, kTwoBlocks256,
         "248d6a61d20638b8e5c026930c3e6039a33ce45964ff2167f6ecedd419db06c1"},
        {"sha256 million a", HexHash<CSha256>, kMillionA,
         "cdc76e5c9914fb9281a1c7e284d73e67f1809a48a497200e046d39ccc7112cd0"},
        {"sha384 abc", HexHash<CSha384>, "abc",
         "cb00753f45a35e8bb5a03d699ac65007272c32ab0eded1631a8b605a43ff5bed8086072ba1e7cc2358baeca134c825a7"},
        {"sha384 two blocks", HexHash<CSha384>, kTwoBlocks512,
         "09330c33f71147e83d192fc782cd1b4753111b173b3b05d22fa08086e3b0f712fcc7c71a557e2db966c3e9fa91746039"},
        {"sha512 empty", HexHash<CSha512>, "",
         "cf83e1357eefb8bdf1542850d66d8007d620e4050b5715dc83f4a921d36ce9ce"
         "47d0d13c5d85f2b0ff8318d2877eec2f63b931bd47417a81a538327af927da3e"},
        {"sha512 abc", HexHash<CSha512>, "abc",
         "ddaf35a193617abacc417349ae20413112e6fa4e89a97ea20a9eeee64b55d39a"
         "2192992a274fc1a836ba3c23a3feebbd454d4423643ce80e2a9ac94fa54ca49f"},
        {"sha512 two blocks", HexHash<CSha512>, kTwoBlocks512,
         "8e959b75dae313da8cf4f72814fc143f8f7779c6eb9f7fa17299aeadb6889018"
         "501d289e4900f7e4331b99dec4b5433ac7d329eeb6dd26545e96e55b874be909"},
        {"sha512 million a", HexHash<CSha512>, kMillionA,
         "e718483d0ce769644e2e42c7bc15b4638e1f98b13b2044285632a803afa973eb"
         "de0ff244877ea60a4cb0432ce577c31beb009c5c2c49aa2e4eadb217ad8cc09b"},
    };
    // EXPECT_EQ does not stop the loop, so every row is checked even after a failure.
    for (const Case& c : cases)
        EXPECT_EQ(c.hash(AsBytes(c.message)), c.expected) << c.name;
}

// Lengths where the 0x80 byte and the length field just fit in, or just do
// not fit in, the last block (reference values from another implementation).
TEST(Digest, PaddingAtBlockBoundaries)
{
    // Worked case for 64-byte blocks: 55 bytes plus 0x80 plus the 8-byte length make exactly 64,
    // one block. 56 bytes need a second block. 64 bytes fill a block with data alone and put all
    // the padding in the next one. For SHA-512, 111 + 1 + 16 = 128 is the one-block limit.
    struct Case {
        const char* name;
        std::string (*hash)(std::span<const uint8_t>);
        size_t length;
        const char* expected;
    };
    const Case cases[] = {
        {"md5", HexHash<CMd5>, 55, "ef1772b6dff9a122358552954ad0df65"},
        {"md5", HexHash<CMd5>, 56, "3b0c8ac703f828b04c6c197006d17218"},
        {"md5", HexHash<CMd5>, 64, "014842d480b571495a4a0363793f7367"},
        {"sha256", HexHash<CSha256>, 55, "9f4390f8d30c2dd92ec9f095b65e2b9ae9b0a925a5258e241c9f1e910f734318"},
        {"sha512", HexHash<CSha512>, 111,
         "fa9121c7b32b9e01733d034cfc78cbf67f926c7ed83e82200ef86818196921760"
         "b4beff48404df811b953828274461673c68d04e297b0eb7b2b4d60fc6b566a2"},
    };
    // The message is built from the length, which keeps the table short. The length goes into the
    // failure text because the names repeat.
    for (const Case& c : cases)
        EXPECT_EQ(c.hash(AsBytes(std::string(c.length, 'a'))), c.expected) << c.name << " of " << c.length << " a";
}

TEST(Digest, LowerHexWritesTwoDigitsPerByte)
{
    // 0x00 and 0x0F check that the leading zero is kept, so each byte becomes exactly two digits.
    // 0xA0 and 0xFF check that the letters are lowercase.
    const std::vector<uint8_t> bytes = {0x00, 0x0F, 0xA0, 0xFF};
    EXPECT_EQ(ToLowerHex(bytes), "000fa0ff");
    EXPECT_EQ(ToLowerHexW(bytes), L"000fa0ff");
    // An empty input gives an empty string.
    EXPECT_EQ(ToLowerHex({}), "");
}

// Incremental updates, whatever their sizes, give the one-shot digest.
template <typename Hasher>
class IncrementalDigest : public testing::Test {
protected:
    // Long enough for two 128-byte blocks and a partial third one.
    const std::vector<uint8_t> m_message = [] {
        // Each byte is i * 7 + 3 cut to 8 bits; byte 40, for example, is 283 stored as 27. 300
        // bytes are 2 × 128 + 44 for the 128-byte hashes and 4 × 64 + 44 for the 64-byte ones.
        std::vector<uint8_t> bytes(300);
        for (size_t i = 0; i < bytes.size(); ++i)
            bytes[i] = static_cast<uint8_t>(i * 7 + 3);
        return bytes;
    }();
};

using Hashers = testing::Types<CMd5, CSha1, CSha224, CSha256, CSha384, CSha512>;
// Each typed test below is instantiated once for every type in Hashers.
TYPED_TEST_SUITE(IncrementalDigest, Hashers);

TYPED_TEST(IncrementalDigest, ChunkedEqualsOneShot)
{
    // The span views the fixture's vector, which lives as long as the test object.
    const std::span<const uint8_t> message = this->m_message;
    const auto expected = TypeParam::Hash(message);
    // Chunk sizes 1 to 130 cover every size below, at and just above the 64- and 128-byte block
    // sizes. Partial buffers are therefore filled, flushed and straddled in every way.
    for (size_t chunk = 1; chunk <= 130; ++chunk) {
        // A new hasher for each chunk size, so no state carries over from one run to the next.
        TypeParam hasher;
        for (size_t i = 0; i < message.size(); i += chunk)
            hasher.Update(message.subspan(i, std::min(chunk, message.size() - i)));
        EXPECT_EQ(hasher.Final(), expected) << "chunks of " << chunk;
    }
}

TYPED_TEST(IncrementalDigest, TwoPiecesEqualOneShotAtEverySplit)
{
    const std::span<const uint8_t> message = this->m_message;
    const auto expected = TypeParam::Hash(message);
    // The split runs from 0 to the full length inclusive, so at each end one of the two pieces is
    // empty.
    for (size_t split = 0; split <= message.size(); ++split) {
        TypeParam hasher;
        hasher.Update(message.first(split));
        // An empty update between the pieces must leave the state unchanged.
        hasher.Update({});
        hasher.Update(message.subspan(split));
        EXPECT_EQ(hasher.Final(), expected) << "split at " << split;
    }
}

// Final must reset the hasher, so the digest of the second message must not depend on the first.
TYPED_TEST(IncrementalDigest, FinalStartsAFreshMessage)
{
    TypeParam hasher;
    hasher.Update(AsBytes("first message"));
    // The first digest is thrown away; only the reset matters here.
    hasher.Final();
    hasher.Update(AsBytes("abc"));
    EXPECT_EQ(hasher.Final(), TypeParam::Hash(AsBytes("abc")));
}

std::vector<uint8_t> Repeated(uint8_t byte, size_t count)
{
    return std::vector<uint8_t>(count, byte);
}

// Copies the text's bytes into a vector that owns them, so they can sit in the Case tables.
std::vector<uint8_t> BytesOf(std::string_view text)
{
    auto bytes = AsBytes(text);
    return {bytes.begin(), bytes.end()};
}

TEST(HmacMd5, Rfc2202Cases)
{
    struct Case {
        const char* name;
        std::vector<uint8_t> key;
        std::vector<uint8_t> data;
        const char* expected;
    };
    // The key of case 4 is the bytes 1, 2, …, 25.
    std::vector<uint8_t> key4(25);
    for (size_t i = 0; i < key4.size(); ++i)
        key4[i] = static_cast<uint8_t>(i + 1);
    // Cases 6 and 7 use an 80-byte key, longer than the 64-byte MD5 block, so the key is hashed
    // first. Case 7 also has data longer than one block.
    const Case cases[] = {
        {"1", Repeated(0x0B, 16), BytesOf("Hi There"), "9294727a3638bb1c13f48ef8158bfc9d"},
        {"2", BytesOf("Jefe"), BytesOf("what do ya want for nothing?"), "750c783e6ab0b503eaa86e310a5db738"},
        {"3", Repeated(0xAA, 16), Repeated(0xDD, 50), "56be34521d144c88dbb8c733f0e8b3f6"},
        {"4", key4, Repeated(0xCD, 50), "697eaf0aca3a3aea3a75164746ffaa79"},
        {"5", Repeated(0x0C, 16), BytesOf("Test With Truncation"), "56461ef2342edc00f9bab995690efd4c"},
        {"6 (80-byte key)", Repeated(0xAA, 80), BytesOf("Test Using Larger Than Block-Size Key - Hash Key First"),
         "6b1ab7fe4bd7bf8f0b62e6ce61b9d0cd"},
        {"7 (80-byte key, long data)", Repeated(0xAA, 80),
         BytesOf("Test Using Larger Than Block-Size Key and Larger Than One Block-Size Data"),
         "6f630fad67cda0ee1fb1f562db3aa53e"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ToLowerHex(CHmacMd5::Compute(c.key, c.data)), c.expected) << "case " << c.name;
}

// RFC 2202 (SHA-1) and RFC 4231 (SHA-2): a short key, a key shorter than
// the digest, and a key longer than the block (hashed first).
TEST(Hmac, PublishedCasesOfEveryHash)
{
    // keyCase picks one of three shared key and data pairs that the loop builds, so each hash
    // lists only its expected MAC.
    struct Case {
        const char* name;
        std::string (*compute)(std::span<const uint8_t>, std::span<const uint8_t>);
        int keyCase;  // 1: 20 x 0x0b, 2: "Jefe", 3: 131 x 0xaa
        const char* expected;
    };
    // A generic lambda whose null pointer argument only carries the hash type for deduction. It
    // returns a lambda with no captures, which converts to the plain function pointer that the
    // Case field holds.
    const auto hmac = []<typename Hash>(Hash*) {
        return [](std::span<const uint8_t> key, std::span<const uint8_t> data) {
            return ToLowerHex(CHmac<Hash>::Compute(key, data));
        };
    };
    const auto sha1 = hmac(static_cast<CSha1*>(nullptr));
    const auto sha224 = hmac(static_cast<CSha224*>(nullptr));
    const auto sha256 = hmac(static_cast<CSha256*>(nullptr));
    const auto sha384 = hmac(static_cast<CSha384*>(nullptr));
    const auto sha512 = hmac(static_cast<CSha512*>(nullptr));
    const Case cases[] = {
        {"sha1", sha1, 1, "b617318655057264e28bc0b6fb378c8ef146be00"},
        {"sha1", sha1, 2, "effcdf6ae5eb2fa2d27416d5f184df9c259a7c79"},
        {"sha1", sha1, 3, "90d0dace1c1bdc957339307803160335bde6df2b"},
        {"sha224", sha224, 1, "896fb1128abbdf196832107cd49df33f47b4b1169912ba4f53684b22"},
        {"sha224", sha224, 2, "a30e01098bc6dbbf45690f3a7e9e6d0f8bbea2a39e6148008fd05e44"},
        {"sha224", sha224, 3, "95e9a0db962095adaebe9b2d6f0dbce2d499f112f2d2b7273fa6870e"},
        {"sha256", sha256, 1, "b0344c61d8db38535ca8afceaf0bf12b881dc200c9833da726e9376c2e32cff7"},
        {"sha256", sha256, 2, "5bdcc146bf60754e6a042426089575c75a003f089d2739839dec58b964ec3843"},
        {"sha256", sha256, 3, "60e431591ee0b67f0d8a26aacbf5b77f8e0bc6213728c5140546040f0ee37f54"},
        {"sha384", sha384, 1,
         "afd03944d84895626b0825f4ab46907f15f9dadbe4101ec682aa034c7cebc59cfaea9ea9076ede7f4af152e8b2fa9cb6"},
        {"sha384", sha384, 2,
         "af45d2e376484031617f78d2b58a6b1b9c7ef464f5a01b47e42ec3736322445e8e2240ca5e69e2c78b3239ecfab21649"},
        {"sha384", sha384, 3,
         "4ece084485813e9088d2c63a041bc5b44f9ef1012a2b588f3cd11f05033ac4c60c2ef6ab4030fe8296248df163f44952"},
        {"sha512", sha512, 1,
         "87aa7cdea5ef619d4ff0b4241a1d6cb02379f4e2ce4ec2787ad0b30545e17cde"
         "daa833b7d6b8a702038b274eaea3f4e4be9d914eeb61f1702e696c203a126854"},
        {"sha512", sha512, 2,
         "164b7a7bfcf819e2e395fbe73b56e0a387bd64222e831fd610270cd7ea250554"
         "9758bf75c05a994a6d034f65f8f0e6fdcaeab1a34d4a6b4b636e070a38bce737"},
        {"sha512", sha512, 3,
         "80b24263c7c1a3ebb71493c1dd7be8b49b46d1f41b4aeec1121b013783f8f352"
         "6b56d037e05f2598bd0fd2215d6a1e5295e64f73f63f0aec8b915a985d786598"},
    };
    for (const Case& c : cases) {
        std::vector<uint8_t> key, data;
        // The 131-byte key of case 3 is longer than both the 64- and the 128-byte blocks, so every
        // hash must hash it first. Any keyCase other than 1 or 2 falls to this case.
        switch (c.keyCase) {
        case 1:
            key = Repeated(0x0B, 20);
            data = BytesOf("Hi There");
            break;
        case 2:
            key = BytesOf("Jefe");
            data = BytesOf("what do ya want for nothing?");
            break;
        default:
            key = Repeated(0xAA, 131);
            data = BytesOf("Test Using Larger Than Block-Size Key - Hash Key First");
            break;
        }
        EXPECT_EQ(c.compute(key, data), c.expected) << c.name << " case " << c.keyCase;
    }
}

// A 65-byte key is one byte over the MD5 block, so HMAC with it must equal HMAC with its 16-byte
// MD5 digest. A key of exactly 64 bytes is used as it is, so putting its digest in its place must
// change the MAC.
TEST(HmacMd5, OnlyKeysLongerThanOneBlockAreHashedFirst)
{
    const auto message = AsBytes("message");
    const auto block = Repeated(0x01, 64);
    const auto longer = Repeated(0x01, 65);
    EXPECT_EQ(CHmacMd5::Compute(longer, message), CHmacMd5::Compute(CMd5::Hash(longer), message));
    EXPECT_NE(CHmacMd5::Compute(block, message), CHmacMd5::Compute(CMd5::Hash(block), message));
}

// Runs two rounds on one object. The first round checks that a split update gives the one-shot
// MAC. The second checks that Final resets the message but keeps the key.
TEST(HmacMd5, IncrementalEqualsOneShotAndFinalKeepsTheKey)
{
    const auto key = AsBytes("key");
    const auto message = AsBytes("Test Using Larger Than Block-Size Key and Larger Than One Block-Size Data");
    const auto expected = CHmacMd5::Compute(key, message);
    CHmacMd5 hmac(key);
    for (int round = 0; round < 2; ++round) {
        // A 10-byte first piece leaves the rest, which is longer than a block, for the second
        // update.
        hmac.Update(message.first(10));
        hmac.Update(message.subspan(10));
        EXPECT_EQ(hmac.Final(), expected) << "message " << round + 1;
    }
}

// The CRAM-MD5 exchange of RFC 2195: Base64 challenge in, Base64 of the user
// name, a blank and the lower-case hexadecimal MAC out.
TEST(HmacMd5, CramMd5ExampleExchange)
{
    // The challenge is decoded to raw bytes and used directly as the HMAC data.
    const auto challenge = CBase64::Decode("PDE4OTYuNjk3MTcwOTUyQHBvc3RvZmZpY2UucmVzdG9uLm1jaS5uZXQ+");
    const auto mac = CHmacMd5::Compute(AsBytes("tanstaaftanstaaf"), challenge);
    EXPECT_EQ(ToLowerHex(mac), "b913a602c7eda7a495b4e6e7334d3890");
    // The response is the user name, one blank and the 32-digit lowercase hex MAC, Base64-encoded
    // as a whole.
    EXPECT_EQ(CBase64::Encode("tim " + ToLowerHex(mac)), "dGltIGI5MTNhNjAyYzdlZGE3YTQ5NWI0ZTZlNzMzNGQzODkw");
}

}  // namespace
