// Tests of the bitmap kind: parsing of 4-, 8- and 24-bit bitmaps, the pixel and size queries
// (rows counted from the top), the doubled picture in the video object's shared buffer, the
// bitmaps that do not parse, and the clearing at the last release.
#include "ForkDeathTests.h"
#include "CResBitmap.h"

#include <gtest/gtest.h>

#include <csignal>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include <unistd.h>

#include "CBitmapWriter.h"
#include "CDeathLogFolder.h"
#include "CDimm.h"
#include "CDimmFixture.h"
#include "CKeyTable.h"
#include "CTessel.h"
#include "CVideo.h"
#include "afx/CSize.h"
#include "stream/ByteOrder.h"
#include "stream/CWriteStream.h"

namespace {

// Feeds bitmaps made in memory to CResBitmap and checks what it answers. The helpers build 4-, 8-
// and 24-bit files from pixels given top row first. AddBitmap stores such a file in the override
// folder, enters it in the key table and fetches the object, while CPlacedBitmap hands the bytes
// over directly and so has no key entry. A test then calls Demand, queries the bitmap and calls
// Release. The doubled pictures share one buffer in the video object, which remembers the resource
// it was last decoded for; several tests depend on that memory.
const WORD TYPE_BMP = 1;

// 256 colours as red, green, blue: entry i = (i, 255 - i, 3i).
std::vector<BYTE> Palette256()
{
    std::vector<BYTE> a(768);
    for (int i = 0; i < 256; i++) {
        a[3 * i] = static_cast<BYTE>(i);
        a[3 * i + 1] = static_cast<BYTE>(255 - i);
        // The blue value is kept modulo 256: entry 100 gives 300 - 256 = 44.
        a[3 * i + 2] = static_cast<BYTE>(3 * i);
    }
    return a;
}

// An 8-bit bitmap of the given pixels (top row first).
std::vector<BYTE> Bitmap8(DWORD w, DWORD h, const std::vector<BYTE>& aPixels)
{
    CWriteStream out;
    std::string sError;
    const std::vector<BYTE> aPalette = Palette256();
    EXPECT_TRUE(CBitmapWriter::Write8(w, h, aPalette.data(), aPixels.data(), out, sError)) << sError;
    return out.Buffer();
}

// A 24-bit bitmap; aPixels holds red, green, blue triples (top row first).
std::vector<BYTE> Bitmap24(DWORD w, DWORD h, const std::vector<BYTE>& aPixels)
{
    CWriteStream out;
    std::string sError;
    EXPECT_TRUE(CBitmapWriter::Write24(w, h, aPixels.data(), out, sError)) << sError;
    return out.Buffer();
}

std::vector<BYTE> Bitmap4(DWORD w, DWORD h, const std::vector<BYTE>& aPixels)
{
    // Sixteen entries of three bytes. The largest value is 47 * 5 = 235, so no two bytes are
    // equal.
    std::vector<BYTE> aPalette(48);
    for (int i = 0; i < 48; i++) {
        aPalette[i] = static_cast<BYTE>(i * 5);
    }
    CWriteStream out;
    std::string sError;
    EXPECT_TRUE(CBitmapWriter::Write4(w, h, aPalette.data(), aPixels.data(), out, sError)) << sError;
    return out.Buffer();
}

// The 3 x 2 pictures of the tables: pixel values 1 2 3 / 4 5 6, and 18 colour bytes.
const std::vector<BYTE> PIXELS_3X2 = { 1, 2, 3, 4, 5, 6 };
std::vector<BYTE> Colours3x2()
{
    std::vector<BYTE> a(18);
    for (int i = 0; i < 18; i++) {
        // The 18 values run from 16 to 135 without repeating, so a swapped channel, pixel or row
        // gives a wrong number.
        a[i] = static_cast<BYTE>(0x10 + 7 * i);
    }
    return a;
}

// The stored rows of a bitmap file (no checks: for files the writer made).
const BYTE* StoredRows(const std::vector<BYTE>& aFile)
{
    // The position comes from the file's own header. Rows are stored bottom first, so the result
    // points to the picture's last row.
    return aFile.data() + ReadUint32LE(aFile.data() + CBitmapWriter::OFFSET_PIXELS);
}

// A bitmap object without key entry holding the given bytes, parsed as the game's own loaders
// do for bytes they place themselves.
class CPlacedBitmap : public CResBitmap {
public:
    explicit CPlacedBitmap(const std::vector<BYTE>& aBytes)
    {
        m_pData = new BYTE[aBytes.size()];
        memcpy(m_pData, aBytes.data(), aBytes.size());
        m_nResSizeFile = static_cast<DWORD>(aBytes.size());
        m_nResSizeActual = static_cast<DWORD>(aBytes.size());
        // Comes last because the parse needs the bytes and both sizes in place. This class has no
        // destructor of its own, so the array stays with the base class's m_pData.
        Reparse();
    }
};

} // namespace

