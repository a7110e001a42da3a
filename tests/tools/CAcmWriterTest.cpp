// The ACM writer: its bytes for a hand-checked stream, its choice of scale, coder and p per
// block, its forced options and their refusals, the "SFAD" preamble, and round trips through the
// reference decoder (the engine's decoder has its own round trips in the audio tests).
#include "CAcmWriter.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "AcmRef.h"
#include "PcmPatterns.h"
#include "stream/CWriteStream.h"

namespace {

// EXPECT is used because ASSERT cannot stand in a function that returns a value; after a refusal
// the caller goes on with whatever the stream holds.
std::vector<BYTE> WriteOrFail(const CAcmWriter& writer, const std::vector<SHORT>& aSamples)
{
    CWriteStream out;
    std::string sError;
    EXPECT_TRUE(writer.Write(aSamples.data(), static_cast<DWORD>(aSamples.size()), out, sError)) << sError;
    return out.Buffer();
}

// The first block's p, v and band code, read from the bits after the header.
struct SBlockHead {
    DWORD p;
    DWORD v;
    DWORD nCode;
};

// Bits come from the lowest of each byte upward, and the first one read is the lowest of the
// value, so the reads must keep the stream's order and start right after the ACM header. In the
// bytes 01 C4 29 0F of the first test, p is 1, v is (C4h << 4) + (9 << 12) = 40,000 and the code
// is 2 + 16 = 18.
SBlockHead FirstBlock(const std::vector<BYTE>& aStream)
{
    DWORD nBit = CAcmWriter::HEADER_SIZE * 8;
    auto read = [&](DWORD n) {
        DWORD v = 0;
        for (DWORD i = 0; i < n; i++, nBit++) {
            v |= static_cast<DWORD>((aStream[nBit / 8] >> (nBit % 8)) & 1) << i;
        }
        return v;
    };
    SBlockHead head;
    head.p = read(4);
    head.v = read(16);
    head.nCode = read(5);
    return head;
}

} // namespace

TEST(CAcmWriterTest, ForcedOptionsGiveTheHandCheckedBytes)
{
    // L 0, R 2; p 1, v 40,000, code 18 with the rows +1 and -1: 40,000 and -40,000 cut to 16 bits.
    CAcmWriter writer;
    writer.SetRows(2);
    writer.ForceCode(18);
    writer.ForceScale(40000);
    writer.ForceP(1);
    const std::vector<BYTE> aStream = WriteOrFail(writer, { -25536, 25536 });
    // The first 14 bytes are the header, with the sample count 2 in bytes 4 to 7 and the rows
    // above four level bits in 0020h. In the last byte, bits 1 and 2 (1, 1) are the value +1, bits
    // 3 and 4 (1, 0) the value -1.
    const std::vector<BYTE> aExpected = { 0x97, 0x28, 0x03, 0x01, 0x02, 0x00, 0x00, 0x00, 0x01, 0x00, 0x22,
        0x56, 0x20, 0x00, 0x01, 0xc4, 0x29, 0x0f };
    EXPECT_EQ(aStream, aExpected);
}

