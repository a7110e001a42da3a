// Tests of the mosaic image: the block walk of a draw (which blocks, where, clipped, keyed or not,
// with palette effects, at single and double size) compared over whole surfaces with the naive
// reference at 565, 555, 24 and 32 bits; the block copy from the FX surface and its repetition;
// the failures (no resource, no FX surface, a failed lock) and the mosaics the kind refuses
// (block size 0, wrong column count, a block outside the bytes). After every draw the mosaic's
// demand count is what it was before.
#include "CVidMosaic.h"

#include <gtest/gtest.h>

#include <csignal>
#include <cstring>
#include <string>
#include <vector>

#include "CSpriteFixture.h"
#include "CTessel.h"
#include "ErrLogCapture.h"
#include "MosBuilder.h"
#include "VidRef.h"
#include "dx/DDrawTestHooks.h"

namespace {

// Spoils one field of an M640 mosaic, chosen by nKind; 0 to 4 match the DM files served below. The
// failed-block test hands the same model to the reference, so the served bytes and the expected
// picture have one source.
MosBuilder Damaged(int nKind)
{
    MosBuilder mos = MosBuilder::M640(7);
    switch (nKind) {
    case 0:
        mos.bBlockSizeZero = true;
        break;
    case 1:
        // 640 pixels in blocks of 64 take 10 columns, so a header with 9 contradicts the width.
        mos.nHeaderColumns = 9;
        break;
    case 2:
        // 480 / 64 is 7.5, which needs 8 rows with the last one half high; 7 is what rounding down
        // would give.
        mos.nHeaderRows = 7;
        break;
    case 3:
        mos.nBlockPastEnd = 0;
        break;
    default:
        // Blocks 0 and 1 stay intact, which gives a draw that fails partway and not at its start.
        mos.nBlockPastEnd = 2;
        break;
    }
    return mos;
}

// The files are served before the engine starts; each test then activates a format, draws on the
// back surface and deactivates. The helpers ask the active mode for sizes and pixels, so they
// belong between those two calls.
class CVidMosaicTest : public CSpriteFixture {
protected:
    void BeforeStart() override
    {
        ServeFile("M640.MOS", MosBuilder::M640().Bytes());
        ServeFile("M650.MOS", MosBuilder::M650().Bytes());
        ServeFile("M320.MOS", MosBuilder::M320().Bytes());
        ServeFile("IMEUI.MOS", MosBuilder::ImeUI().Bytes());
        ServeFile("BIG.MOS", MosBuilder(300, 20, 256, 6).Bytes());
        ServeFile("DMZERO.MOS", Damaged(0).Bytes());
        ServeFile("DMCOLS.MOS", Damaged(1).Bytes());
        ServeFile("DMROWS.MOS", Damaged(2).Bytes());
        ServeFile("DMPAST.MOS", Damaged(3).Bytes());
        ServeFile("DMPAST2.MOS", Damaged(4).Bytes());
    }

    // A test that leaves early through an ASSERT skips its own cleanup, so the shutdown flag and
    // the injected DirectDraw results are put back here, before the base class takes the engine
    // down.
    void TearDown() override
    {
        if (m_pTessel != nullptr) {
            Tessel().m_bShutDown = FALSE;
        }
        PlResetDDrawTestHooks();
        CSpriteFixture::TearDown();
    }

    void Read(INT nSurface, VidRef::Image& image)
    {
        image.nWidth = static_cast<int>(SurfaceWidth(nSurface));
        image.nHeight = static_cast<int>(SurfaceHeight(nSurface));
        image.nBpp = BytesPerPixel();
        ReadSurface(nSurface, image.aBytes);
    }

    RECT ScreenRect()
    {
        return { 0, 0, SurfaceWidth(CVIDOMN_SURFACE_BACK), SurfaceHeight(CVIDOMN_SURFACE_BACK) };
    }