class CResBitmapTest : public CDimmFixture {
protected:
    // Writes the bytes as hd0:\override\NAME.BMP, lists them in the key and answers the object.
    CResBitmap* AddBitmap(const char* szName, const std::vector<BYTE>& aBytes)
    {
        EXPECT_TRUE(WriteFile(std::string("hd0:\\override\\") + szName + ".BMP", aBytes));
        // The file is written before the name is listed, and the name is listed before the object
        // is requested by it. The object is then remembered for TearDown.
        Dimm().GetKeyTable()->AddKey(CResRef(szName), TYPE_BMP, KEYTABLE_LOOSE_FILE_ID(0));
        CRes* pRes = Dimm().GetResObject(CResRef(szName), TYPE_BMP);
        EXPECT_NE(dynamic_cast<CResBitmap*>(pRes), nullptr);
        m_aObjects.push_back(pRes);
        return static_cast<CResBitmap*>(pRes);
    }

    void TearDown() override
    {
        // The objects go back while the resource manager still exists; the base TearDown follows.
        for (CRes* pRes : m_aObjects) {
            Dimm().ReleaseResObject(pRes);
        }
        m_aObjects.clear();
        CDimmFixture::TearDown();
    }

    CVideo& Video() { return Tessel().cVideo; }

    std::vector<CRes*> m_aObjects;
};

