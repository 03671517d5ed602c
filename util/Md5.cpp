/*
 * Computes MD5 digests incrementally. Update passes the bytes to the block buffer, which calls
 * Transform for each complete 64-byte block, and Transform mixes that block into the four state
 * words. Final gives the buffer the message's bit length to end the last block, reads the state
 * out as the digest and resets the object, so one instance can hash message after message. Hash
 * does all three steps in one call. The hex helpers turn any byte span, a digest among them, into
 * lower-case text.
 */
#include "util/Md5.h"

#include <algorithm>
#include <bit>

namespace {

constexpr std::array<uint32_t, 4> kInitialState = {0x67452301, 0xEFCDAB89, 0x98BADCFE, 0x10325476};

// The sine-derived constants of the 64 steps.
constexpr std::array<uint32_t, 64> kSine = {
    0xD76AA478, 0xE8C7B756, 0x242070DB, 0xC1BDCEEE, 0xF57C0FAF, 0x4787C62A, 0xA8304613, 0xFD469501,
    0x698098D8, 0x8B44F7AF, 0xFFFF5BB1, 0x895CD7BE, 0x6B901122, 0xFD987193, 0xA679438E, 0x49B40821,
    0xF61E2562, 0xC040B340, 0x265E5A51, 0xE9B6C7AA, 0xD62F105D, 0x02441453, 0xD8A1E681, 0xE7D3FBC8,
    0x21E1CDE6, 0xC33707D6, 0xF4D50D87, 0x455A14ED, 0xA9E3E905, 0xFCEFA3F8, 0x676F02D9, 0x8D2A4C8A,
    0xFFFA3942, 0x8771F681, 0x6D9D6122, 0xFDE5380C, 0xA4BEEA44, 0x4BDECFA9, 0xF6BB4B60, 0xBEBFBC70,
    0x289B7EC6, 0xEAA127FA, 0xD4EF3085, 0x04881D05, 0xD9D4D039, 0xE6DB99E5, 0x1FA27CF8, 0xC4AC5665,
    0xF4292244, 0x432AFF97, 0xAB9423A7, 0xFC93A039, 0x655B59C3, 0x8F0CCC92, 0xFFEFF47D, 0x85845DD1,
    0x6FA87E4F, 0xFE2CE6E0, 0xA3014314, 0x4E0811A1, 0xF7537E82, 0xBD3AF235, 0x2AD7D2BB, 0xEB86D391};

// Left-rotation amounts: four per round, repeated within the round.
constexpr std::array<int, 16> kShift = {7, 12, 17, 22, 5, 9, 14, 20, 4, 11, 16, 23, 6, 10, 15, 21};

// Byte 0 is the least significant, so {0x01, 0x02, 0x03, 0x04} reads as 0x04030201.
uint32_t LoadLittleEndian(const uint8_t* p)
{
    return uint32_t{p[0]} | uint32_t{p[1]} << 8 | uint32_t{p[2]} << 16 | uint32_t{p[3]} << 24;
}

// Writes only the count lowest bytes of value, lowest first; the digest uses count 4 for each
// 32-bit state word, the length uses 8.
void StoreLittleEndian(uint64_t value, uint8_t* p, size_t count)
{
    for (size_t i = 0; i < count; ++i)
        p[i] = static_cast<uint8_t>(value >> (8 * i));
}

}  // namespace

CMd5::CMd5() : m_state(kInitialState) {}

void CMd5::Transform(const uint8_t* block)
{
    std::array<uint32_t, 16> x;
    // The 64-byte block becomes sixteen little-endian words, x[0] from bytes 0..3 and x[15] from
    // bytes 60..63.
    for (size_t i = 0; i < x.size(); ++i)
        x[i] = LoadLittleEndian(block + 4 * i);

    uint32_t a = m_state[0], b = m_state[1], c = m_state[2], d = m_state[3];
    for (int step = 0; step < 64; ++step) {
        uint32_t f;
        int index;
        // Each group of 16 steps is one round with its own mixing function and word order. In
        // round 1, step 16 takes x[(5*16+1)%16] = x[1]; in round 2, step 32 takes x[(3*32+5)%16] =
        // x[5].
        switch (step / 16) {
        case 0: f = (b & c) | (~b & d); index = step; break;
        case 1: f = (d & b) | (~d & c); index = (5 * step + 1) % 16; break;
        case 2: f = b ^ c ^ d; index = (3 * step + 5) % 16; break;
        default: f = c ^ (b | ~d); index = (7 * step) % 16; break;
        }
        // The shift comes from the round's group of four amounts, cycling by step: step 21 is
        // round 1, position 1, so kShift[1*4+1] = 9.
        uint32_t rotated = std::rotl(a + f + kSine[step] + x[index], kShift[(step / 16) * 4 + step % 4]);
        // The registers move one place each step and only b takes the new value; the assignment
        // order keeps the old b for c.
        a = d;
        d = c;
        c = b;
        b += rotated;
    }
    // Adding the block's result back into the previous state carries each block's effect into the
    // next block.
    m_state[0] += a;
    m_state[1] += b;
    m_state[2] += c;
    m_state[3] += d;
}

void CMd5::Update(std::span<const uint8_t> bytes)
{
    m_buffer.Append(bytes, [this](const uint8_t* block) { Transform(block); });
}

CMd5::Digest CMd5::Final()
{
    // The message length in bits, little-endian, ends the last block.
    std::array<uint8_t, 8> length;
    // The length counts bits: a 3-byte message gives 24, stored as 0x18 followed by seven zero
    // bytes.
    StoreLittleEndian(m_buffer.Length() * 8, length.data(), length.size());
    m_buffer.Finish(length, [this](const uint8_t* block) { Transform(block); });

    // The state is read out before the object is reset, so the digest survives the reset.
    Digest digest;
    for (size_t i = 0; i < m_state.size(); ++i)
        StoreLittleEndian(m_state[i], digest.data() + 4 * i, 4);
    *this = CMd5();
    return digest;
}

CMd5::Digest CMd5::Hash(std::span<const uint8_t> bytes)
{
    CMd5 md5;
    md5.Update(bytes);
    return md5.Final();
}

namespace {

// Emits the high nibble first, so the byte 0xA5 becomes "a5"; the reserve makes exactly two
// characters per byte fit at once.
template <typename Text>
Text HexOf(std::span<const uint8_t> bytes)
{
    static constexpr char kDigits[] = "0123456789abcdef";
    Text text;
    text.reserve(bytes.size() * 2);
    for (uint8_t byte : bytes) {
        text.push_back(kDigits[byte >> 4]);
        text.push_back(kDigits[byte & 0x0F]);
    }
    return text;
}

}  // namespace

std::string ToLowerHex(std::span<const uint8_t> bytes)
{
    return HexOf<std::string>(bytes);
}

std::wstring ToLowerHexW(std::span<const uint8_t> bytes)
{
    return HexOf<std::wstring>(bytes);
}