    // -1 stands for no resource and cannot be confused with 0, the count of a resource that nobody
    // holds.
    static LONG Demands(CVidMosaic& mosaic)
    {
        return mosaic.m_cResMosaic.GetRes() != nullptr ? mosaic.m_cResMosaic.GetRes()->GetDemands() : -1;
    }
};

// rSrc is in destination pixels, so a double-size case doubles it: the 640 x 480 mosaic is covered
// by 1280 x 960.
struct SDrawCase {
    const char* szName;
    const char* szMos;
    bool bDouble;
    RECT rSrc;
    RECT rClip; // all -1: the whole surface
    DWORD dwFlags;
    COLORREF rgbTint;
    std::vector<uint32_t> aBlocks; // the blocks the reference draws (empty: not checked)
};

// The models must agree with the files BeforeStart serves. A name without a branch falls through
// to M640, so a case with a new mosaic needs a branch here or the reference draws a different
// picture.
MosBuilder ModelOf(const std::string& sName)
{
    if (sName == "M650") {
        return MosBuilder::M650();
    }
    if (sName == "M320") {
        return MosBuilder::M320();
    }
    if (sName == "IMEUI") {
        return MosBuilder::ImeUI();
    }
    if (sName == "BIG") {
        return MosBuilder(300, 20, 256, 6);
    }
    return MosBuilder::M640();
}

std::vector<uint32_t> Range(uint32_t nFirst, uint32_t nLast)
{
    std::vector<uint32_t> a;
    for (uint32_t n = nFirst; n <= nLast; n++) {
        a.push_back(n);
    }
    return a;
}

} // namespace

