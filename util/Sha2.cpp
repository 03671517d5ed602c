#include "util/Sha2.h"

#include <algorithm>
#include <bit>

namespace sha2 {

namespace {

// What differs between the 32-bit and the 64-bit functions: the number of
// rounds, the round constants and the rotation amounts. The third amount of
// each small sigma is a plain shift.
template <typename Word>
struct Traits;

template <>
struct Traits<uint32_t> {
    static constexpr std::array<int, 3> kBigSigma0 = {2, 13, 22};
    static constexpr std::array<int, 3> kBigSigma1 = {6, 11, 25};
    static constexpr std::array<int, 3> kSmallSigma0 = {7, 18, 3};
    static constexpr std::array<int, 3> kSmallSigma1 = {17, 19, 10};
    static constexpr std::array<uint32_t, 64> kRoundConstants = {
        0x428A2F98, 0x71374491, 0xB5C0FBCF, 0xE9B5DBA5, 0x3956C25B, 0x59F111F1, 0x923F82A4, 0xAB1C5ED5,
        0xD807AA98, 0x12835B01, 0x243185BE, 0x550C7DC3, 0x72BE5D74, 0x80DEB1FE, 0x9BDC06A7, 0xC19BF174,
        0xE49B69C1, 0xEFBE4786, 0x0FC19DC6, 0x240CA1CC, 0x2DE92C6F, 0x4A7484AA, 0x5CB0A9DC, 0x76F988DA,
        0x983E5152, 0xA831C66D, 0xB00327C8, 0xBF597FC7, 0xC6E00BF3, 0xD5A79147, 0x06CA6351, 0x14292967,
        0x27B70A85, 0x2E1B2138, 0x4D2C6DFC, 0x53380D13, 0x650A7354, 0x766A0ABB, 0x81C2C92E, 0x92722C85,
        0xA2BFE8A1, 0xA81A664B, 0xC24B8B70, 0xC76C51A3, 0xD192E819, 0xD6990624, 0xF40E3585, 0x106AA070,
        0x19A4C116, 0x1E376C08, 0x2748774C, 0x34B0BCB5, 0x391C0CB3, 0x4ED8AA4A, 0x5B9CCA4F, 0x682E6FF3,
        0x748F82EE, 0x78A5636F, 0x84C87814, 0x8CC70208, 0x90BEFFFA, 0xA4506CEB, 0xBEF9A3F7, 0xC67178F2};
};

template <>
struct Traits<uint64_t> {
    static constexpr std::array<int, 3> kBigSigma0 = {28, 34, 39};
    static constexpr std::array<int, 3> kBigSigma1 = {14, 18, 41};
    static constexpr std::array<int, 3> kSmallSigma0 = {1, 8, 7};
    static constexpr std::array<int, 3> kSmallSigma1 = {19, 61, 6};
    static constexpr std::array<uint64_t, 80> kRoundConstants = {
        0x428A2F98D728AE22, 0x7137449123EF65CD, 0xB5C0FBCFEC4D3B2F, 0xE9B5DBA58189DBBC,
        0x3956C25BF348B538, 0x59F111F1B605D019, 0x923F82A4AF194F9B, 0xAB1C5ED5DA6D8118,
        0xD807AA98A3030242, 0x12835B0145706FBE, 0x243185BE4EE4B28C, 0x550C7DC3D5FFB4E2,
        0x72BE5D74F27B896F, 0x80DEB1FE3B1696B1, 0x9BDC06A725C71235, 0xC19BF174CF692694,
        0xE49B69C19EF14AD2, 0xEFBE4786384F25E3, 0x0FC19DC68B8CD5B5, 0x240CA1CC77AC9C65,
        0x2DE92C6F592B0275, 0x4A7484AA6EA6E483, 0x5CB0A9DCBD41FBD4, 0x76F988DA831153B5,
        0x983E5152EE66DFAB, 0xA831C66D2DB43210, 0xB00327C898FB213F, 0xBF597FC7BEEF0EE4,
        0xC6E00BF33DA88FC2, 0xD5A79147930AA725, 0x06CA6351E003826F, 0x142929670A0E6E70,
        0x27B70A8546D22FFC, 0x2E1B21385C26C926, 0x4D2C6DFC5AC42AED, 0x53380D139D95B3DF,
        0x650A73548BAF63DE, 0x766A0ABB3C77B2A8, 0x81C2C92E47EDAEE6, 0x92722C851482353B,
        0xA2BFE8A14CF10364, 0xA81A664BBC423001, 0xC24B8B70D0F89791, 0xC76C51A30654BE30,
        0xD192E819D6EF5218, 0xD69906245565A910, 0xF40E35855771202A, 0x106AA07032BBD1B8,
        0x19A4C116B8D2D0C8, 0x1E376C085141AB53, 0x2748774CDF8EEB99, 0x34B0BCB5E19B48A8,
        0x391C0CB3C5C95A63, 0x4ED8AA4AE3418ACB, 0x5B9CCA4F7763E373, 0x682E6FF3D6B2B8A3,
        0x748F82EE5DEFB2FC, 0x78A5636F43172F60, 0x84C87814A1F0AB72, 0x8CC702081A6439EC,
        0x90BEFFFA23631E28, 0xA4506CEBDE82BDE9, 0xBEF9A3F7B2C67915, 0xC67178F2E372532B,
        0xCA273ECEEA26619C, 0xD186B8C721C0C207, 0xEADA7DD6CDE0EB1E, 0xF57D4F7FEE6ED178,
        0x06F067AA72176FBA, 0x0A637DC5A2C898A6, 0x113F9804BEF90DAE, 0x1B710B35131C471B,
        0x28DB77F523047D84, 0x32CAAB7B40C72493, 0x3C9EBE0A15C9BEBC, 0x431D67C49C100D4C,
        0x4CC5D4BECB3E42B6, 0x597F299CFC657E2A, 0x5FCB6FAB3AD6FAEC, 0x6C44198C4A475817};
};

template <typename Word>
Word BigSigma(Word x, const std::array<int, 3>& r)
{
    return std::rotr(x, r[0]) ^ std::rotr(x, r[1]) ^ std::rotr(x, r[2]);
}

template <typename Word>
Word SmallSigma(Word x, const std::array<int, 3>& r)
{
    return std::rotr(x, r[0]) ^ std::rotr(x, r[1]) ^ (x >> r[2]);
}

template <typename Word>
Word LoadBigEndian(const uint8_t* p)
{
    Word value = 0;
    for (size_t i = 0; i < sizeof(Word); ++i)
        value = static_cast<Word>(value << 8 | p[i]);
    return value;
}

template <typename Word>
void StoreBigEndian(Word value, uint8_t* p)
{
    for (size_t i = 0; i < sizeof(Word); ++i)
        p[i] = static_cast<uint8_t>(value >> (8 * (sizeof(Word) - 1 - i)));
}

}  // namespace

template <typename Word>
CEngine<Word>::CEngine(const State& initial) : m_initial(initial), m_state(initial)
{
}

template <typename Word>
void CEngine<Word>::Transform(const uint8_t* block)
{
    using T = Traits<Word>;
    constexpr size_t kRounds = T::kRoundConstants.size();

    std::array<Word, kRounds> w;
    for (size_t t = 0; t < 16; ++t)
        w[t] = LoadBigEndian<Word>(block + t * sizeof(Word));
    for (size_t t = 16; t < kRounds; ++t)
        w[t] = SmallSigma(w[t - 2], T::kSmallSigma1) + w[t - 7] + SmallSigma(w[t - 15], T::kSmallSigma0) + w[t - 16];

    State v = m_state;  // a, b, c, d, e, f, g, h
    for (size_t t = 0; t < kRounds; ++t) {
        Word choose = (v[4] & v[5]) ^ (~v[4] & v[6]);
        Word majority = (v[0] & v[1]) ^ (v[0] & v[2]) ^ (v[1] & v[2]);
        Word t1 = v[7] + BigSigma(v[4], T::kBigSigma1) + choose + T::kRoundConstants[t] + w[t];
        Word t2 = BigSigma(v[0], T::kBigSigma0) + majority;
        std::shift_right(v.begin(), v.end(), 1);  // h = g, g = f, ... b = a
        v[4] += t1;
        v[0] = t1 + t2;
    }
    for (size_t i = 0; i < m_state.size(); ++i)
        m_state[i] += v[i];
}

template <typename Word>
void CEngine<Word>::Update(std::span<const uint8_t> bytes)
{
    m_buffer.Append(bytes, [this](const uint8_t* block) { Transform(block); });
}

template <typename Word>
typename CEngine<Word>::Output CEngine<Word>::Final()
{
    // The message length in bits, big-endian in two words, ends the last block.
    std::array<uint8_t, 2 * sizeof(Word)> length{};
    const uint64_t bytes = m_buffer.Length();
    StoreBigEndian<uint64_t>(bytes << 3, length.data() + length.size() - 8);
    if constexpr (sizeof(Word) == 8)
        StoreBigEndian<uint64_t>(bytes >> 61, length.data());
    m_buffer.Finish(length, [this](const uint8_t* block) { Transform(block); });

    Output output;
    for (size_t i = 0; i < m_state.size(); ++i)
        StoreBigEndian(m_state[i], output.data() + i * sizeof(Word));
    *this = CEngine(m_initial);
    return output;
}

template class CEngine<uint32_t>;
template class CEngine<uint64_t>;

}  // namespace sha2

