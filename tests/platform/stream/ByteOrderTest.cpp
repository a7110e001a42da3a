/*
 * Checks little-endian reads and writes against fixed bytes, then the range and overflow helpers
 * at the edges of 32 bits.
 */
#include "stream/ByteOrder.h"

#include <gtest/gtest.h>

TEST(ByteOrderTest, AssemblesLittleEndianFromBytes)
{
    const BYTE a[4] = { 0x01, 0x02, 0x03, 0x04 };
    EXPECT_EQ(ReadUint32LE(a), 0x04030201u);
    EXPECT_EQ(ReadUint16LE(a), 0x0201u);

    const BYTE b[4] = { 0xFE, 0xFF, 0xFF, 0xFF };
    // The bytes form 0xFFFFFFFE, which is -2 when signed.
    EXPECT_EQ(ReadInt32LE(b), -2);
    EXPECT_EQ(ReadInt16LE(b), -2);
    EXPECT_EQ(ReadUint32LE(b), 0xFFFFFFFEu);

    BYTE c[4] = {};
    WriteUint32LE(c, 0xA1B2C3D4u);
    EXPECT_EQ(c[0], 0xD4);
    EXPECT_EQ(c[3], 0xA1);
    WriteUint16LE(c, 0x1234);
    EXPECT_EQ(c[0], 0x34);
    EXPECT_EQ(c[1], 0x12);
}

TEST(ByteOrderTest, RangeChecksRefuseOverflow)
{
    struct Case {
        DWORD nOffset, nLength, nSize;
        BOOL bInside;
    };
    // An offset equal to the size passes with length 0, while 11 in 10 fails even then. 0xFFFFFFF0
    // + 0x20 wraps to 0x10, which a plain 32-bit sum would accept.
    const Case aCases[] = {
        { 0, 0, 0, TRUE },
        { 0, 10, 10, TRUE },
        { 10, 0, 10, TRUE },
        { 11, 0, 10, FALSE },
        { 5, 6, 10, FALSE },
        { 0xFFFFFFF0u, 0x20, 0xFFFFFFFFu, FALSE }, // the end wraps past 32 bits
        { 4, 0xFFFFFFFFu, 0xFFFFFFFFu, FALSE },
        { 0xFFFFFFFFu, 0, 0xFFFFFFFFu, TRUE },
    };
    for (const Case& c : aCases) {
        EXPECT_EQ(IsRangeInside(c.nOffset, c.nLength, c.nSize), c.bInside)
            << c.nOffset << " + " << c.nLength << " in " << c.nSize;
    }

    DWORD n = 7;
    EXPECT_FALSE(CheckedAdd(0xFFFFFFFFu, 1, n));
    // A refused sum leaves the output as it was.
    EXPECT_EQ(n, 7u);
    EXPECT_TRUE(CheckedAdd(0xFFFFFFFEu, 1, n));
    EXPECT_EQ(n, 0xFFFFFFFFu);
    // This product is 2^32, one more than a DWORD holds.
    EXPECT_FALSE(CheckedMul(0x10000, 0x10000, n));
    EXPECT_TRUE(CheckedMul(0x10000, 0xFFFF, n));
    EXPECT_EQ(n, 0xFFFF0000u);
}