// Each case starts from noise, draws the mosaic, then lets the reference draw on a copy of that
// noise. The whole surface is compared, so a write outside the clip fails the case just as a wrong
// block pixel does.
TEST_F(CVidMosaicTest, DrawsTheBlocksRSrcTouchesLikeTheReference)
{
    const RECT WHOLE = { -1, -1, -1, -1 };
    // The clip 100,100 to 300,200 starts in column 100 / 64 = 1 and row 1; its last pixels, 299
    // and 199, fall in column 4 and row 3. With ten columns per row that gives 11 to 14, 21 to 24
    // and 31 to 34.
    std::vector<uint32_t> aClipBlocks;
    for (uint32_t r = 1; r <= 3; r++) {
        for (uint32_t c = 1; c <= 4; c++) {
            aClipBlocks.push_back(r * 10 + c);
        }
    }
    // Block numbers are row * columns + column. The source 100,70 to 120,75 lies in column 1, row
    // 1 of M640, hence 11; a right edge of 130 crosses the block border at 128 and adds 12. M650
    // has 11 columns, so its two rows are 0 to 21.
    const std::vector<SDrawCase> aCases = {
        { "whole", "M640", false, { 0, 0, 640, 480 }, WHOLE, 0, 0xFFFFFF, Range(0, 79) },
        { "one block", "M640", false, { 100, 70, 120, 75 }, WHOLE, 0, 0xFFFFFF, { 11 } },
        { "two blocks", "M640", false, { 100, 70, 130, 75 }, WHOLE, 0, 0xFFFFFF, { 11, 12 } },
        { "rSrc cut to the mosaic", "M640", false, { 0, 0, 700, 64 }, WHOLE, 0, 0xFFFFFF, Range(0, 9) },
        { "rSrc left of and above the mosaic", "M640", false, { -300, -200, 70, 10 }, WHOLE, 0, 0xFFFFFF,
            { 0, 1 } },
        { "clip inside", "M640", false, { 0, 0, 640, 480 }, { 100, 100, 300, 200 }, 0, 0xFFFFFF,
            aClipBlocks },
        { "clip from column 1", "M640", false, { 0, 0, 640, 480 }, { 64, 0, 640, 480 }, 0, 0xFFFFFF, {} },
        { "narrow last column and row", "M650", false, { 0, 0, 650, 100 }, { 0, 0, 660, 480 }, 0, 0xFFFFFF,
            Range(0, 21) },
        { "double size", "M640", true, { 0, 0, 1280, 960 }, WHOLE, 0, 0xFFFFFF, {} },
        { "double size M320", "M320", true, { 0, 0, 640, 480 }, WHOLE, 0, 0xFFFFFF, Range(0, 19) },
        { "keyed", "M640", false, { 0, 0, 640, 480 }, WHOLE, CVIDIMG_TRANSPARENT, 0xFFFFFF, {} },
        { "tinted", "M640", false, { 0, 0, 640, 480 }, WHOLE, CVIDPALETTE_TINT, 0x808080, {} },
        { "keyed and tinted at an offset", "M650", false, { 0, 0, 650, 100 }, { 5, 7, 600, 90 },
            CVIDIMG_TRANSPARENT | CVIDPALETTE_TINT, 0x4080C0, {} },
        { "input-method panel", "IMEUI", false, { 0, 0, 200, 60 }, WHOLE, 0, 0xFFFFFF, Range(0, 3) },
        // 256-pixel blocks are written whole (their width counted in full, not in 8 bits).
        { "256-pixel blocks", "BIG", false, { 0, 0, 300, 20 }, WHOLE, 0, 0xFFFFFF, { 0, 1 } },
    };
    // The second origin pushes the left 37 pixels of the mosaic off the surface and moves the
    // block borders away from multiples of 64.
    const POINT aOrigins[] = { { 0, 0 }, { -37, 21 } };
    VidRef::Image before;
    VidRef::Image expected;
    for (EVidFormat eFormat : ALL_VID_FORMATS) {
        SCOPED_TRACE(VidFormatName(eFormat));
        Activate(eFormat);
        const VidRef::Display display(eFormat);
        for (const SDrawCase& c : aCases) {
            for (const POINT& ptOrigin : aOrigins) {
                SCOPED_TRACE(std::string(c.szName) + " at " + std::to_string(ptOrigin.x) + ","
                    + std::to_string(ptOrigin.y));
                const bool bZeroOrigin = ptOrigin.x == 0 && ptOrigin.y == 0;
                const RECT rClip = c.rClip.left == -1 ? ScreenRect() : c.rClip;
                FillPattern(CVIDOMN_SURFACE_BACK, PATTERN_NOISE, 5);
                Read(CVIDOMN_SURFACE_BACK, before);
                expected = before;

                CVidMosaic mosaic(CResRef(c.szMos), c.bDouble);
                ASSERT_NE(mosaic.m_cResMosaic.GetRes(), nullptr);
                mosaic.SetTintColor(c.rgbTint);
                const LONG nDemands = Demands(mosaic);
                EXPECT_TRUE(mosaic.Render(
                    CVIDOMN_SURFACE_BACK, ptOrigin.x, ptOrigin.y, c.rSrc, rClip, c.dwFlags, FALSE));
                EXPECT_EQ(Demands(mosaic), nDemands);

                VidRef::ColorRecord colors;
                colors.rgbTint = c.rgbTint;
                // RenderMosaic paints the expected picture and also returns the numbers of the
                // blocks it drew, so the reference is itself checked against the lists in the
                // table.
                const std::vector<uint32_t> aBlocks
                    = VidRef::RenderMosaic(expected, display, ModelOf(c.szMos), colors, ptOrigin.x,
                        ptOrigin.y, { c.rSrc.left, c.rSrc.top, c.rSrc.right, c.rSrc.bottom },
                        { rClip.left, rClip.top, rClip.right, rClip.bottom }, c.dwFlags, c.bDouble);
                // The lists hold for origin 0,0. A shifted mosaic meets the clip elsewhere, so
                // there only the pixels are compared.
                if (bZeroOrigin && !c.aBlocks.empty()) {
                    EXPECT_EQ(aBlocks, c.aBlocks);
                }
                const std::string sResult = VidRef::CompareImages(expected, Surface(CVIDOMN_SURFACE_BACK),
                    display, ("mos-" + std::string(c.szName)).c_str());
                EXPECT_TRUE(sResult.empty()) << sResult;
                // x = 63 is the last pixel of column 0, just left of the clip edge. It is compared
                // with the surface before the draw, so this check does not lean on the reference.
                if (bZeroOrigin && std::string(c.szName) == "clip from column 1") {
                    // Column 0 went through the FX surface, none of it reached the surface.
                    for (LONG y = 0; y < 480; y += 37) {
                        EXPECT_EQ(GetPixel(CVIDOMN_SURFACE_BACK, 63, y), before.Get(63, y));
                    }
                }
            }
        }
        Deactivate();
    }
}

