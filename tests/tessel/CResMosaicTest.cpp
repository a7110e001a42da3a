// Tests of the mosaic kind (MOS, also compressed): the block layout and its accessors, the doubled
// blocks in the video object's shared buffer, and the refusal of bad layouts and blocks.
#include "CResMosaic.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "CDimm.h"
#include "CDimmFixture.h"
#include "CMosWriter.h"
#include "CTessel.h"
#include "stream/CWriteStream.h"

namespace {

constexpr WORD TYPE_MOS = 1004;

BYTE PixelAt(DWORD x, DWORD y)
{
    return static_cast<BYTE>((x * 7 + y * 13) & 0xFF);
}

std::vector<BYTE> ResMosaicWritten(const CMosWriter& writer, BOOL bCompressed = FALSE)
{
    CWriteStream out;
    std::string sError;
    const BOOL bOk = bCompressed ? writer.WriteCompressed(out, sError) : writer.Write(out, sError);
    EXPECT_TRUE(bOk) << sError;
    return out.Buffer();
}

// A picture of w x h pixels in blocks of nBlock, pixel (x, y) = PixelAt; block n's palette has
// every byte n + 1.
CMosWriter MosWriter(WORD w, WORD h, DWORD nBlock)
{
    CMosWriter writer(w, h, nBlock);
    std::vector<BYTE> aPixels(static_cast<size_t>(w) * h);
    for (DWORD y = 0; y < h; y++) {
        for (DWORD x = 0; x < w; x++) {
            aPixels[y * w + x] = PixelAt(x, y);
        }
    }
    std::string sError;
    EXPECT_TRUE(writer.SetPicture(nullptr, aPixels.data(), sError)) << sError;
    for (DWORD n = 0; n < writer.GetBlockCount(); n++) {
        std::vector<BYTE> aPalette(1024, static_cast<BYTE>(n + 1));
        EXPECT_TRUE(writer.SetBlock(n, aPalette.data(), nullptr, sError)) << sError;
    }
    return writer;
}

void ResMosaicPut32(std::vector<BYTE>& a, size_t n, DWORD v)
{
    for (int i = 0; i < 4; i++) {
        a[n + i] = static_cast<BYTE>(v >> (8 * i));
    }
}
void ResMosaicPut16(std::vector<BYTE>& a, size_t n, WORD v)
{
    a[n] = static_cast<BYTE>(v);
    a[n + 1] = static_cast<BYTE>(v >> 8);
}

} // namespace

class CResMosaicTest : public CDimmFixture {
protected:
    void BeforeStart() override
    {
        const CMosWriter dmmos = MosWriter(150, 70, 64);
        ASSERT_TRUE(WriteFile("hd0:\\override\\DMMOS.MOS", ResMosaicWritten(dmmos)));
        ASSERT_TRUE(WriteFile("hd0:\\override\\DMMOSC.MOS", ResMosaicWritten(dmmos, TRUE)));

        const std::vector<BYTE> good = ResMosaicWritten(dmmos);
        std::vector<BYTE> a(good.begin(), good.begin() + 23);
        ASSERT_TRUE(WriteFile("hd0:\\override\\BADMHDR.MOS", a));
        a = good;
        memcpy(a.data() + 4, "V2  ", 4);
        ASSERT_TRUE(WriteFile("hd0:\\override\\BADMVER.MOS", a));
        a = good;
        ResMosaicPut16(a, 12, 0xFFFF); // 65,535 x 2 palettes cannot fit
        ASSERT_TRUE(WriteFile("hd0:\\override\\BADMCOLS.MOS", a));
        a.assign(good.begin(), good.begin() + dmmos.GetPixelDataOffset() - 1); // last offset cut
        ASSERT_TRUE(WriteFile("hd0:\\override\\BADMOFFS.MOS", a));
        a = good;
        ResMosaicPut32(a, 20, 0xFFFFFFF0); // palettes offset that wraps in 32 bits
        ASSERT_TRUE(WriteFile("hd0:\\override\\BADMWRAP.MOS", a));

        // Blocks whose pixels fall outside: block 5 points past the end, block 4 one byte short.
        a = good;
        const DWORD nPixels = static_cast<DWORD>(good.size()) - dmmos.GetPixelDataOffset();
        ResMosaicPut32(a, dmmos.GetBlockOffsetsOffset() + 5 * 4, nPixels + 1);
        ResMosaicPut32(a, dmmos.GetBlockOffsetsOffset() + 4 * 4, nPixels - 383);
        ASSERT_TRUE(WriteFile("hd0:\\override\\BADMBLK.MOS", a));

        // A hostile block size on a 2 x 2 picture of one block.
        a = ResMosaicWritten(MosWriter(2, 2, 2));
        ResMosaicPut32(a, 16, 0xFFFF);
        ASSERT_TRUE(WriteFile("hd0:\\override\\HUGEBS.MOS", a));

        // 24 x 8 in blocks of 8, then the width cut to 10: the header's 3 columns are not the
        // width's 2 (block 2 would be -6 wide), so the parse refuses it.
        a = ResMosaicWritten(MosWriter(24, 8, 8));
        ResMosaicPut16(a, 8, 10);
        ASSERT_TRUE(WriteFile("hd0:\\override\\NARROW.MOS", a));
        // The header's rows not those of the height; a block size of 0.
        a = good;
        ResMosaicPut16(a, 14, 3);
        ASSERT_TRUE(WriteFile("hd0:\\override\\BADMROWS.MOS", a));
        a = good;
        ResMosaicPut32(a, 16, 0x10000); // only the low 16 bits count: 0
        ASSERT_TRUE(WriteFile("hd0:\\override\\BADMBS0.MOS", a));
    }

