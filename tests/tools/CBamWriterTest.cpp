/*
 * Builds small sprites with CBamWriter and reads the written bytes back through the file's own
 * offsets. The palette, compressed index, frames and sequences are handed over first, and the same
 * writer can then give the plain file, the zlib-packed one, the tables alone or just the layout.
 * The header leads to the frame table, the palette and the lookup table, a sequence is a range of
 * that lookup table, and a frame entry holds the offset of its pixels, with bit 31 telling plain
 * from coded.
 */
#include "CBamWriter.h"
#include "stream/ByteOrder.h"
#include "stream/CWriteStream.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>
#include <zlib.h>

namespace {

// The demo sprite's shape: frame 0 plain 4 × 2, frame 1 coded 8 × 3 with centre (3, −1), frame 2
// plain 1 × 1; sequence 0 = [0, 1], sequence 1 = [2, 0xFFFF]; compressed index 0x0F.
void MakeSprite(CBamWriter& bam)
{
    std::string sError;
    BYTE aPalette[1024];
    // All four bytes of an entry hold the entry's number, so entry 7 can be recognised by its
    // first byte.
    for (int i = 0; i < 1024; i++) {
        aPalette[i] = static_cast<BYTE>(i / 4);
    }
    bam.SetPalette(aPalette);
    bam.SetCompressedIndex(0x0F);
    const BYTE aPlain[8] = { 1, 2, 3, 4, 5, 6, 7, 8 };
    // The first and last pixels differ from the index and the 22 between them do not, so the run
    // crosses both row ends of the 8-wide frame and comes out as 0x0F, 21.
    std::vector<BYTE> aCoded(24, 0x0F);
    aCoded[0] = 1;
    aCoded[23] = 9;
    const BYTE nDot = 42;
    ASSERT_TRUE(bam.AddPlainFrame(4, 2, 0, 0, aPlain, nullptr, sError));
    ASSERT_TRUE(bam.AddRleFrame(8, 3, 3, -1, aCoded.data(), nullptr, sError));
    ASSERT_TRUE(bam.AddPlainFrame(1, 1, 0, 0, &nDot, nullptr, sError));
    ASSERT_TRUE(bam.AddSequence({ 0, 1 }, sError));
    ASSERT_TRUE(bam.AddSequence({ 2, CBamWriter::NO_FRAME }, sError));
}

} // namespace

TEST(CBamWriterTest, WritesHeaderTablesPaletteAndFramesAtTheirOffsets)
{
    CBamWriter bam;
    MakeSprite(bam);
    CWriteStream out;
    std::string sError;
    ASSERT_TRUE(bam.Write(out, sError)) << sError;
    const BYTE* p = out.Data();

    EXPECT_EQ(memcmp(p, "BAM V1  ", 8), 0);
    EXPECT_EQ(ReadUint16LE(p + 8), 3);
    EXPECT_EQ(p[10], 2);
    EXPECT_EQ(p[11], 0x0F);
    DWORD nFrames = ReadUint32LE(p + 12);
    DWORD nPalette = ReadUint32LE(p + 16);
    DWORD nLookup = ReadUint32LE(p + 20);
    EXPECT_EQ(nFrames, 24u);
    // This must stop the test on failure, as the next line reads inside the palette.
    ASSERT_LE(nPalette + 1024, out.Size());
    EXPECT_EQ(p[nPalette + 4 * 7], 7) << "the palette is stored as given";

    // Frame 1: 8 × 3, centre (3, −1), coded (bit 31 clear).
    const BYTE* f1 = p + nFrames + 12;
    EXPECT_EQ(ReadUint16LE(f1), 8);
    EXPECT_EQ(ReadUint16LE(f1 + 2), 3);
    EXPECT_EQ(ReadInt16LE(f1 + 4), 3);
    EXPECT_EQ(ReadInt16LE(f1 + 6), -1);
    DWORD nData1 = ReadUint32LE(f1 + 8);
    EXPECT_EQ(nData1 & 0x80000000u, 0u);
    const BYTE aExpected1[] = { 1, 0x0F, 21, 9 };
    ASSERT_LE(nData1 + sizeof(aExpected1), out.Size());
    EXPECT_EQ(memcmp(p + nData1, aExpected1, sizeof(aExpected1)), 0) << "one run of 22 across rows";

    // Frame 0 and 2 are plain (bit 31 set) and hold their pixels.
    DWORD nData0 = ReadUint32LE(p + nFrames + 8);
    EXPECT_NE(nData0 & 0x80000000u, 0u);
    EXPECT_EQ(p[(nData0 & 0x7FFFFFFF) + 7], 8);
    DWORD nData2 = ReadUint32LE(p + nFrames + 24 + 8);
    EXPECT_EQ(p[nData2 & 0x7FFFFFFF], 42);

    // Sequences follow the frames; the lookup table holds both sequences' entries.
    const BYTE* s = p + nFrames + 3 * 12;
    // A sequence entry is a count and its first place in the lookup table: 2 from 0, then 2 from
    // 2, because the first sequence used up two entries.
    EXPECT_EQ(ReadUint16LE(s), 2);
    EXPECT_EQ(ReadUint16LE(s + 2), 0);
    EXPECT_EQ(ReadUint16LE(s + 4), 2);
    EXPECT_EQ(ReadUint16LE(s + 6), 2);
    const WORD aLookup[] = { 0, 1, 2, 0xFFFF };
    for (int i = 0; i < 4; i++) {
        EXPECT_EQ(ReadUint16LE(p + nLookup + 2 * i), aLookup[i]) << i;
    }

    CBamWriter::SLayout layout;
    ASSERT_TRUE(bam.GetLayout(layout, sError));
    EXPECT_EQ(layout.nPaletteOffset, nPalette);
    EXPECT_EQ(layout.aFrameOffsets[1], nData1);
    EXPECT_EQ(layout.nSize, out.Size());
}