TEST_F(CResBitmapTest, EightBitsWithoutColourCountAnswersTheTableOf256)
{
    std::vector<BYTE> aFile = Bitmap8(3, 2, PIXELS_3X2);
    // A colour count of 0 in the header stands for the full table of the bit depth, here 256
    // entries.
    WriteUint32LE(aFile.data() + CBitmapWriter::OFFSET_COLORS_USED, 0);
    CResBitmap* pBitmap = AddBitmap("BMP8", aFile);
    ASSERT_NE(pBitmap->Demand(), nullptr);

    EXPECT_EQ(pBitmap->GetBitCount(), 8);
    EXPECT_EQ(pBitmap->GetColorCount(), 256);
    EXPECT_EQ(pBitmap->m_nRowDwords, 1) << "rows of 4 bytes";
    // The palette follows the 14-byte file header and the 40-byte info header. Its 256 entries of
    // 4 bytes put the pixels at 54 + 1024.
    EXPECT_EQ(pBitmap->GetPalette(), pBitmap->m_pData + 54);
    ASSERT_NE(pBitmap->m_pInfoHeader, nullptr);
    EXPECT_EQ(pBitmap->m_pInfoHeader->biWidth, 3);
    EXPECT_EQ(pBitmap->m_pFileHeader->bfOffBits, 54u + 1024u);
    CSize size;
    pBitmap->GetImageSize(size, TRUE);
    EXPECT_EQ(size.cx, 6);
    EXPECT_EQ(size.cy, 4);
    pBitmap->GetImageSize(size, FALSE);
    EXPECT_EQ(size.cx, 3);
    EXPECT_EQ(size.cy, 2);

    // Rows from the top: (x, y) is value 1 + x + 3y.
    const struct {
        int x, y;
        BOOL bDouble;
        BYTE nExpected;
    } cases[] = {
        { 0, 0, FALSE, 1 },
        { 2, 0, FALSE, 3 },
        { 0, 1, FALSE, 4 },
        { 2, 1, FALSE, 6 },
        { 4, 2, TRUE, 6 }, // pixel (2, 1)
        { 5, 3, TRUE, 6 },
        { 1, 1, TRUE, 1 },
        { 2, 0, TRUE, 2 },
        { 3, 0, FALSE, 0 },
        { 0, 2, FALSE, 0 }, // outside
        { 6, 0, TRUE, 0 },
        { 0, 4, TRUE, 0 },
        { -1, 0, FALSE, 0 },
        { 0, -1, TRUE, 0 },
    };
    const std::vector<BYTE> aPalette = Palette256();
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.x << ", " << c.y << ", " << c.bDouble);
        EXPECT_EQ(pBitmap->GetPixelIndex(c.x, c.y, c.bDouble), c.nExpected);
        // The starting 9s match no colour expected here, so a call that answers TRUE without
        // filling the colour is noticed. Positions outside get the colour of entry 0.
        RGBQUAD colour = { 9, 9, 9, 9 };
        ASSERT_TRUE(pBitmap->GetPixelColor(c.x, c.y, colour, c.bDouble));
        EXPECT_EQ(colour.rgbRed, aPalette[3 * c.nExpected]);
        EXPECT_EQ(colour.rgbGreen, aPalette[3 * c.nExpected + 1]);
        EXPECT_EQ(colour.rgbBlue, aPalette[3 * c.nExpected + 2]);
    }
    pBitmap->Release();
}

TEST_F(CResBitmapTest, FourBitsReadsNibblesAndIgnoresDoubling)
{
    const std::vector<BYTE> aFile = Bitmap4(6, 1, { 1, 2, 3, 4, 5, 6 });
    // Two pixels share a byte, the left one in the high nibble. Six pixels take 3 bytes, and a
    // zero byte pads the row to 4.
    ASSERT_EQ(std::vector<BYTE>(StoredRows(aFile), StoredRows(aFile) + 4),
        (std::vector<BYTE> { 0x12, 0x34, 0x56, 0x00 }));
    CResBitmap* pBitmap = AddBitmap("BMP4", aFile);
    ASSERT_NE(pBitmap->Demand(), nullptr);

    EXPECT_EQ(pBitmap->GetBitCount(), 4);
    EXPECT_EQ(pBitmap->GetColorCount(), 16);
    EXPECT_EQ(pBitmap->GetPixelIndex(5, 0, FALSE), 6) << "low nibble of byte 2";
    EXPECT_EQ(pBitmap->GetPixelIndex(4, 0, FALSE), 5) << "high nibble of byte 2";
    // Halving would lead to pixel 2, whose value is 3; a 4-bit bitmap takes the coordinates as
    // they are even when doubling is asked for.
    EXPECT_EQ(pBitmap->GetPixelIndex(5, 0, TRUE), 6) << "not halved";
    EXPECT_EQ(pBitmap->GetPixelIndex(6, 0, FALSE), 0);
    CSize size;
    pBitmap->GetImageSize(size, TRUE);
    EXPECT_EQ(size.cx, 6);
    EXPECT_EQ(size.cy, 1);
    EXPECT_EQ(pBitmap->GetPixelData(TRUE), pBitmap->GetPixelData(FALSE)) << "the stored rows";
    EXPECT_EQ(pBitmap->GetPixelData(FALSE), pBitmap->m_pData + ReadUint32LE(aFile.data() + 10));
    RGBQUAD colour = {};
    ASSERT_TRUE(pBitmap->GetPixelColor(3, 0, colour, FALSE));
    // Pixel 3 has value 4, and that entry's bytes begin at 4 * 3 = 12. Its blue is byte 14, so 14
    // * 5 = 70.
    EXPECT_EQ(colour.rgbBlue, 4 * 3 * 5 + 2 * 5) << "entry 4, its blue (red, green, blue given)";
    pBitmap->Release();
}