TEST(CAcmWriterTest, ChoosesTheScaleTheCheapestCoderAndTheSmallestP)
{
    // The expected v is the largest common divisor: 200, -200 and 100 give 100 and values up to 2,
    // while 3 and -2 share only 1. The expected p grows with the largest value: 3 needs 2, 5 needs
    // 3, 100 needs 7 and 32,767 needs 15. Dense +-1 would cost 6 × 2 = 12 bits with code 18, so 19
    // has to win there.
    const struct {
        const char* szCase;
        std::vector<SHORT> aBlock;
        DWORD nCode;
        DWORD v;
        DWORD p;
    } cases[] = {
        { "silence", { 0, 0, 0, 0, 0, 0 }, 0, 0, 0 },
        // ±1 × 7 with zeros: one bit per zero, two per value.
        { "sparse +-1", { 7, -7, 0, 7, 0, 0 }, 18, 7, 1 },
        { "dense +-1", { 1, -1, 1, -1, 1, -1 }, 19, 1, 1 },
        // One value and runs of zeros: the two-zero steps win.
        { "one value", { 2, 0, 0, 0, 0, 0 }, 17, 2, 1 },
        { "dense +-2", { 200, -200, 100, -100, 200, 100 }, 22, 100, 2 },
        { "+-3", { 3, 0, -2, 0, 0, 0 }, 24, 1, 2 },
        { "+-5", { 5, -5, 3, 4, -1, 2 }, 29, 1, 3 },
        { "wide", { 100, -30, 7, 0, 64, -99 }, 8, 1, 7 },
        { "full scale", { -32768, 32767, 0, 1, -1, 2 }, 16, 1, 15 },
        // All -32,768: the scale 32,768 and the value -1.
        { "minimum", { -32768, -32768, 0, -32768, 0, 0 }, 18, 32768, 1 },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.szCase);
        CAcmWriter writer;
        // Six rows put the whole case into one block, so FirstBlock sees the choice made for all
        // its samples.
        writer.SetRows(6);
        const std::vector<BYTE> aStream = WriteOrFail(writer, c.aBlock);
        const SBlockHead head = FirstBlock(aStream);
        EXPECT_EQ(head.nCode, c.nCode);
        EXPECT_EQ(head.v, c.v);
        EXPECT_EQ(head.p, c.p);
        EXPECT_EQ(AcmRefDecode(aStream).aSamples, c.aBlock);
    }
}

TEST(CAcmWriterTest, RefusesOptionsThatCannotHoldTheSamples)
{
    // Each case spoils one setting. Several limits are field widths: v has 16 bits and p has 4, so
    // 65,536 and 16 do not fit, and 4,096 rows are refused where 4,095 pass in the round trips.
    // The samples 2 and 1 share no scale above 1, which leaves the value 2 outside code 18.
    const struct {
        const char* szCase;
        int nRows;
        int nCode;
        int nScale;
        int nP;
        std::vector<SHORT> aSamples;
    } cases[] = {
        { "rows 0", 0, CAcmWriter::AUTO, CAcmWriter::AUTO, CAcmWriter::AUTO, { 1 } },
        { "rows 4096", 4096, CAcmWriter::AUTO, CAcmWriter::AUTO, CAcmWriter::AUTO, { 1 } },
        { "reserved code", 4, 25, CAcmWriter::AUTO, CAcmWriter::AUTO, { 1 } },
        { "value outside the coder", 4, 18, CAcmWriter::AUTO, CAcmWriter::AUTO, { 2, 1, 0, 0 } },
        { "silence coder with sound", 4, 0, CAcmWriter::AUTO, CAcmWriter::AUTO, { 0, 1 } },
        { "scale 0 with sound", 4, CAcmWriter::AUTO, 0, CAcmWriter::AUTO, { 0, 1 } },
        // 2 × k never ends in an odd bit.
        { "odd sample, even scale", 4, CAcmWriter::AUTO, 2, CAcmWriter::AUTO, { 3 } },
        { "scale past 16 bits", 4, CAcmWriter::AUTO, 65536, CAcmWriter::AUTO, { 3 } },
        { "p 16", 4, CAcmWriter::AUTO, CAcmWriter::AUTO, 16, { 3 } },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.szCase);
        CAcmWriter writer;
        writer.SetRows(static_cast<DWORD>(c.nRows));
        writer.ForceCode(c.nCode);
        writer.ForceScale(c.nScale);
        writer.ForceP(c.nP);
        CWriteStream out;
        std::string sError;
        EXPECT_FALSE(writer.Write(c.aSamples.data(), static_cast<DWORD>(c.aSamples.size()), out, sError));
        EXPECT_FALSE(sError.empty());
    }
}