TEST_F(CVidMosaicTest, KeyedDrawsLeaveIndexZeroAndUnkeyedDrawsWriteTheKey)
{
    const MosBuilder model = MosBuilder::M640();
    // The first pixel of block 0 with index 0.
    DWORD nZero = 0;
    // The search relies on block 0 of the model holding an index 0; it ends at the first one.
    while (model.aPixels[0][nZero] != 0) {
        nZero++;
    }
    // A block row is 64 entries long: entry 130 would be x = 2, y = 2. Block 0 is drawn at 0,0, so
    // these are surface coordinates too.
    const LONG x = static_cast<LONG>(nZero % 64);
    const LONG y = static_cast<LONG>(nZero / 64);
    for (EVidFormat eFormat : ALL_VID_FORMATS) {
        SCOPED_TRACE(VidFormatName(eFormat));
        Activate(eFormat);
        CVidMosaic mosaic(CResRef("M640"), FALSE);
        const RECT rSrc = { 0, 0, 64, 64 };
        FillPattern(CVIDOMN_SURFACE_BACK, PATTERN_WHITE);
        const DWORD dwWhite = GetPixel(CVIDOMN_SURFACE_BACK, x, y);
        ASSERT_TRUE(
            mosaic.Render(CVIDOMN_SURFACE_BACK, 0, 0, rSrc, ScreenRect(), CVIDIMG_TRANSPARENT, FALSE));
        EXPECT_EQ(GetPixel(CVIDOMN_SURFACE_BACK, x, y), dwWhite);
        ASSERT_TRUE(mosaic.Render(CVIDOMN_SURFACE_BACK, 0, 0, rSrc, ScreenRect(), 0, FALSE));
        // The mask drops the top byte of a 32-bit pixel, which carries no colour. The 16-bit
        // values fit below it and pass through whole.
        EXPECT_EQ(GetPixel(CVIDOMN_SURFACE_BACK, x, y) & 0xFFFFFF, SurfaceValue(RGB(0, 255, 0)) & 0xFFFFFF);
        Deactivate();
    }
}

