#include "stream/CWriteStream.h"
#include "stream/CReadStream.h"

#include <gtest/gtest.h>

#include <cstring>

TEST(CWriteStreamTest, RoundTripsThroughTheReadStream)
{
    CWriteStream w;
    w.WriteUint8(0xAB);
    w.WriteUint16LE(0xBEEF);
    w.WriteUint32LE(0xDEADBEEFu);
    w.WriteInt8(-3);
    w.WriteInt16LE(-300);
    w.WriteInt32LE(-70000);
    w.WriteResRef("sword01");
    w.WriteResRef("AVERYLONGNAME"); // only 8 bytes are written
    w.WriteZeros(3);
    w.WriteBytes("xyz", 3);
    ASSERT_TRUE(w.Good());
    EXPECT_EQ(w.Size(), 1u + 2 + 4 + 1 + 2 + 4 + 8 + 8 + 3 + 3);

    CReadStream r(w.Data(), w.Size());
    EXPECT_EQ(r.ReadUint8(), 0xAB);
    EXPECT_EQ(r.ReadUint16LE(), 0xBEEF);
    EXPECT_EQ(r.ReadUint32LE(), 0xDEADBEEFu);
    EXPECT_EQ(r.ReadInt8(), -3);
    EXPECT_EQ(r.ReadInt16LE(), -300);
    EXPECT_EQ(r.ReadInt32LE(), -70000);
    BYTE aName[8];
    r.ReadResRef(aName);
    EXPECT_EQ(memcmp(aName, "sword01\0", 8), 0) << "written as given, zero-padded";
    r.ReadResRef(aName);
    EXPECT_EQ(memcmp(aName, "AVERYLON", 8), 0);
    const BYTE* p = r.ReadSpan(6);
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(memcmp(p, "\0\0\0xyz", 6), 0);
    EXPECT_TRUE(r.Good());
    EXPECT_EQ(r.Remaining(), 0u);

    // Bytes of the little-endian form, independent of the host.
    EXPECT_EQ(w.Data()[3], 0xEF);
    EXPECT_EQ(w.Data()[6], 0xDE);
}

TEST(CWriteStreamTest, PatchesOnlyWhatWasWritten)
{
    CWriteStream w;
    w.WriteUint32LE(0);
    w.WriteUint16LE(0);
    EXPECT_TRUE(w.PatchUint32LE(0, 0x11223344u));
    EXPECT_TRUE(w.PatchUint16LE(4, 0x5566));
    EXPECT_EQ(w.Data()[0], 0x44);
    EXPECT_EQ(w.Data()[5], 0x55);
    EXPECT_TRUE(w.Good());

    EXPECT_FALSE(w.PatchUint32LE(3, 1)); // would run past the end
    EXPECT_TRUE(w.Failed());
    CWriteStream v;
    v.WriteUint32LE(0);
    EXPECT_FALSE(v.PatchUint32LE(0xFFFFFFFEu, 1)); // offset + 4 overflows
}

TEST(CWriteStreamTest, RefusesToGrowPastItsLimit)
{
    CWriteStream w(6);
    w.WriteUint32LE(1);
    w.WriteUint16LE(2);
    EXPECT_TRUE(w.Good());
    w.WriteUint8(3);
    EXPECT_TRUE(w.Failed());
    EXPECT_EQ(w.Size(), 6u);
    w.WriteZeros(0xFFFFFFFFu); // sticky: nothing more is written, nothing is allocated
    EXPECT_EQ(w.Size(), 6u);
    w.Clear();
    EXPECT_TRUE(w.Good());
    EXPECT_EQ(w.Size(), 0u);
}

// Room reserved ahead changes neither what is written nor the limit: a reservation past the limit
// is ignored, and writes fail at the limit as before.
TEST(CWriteStreamTest, ReservingRoomChangesNothingWritten)
{
    CWriteStream w(6);
    w.WriteUint16LE(0x0201);
    w.Reserve(0xFFFFFFF0u);
    w.Reserve(4);
    EXPECT_TRUE(w.Good());
    EXPECT_EQ(w.Size(), 2u);
    w.WriteUint32LE(0x06050403);
    const std::vector<BYTE> aExpected { 1, 2, 3, 4, 5, 6 };
    EXPECT_EQ(w.Buffer(), aExpected);
    w.WriteUint8(7);
    EXPECT_TRUE(w.Failed());
    EXPECT_EQ(w.Size(), 6u);
}

// The buffer handed out is exactly what was written however the writes and the looks at the buffer
// interleave: across the buffer's growth, after a look that lets its spare room go, and after Clear.
TEST(CWriteStreamTest, TheBufferIsExactlyWhatWasWrittenAcrossGrowth)
{
    CWriteStream w;
    std::vector<BYTE> aExpected;
    for (int nPass = 0; nPass < 2; nPass++) {
        for (DWORD n = 0; n < 1500; n++) {
            switch (n % 4) {
            case 0:
                w.WriteUint8(static_cast<BYTE>(n));
                aExpected.push_back(static_cast<BYTE>(n));
                break;
            case 1:
                w.WriteUint16LE(static_cast<WORD>(n * 3));
                aExpected.insert(
                    aExpected.end(), { static_cast<BYTE>(n * 3), static_cast<BYTE>((n * 3) >> 8) });
                break;
            case 2:
                w.WriteUint32LE(static_cast<BYTE>(n) * 0x01010101u);
                aExpected.insert(aExpected.end(), 4, static_cast<BYTE>(n));
                break;
            default:
                w.WriteZeros(n % 7);
                aExpected.insert(aExpected.end(), n % 7, 0);
                break;
            }
            if (n % 97 == 0) {
                ASSERT_EQ(w.Buffer(), aExpected) << "after write " << n;
            }
            ASSERT_EQ(w.Size(), aExpected.size());
        }
        EXPECT_TRUE(w.Good());
        EXPECT_EQ(w.Buffer(), aExpected);
        EXPECT_EQ(std::vector<BYTE>(w.Data(), w.Data() + w.Size()), aExpected);
        w.Clear();
        aExpected.clear();
        EXPECT_TRUE(w.Buffer().empty());
    }
}
