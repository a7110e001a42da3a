// The OpenGL textured quads (DrawTexturedQuad, DrawClippedBlockQuad, DrawClippedBitmapQuad) and
// the OpenGL branches of the FX and BK protocols, on the recording table: the upload rule, the
// clipped and mirrored texture coordinates, the blend functions, quads left empty by the clip,
// the lock's pitch and pointer, the staging buffer's clears, the FX composition drawn once, and
// writes kept inside the staging buffer.
#include "Image3dFixture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "CParticle.h"
#include "CVidCell.h"
#include "CVidPoly.h"
#include "Video3d.h"

using namespace image3d;

namespace {

// Used as the clip in most cases. Right and bottom are exclusive: a quad starting at x 640 keeps
// no column.
const RECT VID_MODE_FX3D_SCREEN = { 0, 0, 640, 480 };

// Texture coordinate of texel n when the coordinates span a full 256-texel image, as the Backwards
// Compatible 3d row expects: T(100) is 0.390625, whatever the size of the source.
float T(int n)
{
    return static_cast<float>(n) / 256.0f;
}

// One row of the table below. bBackwards and bDisableBrighten are written to the program's
// settings before the draw, and expected is the complete list of GL calls; an empty Seq means the
// draw must reach GL with nothing at all.
struct SQuadCase {
    const char* szName;
    INT x, y;
    RECT rSource;
    RECT rClip;
    DWORD dwFlags;
    BOOL bBackwards;
    BOOL bDisableBrighten;
    Seq expected;
};

} // namespace

class CVidModeFX3dTest : public Image3dFixture {
protected:
    // Supplies the SPRITE resource that the cell tests open through CResRef("SPRITE").
    void BeforeStart() override { ServeBam("SPRITE", BamBuilder::Sprite()); }
};

