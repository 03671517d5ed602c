/*
 * Writes integers, a wide string and raw bytes into an in-memory archive and checks the exact
 * little-endian bytes, then reads them back in the same order. A second test cuts the encoding at
 * every length and forges bad string lengths, and expects std::out_of_range each time.
 */
#include "config/MemoryArchive.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace {

TEST(MemoryArchive, ValuesComeBackAsWrittenInPortableBytes)
{
    CMemoryArchive out;
    out.WriteInt32(-2);
    out.WriteString(L"H\u00E9\U0001F600");   // a surrogate pair where wchar_t is 16 bits
    out.WriteInt64(0x0102030405060708LL);
    out.WriteBytes(std::vector<uint8_t>{0xAB});
    const std::vector<uint8_t> expected = {
        0xFE, 0xFF, 0xFF, 0xFF,                           // -2
        0x04, 0x00, 0x00, 0x00,                           // 4 UTF-16 units
        'H', 0, 0xE9, 0, 0x3D, 0xD8, 0x00, 0xDE,          // H, e acute, U+1F600
        0x08, 0x07, 0x06, 0x05, 0x04, 0x03, 0x02, 0x01,   // int64
        0xAB,
    };
    EXPECT_EQ(out.GetBytes(), expected);

    CMemoryArchive in(out.GetBytes());
    EXPECT_EQ(in.ReadInt32(), -2);
    EXPECT_EQ(in.ReadString(), L"H\u00E9\U0001F600");
    EXPECT_EQ(in.ReadInt64(), 0x0102030405060708LL);
    EXPECT_EQ(in.ReadBytes(1), std::vector<uint8_t>{0xAB});
    EXPECT_EQ(in.GetRemaining(), 0u);
    EXPECT_THROW(in.ReadInt32(), std::out_of_range);
}

TEST(MemoryArchive, EveryTruncationAndBadLengthFailsCleanly)
{
    CMemoryArchive out;
    out.WriteString(L"identity");
    out.WriteInt64(7);
    const std::vector<uint8_t>& whole = out.GetBytes();
    // Sizes run from 0 to one byte short of the whole encoding, so every cut lands inside the
    // string or the int64.
    for (size_t size = 0; size < whole.size(); ++size) {
        CMemoryArchive in(std::vector<uint8_t>(whole.begin(), whole.begin() + static_cast<long>(size)));
        EXPECT_THROW({
            in.ReadString();
            in.ReadInt64();
        }, std::out_of_range) << size << " bytes";
    }
    // A negative count and a count of 0x7FFFFFFF units are both far beyond the four bytes that
    // follow, and both must be refused as out of range.
    for (int32_t length : {-1, 0x7FFFFFFF}) {
        CMemoryArchive bad;
        bad.WriteInt32(length);
        // Four more bytes follow the bad length, so the failure has to come from the length itself
        // and not from an empty buffer.
        bad.WriteInt32(0);
        CMemoryArchive in(bad.GetBytes());
        EXPECT_THROW(in.ReadString(), std::out_of_range) << length;
    }
}

}  // namespace