    void TearDown() override
    {
        if (m_pTessel != nullptr) {
            Tessel().cVideo.FreeDoubleSizeData();
        }
        CDimmFixture::TearDown();
    }

    CResMosaic* Mosaic(const char* szName)
    {
        return dynamic_cast<CResMosaic*>(Dimm().GetResObject(szName, TYPE_MOS));
    }

    CVideo& Video() { return Tessel().cVideo; }

    void CheckDmmos(const char* szName)
    {
        SCOPED_TRACE(szName);
        CResMosaic* pMos = Mosaic(szName);
        ASSERT_NE(pMos, nullptr);
        EXPECT_TRUE(pMos->m_bCompressible);
        const BYTE* pData = static_cast<const BYTE*>(pMos->Demand());
        ASSERT_NE(pData, nullptr);
        EXPECT_EQ(pMos->GetColumns(), 3);
        EXPECT_EQ(pMos->GetRows(), 2);
        EXPECT_EQ(pMos->m_pTileData - pData, 6192);
        EXPECT_EQ(pMos->GetTileData(0, FALSE), pData + 6192);

        const DWORD aSizes[6] = { 4096, 4096, 1408, 384, 384, 132 };
        const DWORD aWidths[6] = { 64, 64, 22, 64, 64, 22 };
        DWORD nOffset = 0;
        for (DWORD n = 0; n < 6; n++) {
            SCOPED_TRACE(n);
            DWORD w;
            DWORD h;
            ASSERT_TRUE(pMos->GetBlockExtent(n, w, h));
            EXPECT_EQ(w * h, aSizes[n]);
            EXPECT_EQ(w, aWidths[n]);
            const BYTE* pBlock = pMos->GetTileData(n, FALSE);
            ASSERT_NE(pBlock, nullptr);
            EXPECT_EQ(pBlock, pData + 6192 + nOffset);
            nOffset += aSizes[n];
            // The block's top-left and bottom-right pixels are the picture's.
            const DWORD x0 = (n % 3) * 64;
            const DWORD y0 = (n / 3) * 64;
            EXPECT_EQ(pBlock[0], PixelAt(x0, y0));
            EXPECT_EQ(pBlock[w * h - 1], PixelAt(x0 + w - 1, y0 + h - 1));
            const RGBQUAD* pPalette = pMos->GetPalette(n);
            ASSERT_NE(pPalette, nullptr);
            EXPECT_EQ(pPalette, pMos->m_pPalettes + 256 * n);
            EXPECT_EQ(pPalette[255].rgbRed, n + 1);
        }
        EXPECT_EQ(pMos->GetTileData(6, FALSE), nullptr);
        EXPECT_EQ(pMos->GetTileData(6, TRUE), nullptr);
        EXPECT_EQ(pMos->GetPalette(6), nullptr);
        EXPECT_EQ(pMos->GetWidth(FALSE), 150);
        EXPECT_EQ(pMos->GetHeight(FALSE), 70);
        EXPECT_EQ(pMos->GetBlockSize(FALSE), 64);
        EXPECT_EQ(pMos->GetWidth(TRUE), 300);
        EXPECT_EQ(pMos->GetHeight(TRUE), 140);
        EXPECT_EQ(pMos->GetBlockSize(TRUE), 128);

        // Block 5 doubled: 44 x 12 bytes, rows of 44, every pixel a 2 x 2 block. The buffer
        // grows to what is written.
        Video().FreeDoubleSizeData();
        const BYTE* pOut = pMos->GetTileData(5, TRUE);
        ASSERT_NE(pOut, nullptr);
        EXPECT_EQ(pOut, Video().m_doubleSizeData);
        EXPECT_EQ(Video().m_nDoubleSizeDataSize, 528u);
        DWORD w;
        DWORD h;
        ASSERT_TRUE(pMos->GetBlockExtent(5, w, h, TRUE));
        EXPECT_EQ(w, 44u);
        EXPECT_EQ(h, 12u);
        for (DWORD y = 0; y < 12; y++) {
            for (DWORD x = 0; x < 44; x++) {
                ASSERT_EQ(pOut[y * 44 + x], PixelAt(128 + x / 2, 64 + y / 2)) << x << ", " << y;
            }
        }
        EXPECT_EQ(Video().m_decodedResRef, CResRef(szName));
        EXPECT_EQ(Video().m_nDecodedResType, TYPE_MOS);
        EXPECT_EQ(Video().m_nDecodedFrame, 5u);
        // Again: the buffer as it is. Another block, then this one: decoded afresh.
        Video().m_doubleSizeData[0] = 0xEE;
        EXPECT_EQ(pMos->GetTileData(5, TRUE), Video().m_doubleSizeData);
        EXPECT_EQ(Video().m_doubleSizeData[0], 0xEE);
        const BYTE* pOut0 = pMos->GetTileData(0, TRUE);
        ASSERT_NE(pOut0, nullptr);
        EXPECT_EQ(Video().m_nDoubleSizeDataSize, 4u * 4096);
        EXPECT_EQ(pOut0[128 * 127 + 127], PixelAt(63, 63));
        pOut = pMos->GetTileData(5, TRUE);
        EXPECT_EQ(pOut[0], PixelAt(128, 64));

        pMos->Release();
        EXPECT_FALSE(pMos->m_bParsed);
        EXPECT_EQ(pMos->GetTileData(0, FALSE), nullptr);
        EXPECT_EQ(pMos->GetPalette(0), nullptr);
        EXPECT_EQ(pMos->GetWidth(FALSE), 0);
        Dimm().ReleaseResObject(pMos);
    }
};