// The rows share one context and run in order. The first expects Upload and the later tight rows,
// all for the same 100 by 50 image, expect BindNearest, so a row put in front or given another
// size can change what its neighbours should expect.
TEST_F(CVidModeFX3dTest, DrawTexturedQuadUploadsClipsMirrorsAndBlends)
{
    const RECT rSrc = { 0, 0, 100, 50 };
    // With the quad at x 10 this clip cuts 5 columns, so the left edge moves to 15 and u starts at
    // 5 of 100. Mirrored, u runs from 95 down to 0: the cut is still on the left of the screen,
    // but it takes the image's last columns.
    const RECT rLeft15 = { 15, 0, 640, 480 };
    // Cuts both ends of the quad's 50 rows. Unmirrored, v runs from 5 to 40; mirrored up-down, the
    // same cuts give 50 - 5 = 45 down to 10.
    const RECT rTop25 = { 0, 25, 640, 60 };
    const double A = GL_SRC_ALPHA, B = GL_ONE_MINUS_SRC_ALPHA;
    // Strip takes u and v of the top left corner, u and v of the bottom right, then the same two
    // corners on the screen. A clip must move both sets together, or the image would be stretched
    // instead of cut. The last row ends at y -50 + 50 = 0, exactly the clip's top, so no row of it
    // remains.
    const std::vector<SQuadCase> aCases = {
        { "plain", 10, 20, rSrc, VID_MODE_FX3D_SCREEN, 0, FALSE, FALSE,
            Seq()
                .Upload(CACHE, 100, 50)
                .Blend(A, B)
                .Strip(0, 0, TexIn(100, 100), TexIn(50, 50), 10, 20, 110, 70)
                .Call("glDisable", { GL_BLEND }) },
        { "clip left 15", 10, 20, rSrc, rLeft15, 0, FALSE, FALSE,
            Seq()
                .BindNearest(CACHE)
                .Blend(A, B)
                .Strip(TexIn(5, 100), 0, TexIn(100, 100), TexIn(50, 50), 15, 20, 110, 70)
                .Call("glDisable", { GL_BLEND }) },
        { "clip left 15, mirrored left-right", 10, 20, rSrc, rLeft15, CVIDIMG_MIRROR_X, FALSE, FALSE,
            Seq()
                .BindNearest(CACHE)
                .Blend(A, B)
                .Strip(TexIn(95, 100), 0, 0, TexIn(50, 50), 15, 20, 110, 70)
                .Call("glDisable", { GL_BLEND }) },
        // Rows 20..69 against a clip of rows 25..59: 5 cut at the top, 10 at the bottom.
        { "clip top and bottom", 10, 20, rSrc, rTop25, 0, FALSE, FALSE,
            Seq()
                .BindNearest(CACHE)
                .Blend(A, B)
                .Strip(0, TexIn(5, 50), TexIn(100, 100), TexIn(40, 50), 10, 25, 110, 60)
                .Call("glDisable", { GL_BLEND }) },
        { "clip top and bottom, mirrored up-down", 10, 20, rSrc, rTop25, CVIDIMG_MIRROR_Y, FALSE, FALSE,
            Seq()
                .BindNearest(CACHE)
                .Blend(A, B)
                .Strip(0, TexIn(45, 50), TexIn(100, 100), TexIn(10, 50), 10, 25, 110, 60)
                .Call("glDisable", { GL_BLEND }) },
        { "colour multiply", 10, 20, rSrc, VID_MODE_FX3D_SCREEN, 0x200, FALSE, FALSE,
            Seq()
                .BindNearest(CACHE)
                .Blend(GL_DST_COLOR, GL_ONE)
                .Strip(0, 0, TexIn(100, 100), TexIn(50, 50), 10, 20, 110, 70)
                .Call("glDisable", { GL_BLEND }) },
        { "brightest", 10, 20, rSrc, VID_MODE_FX3D_SCREEN, CVIDCELL_BRIGHTEST, FALSE, FALSE,
            Seq()
                .BindNearest(CACHE)
                .Blend(GL_ONE_MINUS_DST_COLOR, GL_ONE)
                .Strip(0, 0, TexIn(100, 100), TexIn(50, 50), 10, 20, 110, 70)
                .Call("glDisable", { GL_BLEND }) },
        { "brightest with Disable Brighten", 10, 20, rSrc, VID_MODE_FX3D_SCREEN, CVIDCELL_BRIGHTEST, FALSE,
            TRUE,
            Seq()
                .BindNearest(CACHE)
                .Blend(A, B)
                .Strip(0, 0, TexIn(100, 100), TexIn(50, 50), 10, 20, 110, 70)
                .Call("glDisable", { GL_BLEND }) },
        { "Backwards Compatible 3d", 10, 20, rSrc, VID_MODE_FX3D_SCREEN, 0, TRUE, FALSE,
            Seq()
                .FullImage()
                .Blend(A, B)
                .Strip(0, 0, T(100), T(50), 10, 20, 110, 70)
                .Call("glDisable", { GL_BLEND }) },
        { "source not at the origin", 0, 0, RECT { 20, 30, 60, 40 }, VID_MODE_FX3D_SCREEN, 0, FALSE, FALSE,
            Seq()
                .BindNearest(CACHE)
                .Blend(A, B)
                .Strip(TexIn(20, 100), TexIn(30, 50), TexIn(60, 100), TexIn(40, 50), 0, 0, 40, 10)
                .Call("glDisable", { GL_BLEND }) },
        { "missing the clip (x 700, clip right 640)", 700, 20, rSrc, VID_MODE_FX3D_SCREEN, 0, FALSE, FALSE,
            Seq() },
        // Meets the clip by the miss test (x = clip.right) but keeps no column.
        { "empty after clipping", 640, 20, rSrc, VID_MODE_FX3D_SCREEN, 0, FALSE, FALSE, Seq() },
        { "empty after clipping, above", 10, -50, rSrc, VID_MODE_FX3D_SCREEN, 0, FALSE, FALSE, Seq() },
    };
    Activate3d();
    for (const SQuadCase& c : aCases) {
        SCOPED_TRACE(c.szName);
        // Both settings are written for each row, so none inherits the mode of the row before it.
        Tessel().cVideo.m_bBackwardsCompatible3d = c.bBackwards;
        g_bDisableBrighten = c.bDisableBrighten;
        // Drops what activation or the previous row recorded; the comparison below covers the
        // whole recording.
        GL().Clear();
        // 100 by 50 is the size of the image in the staging buffer, not of the source rectangle.
        // The row with source 20, 30, 60, 40 relies on the difference: its coordinates are
        // fractions of 100 and 50.
        DrawTexturedQuad(c.x, c.y, c.rSource, 100, 50, c.rClip, c.dwFlags);
        EXPECT_EQ(Texts(GL().Calls()), c.expected.Get());
    }
    // This is a global, which would otherwise outlive the test.
    g_bDisableBrighten = FALSE;
}