TEST_F(CResBitmapTest, TwentyFourBitsHasNoPaletteAndReadsTheBottomFileRowForTheLastRow)
{
    const std::vector<BYTE> aFile = Bitmap24(3, 2, Colours3x2());
    CResBitmap* pBitmap = AddBitmap("BMP24", aFile);
    ASSERT_NE(pBitmap->Demand(), nullptr);

    EXPECT_EQ(pBitmap->GetBitCount(), 24);
    EXPECT_EQ(pBitmap->GetColorCount(), -1);
    EXPECT_EQ(pBitmap->GetPalette(), nullptr);
    EXPECT_EQ(pBitmap->m_nColors, -1);
    EXPECT_EQ(pBitmap->m_nRowDwords, 3) << "9 bytes padded to 12";
    // Without a palette there is no index to give, so the answer is 0 even inside the picture.
    EXPECT_EQ(pBitmap->GetPixelIndex(1, 1, FALSE), 0);

    const BYTE* pBottom = StoredRows(aFile);
    RGBQUAD colour = {};
    ASSERT_TRUE(pBitmap->GetPixelColor(2, 1, colour, FALSE));
    // Row 1 is the last row and therefore the first one stored. Pixel 2 begins at byte 2 * 3 = 6,
    // in the order blue, green, red.
    EXPECT_EQ(colour.rgbBlue, pBottom[6]);
    EXPECT_EQ(colour.rgbGreen, pBottom[7]);
    EXPECT_EQ(colour.rgbRed, pBottom[8]);
    // Doubled coordinates are halved: (1, 0) of the doubled picture is pixel (0, 0), the top
    // row, which is the second stored row.
    ASSERT_TRUE(pBitmap->GetPixelColor(1, 0, colour, TRUE));
    // A stored row takes 12 bytes with its padding, so the second one starts at byte 12.
    EXPECT_EQ(colour.rgbBlue, pBottom[12]);
    EXPECT_EQ(colour.rgbRed, pBottom[14]);
    pBitmap->Release();
}

// The doubled picture against a naive reference: stored row r of the output is stored row r / 2
// of the source, pixel c is source pixel c / 2.
TEST_F(CResBitmapTest, DoubledPictureRepeatsEveryPixelAndRowBottomRowFirst)
{
    // The last number is the doubled row padded to a multiple of 4: 6 bytes become 8, 18 become 20
    // and 10 become 12. The names differ because the shared buffer is remembered by resource name.
    const struct {
        const char* szName;
        std::vector<BYTE> aFile;
        DWORD nPixelBytes;
        DWORD nOutRow;
    } cases[] = {
        { "DBL8", Bitmap8(3, 2, PIXELS_3X2), 1, 8 },
        { "DBL24", Bitmap24(3, 2, Colours3x2()), 3, 20 },
        { "DBL8W", Bitmap8(5, 3, { 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15 }), 1, 12 },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.szName);
        CResBitmap* pBitmap = AddBitmap(c.szName, c.aFile);
        ASSERT_NE(pBitmap->Demand(), nullptr);
        const LONG w = pBitmap->m_pInfoHeader->biWidth;
        const LONG h = pBitmap->m_pInfoHeader->biHeight;
        const DWORD nSrcRow = 4 * pBitmap->m_nRowDwords;
        const BYTE* pOut = pBitmap->GetPixelData(TRUE);
        ASSERT_NE(pOut, nullptr);
        EXPECT_EQ(pOut, Video().m_doubleSizeData);
        // A lower bound is enough here, as the buffer is shared and may be larger than this
        // picture needs.
        EXPECT_GE(Video().m_nDoubleSizeDataSize, c.nOutRow * 2 * h);
        const BYTE* pSrc = StoredRows(c.aFile);
        for (LONG r = 0; r < 2 * h; r++) {
            for (DWORD b = 0; b < 2 * w * c.nPixelBytes; b++) {
                // For the 24-bit case, output byte 10 belongs to output pixel 3 and so to source
                // pixel 1. With 10 % 3 = 1 it must equal byte 4 of the source row. Padding bytes
                // lie past the loop's end and are not compared.
                const DWORD nPixel = b / c.nPixelBytes;
                const BYTE nExpected
                    = pSrc[(r / 2) * nSrcRow + (nPixel / 2) * c.nPixelBytes + b % c.nPixelBytes];
                ASSERT_EQ(pOut[r * c.nOutRow + b], nExpected) << "row " << r << " byte " << b;
            }
        }
        pBitmap->Release();
    }
}

