/*
 * Compresses a plain archive with CCompressedBiffWriter, unpacks the result block by block with
 * zlib and compares it with the input. The output is a 12-byte header, holding the signature and
 * the unpacked size, and then blocks that each state their unpacked and packed sizes. There is no
 * block count, so a reader goes on until the file ends.
 */
#include "CCompressedBiffWriter.h"
#include "CBiffWriter.h"
#include "stream/CReadStream.h"
#include "stream/CWriteStream.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>
#include <zlib.h>

namespace {

// A plain archive of about 10,000 bytes with content that is not all alike.
std::vector<BYTE> MakePlainArchive()
{
    CBiffWriter biff;
    std::string sError;
    std::vector<BYTE> aFile(10000);
    DWORD x = 12345;
    for (BYTE& b : aFile) {
        // A fixed seed makes each call return the same bytes. The letter is taken from the upper
        // bits, because the low bits of such a generator repeat after a short cycle.
        x = x * 1103515245u + 12345u;
        b = static_cast<BYTE>((x >> 16) % 16 + 'a');
    }
    biff.AddFile(1012, aFile.data(), static_cast<DWORD>(aFile.size()), nullptr, sError);
    CWriteStream out;
    biff.Write(out, sError);
    return out.Buffer();
}

} // namespace

TEST(CCompressedBiffWriterTest, WritesHeaderAndZlibBlocksThatInflateToThePlainArchive)
{
    std::vector<BYTE> aPlain = MakePlainArchive();
    ASSERT_EQ(aPlain.size(), 20u + 16 + 10000);

    CCompressedBiffWriter writer(4096, 9);
    CWriteStream out;
    std::string sError;
    ASSERT_TRUE(writer.Write(aPlain.data(), static_cast<DWORD>(aPlain.size()), out, sError)) << sError;

    CReadStream s(out.Data(), out.Size());
    char aSig[8];
    s.ReadBytes(aSig, 8);
    EXPECT_EQ(memcmp(aSig, "BIFCV1.0", 8), 0);
    EXPECT_EQ(s.ReadUint32LE(), aPlain.size());

    // Blocks until the end of the file: uncompressed size, compressed size, zlib stream.
    const DWORD aExpected[] = { 4096, 4096, 10036 - 8192 };
    std::vector<BYTE> aInflated;
    int nBlocks = 0;
    while (s.Remaining() > 0) {
        // Stops before a fourth block could index past the three expected sizes.
        ASSERT_LT(nBlocks, 3);
        DWORD nUnpacked = s.ReadUint32LE();
        DWORD nPacked = s.ReadUint32LE();
        EXPECT_EQ(nUnpacked, aExpected[nBlocks]);
        const BYTE* p = s.ReadSpan(nPacked);
        ASSERT_NE(p, nullptr) << "block " << nBlocks << " runs past the file";
        EXPECT_EQ(p[0] & 0x0F, 8) << "a zlib stream (deflate method in its header)";
        std::vector<BYTE> aBlock(nUnpacked);
        // On entry this holds the room in aBlock and on return the number of bytes that uncompress
        // wrote.
        uLongf nOut = nUnpacked;
        ASSERT_EQ(uncompress(aBlock.data(), &nOut, p, nPacked), Z_OK);
        EXPECT_EQ(nOut, nUnpacked) << "inflates to exactly the block's size";
        aInflated.insert(aInflated.end(), aBlock.begin(), aBlock.end());
        nBlocks++;
    }
    EXPECT_EQ(nBlocks, 3);
    EXPECT_TRUE(s.Good());
    EXPECT_EQ(aInflated, aPlain);

    // The same input gives the same bytes.
    CWriteStream again;
    ASSERT_TRUE(writer.Write(aPlain.data(), static_cast<DWORD>(aPlain.size()), again, sError));
    EXPECT_EQ(again.Buffer(), out.Buffer());
}

TEST(CCompressedBiffWriterTest, RefusesAnythingButAPlainArchive)
{
    std::string sError;
    CWriteStream out;
    const BYTE aNotBiff[] = "KEY V1  ";
    EXPECT_FALSE(CCompressedBiffWriter().Write(aNotBiff, 8, out, sError));
    EXPECT_FALSE(CCompressedBiffWriter().Write(nullptr, 0, out, sError));
    std::vector<BYTE> aPlain = MakePlainArchive();
    // The 40 bytes start with a valid archive signature, so it is the settings that must cause the
    // refusal. The zlib levels end at 9.
    EXPECT_FALSE(CCompressedBiffWriter(0, 9).Write(aPlain.data(), 40, out, sError)) << "block size 0";
    EXPECT_FALSE(CCompressedBiffWriter(4096, 10).Write(aPlain.data(), 40, out, sError)) << "level 10";
}