namespace {

constexpr std::array<uint32_t, 8> kSha256Initial = {
    0x6A09E667, 0xBB67AE85, 0x3C6EF372, 0xA54FF53A, 0x510E527F, 0x9B05688C, 0x1F83D9AB, 0x5BE0CD19};

constexpr std::array<uint32_t, 8> kSha224Initial = {
    0xC1059ED8, 0x367CD507, 0x3070DD17, 0xF70E5939, 0xFFC00B31, 0x68581511, 0x64F98FA7, 0xBEFA4FA4};

constexpr std::array<uint64_t, 8> kSha512Initial = {
    0x6A09E667F3BCC908, 0xBB67AE8584CAA73B, 0x3C6EF372FE94F82B, 0xA54FF53A5F1D36F1,
    0x510E527FADE682D1, 0x9B05688C2B3E6C1F, 0x1F83D9ABFB41BD6B, 0x5BE0CD19137E2179};

constexpr std::array<uint64_t, 8> kSha384Initial = {
    0xCBBB9D5DC1059ED8, 0x629A292A367CD507, 0x9159015A3070DD17, 0x152FECD8F70E5939,
    0x67332667FFC00B31, 0x8EB44A8768581511, 0xDB0C2E0D64F98FA7, 0x47B5481DBEFA4FA4};

template <typename Hasher>
typename Hasher::Digest HashAll(std::span<const uint8_t> bytes)
{
    Hasher hasher;
    hasher.Update(bytes);
    return hasher.Final();
}

// The first bytes of the engine's whole state.
template <typename Digest, typename Output>
Digest Truncated(const Output& whole)
{
    Digest digest;
    std::copy_n(whole.begin(), digest.size(), digest.begin());
    return digest;
}

}  // namespace

CSha256::CSha256() : m_engine(kSha256Initial) {}

CSha256::Digest CSha256::Hash(std::span<const uint8_t> bytes)
{
    return HashAll<CSha256>(bytes);
}

CSha512::CSha512() : m_engine(kSha512Initial) {}

CSha512::Digest CSha512::Hash(std::span<const uint8_t> bytes)
{
    return HashAll<CSha512>(bytes);
}

CSha384::CSha384() : m_engine(kSha384Initial) {}

CSha384::Digest CSha384::Final()
{
    return Truncated<Digest>(m_engine.Final());
}

CSha384::Digest CSha384::Hash(std::span<const uint8_t> bytes)
{
    return HashAll<CSha384>(bytes);
}

CSha224::CSha224() : m_engine(kSha224Initial) {}

CSha224::Digest CSha224::Final()
{
    return Truncated<Digest>(m_engine.Final());
}

CSha224::Digest CSha224::Hash(std::span<const uint8_t> bytes)
{
    return HashAll<CSha224>(bytes);
}