TEST_F(CResBitmapTest, DoubledPictureOfAKeyedBitmapIsDecodedOnce)
{
    CResBitmap* pFirst = AddBitmap("ONCE1", Bitmap8(3, 2, PIXELS_3X2));
    CResBitmap* pSecond = AddBitmap("ONCE2", Bitmap8(3, 2, { 9, 8, 7, 6, 5, 4 }));
    ASSERT_NE(pFirst->Demand(), nullptr);
    ASSERT_NE(pSecond->Demand(), nullptr);

    BYTE* pOut = pFirst->GetPixelData(TRUE);
    ASSERT_NE(pOut, nullptr);
    EXPECT_TRUE(Video().m_decodedResRef == "ONCE1");
    EXPECT_EQ(Video().m_nDecodedResType, TYPE_BMP);
    EXPECT_EQ(Video().m_nDecodedFrame, 0u);
    EXPECT_EQ(pOut[0], 4) << "bottom row first";
    // Writing into the buffer marks it: a second decode would put the 4 back, so finding 0xEE
    // afterwards proves the buffer was reused.
    pOut[0] = 0xEE;
    EXPECT_EQ(pFirst->GetPixelData(TRUE)[0], 0xEE) << "the buffer as it is";
    // Another bitmap, then the first again: decoded afresh.
    EXPECT_EQ(pSecond->GetPixelData(TRUE)[0], 6);
    // The second bitmap has taken over the buffer, so the first is decoded again and the 0xEE is
    // gone.
    EXPECT_EQ(pFirst->GetPixelData(TRUE)[0], 4);
    pFirst->Release();
    pSecond->Release();
}

TEST_F(CResBitmapTest, BitmapsWithoutKeyEntryAreDecodedEveryTime)
{
    // Neither bitmap has a name, so both leave the same empty name and type 0xFFFF in the video
    // object. Reusing the buffer on such a match would show one bitmap's picture for the other.
    CPlacedBitmap first(Bitmap8(3, 2, PIXELS_3X2));
    CPlacedBitmap second(Bitmap24(3, 2, Colours3x2()));
    ASSERT_TRUE(first.m_bParsed);
    ASSERT_TRUE(second.m_bParsed);
    const BYTE* pSecondRows = second.m_pPixels;

    for (int nRound = 0; nRound < 2; nRound++) {
        SCOPED_TRACE(nRound);
        BYTE* pOut = first.GetPixelData(TRUE);
        ASSERT_NE(pOut, nullptr);
        EXPECT_EQ(pOut[0], 4);
        EXPECT_TRUE(Video().m_decodedResRef.IsEmpty());
        EXPECT_EQ(Video().m_nDecodedResType, 0xFFFF);
        pOut[0] = 0xEE;
        EXPECT_EQ(first.GetPixelData(TRUE)[0], 4) << "decoded again";
        pOut = second.GetPixelData(TRUE);
        ASSERT_NE(pOut, nullptr);
        EXPECT_EQ(pOut[0], pSecondRows[0]);
        // Byte 3 begins the second output pixel, a repeat of the first. The row of 18 bytes is
        // padded to 20, so byte 20 begins the repeated row.
        EXPECT_EQ(pOut[3], pSecondRows[0]);
        EXPECT_EQ(pOut[20], pSecondRows[0]) << "second output row";
        // An empty buffer carries the same key as a bitmap without entry: still decoded.
        Video().FreeDoubleSizeData();
    }
}