TEST(CBamWriterTest, EncodesRunsOfTheCompressedIndexOnly)
{
    struct Case {
        const char* pszName;
        std::vector<BYTE> aPixels;
        std::vector<BYTE> aCoded;
    };
    // The count byte holds the length less one, so it reaches 256 pixels: 300 split into 256 and
    // 44, stored as 255 and 43. A lone pixel of the index still needs its count 0, which makes it
    // grow to two bytes.
    std::vector<BYTE> a300(300, 0x0F);
    const Case aCases[] = {
        { "single pixel of the index", { 1, 0x0F, 2 }, { 1, 0x0F, 0, 2 } },
        { "no index", { 1, 2, 3 }, { 1, 2, 3 } },
        { "run of 300 splits at 256", a300, { 0x0F, 255, 0x0F, 43 } },
        { "run at the end", { 5, 0x0F, 0x0F }, { 5, 0x0F, 1 } },
    };
    for (const Case& c : aCases) {
        std::vector<BYTE> aOut;
        CBamWriter::EncodeRle(c.aPixels.data(), static_cast<DWORD>(c.aPixels.size()), 0x0F, aOut);
        EXPECT_EQ(aOut, c.aCoded) << c.pszName;
    }
}

TEST(CBamWriterTest, TwoHundredFiftySixSequencesStoreCountZero)
{
    CBamWriter bam;
    std::string sError;
    BYTE nPixel = 1;
    ASSERT_TRUE(bam.AddPlainFrame(1, 1, 0, 0, &nPixel, nullptr, sError));
    for (int i = 0; i < 256; i++) {
        ASSERT_TRUE(bam.AddSequence({ 0 }, sError));
    }
    // The refused sequence must leave the writer usable: the file written next still holds 256
    // sequences, whose count wraps to 0 in one byte.
    EXPECT_FALSE(bam.AddSequence({ 0 }, sError)) << "257 sequences do not fit the count byte";
    CWriteStream out;
    ASSERT_TRUE(bam.Write(out, sError)) << sError;
    EXPECT_EQ(out.Data()[10], 0);
    // The sequence table starts after the 24-byte header and one frame entry of 12; the 2 skips
    // the count of the last sequence.
    EXPECT_EQ(ReadUint16LE(out.Data() + 24 + 12 + 4 * 255 + 2), 255) << "sequence 255 starts at lookup 255";
}

TEST(CBamWriterTest, HeaderOnlyAndCompressedForms)
{
    std::string sError;
    CBamWriter bam;
    MakeSprite(bam);
    CWriteStream plain, packed;
    ASSERT_TRUE(bam.Write(plain, sError));
    ASSERT_TRUE(bam.WriteCompressed(packed, sError)) << sError;
    EXPECT_EQ(memcmp(packed.Data(), "BAMCV1  ", 8), 0);
    EXPECT_EQ(ReadUint32LE(packed.Data() + 8), plain.Size());
    std::vector<BYTE> aInflated(plain.Size());
    // zlib takes the room in the buffer through n and gives back the real length; the packed data
    // starts at 12, after the signature and the unpacked size.
    uLongf n = plain.Size();
    ASSERT_EQ(uncompress(aInflated.data(), &n, packed.Data() + 12, packed.Size() - 12), Z_OK);
    EXPECT_EQ(std::vector<BYTE>(aInflated.begin(), aInflated.begin() + n), plain.Buffer());

    // Set only after both full forms are written, since it changes what Write gives from here on.
    bam.SetHeaderOnly(TRUE);
    CWriteStream bah;
    ASSERT_TRUE(bam.Write(bah, sError));
    EXPECT_EQ(memcmp(bah.Data(), "BAH V1  ", 8), 0);
    // 24 for the header, 36 for three frames, 8 for two sequences and 8 for four lookup entries
    // make 76 bytes.
    EXPECT_EQ(bah.Size(), 24u + 3 * 12 + 2 * 4 + 4 * 2) << "tables only: no palette, no pixels";
}
