// The mosaic's OpenGL form on the recording table: which blocks a source rectangle draws and
// where, their texels and uploads, the pointer left alone (no present between blocks), a narrow
// last column just outside the clip, the mosaics the kind refuses, and the demand count after
// every call.
#include "Image3dFixture.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "CVidMosaic.h"
#include "MosBuilder.h"
#include "Video3d.h"

using namespace image3d;

namespace {

const RECT VID_MOSAIC3D_SCREEN = { 0, 0, 640, 480 };

LONG VidMosaic3dDemands(CVidMosaic& mosaic)
{
    return mosaic.m_cResMosaic.GetRes() != nullptr ? mosaic.m_cResMosaic.GetRes()->GetDemands() : -1;
}

} // namespace

class CVidMosaic3dTest : public Image3dFixture {
protected:
    void BeforeStart() override
    {
        ServeFile("M640.MOS", MosBuilder::M640().Bytes());
        ServeFile("M650.MOS", MosBuilder::M650().Bytes());
        MosBuilder zero = MosBuilder::M640(7);
        zero.bBlockSizeZero = true;
        ServeFile("DMZERO.MOS", zero.Bytes());
        MosBuilder columns = MosBuilder::M640(7);
        columns.nHeaderColumns = 9;
        ServeFile("DMCOLS.MOS", columns.Bytes());
    }
};

TEST_F(CVidMosaic3dTest, SourceRectanglesDrawTheBlocksTheyTouch)
{
    Activate3d();
    struct SBlock {
        DWORD nBlock;
        int x, y, w, h;
    };
    struct SCase {
        const char* szName;
        RECT rSrc;
        std::vector<SBlock> aBlocks;
    };
    const SCase aCases[] = {
        { "(100,70,120,75): block 11 alone", RECT { 100, 70, 120, 75 }, { { 11, 64, 64, 64, 64 } } },
        { "(100,70,130,75): blocks 11 and 12", RECT { 100, 70, 130, 75 },
            { { 11, 64, 64, 64, 64 }, { 12, 128, 64, 64, 64 } } },
        { "bottom row, 32 high", RECT { 0, 460, 10, 470 }, { { 70, 0, 448, 64, 32 } } },
        { "outside the mosaic: cut, nothing", RECT { 700, 0, 800, 10 }, {} },
    };
    const MosBuilder mos = MosBuilder::M640();
    CVidMosaic mosaic(CResRef("M640"), FALSE);
    const LONG nDemands = VidMosaic3dDemands(mosaic);
    // A block drawn before is drawn from the texture it was uploaded into then.
    std::map<DWORD, DWORD> kept;
    for (const SCase& c : aCases) {
        SCOPED_TRACE(c.szName);
        GL().Clear();
        ASSERT_TRUE(mosaic.Render3d(0, 0, c.rSrc, VID_MOSAIC3D_SCREEN, 0, FALSE));
        Seq expected;
        if (!c.aBlocks.empty()) {
            expected.BindNearest(2).Call("glPixelStorei", { GL_UNPACK_ALIGNMENT, 1 });
        }
        for (const SBlock& b : c.aBlocks) {
            if (kept.count(b.nBlock) != 0) {
                expected.BindNearest(kept[b.nBlock]);
            } else {
                const DWORD nName = CACHE + static_cast<DWORD>(kept.size());
                kept[b.nBlock] = nName;
                expected.Upload(nName, b.w, b.h);
            }
            expected.Modulate()
                .White()
                .Blend(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA)
                .Strip(0, 0, TexIn(b.w, b.w), TexIn(b.h, b.h), static_cast<float>(b.x),
                    static_cast<float>(b.y), static_cast<float>(b.x + b.w), static_cast<float>(b.y + b.h))
                .Call("glDisable", { GL_BLEND });
        }
        EXPECT_EQ(Texts(GL().Calls()), expected.Get());
        EXPECT_EQ(GL().Count("SwapBuffers"), 0u);
        EXPECT_EQ(VidMosaic3dDemands(mosaic), nDemands);
        if (!c.aBlocks.empty()) {
            // The last block's texels through its own realized palette.
            const SBlock& b = c.aBlocks.back();
            std::vector<DWORD> aExpected;
            for (int y = 0; y < b.h; y++) {
                for (int x = 0; x < b.w; x++) {
                    aExpected.push_back(CVidImage::m_realizedPalette[mos.Index(b.nBlock, x, y)]);
                }
            }
            EXPECT_EQ(Words(GL().CallsOf("glTexSubImage2D").back()), aExpected);
        }
    }
}

TEST_F(CVidMosaic3dTest, ClipCutsTheBlocksAndANarrowColumnLeftOfItDrawsNothing)
{
    Activate3d();
    CVidMosaic mosaic(CResRef("M650"), FALSE);
    const LONG nDemands = VidMosaic3dDemands(mosaic);
    // Columns 9 (64 wide) and 10 (10 wide) at x -74 and -10: the walk's meet test lets column
    // 10 through, its quad is empty.
    ASSERT_TRUE(mosaic.Render3d(-650, 0, RECT { 600, 0, 650, 10 }, VID_MOSAIC3D_SCREEN, 0, FALSE));
    EXPECT_EQ(GL().Count("glBegin"), 0u);
    EXPECT_EQ(VidMosaic3dDemands(mosaic), nDemands);

    // A clip through a block: the quad is cut, its coordinates follow.
    GL().Clear();
    ASSERT_TRUE(mosaic.Render3d(0, 0, RECT { 0, 0, 10, 10 }, RECT { 5, 3, 40, 480 }, 0, FALSE));
    const Seq expected = Seq()
                             .SubImage(64, 64)
                             .Modulate()
                             .White()
                             .Blend(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA)
                             .Strip(TexIn(5, 64), TexIn(3, 64), TexIn(40, 64), TexIn(64, 64), 5, 3, 40, 64)
                             .Call("glDisable", { GL_BLEND });
    EXPECT_EQ(From(GL().Calls(), "glTexSubImage2D"), expected.Get());
    EXPECT_EQ(VidMosaic3dDemands(mosaic), nDemands);
}

TEST_F(CVidMosaic3dTest, RefusedMosaicsAndNoResourceGiveFalse)
{
    Activate3d();
    for (const char* szName : { "DMZERO", "DMCOLS" }) {
        SCOPED_TRACE(szName);
        CVidMosaic mosaic(CResRef(szName), FALSE);
        const LONG nDemands = VidMosaic3dDemands(mosaic);
        GL().Clear();
        EXPECT_FALSE(mosaic.Render3d(0, 0, RECT { 0, 0, 640, 480 }, VID_MOSAIC3D_SCREEN, 0, FALSE));
        EXPECT_EQ(GL().Count("glBegin"), 0u);
        EXPECT_EQ(VidMosaic3dDemands(mosaic), nDemands);
    }
    CVidMosaic none;
    EXPECT_FALSE(none.Render3d(0, 0, RECT { 0, 0, 640, 480 }, VID_MOSAIC3D_SCREEN, 0, FALSE));
}