TEST_F(CVidMosaicTest, BlockIndexAndSize)
{
    Activate(EVidFormat::RGB565);
    CVidMosaic single(CResRef("M640"), FALSE);
    CVidMosaic twice(CResRef("M640"), TRUE);
    CResMosaic* pRes = single.m_cResMosaic.GetRes();
    ASSERT_NE(pRes, nullptr);
    // Nothing parsed yet: the block size is 0 and the index 0, with no division.
    EXPECT_EQ(single.GetTileIndex(100, 70), 0u);
    CSize size;
    // The size can be asked before the test demands anything. The count is still 0 after both
    // calls, so a demand made on the way has been given back.
    single.GetSize(size, FALSE);
    EXPECT_EQ(size, CSize(640, 480));
    twice.GetSize(size, FALSE);
    EXPECT_EQ(size, CSize(1280, 960));
    EXPECT_EQ(pRes->GetDemands(), 0);

    // This demand keeps the resource parsed while the indexes are asked, and the Release below
    // pairs with it. 100 / 64 = 1 and 70 / 64 = 1 give 1 * 10 + 1 = 11; the last pixel, 639,479,
    // gives 7 * 10 + 9 = 79.
    ASSERT_NE(pRes->Demand(), nullptr);
    EXPECT_EQ(single.GetTileIndex(100, 70), 11u);
    EXPECT_EQ(single.GetTileIndex(639, 479), 79u);
    // At double size a block covers 128 pixels, so 200,140 is again column 1, row 1.
    EXPECT_EQ(twice.GetTileIndex(200, 140), 11u);
    single.GetSize(size, TRUE);
    EXPECT_EQ(size, CSize(640, 480));
    EXPECT_EQ(pRes->GetDemands(), 1);
    pRes->Release();

    CVidMosaic empty;
    // Without a resource the index is simply 0, whereas GetSize in the same state is an assertion,
    // as the death test shows.
    EXPECT_EQ(empty.GetTileIndex(100, 70), 0u);

    // M650: 11 x 2 blocks, column 10 is 10 wide and row 1 36 high.
    CVidMosaic wide(CResRef("M650"), FALSE);
    CResMosaic* pWide = wide.m_cResMosaic.GetRes();
    ASSERT_NE(pWide, nullptr);
    ASSERT_NE(pWide->Demand(), nullptr);
    EXPECT_EQ(pWide->GetColumns(), 11);
    EXPECT_EQ(pWide->GetRows(), 2);
    DWORD w = 0;
    DWORD h = 0;
    EXPECT_TRUE(pWide->GetBlockExtent(21, w, h));
    EXPECT_EQ(w, 10u);
    EXPECT_EQ(h, 36u);
    // 649 / 64 = 10 and 99 / 64 = 1 give 1 * 11 + 10 = 21: the row step is the mosaic's own column
    // count.
    EXPECT_EQ(wide.GetTileIndex(649, 99), 21u);
    pWide->Release();
    Deactivate();
}

TEST_F(CVidMosaicTest, BlockCopyFromFXIsCutToTheClip)
{
    struct SCase {
        INT x, y;
        RECT rExpectedSource;
        POINT ptExpectedDest;
    };
    // A 64 x 64 block at x = -10 loses its first 10 columns, so source column 10 lands at 0. At
    // 600,450 on a 640 x 480 surface 40 columns and 30 rows are left. At y = -64 the bottom edge
    // is 0, which touches the clip without overlapping it.
    const SCase aCases[] = {
        { -10, 5, { 10, 0, 64, 64 }, { 0, 5 } }, { 600, 450, { 0, 0, 40, 30 }, { 600, 450 } },
        { 700, 10, { 0, 0, 0, 0 }, { 0, 0 } }, // wholly right of the clip: nothing
        { 10, -64, { 0, 0, 0, 0 }, { 0, 0 } }, // wholly above: nothing
    };
    for (EVidFormat eFormat : ALL_VID_FORMATS) {
        SCOPED_TRACE(VidFormatName(eFormat));
        Activate(eFormat);
        INT nFx = -1;
        ASSERT_TRUE(Mode().GetFXSurface(nFx, 0));
        FillPattern(nFx, PATTERN_GRADIENT, 3);
        VidRef::Image fx;
        Read(nFx, fx);
        CVidMosaic mosaic;
        for (const SCase& c : aCases) {
            SCOPED_TRACE(std::to_string(c.x) + "," + std::to_string(c.y));
            FillPattern(CVIDOMN_SURFACE_BACK, PATTERN_BLACK);
            VidRef::Image expected;
            Read(CVIDOMN_SURFACE_BACK, expected);
            for (LONG sy = c.rExpectedSource.top; sy < c.rExpectedSource.bottom; sy++) {
                for (LONG sx = c.rExpectedSource.left; sx < c.rExpectedSource.right; sx++) {
                    expected.Set(c.ptExpectedDest.x + sx - c.rExpectedSource.left,
                        c.ptExpectedDest.y + sy - c.rExpectedSource.top, fx.Get(sx, sy));
                }
            }
            const CSize size(64, 64);
            // The answer is TRUE even for a block wholly outside the clip: having nothing to copy
            // is not a failure.
            EXPECT_TRUE(mosaic.BltTileFromFX(
                Mode().pSurfaces[CVIDOMN_SURFACE_BACK], c.x, c.y, &size, ScreenRect(), 0));
            const std::string sResult = VidRef::CompareImages(
                expected, Surface(CVIDOMN_SURFACE_BACK), VidRef::Display(eFormat), "mos-bltfromfx");
            EXPECT_TRUE(sResult.empty()) << sResult;
        }
        Deactivate();
    }
}