TEST_F(CVidModeFX3dTest, DrawTexturedQuadUploadsTheBufferAsPacked)
{
    Activate3d();
    DWORD* pBuffer = CVidMode::GetFXStagingBuffer();
    // Makes all 65,536 words different, so a wrong offset or row stride shows in the comparison.
    // The low 16 bits hold n and the top byte n % 251: word 252 is 0x010000FC. The top byte
    // reaches 250 at most, so the product fits a DWORD.
    for (int n = 0; n < 256 * 256; n++) {
        pBuffer[n] = 0x01000000u * static_cast<DWORD>(n % 251) + static_cast<DWORD>(n);
    }
    DrawTexturedQuad(0, 0, RECT { 0, 0, 7, 3 }, 7, 3, VID_MODE_FX3D_SCREEN, 0);
    const std::vector<SGLCall> aUploads = GL().CallsOf("glTexSubImage2D");
    ASSERT_EQ(aUploads.size(), 1u);
    // Three rows of 7 words must come from the first 21 words without gaps. Rows read at a stride
    // of 256 would take the second row from word 256 and fail here.
    EXPECT_EQ(Words(aUploads[0]), std::vector<DWORD>(pBuffer, pBuffer + 21));
    EXPECT_EQ(GL().Count("glPixelStorei"), 0u) << "the caller sets the unpack alignment";

    // An FX rectangle wider than the texture never reads past the buffer.
    GL().Clear();
    DrawTexturedQuad(0, 0, RECT { 0, 0, 300, 300 }, 300, 300, VID_MODE_FX3D_SCREEN, 0);
    const std::vector<SGLCall> aWide = GL().CallsOf("glTexSubImage2D");
    ASSERT_EQ(aWide.size(), 1u);
    // Arguments 4 and 5 of glTexSubImage2D are width and height. 300 x 300 would be 90,000 texels
    // against the buffer's 65,536; the check leaves open how the upload is cut, as long as its
    // area fits.
    EXPECT_LE(aWide[0].aArgs[4] * aWide[0].aArgs[5], 65536.0);
}