TEST_F(CResMosaicTest, DmmosAnswersItsTable)
{
    CheckDmmos("DMMOS");
}

TEST_F(CResMosaicTest, CompressedDmmosGivesTheSameAnswers)
{
    CheckDmmos("DMMOSC");
}

TEST_F(CResMosaicTest, BadLayoutsFailTheParse)
{
    for (const char* szName :
        { "BADMHDR", "BADMVER", "BADMCOLS", "BADMOFFS", "BADMWRAP", "NARROW", "BADMROWS", "BADMBS0" }) {
        SCOPED_TRACE(szName);
        CResMosaic* pMos = Mosaic(szName);
        ASSERT_NE(pMos, nullptr);
        EXPECT_EQ(pMos->Demand(), nullptr);
        EXPECT_FALSE(pMos->m_bParsed);
        EXPECT_EQ(pMos->GetTileData(0, FALSE), nullptr);
        EXPECT_EQ(pMos->GetPalette(0), nullptr);
        pMos->Release();
        Dimm().ReleaseResObject(pMos);
    }
}

TEST_F(CResMosaicTest, BlocksOutsideTheBytesHaveNoData)
{
    CResMosaic* pMos = Mosaic("BADMBLK");
    ASSERT_NE(pMos, nullptr);
    ASSERT_NE(pMos->Demand(), nullptr);
    for (BOOL bDouble : { FALSE, TRUE }) {
        SCOPED_TRACE(bDouble);
        EXPECT_NE(pMos->GetTileData(3, bDouble), nullptr);
        EXPECT_EQ(pMos->GetTileData(4, bDouble), nullptr);
        EXPECT_EQ(pMos->GetTileData(5, bDouble), nullptr);
        EXPECT_NE(pMos->GetPalette(5), nullptr);
    }
    pMos->Release();
    Dimm().ReleaseResObject(pMos);
}

TEST_F(CResMosaicTest, DoubledBlockGrowsTheBufferToWhatItWrites)
{
    CResMosaic* pMos = Mosaic("HUGEBS");
    ASSERT_NE(pMos, nullptr);
    ASSERT_NE(pMos->Demand(), nullptr);
    EXPECT_EQ(pMos->GetBlockSize(FALSE), 0xFFFF);
    Video().FreeDoubleSizeData();
    const BYTE* pOut = pMos->GetTileData(0, TRUE);
    ASSERT_NE(pOut, nullptr);
    EXPECT_EQ(Video().m_nDoubleSizeDataSize, 16u);
    EXPECT_EQ(pOut[0], PixelAt(0, 0));
    EXPECT_EQ(pOut[15], PixelAt(1, 1));
    pMos->Release();
    Dimm().ReleaseResObject(pMos);
}
