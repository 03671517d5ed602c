#pragma once
// SHA-224, SHA-256, SHA-384 and SHA-512 (FIPS 180-4). SHA-224 and SHA-256
// share one engine on 32-bit words, the other two one 64-bit engine and differ in their initial values
// and in how much of the result they keep.

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>

#include "util/BlockBuffer.h"

namespace sha2 {

// The block engine common to the SHA-2 functions, on 32- or 64-bit words.
template <typename Word>
class CEngine {
public:
    static constexpr size_t kBlockSize = 16 * sizeof(Word);
    using State = std::array<Word, 8>;
    using Output = std::array<uint8_t, 8 * sizeof(Word)>;

    explicit CEngine(const State& initial);

    void Update(std::span<const uint8_t> bytes);
    // Ends the message, returns the whole final state and starts afresh.
    Output Final();

private:
    void Transform(const uint8_t* block);

    State m_initial;
    State m_state;
    CBlockBuffer<kBlockSize> m_buffer;
};

extern template class CEngine<uint32_t>;
extern template class CEngine<uint64_t>;

}  // namespace sha2

class CSha256 {
public:
    static constexpr size_t kBlockSize = 64;
    using Digest = std::array<uint8_t, 32>;

    CSha256();
    void Update(std::span<const uint8_t> bytes) { m_engine.Update(bytes); }
    // Ends the message and returns its digest; the object starts afresh.
    Digest Final() { return m_engine.Final(); }
    static Digest Hash(std::span<const uint8_t> bytes);

private:
    sha2::CEngine<uint32_t> m_engine;
};

class CSha512 {
public:
    static constexpr size_t kBlockSize = 128;
    using Digest = std::array<uint8_t, 64>;

    CSha512();
    void Update(std::span<const uint8_t> bytes) { m_engine.Update(bytes); }
    Digest Final() { return m_engine.Final(); }
    static Digest Hash(std::span<const uint8_t> bytes);

private:
    sha2::CEngine<uint64_t> m_engine;
};

class CSha384 {
public:
    static constexpr size_t kBlockSize = 128;
    using Digest = std::array<uint8_t, 48>;

    CSha384();
    void Update(std::span<const uint8_t> bytes) { m_engine.Update(bytes); }
    Digest Final();
    static Digest Hash(std::span<const uint8_t> bytes);

private:
    sha2::CEngine<uint64_t> m_engine;
};

class CSha224 {
public:
    static constexpr size_t kBlockSize = 64;
    using Digest = std::array<uint8_t, 28>;

    CSha224();
    void Update(std::span<const uint8_t> bytes) { m_engine.Update(bytes); }
    Digest Final();
    static Digest Hash(std::span<const uint8_t> bytes);

private:
    sha2::CEngine<uint32_t> m_engine;
};