TEST_F(CVidModeFX3dTest, BlockAndBitmapQuadsStartAtTexelZeroAndBlendAsTheirKindSays)
{
    // bBitmap selects which of the two functions is called. size is both the size of the quad and
    // that of the upload made before it.
    struct SCase {
        const char* szName;
        bool bBitmap;
        INT x, y;
        SIZE size;
        RECT rClip;
        DWORD dwFlags;
        Seq expected;
    };
    const double A = GL_SRC_ALPHA, B = GL_ONE_MINUS_SRC_ALPHA;
    const RECT rLeft5 = { 5, 0, 640, 480 };
    // Blocks blend even with flags 0, while bitmaps blend just with CVIDIMG_TRANSPARENT; an
    // unblended draw must not touch GL_BLEND either, so its sequence has no glDisable. In the
    // block cut on both sides, columns 5 to 60 of 64 remain, and u runs between those two.
    const std::vector<SCase> aCases = {
        { "block, flags 0: always blended", false, 64, 64, SIZE { 64, 64 }, VID_MODE_FX3D_SCREEN, 0,
            Seq()
                .Modulate()
                .White()
                .Blend(A, B)
                .Strip(0, 0, TexIn(64, 64), TexIn(64, 64), 64, 64, 128, 128)
                .Call("glDisable", { GL_BLEND }) },
        { "block cut on the left and right", false, 0, 0, SIZE { 64, 10 }, RECT { 5, 0, 60, 480 }, 0,
            Seq()
                .Modulate()
                .White()
                .Blend(A, B)
                .Strip(TexIn(5, 64), 0, TexIn(60, 64), TexIn(10, 10), 5, 0, 60, 10)
                .Call("glDisable", { GL_BLEND }) },
        // A narrow last column just left of the clip: the meet test of the walk passes it (full
        // block size), the quad itself is empty.
        { "block empty after clipping", false, -10, 0, SIZE { 10, 64 }, VID_MODE_FX3D_SCREEN, 0, Seq() },
        { "block under the clip's top", false, 0, -64, SIZE { 64, 64 }, VID_MODE_FX3D_SCREEN, 0, Seq() },
        { "bitmap, flags 0: not blended", true, 0, 44, SIZE { 256, 256 }, VID_MODE_FX3D_SCREEN, 0,
            Seq().Modulate().White().Strip(0, 0, 1, 1, 0, 44, 256, 300) },
        { "bitmap, TRANSPARENT: blended", true, 512, 0, SIZE { 88, 44 }, VID_MODE_FX3D_SCREEN,
            CVIDIMG_TRANSPARENT,
            Seq()
                .Modulate()
                .White()
                .Blend(A, B)
                .Strip(0, 0, TexIn(88, 88), TexIn(44, 44), 512, 0, 600, 44)
                .Call("glDisable", { GL_BLEND }) },
        { "bitmap cut on the left", true, 0, 0, SIZE { 20, 10 }, rLeft5, 0,
            Seq().Modulate().White().Strip(TexIn(5, 20), 0, TexIn(20, 20), TexIn(10, 10), 5, 0, 20, 10) },
        { "bitmap missing the clip", true, 700, 0, SIZE { 20, 10 }, VID_MODE_FX3D_SCREEN, CVIDIMG_TRANSPARENT,
            Seq() },
        { "bitmap empty after clipping", true, 640, 0, SIZE { 20, 10 }, VID_MODE_FX3D_SCREEN, 0, Seq() },
    };
    Activate3d();
    for (const SCase& c : aCases) {
        SCOPED_TRACE(c.szName);
        // The quads draw the texture the last upload bound: a block of their size.
        CVidMode::UploadFXStagingBuffer(c.size.cx, c.size.cy);
        // Must come after the upload: the recording may hold just the quad's own calls, and the
        // count of texture uploads below has to be 0.
        GL().Clear();
        if (c.bBitmap) {
            DrawClippedBitmapQuad(c.x, c.y, c.size, c.rClip, c.dwFlags);
        } else {
            DrawClippedBlockQuad(c.x, c.y, c.size, c.rClip, c.dwFlags);
        }
        EXPECT_EQ(Texts(GL().Calls()), c.expected.Get());
        EXPECT_EQ(GL().Count("glTexSubImage2D") + GL().Count("glTexImage2D"), 0u) << "no upload";
    }
}

TEST_F(CVidModeFX3dTest, LocksGiveTheStagingBufferAndItsPitch)
{
    Activate3d();
    CVidMode& mode = Mode();
    // 100 wide and starting at x 200. The left edge must not shift the pointer: the locked surface
    // begins at the start of the staging buffer wherever the rectangle lies.
    const RECT rLock = { 200, 0, 300, 50 };
    for (BOOL bBackwards : { FALSE, TRUE }) {
        SCOPED_TRACE(bBackwards ? "Backwards Compatible 3d" : "tight pitch");
        Tessel().cVideo.m_bBackwardsCompatible3d = bBackwards;
        // The pitch is in bytes, at 4 per texel: 100 x 4 = 400 when rows are packed to the
        // rectangle, 256 x 4 = 1024 when they keep the full texture width.
        const LONG lPitch = bBackwards ? 1024 : 400;
        EXPECT_TRUE(mode.FXLock(rLock, 0));
        EXPECT_EQ(mode.GetLockedSurfacePitch(), lPitch);
        EXPECT_EQ(mode.GetLockedSurfacePtr(), static_cast<void*>(CVidMode::GetFXStagingBuffer()));
        // Without an erase rectangle the unlock has no texels to change.
        EXPECT_TRUE(mode.FXUnlock(0, nullptr, POINT { 0, 0 }));
        EXPECT_TRUE(mode.BKLock(rLock));
        EXPECT_EQ(mode.GetLockedSurfacePitch(), lPitch);
        EXPECT_EQ(mode.GetLockedSurfacePtr(), static_cast<void*>(CVidMode::GetFXStagingBuffer()));
        EXPECT_TRUE(mode.BKUnlock());
    }
    // Locking and unlocking work on memory alone; neither protocol may record a GL call in either
    // mode.
    EXPECT_TRUE(GL().Calls().empty());
}

