// The bitmap's OpenGL form on the recording table: the block walk over a bitmap larger than the
// texture (bottom-up storage drawn upright), the texels of 8- and 24-bit bitmaps, blending under
// TRANSPARENT only, the refused depths and an empty clip, and the demand count after every call.
#include "Image3dFixture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "BmpBuilder.h"
#include "CVidBitmap.h"
#include "ErrLogCapture.h"
#include "Video3d.h"

using namespace image3d;

namespace {

// Holds the 600 x 300 bitmap drawn at (0, 0) whole, so no edge of it is cut and each block's quad
// keeps its full size.
const CRect VID_BITMAP3D_SCREEN(0, 0, 640, 480);

// At 600 x 300 neither side is a multiple of 256, so the walk has to make three columns (256, 256,
// 88) and two rows (256, 44). The served file and the expected texels come from this one spec.
const BmpSpec& Big8()
{
    static const BmpSpec spec = BmpSpec::Seeded8(600, 300, 11);
    return spec;
}

// Five pixels of three bytes make 15-byte rows, which a BMP pads to 16, so a reader that ignored
// the padding would shift the later rows.
const BmpSpec& Small24()
{
    static const BmpSpec spec = BmpSpec::Seeded24(5, 3, 12);
    return spec;
}

// Gives -1 without a resource, a value no balanced count has.
LONG VidBitmap3dDemands(CVidBitmap& bitmap)
{
    return bitmap.m_resBitmap.GetRes() != nullptr ? bitmap.m_resBitmap.GetRes()->GetDemands() : -1;
}

} // namespace

class CVidBitmap3dTest : public Image3dFixture {
protected:
    void BeforeStart() override
    {
        ServeFile("B8BIG.BMP", Big8().Bytes());
        ServeFile("B24SMALL.BMP", Small24().Bytes());
        ServeFile("B4.BMP", BmpSpec::Seeded4(8, 4, 13).Bytes());
    }
};