TEST(CAcmWriterTest, ForcedScaleFindsTheValueWhoseProductHasTheSample)
{
    // v 40,000 = 2^6 × 625: only multiples of 64 can be written, each with a value of the coder.
    CAcmWriter writer;
    writer.SetRows(5);
    writer.ForceScale(40000);
    writer.ForceCode(20);
    // 2 × 40,000 = 80,000 is cut to 14,464, so the values needed here are 0, +-1 and +-2. Seven
    // samples at five rows also start a second block, which must obey the same forced scale and
    // code.
    const std::vector<SHORT> aSamples = { -25536, 25536, 14464, -14464, 0, 0, -25536 };
    const std::vector<BYTE> aStream = WriteOrFail(writer, aSamples);
    EXPECT_EQ(FirstBlock(aStream).v, 40000u);
    EXPECT_EQ(AcmRefDecode(aStream).aSamples, aSamples);

    // An odd scale reaches every sample; the linear coder takes the value nearest 0.
    CAcmWriter odd;
    // 7 has an inverse modulo 65,536, so the products reach all 16-bit samples: the sample 1 comes
    // from 28,087, since 7 × 28,087 = 196,609 = 3 × 65,536 + 1.
    odd.ForceScale(7);
    const std::vector<SHORT> aAny = PcmNoise(300, 5);
    EXPECT_EQ(AcmRefDecode(WriteOrFail(odd, aAny)).aSamples, aAny);
}

TEST(CAcmWriterTest, PreambleComesFirst)
{
    const BYTE aPreamble[6] = { 'P', 'R', 'E', 0, 0xFF, 7 };
    CAcmWriter writer;
    writer.SetFormat(2, 44100);
    writer.SetPreamble(aPreamble, sizeof(aPreamble));
    const std::vector<SHORT> aSamples = PcmRamp(10, 100, 3);
    const std::vector<BYTE> aStream = WriteOrFail(writer, aSamples);
    // Tag, length and preamble take 4 + 4 + 6 = 14 bytes and the ACM header 14 more; the check
    // must come before the iterators below reach into the stream.
    ASSERT_GT(aStream.size(), 14u + 14);
    EXPECT_EQ(std::string(aStream.begin(), aStream.begin() + 4), "SFAD");
    EXPECT_EQ(
        std::vector<BYTE>(aStream.begin() + 4, aStream.begin() + 8), (std::vector<BYTE> { 0, 0, 0, 6 }));
    EXPECT_EQ(std::vector<BYTE>(aStream.begin() + 8, aStream.begin() + 14),
        std::vector<BYTE>(aPreamble, aPreamble + 6));
    const SAcmRefResult decoded = AcmRefDecode(aStream.data() + 14, aStream.size() - 14);
    EXPECT_EQ(decoded.nChannels, 2);
    EXPECT_EQ(decoded.nRate, 44100);
    EXPECT_EQ(decoded.aSamples, aSamples);
}

TEST(CAcmWriterTest, RoundTripsThroughTheReferenceDecoder)
{
    std::vector<SHORT> aFullScale(3001);
    for (size_t i = 0; i < aFullScale.size(); i++) {
        aFullScale[i] = i % 3 == 0 ? 32767 : i % 3 == 1 ? -32768 : 0;
    }
    // The row counts cover different block ends: 9,999 samples at 37 rows leave 9 for the last
    // block, 1 row makes a block of each sample, 2,000 samples do not fill one block of 4,095, and
    // the empty input must still give a header that the decoder opens.
    const struct {
        const char* szCase;
        std::vector<SHORT> aSamples;
        DWORD nRows;
    } cases[] = {
        { "tone", PcmTone(5001, 2, 440.0, 22050, 12000), CAcmWriter::DEFAULT_ROWS },
        { "ramp", PcmRamp(9999, -32768, 7), 37 },
        { "noise", PcmNoise(7777, 3), 1 },
        { "full scale", aFullScale, 64 },
        { "one short block", PcmNoise(2000, 9), 4095 },
        { "empty", {}, 16 },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.szCase);
        CAcmWriter writer;
        writer.SetRows(c.nRows);
        const std::vector<BYTE> aStream = WriteOrFail(writer, c.aSamples);
        const SAcmRefResult decoded = AcmRefDecode(aStream);
        ASSERT_TRUE(decoded.bOpened);
        EXPECT_EQ(decoded.nSampleCount, c.aSamples.size());
        EXPECT_EQ(decoded.nRows, c.nRows);
        EXPECT_EQ(decoded.nLevels, 0u);
        EXPECT_TRUE(decoded.aSamples == c.aSamples);
    }
}