TEST_F(CVidModeFX3dTest, PreparationsClearTheBufferAsFarAsTheRectangleReaches)
{
    Activate3d();
    CVidMode& mode = Mode();
    const DWORD* pBuffer = CVidMode::GetFXStagingBuffer();
    const POINT pt = { 0, 0 };

    // A nonzero fill, renewed before each preparation, tells cleared words from untouched ones.
    FillStaging(0xABABABAB);
    EXPECT_TRUE(mode.FXPrep(RECT { 0, 0, 100, 50 }, 0, pt, pt, VID_MODE_FX3D_SCREEN));
    EXPECT_EQ(pBuffer[0], 0u);
    // 100 x 50 is 5,000 packed words, so 4999 is the last one cleared and 5000 must keep the fill.
    EXPECT_EQ(pBuffer[4999], 0u);
    EXPECT_EQ(pBuffer[5000], 0xABABABABu);

    FillStaging(0xABABABAB);
    Tessel().cVideo.m_bBackwardsCompatible3d = TRUE;
    EXPECT_TRUE(mode.FXPrep(RECT { 0, 0, 100, 50 }, 0, pt, pt, VID_MODE_FX3D_SCREEN));
    // Rows are now 256 words apart, so 50 of them reach word 12,799, although the rectangle is
    // just 100 wide.
    EXPECT_EQ(pBuffer[50 * 256 - 1], 0u);
    EXPECT_EQ(pBuffer[50 * 256], 0xABABABABu);
    // Back to packed rows for the larger rectangle and the sprite below.
    Tessel().cVideo.m_bBackwardsCompatible3d = FALSE;

    // Larger than the buffer: the whole buffer, nothing past it (the address checker watches).
    FillStaging(0xABABABAB);
    EXPECT_TRUE(mode.FXPrep(RECT { 0, 0, 300, 300 }, 0, pt, pt, VID_MODE_FX3D_SCREEN));
    EXPECT_EQ(pBuffer[65535], 0u);

    // The sprite under a lock of the whole screen: the clear is cut to the buffer.
    CVidCell cell(CResRef("SPRITE"), FALSE);
    // Taken before the render and compared after the unlock: each demand the render makes on the
    // resource must be released again.
    const LONG nDemands = cell.m_cResCell.GetRes()->GetDemands();
    EXPECT_TRUE(mode.BKLock(VID_MODE_FX3D_SCREEN));
    EXPECT_TRUE(mode.BKRenderNoClip(&cell, 100, 100, 0, 0));
    EXPECT_TRUE(mode.BKUnlock());
    EXPECT_EQ(cell.m_cResCell.GetRes()->GetDemands(), nDemands);
}