TEST_F(CVidBitmap3dTest, LargeBitmapIsDrawnInUprightBlocks)
{
    Activate3d();
    CVidBitmap bitmap(CResRef("B8BIG"), FALSE);
    const LONG nDemands = VidBitmap3dDemands(bitmap);
    for (DWORD dwFlags : { 0u, static_cast<DWORD>(CVIDIMG_TRANSPARENT) }) {
        SCOPED_TRACE(dwFlags);
        // Each pass uploads its blocks afresh (the cache's reuse is its own test's).
        CVidTextureCache::Get().Forget();
        // Drops what was recorded before this pass, since the whole call list is compared below.
        GL().Clear();
        ASSERT_TRUE(bitmap.Render3d(0, 0, VID_BITMAP3D_SCREEN, dwFlags, FALSE));
        struct SBlock {
            int x, y, w, h;
        };
        // Blocks follow the storage, whose first row is the picture's lowest: the first 256 stored
        // rows are picture rows 44 to 299 (300 - 256 = 44), and the last 44 stored rows are the
        // picture's top, at y = 0.
        const SBlock aBlocks[] = { { 0, 44, 256, 256 }, { 256, 44, 256, 256 }, { 512, 44, 88, 256 },
            { 0, 0, 256, 44 }, { 256, 0, 256, 44 }, { 512, 0, 88, 44 } };
        Seq expected;
        expected.BindNearest(2).Call("glPixelStorei", { GL_UNPACK_ALIGNMENT, 1 });
        // With the cache forgotten, both passes number their textures from CACHE again, one name
        // for each block.
        DWORD nName = CACHE;
        for (const SBlock& b : aBlocks) {
            expected.Upload(nName++, b.w, b.h).Modulate().White();
            if (dwFlags & CVIDIMG_TRANSPARENT) {
                expected.Blend(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
            }
            // The bitmap is drawn at (0, 0), so a block's picture offset is also its screen
            // position: the third block covers (512, 44) to (600, 300).
            expected.Strip(0, 0, TexIn(b.w, b.w), TexIn(b.h, b.h), static_cast<float>(b.x),
                static_cast<float>(b.y), static_cast<float>(b.x + b.w), static_cast<float>(b.y + b.h));
            if (dwFlags & CVIDIMG_TRANSPARENT) {
                expected.Call("glDisable", { GL_BLEND });
            }
        }
        EXPECT_EQ(Texts(GL().Calls()), expected.Get());
        EXPECT_EQ(VidBitmap3dDemands(bitmap), nDemands);

        // Texel (c, r) of a block shows picture pixel (x + c, y + r): rows top first.
        const std::vector<SGLCall> aUploads = GL().CallsOf("glTexSubImage2D");
        ASSERT_EQ(aUploads.size(), 6u);
        // The narrow block (88 x 256) and the low one (256 x 44) have a size that differs from 256
        // in one direction each, so a wrong row length or a wrong first row shows here.
        for (size_t i : { size_t(2), size_t(3) }) {
            const SBlock& b = aBlocks[i];
            const std::vector<DWORD> aTexels = Words(aUploads[i]);
            for (int r = 0; r < b.h; r++) {
                for (int c = 0; c < b.w; c++) {
                    // Texel (1, 2) of block 2 must be pixel (513, 46). The expected value is the
                    // same in both passes: for this 8-bit bitmap TRANSPARENT adds the blending
                    // calls and leaves the texels alone.
                    ASSERT_EQ(aTexels[static_cast<size_t>(r) * b.w + c],
                        CVidImage::m_realizedPalette[Big8().Index(b.x + c, b.y + r)])
                        << "block " << i << " at (" << c << ", " << r << ")";
                }
            }
        }
    }
}

TEST_F(CVidBitmap3dTest, TwentyFourBitTexelsUnderTransparent)
{
    Activate3d();
    CVidBitmap bitmap(CResRef("B24SMALL"), FALSE, 24);
    const LONG nDemands = VidBitmap3dDemands(bitmap);
    ASSERT_TRUE(bitmap.Render3d(10, 20, VID_BITMAP3D_SCREEN, CVIDIMG_TRANSPARENT, FALSE));
    const std::vector<SGLCall> aUploads = GL().CallsOf("glTexSubImage2D");
    ASSERT_EQ(aUploads.size(), 1u);
    // Arguments 4 and 5 of glTexSubImage2D are the width and height: the upload has the picture's
    // size, not that of a full block.
    EXPECT_EQ(aUploads[0].aArgs[4], 5.0);
    EXPECT_EQ(aUploads[0].aArgs[5], 3.0);
    const std::vector<DWORD> aTexels = Words(aUploads[0]);
    int nGreen = 0;
    for (int y = 0; y < 3; y++) {
        for (int x = 0; x < 5; x++) {
            const bool bGreen = Small24().Colour(x, y) == RGB(0, 255, 0);
            nGreen += bGreen;
            // Pure green is left out (transparent); every other pixel is stored opaque.
            EXPECT_EQ(aTexels[static_cast<size_t>(y) * 5 + x] >> 24, bGreen ? 0u : 255u)
                << "at (" << x << ", " << y << ")";
        }
    }
    // Guards the loop above: without a green pixel in the seeded picture the transparent branch
    // would never have been checked.
    EXPECT_GT(nGreen, 0);
    EXPECT_EQ(GL().Count("glBlendFunc"), 1u);
    EXPECT_EQ(VidBitmap3dDemands(bitmap), nDemands);
}

TEST_F(CVidBitmap3dTest, RefusedDepthAndEmptyClipGiveFalse)
{
    Activate3d();
    {
        CVidBitmap bitmap(CResRef("B4"), FALSE, CVIDBITMAP_4BIT);
        const LONG nDemands = VidBitmap3dDemands(bitmap);
        ErrLogCapture log;
        EXPECT_FALSE(bitmap.Render3d(0, 0, VID_BITMAP3D_SCREEN, 0, FALSE));
        // The refused depth is reported once; the clip cases below are given no such check.
        EXPECT_EQ(log.NewLines(), 1) << log.NewText();
        EXPECT_EQ(VidBitmap3dDemands(bitmap), nDemands);
    }
    CVidBitmap bitmap(CResRef("B8BIG"), FALSE);
    const LONG nDemands = VidBitmap3dDemands(bitmap);
    GL().Clear();
    // The first clip has no width (10 to 10), the second has its bottom (5) above its top (20).
    // Both must be refused before a single OpenGL call is made.
    EXPECT_FALSE(bitmap.Render3d(0, 0, CRect(10, 10, 10, 20), 0, FALSE));
    EXPECT_FALSE(bitmap.Render3d(0, 0, CRect(10, 20, 30, 5), 0, FALSE));
    EXPECT_TRUE(GL().Calls().empty());
    EXPECT_EQ(VidBitmap3dDemands(bitmap), nDemands);
    // A bitmap without a resource has no demand count to compare, so only the result is checked.
    CVidBitmap none;
    EXPECT_FALSE(none.Render3d(0, 0, VID_BITMAP3D_SCREEN, 0, FALSE));
}