TEST_F(CVidMosaicTest, BlockCopyIsRepeatedWhileStillDrawingUnlessShuttingDown)
{
    Activate(EVidFormat::RGB565);
    INT nFx = -1;
    ASSERT_TRUE(Mode().GetFXSurface(nFx, 0));
    FillPattern(nFx, PATTERN_WHITE);
    CVidMosaic mosaic;
    const CSize size(8, 8);
    for (BOOL bShutDown : { FALSE, TRUE }) {
        SCOPED_TRACE(bShutDown ? "shutting down" : "running");
        FillPattern(CVIDOMN_SURFACE_BACK, PATTERN_BLACK);
        Tessel().m_bShutDown = bShutDown;
        PlDDrawInjectResult(PLDDRAW_CALL_BLTFAST, DDERR_WASSTILLDRAWING, 2);
        // Giving up answers TRUE as well, so the pending count and the pixel have to tell the two
        // passes apart.
        EXPECT_TRUE(
            mosaic.BltTileFromFX(Mode().pSurfaces[CVIDOMN_SURFACE_BACK], 4, 4, &size, ScreenRect(), 0));
        Tessel().m_bShutDown = FALSE;
        if (bShutDown) {
            EXPECT_EQ(PlDDrawPendingInjections(PLDDRAW_CALL_BLTFAST), 1u); // one try
            EXPECT_EQ(GetPixel(CVIDOMN_SURFACE_BACK, 4, 4), SurfaceValue(RGB(0, 0, 0)));
        } else {
            EXPECT_EQ(PlDDrawPendingInjections(PLDDRAW_CALL_BLTFAST), 0u); // copied on the 3rd try
            EXPECT_EQ(GetPixel(CVIDOMN_SURFACE_BACK, 4, 4), SurfaceValue(RGB(255, 255, 255)));
        }
        // The pass that gave up leaves one busy answer queued; without the reset a later BltFast
        // would run into it.
        PlResetDDrawTestHooks();
    }
    Deactivate();
}

