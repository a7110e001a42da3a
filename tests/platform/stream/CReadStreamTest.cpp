#include "stream/CReadStream.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <memory>

namespace {

// The bytes on the heap in a block of exactly their size, so that AddressSanitizer reports any
// read past the end.
std::unique_ptr<BYTE[]> ExactCopy(const BYTE* p, DWORD n)
{
    std::unique_ptr<BYTE[]> a(new BYTE[n]);
    memcpy(a.get(), p, n);
    return a;
}

} // namespace

TEST(CReadStreamTest, ReadsLittleEndianFieldsInOrder)
{
    const BYTE aSrc[]
        = { 0x01, 0x02, 0x03, 0x04, 0xFF, 0x34, 0x12, 0xFE, 0xFF, 'A', 'B', 'C', 0, 0, 0, 0, 0 };
    auto a = ExactCopy(aSrc, sizeof(aSrc));
    CReadStream s(a.get(), sizeof(aSrc));

    EXPECT_EQ(s.ReadUint32LE(), 0x04030201u);
    EXPECT_EQ(s.ReadInt8(), -1);
    EXPECT_EQ(s.ReadUint16LE(), 0x1234u);
    EXPECT_EQ(s.ReadInt16LE(), -2);
    BYTE aName[8];
    EXPECT_TRUE(s.ReadResRef(aName));
    EXPECT_EQ(memcmp(aName, "ABC\0\0\0\0\0", 8), 0);
    EXPECT_EQ(s.Tell(), s.Size());
    EXPECT_EQ(s.Remaining(), 0u);
    EXPECT_TRUE(s.Good());
}

// A truncated read of every width sets the sticky error, answers zero, zero-fills destinations and
// never reads the byte after the buffer (the buffer is exactly sized, so AddressSanitizer would
// stop the test).
TEST(CReadStreamTest, TruncatedReadsAreStickyZeroAndStayInside)
{
    const BYTE aSrc[] = { 0xAA, 0xBB, 0xCC };
    struct Case {
        const char* pszWhat;
        DWORD nSkip; // bytes read successfully first
        std::function<bool(CReadStream&)> fnReadIsZero;
    };
    const Case aCases[] = {
        { "u32 over 3 bytes", 0, [](CReadStream& s) { return s.ReadUint32LE() == 0; } },
        { "i32 over 3 bytes", 0, [](CReadStream& s) { return s.ReadInt32LE() == 0; } },
        { "u16 over 1 byte", 2, [](CReadStream& s) { return s.ReadUint16LE() == 0; } },
        { "u8 at the end", 3, [](CReadStream& s) { return s.ReadUint8() == 0; } },
        { "bytes", 1,
            [](CReadStream& s) {
                BYTE aDst[4] = { 9, 9, 9, 9 };
                BOOL b = s.ReadBytes(aDst, 4);
                return !b && aDst[0] == 0 && aDst[1] == 0 && aDst[2] == 0 && aDst[3] == 0;
            } },
        { "resref", 0,
            [](CReadStream& s) {
                BYTE aDst[8];
                memset(aDst, 0x55, sizeof(aDst));
                BOOL b = s.ReadResRef(aDst);
                for (BYTE c : aDst) {
                    if (c != 0) {
                        return false;
                    }
                }
                return !b;
            } },
        { "span", 2, [](CReadStream& s) { return s.ReadSpan(2) == nullptr; } },
        { "skip", 2, [](CReadStream& s) { return !s.Skip(2); } },
    };
    for (const Case& c : aCases) {
        SCOPED_TRACE(c.pszWhat);
        auto a = ExactCopy(aSrc, sizeof(aSrc));
        CReadStream s(a.get(), sizeof(aSrc));
        ASSERT_TRUE(s.Skip(c.nSkip));
        EXPECT_TRUE(c.fnReadIsZero(s));
        EXPECT_TRUE(s.Failed());
        EXPECT_EQ(s.Tell(), c.nSkip) << "a failed read leaves the position alone";
        // Sticky: a read that would fit now also fails and reads zero.
        ASSERT_TRUE(s.Seek(0) == FALSE);
        EXPECT_EQ(s.ReadUint8(), 0);
        EXPECT_TRUE(s.Failed());
        s.ClearError();
        EXPECT_EQ(s.ReadUint8(), 0xAA);
        EXPECT_TRUE(s.Good());
    }
}

TEST(CReadStreamTest, SeekAndSkipStayWithinTheBytes)
{
    const BYTE aSrc[] = { 1, 2, 3, 4 };
    CReadStream s(aSrc, sizeof(aSrc));
    EXPECT_TRUE(s.Seek(4)); // the end itself is a valid position
    EXPECT_EQ(s.Remaining(), 0u);
    EXPECT_FALSE(s.Seek(5));
    EXPECT_TRUE(s.Failed());
    EXPECT_EQ(s.Tell(), 4u);

    CReadStream t(aSrc, sizeof(aSrc));
    EXPECT_TRUE(t.Skip(1));
    EXPECT_FALSE(t.Skip(0xFFFFFFFFu)); // the position plus the skip overflows 32 bits
    EXPECT_EQ(t.Tell(), 1u);

    CReadStream n(nullptr, 10); // no bytes behind a claimed size
    EXPECT_TRUE(n.Failed());
    EXPECT_EQ(n.Size(), 0u);
    EXPECT_EQ(n.ReadUint8(), 0);
}

TEST(CReadStreamTest, SubRangesAreCheckedWithoutOverflow)
{
    const BYTE aSrc[] = { 10, 11, 12, 13, 14, 15, 16, 17 };
    auto a = ExactCopy(aSrc, sizeof(aSrc));
    CReadStream s(a.get(), sizeof(aSrc));

    CReadStream sub;
    ASSERT_TRUE(s.SubStream(2, 4, sub));
    EXPECT_EQ(sub.Size(), 4u);
    EXPECT_EQ(sub.ReadUint32LE(), 0x0F0E0D0Cu);
    EXPECT_EQ(sub.ReadUint8(), 0) << "the sub-stream ends where its range ends";
    EXPECT_TRUE(sub.Failed());

    struct Case {
        DWORD nOffset, nLength;
    };
    const Case aRefused[] = { { 0, 9 }, { 9, 0 }, { 4, 5 }, { 0xFFFFFFFCu, 8 }, { 4, 0xFFFFFFFDu } };
    for (const Case& c : aRefused) {
        CReadStream r;
        EXPECT_FALSE(s.SubStream(c.nOffset, c.nLength, r)) << c.nOffset << "+" << c.nLength;
        EXPECT_TRUE(r.Failed());
        EXPECT_EQ(r.Size(), 0u);
    }
    EXPECT_TRUE(s.Good()) << "refusing a sub-range leaves the parent alone";

    CReadStream next;
    s.Skip(6);
    EXPECT_FALSE(s.ReadSubStream(3, next));
    EXPECT_TRUE(s.Failed());
    s.ClearError();
    ASSERT_TRUE(s.ReadSubStream(2, next));
    EXPECT_EQ(next.ReadUint16LE(), 0x1110u);
    EXPECT_EQ(s.Remaining(), 0u);
}