TEST_F(CVidModeFX3dTest, FXCompositionIsDrawnOnceAtTheHotSpot)
{
    Activate3d();
    CVidMode& mode = Mode();
    CVidCell cell(CResRef("SPRITE"), FALSE);
    CSize size;
    CPoint centre;
    ASSERT_TRUE(cell.GetCurrentFrameSize(size, FALSE));
    ASSERT_TRUE(cell.GetCurrentCenterPoint(centre, FALSE));
    const LONG nDemands = cell.m_cResCell.GetRes()->GetDemands();
    // Exactly the size of the frame, so rows are packed at size.cx words and the composition fills
    // the first size.cx x size.cy words of the buffer.
    const RECT rFX = { 0, 0, size.cx, size.cy };
    const POINT ptDest = { 300, 200 };
    const POINT ptHot = { centre.x, centre.y };

    ASSERT_TRUE(mode.FXPrep(rFX, 0, ptDest, ptHot, VID_MODE_FX3D_SCREEN));
    ASSERT_TRUE(mode.FXLock(rFX, 0));
    // Drawing at the centre point puts the frame's top left corner at 0, 0, because the position
    // names the hot spot and not the corner.
    ASSERT_TRUE(mode.FXRenderCell(&cell, centre.x, centre.y, 0, 0));
    ASSERT_TRUE(mode.FXUnlock(0, nullptr, POINT { 0, 0 }));
    EXPECT_EQ(GL().Count("glBegin"), 0u) << "the FX draws only decode";
    // A copy taken before the blit, so the upload is compared with what the composition held at
    // the unlock.
    std::vector<DWORD> aComposed(
        CVidMode::GetFXStagingBuffer(), CVidMode::GetFXStagingBuffer() + size.cx * size.cy);
    GL().Clear();
    ASSERT_TRUE(mode.FXBltToBack(rFX, ptDest.x, ptDest.y, ptHot.x, ptHot.y, VID_MODE_FX3D_SCREEN, 0));

    // The hot spot lands on ptDest, so the quad's corner is 300 - centre.x, 200 - centre.y.
    const float x0 = static_cast<float>(ptDest.x - centre.x);
    const float y0 = static_cast<float>(ptDest.y - centre.y);
    const Seq expected = Seq()
                             .Upload(CACHE, size.cx, size.cy)
                             .Blend(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA)
                             .Strip(0, 0, TexIn(size.cx, size.cx), TexIn(size.cy, size.cy), x0, y0,
                                 x0 + static_cast<float>(size.cx), y0 + static_cast<float>(size.cy))
                             .Call("glDisable", { GL_BLEND });
    EXPECT_EQ(Texts(GL().Calls()), expected.Get());
    ASSERT_EQ(GL().CallsOf("glTexSubImage2D").size(), 1u);
    EXPECT_EQ(Words(GL().CallsOf("glTexSubImage2D")[0]), aComposed);
    // The composition holds the frame: some texels set, the key's places transparent.
    size_t nSet = 0;
    for (DWORD dw : aComposed) {
        // Counts the nonzero words. None would mean that nothing was decoded; all of them would
        // mean that the transparent places were filled too.
        nSet += dw != 0;
    }
    EXPECT_GT(nSet, 0u);
    EXPECT_LT(nSet, aComposed.size());
    EXPECT_EQ(cell.m_cResCell.GetRes()->GetDemands(), nDemands);
    // The render must not leave the cell holding a frame pointer once the demand is released.
    EXPECT_EQ(cell.m_pFrame, nullptr);
}

TEST_F(CVidModeFX3dTest, BKRenderDrawsAtThePlaceMovedByTheLock)
{
    Activate3d();
    CVidMode& mode = Mode();
    CVidCell cell(CResRef("SPRITE"), FALSE);
    CSize size;
    CPoint centre;
    ASSERT_TRUE(cell.GetCurrentFrameSize(size, FALSE));
    ASSERT_TRUE(cell.GetCurrentCenterPoint(centre, FALSE));
    const LONG nDemands = cell.m_cResCell.GetRes()->GetDemands();
    // The lock's origin is added to the render position: 100 + 100 = 200 and 50 + 100 = 150, less
    // the centre point. The clip passed to BKRender is relative to the lock as well, 300 by 250
    // being the size of the locked rectangle.
    ASSERT_TRUE(mode.BKLock(RECT { 100, 50, 400, 300 }));
    GL().Clear();
    EXPECT_TRUE(mode.BKRender(&cell, 100, 100, RECT { 0, 0, 300, 250 }, FALSE, 0));
    EXPECT_TRUE(mode.BKUnlock());
    const float x0 = static_cast<float>(200 - centre.x);
    const float y0 = static_cast<float>(150 - centre.y);
    const Seq expected = Seq()
                             .SubImage(size.cx, size.cy)
                             .Blend(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA)
                             .Strip(0, 0, TexIn(size.cx, size.cx), TexIn(size.cy, size.cy), x0, y0,
                                 x0 + static_cast<float>(size.cx), y0 + static_cast<float>(size.cy))
                             .Call("glDisable", { GL_BLEND });
    // Compared from the texture upload on; calls recorded before it are not part of this check.
    EXPECT_EQ(From(GL().Calls(), "glTexSubImage2D"), expected.Get());
    EXPECT_EQ(cell.m_cResCell.GetRes()->GetDemands(), nDemands);
}