TEST_F(CVidMosaicTest, FailuresAnswerFalseAndGiveTheDemandBack)
{
    for (EVidFormat eFormat : ALL_VID_FORMATS) {
        SCOPED_TRACE(VidFormatName(eFormat));
        Activate(eFormat);
        const RECT rAll = { 0, 0, 640, 480 };
        FillPattern(CVIDOMN_SURFACE_BACK, PATTERN_NOISE, 9);
        // The failing draws below share this one snapshot, compared at the end, so none of them
        // may leave a changed pixel behind.
        const std::vector<BYTE> aBefore = Surface(CVIDOMN_SURFACE_BACK);

        // A clip of four zeros: TRUE, nothing locked or demanded.
        CVidMosaic mosaic(CResRef("M640"), FALSE);
        // The failure is injected to show that a draw with an empty clip does not lock: it is
        // still pending afterwards. The next draw, with a real clip, then runs into this same
        // result.
        PlDDrawInjectResult(PLDDRAW_CALL_LOCK, DDERR_GENERIC, 1);
        EXPECT_TRUE(mosaic.Render(CVIDOMN_SURFACE_BACK, 0, 0, rAll, RECT { 0, 0, 0, 0 }, 0, FALSE));
        EXPECT_EQ(PlDDrawPendingInjections(PLDDRAW_CALL_LOCK), 1u);
        EXPECT_EQ(mosaic.m_cResMosaic.GetRes()->GetDemands(), 0);
        // A count of 0 could also mean demanded and released; the resource still being unparsed
        // shows that it was not demanded.
        EXPECT_FALSE(mosaic.m_cResMosaic.GetRes()->m_bParsed);

        // A failed lock.
        EXPECT_FALSE(mosaic.Render(CVIDOMN_SURFACE_BACK, 0, 0, rAll, ScreenRect(), 0, FALSE));
        EXPECT_EQ(mosaic.m_cResMosaic.GetRes()->GetDemands(), 0);
        PlResetDDrawTestHooks();

        // No resource.
        CVidMosaic empty;
        EXPECT_FALSE(empty.Render(CVIDOMN_SURFACE_BACK, 0, 0, rAll, ScreenRect(), 0, FALSE));
        CVidMosaic missing(CResRef("DMNONE"), FALSE);
        EXPECT_FALSE(missing.Render(CVIDOMN_SURFACE_BACK, 0, 0, rAll, ScreenRect(), 0, FALSE));

        // Blocks larger than the FX surface (512 pixels at double size) fail their lock.
        CVidMosaic big(CResRef("BIG"), TRUE);
        EXPECT_FALSE(big.Render(CVIDOMN_SURFACE_BACK, 0, 0, RECT { 0, 0, 600, 40 }, ScreenRect(), 0, FALSE));
        EXPECT_EQ(big.m_cResMosaic.GetRes()->GetDemands(), 0);

        // No FX surface.
        LPDIRECTDRAWSURFACE pFx = Mode().pSurfaces[CVIDOMN_SURFACE_FX];
        // The pointer is swapped out, not released, and goes back before Deactivate, so the mode
        // is taken down with the surface it had.
        Mode().pSurfaces[CVIDOMN_SURFACE_FX] = nullptr;
        EXPECT_FALSE(mosaic.Render(CVIDOMN_SURFACE_BACK, 0, 0, rAll, ScreenRect(), 0, FALSE));
        Mode().pSurfaces[CVIDOMN_SURFACE_FX] = pFx;
        EXPECT_EQ(mosaic.m_cResMosaic.GetRes()->GetDemands(), 0);

        EXPECT_EQ(Surface(CVIDOMN_SURFACE_BACK), aBefore);
        Deactivate();
    }
}

TEST_F(CVidMosaicTest, RefusedMosaicsAndMissingBlocksDrawNothing)
{
    struct SCase {
        const char* szName;
        // The three damaged headers are refused when demanded, with one line each. DMPAST gets
        // past its header, fails at block 0 instead and logs nothing.
        int nLogLines;
    };
    const SCase aCases[] = { { "DMZERO", 1 }, { "DMCOLS", 1 }, { "DMROWS", 1 }, { "DMPAST", 0 } };
    for (EVidFormat eFormat : ALL_VID_FORMATS) {
        SCOPED_TRACE(VidFormatName(eFormat));
        Activate(eFormat);
        for (const SCase& c : aCases) {
            SCOPED_TRACE(c.szName);
            FillPattern(CVIDOMN_SURFACE_BACK, PATTERN_NOISE, 11);
            const std::vector<BYTE> aBefore = Surface(CVIDOMN_SURFACE_BACK);
            CVidMosaic mosaic(CResRef(c.szName), FALSE);
            ASSERT_NE(mosaic.m_cResMosaic.GetRes(), nullptr);
            ErrLogCapture log;
            for (BOOL bDouble : { FALSE, TRUE }) {
                // One mosaic is drawn at both sizes. A refused demand is tried again by the second
                // draw, so it logs twice.
                mosaic.m_bDoubleSize = bDouble;
                EXPECT_FALSE(mosaic.Render(CVIDOMN_SURFACE_BACK, 0, 0, RECT { 0, 0, 1280, 960 }, ScreenRect(),
                    CVIDIMG_TRANSPARENT, FALSE));
                EXPECT_EQ(mosaic.GetTileIndex(100, 70), 0u);
            }
            EXPECT_EQ(log.NewLines(), 2 * c.nLogLines); // one line per failed demand
            EXPECT_EQ(mosaic.m_cResMosaic.GetRes()->GetDemands(), 0);
            EXPECT_EQ(Surface(CVIDOMN_SURFACE_BACK), aBefore);
        }
        Deactivate();
    }
}