TEST_F(CResBitmapTest, BitmapsThatDoNotParse)
{
    const std::vector<BYTE> aGood = Bitmap8(3, 2, PIXELS_3X2);
    // Each call patches a fresh copy of the good file, so a case carries one defect. The byte
    // count picks a 16-bit or 32-bit write, so that a 2-byte field does not spill into the next
    // one.
    auto patched = [&](DWORD nOffset, DWORD nValue, int nBytes) {
        std::vector<BYTE> a = aGood;
        if (nBytes == 2) {
            WriteUint16LE(a.data() + nOffset, static_cast<WORD>(nValue));
        } else {
            WriteUint32LE(a.data() + nOffset, nValue);
        }
        return a;
    };
    std::vector<BYTE> aBX = aGood;
    aBX[1] = 'X';
    std::vector<BYTE> aRowsPastEnd = aGood;
    // The last row now lacks one byte. ROWSOFF tests the same limit from the other end: the two
    // rows need 8 bytes, and the shifted offset leaves 7.
    aRowsPastEnd.resize(aGood.size() - 1);
    std::vector<BYTE> aShortTable = aGood;
    // The 256 entries need 1024 bytes after the headers, and 1000 are there.
    aShortTable.resize(54 + 1000);
    const struct {
        const char* szName;
        std::vector<BYTE> aFile;
    } cases[] = {
        { "COMPR1", patched(CBitmapWriter::OFFSET_COMPRESSION, 1, 4) },
        { "BITS16", patched(CBitmapWriter::OFFSET_BITS, 16, 2) },
        { "BX", aBX },
        { "NEGHIGH", patched(CBitmapWriter::OFFSET_HEIGHT, static_cast<DWORD>(-2), 4) },
        { "ZEROWIDE", patched(CBitmapWriter::OFFSET_WIDTH, 0, 4) },
        { "ROWSEND", aRowsPastEnd },
        { "ROWSOFF", patched(CBitmapWriter::OFFSET_PIXELS, static_cast<DWORD>(aGood.size()) - 7, 4) },
        { "HUGEWIDE", patched(CBitmapWriter::OFFSET_WIDTH, 0x7FFFFFFF, 4) },
        { "SHORTTAB", aShortTable },
        { "HEADER53", std::vector<BYTE>(aGood.begin(), aGood.begin() + 53) },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.szName);
        CResBitmap* pBitmap = AddBitmap(c.szName, c.aFile);
        EXPECT_EQ(pBitmap->Demand(), nullptr);
        EXPECT_FALSE(pBitmap->m_bParsed);
        EXPECT_EQ(pBitmap->m_pFileHeader, nullptr);
        EXPECT_EQ(pBitmap->m_pInfoHeader, nullptr);
        EXPECT_EQ(pBitmap->GetBitCount(), -1);
        EXPECT_EQ(pBitmap->GetPixelData(TRUE), nullptr);
        RGBQUAD colour = {};
        EXPECT_FALSE(pBitmap->GetPixelColor(0, 0, colour, FALSE));
        // Release is called although Demand answered null.
        pBitmap->Release();
    }
}