TEST_F(CVidModeFX3dTest, FXWritesStayInsideTheBuffer)
{
    Activate3d();
    CVidMode& mode = Mode();
    // An FX rectangle 300 wide: rows of 1,200 bytes, 218 of which fit.
    const RECT rWide = { 0, 0, 300, 300 };
    ASSERT_TRUE(mode.FXLock(rWide, 0));
    // Zero, so that a nonzero word below proves a write and a zero word proves that there was
    // none.
    FillStaging(0);
    // A dot projected to (10, 250): row 250 lies past the buffer's end at this pitch.
    CParticle far(10 << 10, 341334, 0, 0, 0, 0, RGB(255, 255, 255), 0, 1024, 0);
    // 341334 / 1024 is about 333.3, and three quarters of that is row 250. Its word, 250 x 300 +
    // 10 = 75,010, is beyond the last index 65,535. The draw still reports success: a dot that
    // does not fit is skipped, not an error.
    EXPECT_TRUE(mode.FXRenderParticle(&far, rWide, CPARTICLE_DRAW_DOTS, 1));
    // One that fits: (10, 100) at word 100 x 300 + 10.
    CParticle near(10 << 10, 136534, 0, 0, 0, 0, RGB(255, 255, 255), 0, 1024, 0);
    EXPECT_TRUE(mode.FXRenderParticle(&near, rWide, CPARTICLE_DRAW_DOTS, 1));
    EXPECT_NE(CVidMode::GetFXStagingBuffer()[100 * 300 + 10], 0u);

    // Points, also unclipped ones, are clipped to the buffer.
    const POINT aPoints[] = { { 5, 5 }, { 10, 250 }, { 299, 299 }, { -3, 2 } };
    // Words 75,010 and 89,999 of the second and third points are past the end. The last point is
    // outside on the left: unclipped, -3 in row 2 would be word 597, at the end of row 1.
    EXPECT_TRUE(mode.FXDrawPoints(aPoints, 4, rWide, RGB(255, 0, 0), TRUE));
    EXPECT_NE(CVidMode::GetFXStagingBuffer()[5 * 300 + 5], 0u);

    // The erase and a polygon over the whole rectangle.
    CVIDPOLY_VERTEX aVertices[] = { { 0, 0 }, { 300, 0 }, { 300, 300 }, { 0, 300 } };
    CVidPoly polygon;
    polygon.SetPoly(aVertices, static_cast<SHORT>(4));
    EXPECT_TRUE(mode.FXRenderPolygon(&polygon, rWide, 0xFF0000FF, CVIDPOLY_SOLID, POINT { 0, 0 }, FALSE));
    // Word 65,399, the last of the last whole row. The 136 words after it belong to a row that is
    // cut short, and the polygon must leave them alone instead of filling part of it.
    EXPECT_EQ(CVidMode::GetFXStagingBuffer()[217 * 300 + 299], 0xFF0000FFu);
    EXPECT_EQ(CVidMode::GetFXStagingBuffer()[218 * 300], 0u) << "row 218 does not fit";
    // The erase rectangle also reaches past the buffer. It comes after the checks because it
    // changes the alpha of the texels they read.
    EXPECT_TRUE(mode.FXUnlock(0, &rWide, POINT { 0, 0 }));
}

// The FX erase on the OpenGL path halves the alpha of every texel of the erase rectangle (the
// OpenGL meaning of the checkerboard stipple) and leaves the colours and the texels outside.
TEST_F(CVidModeFX3dTest, FXUnlockEraseHalvesTheAlpha)
{
    Activate3d();
    CVidMode& mode = Mode();
    const RECT rFX = { 0, 0, 40, 30 };
    ASSERT_TRUE(mode.FXLock(rFX, 0));
    // Opaque, with three different colour bytes, so a change to the wrong byte would show.
    FillStaging(0xFF112233);
    const RECT rErase = { 0, 0, 10, 10 };
    ASSERT_TRUE(mode.FXUnlock(0, &rErase, POINT { 0, 0 }));
    const DWORD* pBuffer = CVidMode::GetFXStagingBuffer();
    for (int y = 0; y < 30; y++) {
        for (int x = 0; x < 40; x++) {
            // 0xFF halved is 0x7F, rounded down, and 112233 stays. Right and bottom of the erase
            // are exclusive: x 9 is halved, x 10 is not.
            const DWORD dwExpected = (x < 10 && y < 10) ? 0x7F112233u : 0xFF112233u;
            // An ASSERT stops at the first wrong texel, where an EXPECT could report up to 1,200.
            // Rows are 40 words apart, the width of the locked rectangle.
            ASSERT_EQ(pBuffer[y * 40 + x], dwExpected) << "at (" << x << ", " << y << ")";
        }
    }
}