TEST_F(CVidMosaicTest, AFailedBlockStopsTheWalkAndGivesTheDemandBack)
{
    // Block 2's pixels lie outside the bytes: blocks 0 and 1 are drawn, then the draw answers
    // FALSE, and nothing after them reaches the surface.
    for (EVidFormat eFormat : ALL_VID_FORMATS) {
        SCOPED_TRACE(VidFormatName(eFormat));
        Activate(eFormat);
        FillPattern(CVIDOMN_SURFACE_BACK, PATTERN_NOISE, 13);
        VidRef::Image expected;
        Read(CVIDOMN_SURFACE_BACK, expected);
        CVidMosaic mosaic(CResRef("DMPAST2"), FALSE);
        ASSERT_NE(mosaic.m_cResMosaic.GetRes(), nullptr);
        EXPECT_FALSE(
            mosaic.Render(CVIDOMN_SURFACE_BACK, 0, 0, RECT { 0, 0, 640, 480 }, ScreenRect(), 0, FALSE));
        EXPECT_EQ(mosaic.m_cResMosaic.GetRes()->GetDemands(), 0);
        const VidRef::Display display(eFormat);
        // The reference gets the source 128 x 64, which is just blocks 0 and 1, while the draw was
        // asked for the whole mosaic. Equal surfaces therefore show that the walk ended at block 2
        // and did not skip it to go on with block 3.
        const std::vector<uint32_t> aBlocks = VidRef::RenderMosaic(expected, display, Damaged(4),
            VidRef::ColorRecord(), 0, 0, { 0, 0, 128, 64 }, { 0, 0, 640, 480 }, 0, false);
        EXPECT_EQ(aBlocks, (std::vector<uint32_t> { 0, 1 }));
        const std::string sResult
            = VidRef::CompareImages(expected, Surface(CVIDOMN_SURFACE_BACK), display, "mos-failed-block");
        EXPECT_TRUE(sResult.empty()) << sResult;
        Deactivate();
    }
}

// Death tests run first, before the display's threads of other tests exist.
using CVidMosaicDeathTest = CVidMosaicTest;

TEST_F(CVidMosaicDeathTest, SizeWithoutAResourceAndABadSurfaceAreAssertions)
{
    // The threadsafe style starts the test program anew for each death and runs this test up to
    // the statement, instead of continuing in a bare fork that lacks the other threads.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    Activate(EVidFormat::RGB565);
    CVidMosaic empty;
    CSize size;
    EXPECT_EXIT(empty.GetSize(size, FALSE), ::testing::KilledBySignal(SIGABRT), "");
    CVidMosaic mosaic(CResRef("M640"), FALSE);
    const RECT rAll = { 0, 0, 640, 480 };
    // 99 is no surface of the mode. The resource and rectangles are good, so the index is what
    // causes the abort.
    EXPECT_EXIT(mosaic.Render(99, 0, 0, rAll, rAll, 0, FALSE), ::testing::KilledBySignal(SIGABRT), "");
    Deactivate();
}