TEST_F(CResBitmapTest, LastReleaseClearsTheParseAndReparseRestoresIt)
{
    CResBitmap* pBitmap = AddBitmap("CLEARS", Bitmap8(3, 2, PIXELS_3X2));
    ASSERT_NE(pBitmap->Demand(), nullptr);
    // Two demands need two releases. The parse must survive the first release and go with the
    // second.
    ASSERT_NE(pBitmap->Demand(), nullptr);
    pBitmap->Release();
    EXPECT_EQ(pBitmap->GetBitCount(), 8) << "one demand left";
    pBitmap->Release();
    EXPECT_EQ(pBitmap->GetBitCount(), -1);
    EXPECT_EQ(pBitmap->GetColorCount(), -1);
    EXPECT_EQ(pBitmap->GetPalette(), nullptr);
    EXPECT_EQ(pBitmap->m_pInfoHeader, nullptr);
    // The size starts at 7 by 7 to show that an unparsed bitmap writes 0 by 0 and does not leave
    // the caller's value alone.
    CSize size(7, 7);
    pBitmap->GetImageSize(size, FALSE);
    EXPECT_EQ(size.cx, 0);
    EXPECT_EQ(size.cy, 0);
    EXPECT_EQ(pBitmap->GetPixelIndex(0, 0, FALSE), 0);

    // Bytes placed by hand parse again; ClearParse forgets the headers.
    ASSERT_NE(pBitmap->Demand(), nullptr);
    EXPECT_TRUE(pBitmap->Reparse());
    EXPECT_EQ(pBitmap->GetPixelIndex(0, 0, FALSE), 1);
    // Forgets the parse while the demand is still held, so the last Release below runs on an
    // unparsed bitmap.
    pBitmap->ClearParse();
    EXPECT_FALSE(pBitmap->m_bParsed);
    EXPECT_EQ(pBitmap->m_pFileHeader, nullptr);
    EXPECT_EQ(pBitmap->GetBitCount(), -1);
    pBitmap->Release();
}

using CResBitmapDeathTest = CResBitmapTest;

TEST_F(CResBitmapDeathTest, TwentyFourBitPixelOutsideThePictureIsAnAssertion)
{
    const CForkDeathTests forkDeathTests;
    // An 8-bit bitmap answers index 0 for such positions, but at 24 bits they end in an assertion.
    // The doubled limits are 6 by 4, so row 4 is the first one outside. A doubled -1 must be
    // caught as well, although -1 / 2 would give 0.
    const struct {
        int x, y;
        BOOL bDouble;
    } cases[] = { { 3, 0, FALSE }, { 0, 2, FALSE }, { -1, 0, FALSE }, { 0, 4, TRUE }, { -1, 0, TRUE } };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.x << ", " << c.y << ", " << c.bDouble);
        CDeathLogFolder logs("TAVREL_CRESBITMAP_DEATH_DIR");
        // The bitmap is created inside the child, so the parent's object list stays empty and its
        // TearDown has nothing to release for these cases.
        EXPECT_EXIT(
            {
                logs.OpenLogs();
                CResBitmap* pBitmap = AddBitmap("OUTSIDE", Bitmap24(3, 2, Colours3x2()));
                if (pBitmap->Demand() != nullptr) {
                    RGBQUAD colour = {};
                    pBitmap->GetPixelColor(c.x, c.y, colour, c.bDouble);
                }
                fprintf(stderr, "no assertion\n");
                _exit(0);
            },
            ::testing::KilledBySignal(SIGABRT), "");
        if (logs.IsParent()) {
            EXPECT_NE(logs.ErrorLog().find("File: CResBitmap.cpp"), std::string::npos) << logs.ErrorLog();
            // The text is the condition as written in the class's source, so rewording it there
            // means changing it here.
            EXPECT_NE(logs.ErrorLog().find("Exp: !(x >= nWidth || x < 0 || y >= nHeight || y < 0)"),
                std::string::npos)
                << logs.ErrorLog();
        }
    }
}
