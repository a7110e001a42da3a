// The FX and BK drawing protocols of the display mode: preparing the FX surface from the back
// surface (clipped, mirrored), copying it back with the key, the checkerboard erase, the lock
// state, text output through the font, and the FX sequence against the sprite's surface form.
#include "CSpriteFixture.h"
#include "FontBamBuilder.h"
#include "VidRef.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "CDeathLogFolder.h"
#include "CParticle.h"
#include "CTessel.h"
#include "CVidCell.h"
#include "CVidFont.h"
#include "CVidPoly.h"
#include "win32/MessageBox.h"
#include "ForkDeathTests.h"

namespace {

// The rows' common geometry: FX rectangle, destination and clip.
const RECT FX_RECT = { 0, 0, 40, 30 };
const POINT DEST = { 100, 50 };
const RECT CLIP = { 90, 0, 640, 480 };

int VidModeFXQuietBox(void*, LPCSTR, LPCSTR, UINT)
{
    return IDOK;
}

// A tight surface image with its width and pixel size.
class CImage {
public:
    CImage(SurfaceImage aBytes, LONG nWidth, int nBytes)
        : m_aBytes(std::move(aBytes))
        , m_nWidth(nWidth)
        , m_nBytes(nBytes)
    {
    }
    DWORD At(LONG x, LONG y) const
    {
        DWORD dwValue = 0;
        std::memcpy(&dwValue, &m_aBytes[Offset(x, y)], static_cast<size_t>(m_nBytes));
        return dwValue;
    }
    void Set(LONG x, LONG y, DWORD dwValue)
    {
        std::memcpy(&m_aBytes[Offset(x, y)], &dwValue, static_cast<size_t>(m_nBytes));
    }
    const SurfaceImage& Bytes() const { return m_aBytes; }
    LONG Width() const { return m_nWidth; }
    LONG Height() const
    {
        return static_cast<LONG>(m_aBytes.size() / (static_cast<size_t>(m_nWidth) * m_nBytes));
    }

private:
    size_t Offset(LONG x, LONG y) const
    {
        return (static_cast<size_t>(y) * static_cast<size_t>(m_nWidth) + static_cast<size_t>(x)) * m_nBytes;
    }
    SurfaceImage m_aBytes;
    LONG m_nWidth;
    int m_nBytes;
};

class CVidModeFXTest : public CSpriteFixture {
protected:
    void SetUp() override
    {
        GTEST_FLAG_SET(death_test_style, "threadsafe");
        CSpriteFixture::SetUp();
    }
    void BeforeStart() override
    {
        ServeBam("SPRITE", BamBuilder::Sprite());
        ServeBam("BOXFONT", FontBamBuilder::Box());
    }

    CImage Image(INT nSurface)
    {
        return CImage(ReadSurface(nSurface), SurfaceWidth(nSurface), BytesPerPixel());
    }
    void Write(INT nSurface, const CImage& image) { WriteSurface(nSurface, image.Bytes()); }

    INT FXSurface(DWORD dwFlags)
    {
        INT nSurface = -1;
        EXPECT_TRUE(Mode().GetFXSurface(nSurface, dwFlags));
        return nSurface;
    }

    // Noise on the surface with no pixel equal to the key, so that a keyed copy of it is whole.
    void FillNoKeyNoise(INT nSurface, uint32_t nSeed)
    {
        FillPattern(nSurface, PATTERN_NOISE, nSeed);
        CImage image = Image(nSurface);
        for (LONG y = 0; y < image.Height(); y++) {
            for (LONG x = 0; x < image.Width(); x++) {
                if (image.At(x, y) == Mode().m_dwColorKey) {
                    image.Set(x, y, Mode().m_dwColorKey ^ 1);
                }
            }
        }
        Write(nSurface, image);
    }

    // Where the first differing pixel of two images of one surface lies ("" when equal).
    static std::string FirstDifference(const CImage& expected, const CImage& actual)
    {
        if (expected.Bytes().size() != actual.Bytes().size()) {
            return "sizes differ";
        }
        if (expected.Bytes() == actual.Bytes()) {
            return "";
        }
        for (LONG y = 0; y < expected.Height(); y++) {
            for (LONG x = 0; x < expected.Width(); x++) {
                if (expected.At(x, y) != actual.At(x, y)) {
                    return "first difference at (" + std::to_string(x) + ", " + std::to_string(y)
                        + "): expected " + std::to_string(expected.At(x, y)) + ", actual "
                        + std::to_string(actual.At(x, y));
                }
            }
        }
        return "";
    }
};

// ---- FXPrep and FXBltToBack ---------------------------------------------------------------------------

// Copy-from-back takes the back surface under the FX rectangle, cut to the clip, to the FX surface;
// FXBltToBack puts the visible part back with the key. Unmirrored, the hidden left 10 columns stay
// as the FX surface held them; mirrored left-right the hot spot x becomes 40 - 5 = 35 and the 15
// visible columns land reversed at the FX surface's origin.
TEST_F(CVidModeFXTest, CopyFromBackAndBltToBackHonourClipAndMirror)
{
    const struct {
        const char* szCase;
        DWORD dwFlags;
        POINT ptHot;
        LONG nFirstColumn; // FX columns [first, last) hold the back surface
        LONG nLastColumn;
        BOOL bMirror; // FX column j <-> back column 104 - j; else back column 80 + j
    } cases[] = {
        { "unmirrored, hot spot (20,15)", 0, { 20, 15 }, 10, 40, FALSE },
        { "MIRROR_X, hot spot (5,15)", CVIDIMG_MIRROR_X, { 5, 15 }, 0, 15, TRUE },
    };
    for (EVidFormat eFormat : ALL_VID_FORMATS) {
        SCOPED_TRACE(VidFormatName(eFormat));
        Activate(eFormat);
        for (const auto& c : cases) {
            SCOPED_TRACE(c.szCase);
            const INT nFX = FXSurface(c.dwFlags);
            const auto backColumn = [&](LONG j) { return c.bMirror ? 104 - j : 80 + j; };
            FillPattern(CVIDOMN_SURFACE_BACK, PATTERN_NOISE, 3);
            FillPattern(nFX, PATTERN_CHECKERBOARD);
            const CImage back = Image(CVIDOMN_SURFACE_BACK);
            CImage expectedFX = Image(nFX);
            ASSERT_TRUE(
                Mode().FXPrep(FX_RECT, c.dwFlags | CVIDCELL_FXPREP_COPYFROMBACK, DEST, c.ptHot, CLIP));
            for (LONG y = 0; y < 30; y++) {
                for (LONG j = c.nFirstColumn; j < c.nLastColumn; j++) {
                    expectedFX.Set(j, y, back.At(backColumn(j), 35 + y));
                }
            }
            EXPECT_EQ(FirstDifference(expectedFX, Image(nFX)), "");
            EXPECT_EQ(FirstDifference(back, Image(CVIDOMN_SURFACE_BACK)), "");

            // Now something to copy back: noise with every seventh pixel transparent.
            FillPattern(nFX, PATTERN_NOISE, 11);
            CImage fx = Image(nFX);
            for (LONG y = 0; y < 256; y++) {
                for (LONG x = 0; x < 256; x++) {
                    if ((x * 3 + y) % 7 == 0) {
                        fx.Set(x, y, Mode().m_dwColorKey);
                    }
                }
            }
            Write(nFX, fx);
            CImage expectedBack = back;
            for (LONG y = 0; y < 30; y++) {
                for (LONG j = c.nFirstColumn; j < c.nLastColumn; j++) {
                    if (fx.At(j, y) != Mode().m_dwColorKey) {
                        expectedBack.Set(backColumn(j), 35 + y, fx.At(j, y));
                    }
                }
            }
            ASSERT_TRUE(Mode().FXBltToBack(FX_RECT, DEST.x, DEST.y, c.ptHot.x, c.ptHot.y, CLIP, c.dwFlags));
            EXPECT_EQ(FirstDifference(expectedBack, Image(CVIDOMN_SURFACE_BACK)), "");
            EXPECT_EQ(FirstDifference(fx, Image(nFX)), "");
        }
        Deactivate();
    }
}

// A key-filled FX rectangle, then the back surface copied in and copied back out, leaves the back
// surface as it was: whatever the mirror flags, hot spot and clip (each edge cutting in turn), the
// copy and the copy back cut the same pixels and the two mirrorings cancel.
TEST_F(CVidModeFXTest, CopyFromBackThenBltToBackIsIdentity)
{
    const DWORD aFlags[] = { 0, CVIDIMG_MIRROR_X, CVIDIMG_MIRROR_Y, CVIDIMG_MIRROR_X | CVIDIMG_MIRROR_Y };
    const struct {
        POINT ptDest;
        POINT ptHot;
        RECT rClip;
    } cases[] = {
        { { 100, 50 }, { 20, 15 }, { 90, 0, 640, 480 } }, // left cut
        { { 100, 50 }, { 3, 25 }, { 0, 40, 640, 480 } }, // top cut
        { { 120, 60 }, { 7, 9 }, { 0, 0, 140, 480 } }, // right cut
        { { 120, 60 }, { 30, 2 }, { 0, 0, 640, 70 } }, // bottom cut
        { { 200, 200 }, { 13, 17 }, { 195, 190, 220, 205 } }, // all four
        { { 300, 300 }, { 10, 10 }, { 0, 0, 640, 480 } }, // none
    };
    const RECT rFX = { 0, 0, 37, 29 };
    for (EVidFormat eFormat : ALL_VID_FORMATS) {
        SCOPED_TRACE(VidFormatName(eFormat));
        Activate(eFormat);
        FillNoKeyNoise(CVIDOMN_SURFACE_BACK, 5);
        const CImage back = Image(CVIDOMN_SURFACE_BACK);
        for (DWORD dwFlags : aFlags) {
            for (const auto& c : cases) {
                SCOPED_TRACE("flags " + std::to_string(dwFlags) + " clip " + std::to_string(c.rClip.left)
                    + "," + std::to_string(c.rClip.top) + "," + std::to_string(c.rClip.right) + ","
                    + std::to_string(c.rClip.bottom));
                FillPattern(FXSurface(dwFlags), PATTERN_CHECKERBOARD);
                ASSERT_TRUE(
                    Mode().FXPrep(rFX, dwFlags | CVIDCELL_FXPREP_CLEARFILL, c.ptDest, c.ptHot, c.rClip));
                ASSERT_TRUE(
                    Mode().FXPrep(rFX, dwFlags | CVIDCELL_FXPREP_COPYFROMBACK, c.ptDest, c.ptHot, c.rClip));
                ASSERT_TRUE(
                    Mode().FXBltToBack(rFX, c.ptDest.x, c.ptDest.y, c.ptHot.x, c.ptHot.y, c.rClip, dwFlags));
                ASSERT_EQ(FirstDifference(back, Image(CVIDOMN_SURFACE_BACK)), "");
            }
        }
        Deactivate();
    }
}

// CLEARFILL makes exactly the FX rectangle transparent; neither prep flag keeps the FX surface's
// contents; both flags are an assertion.
TEST_F(CVidModeFXTest, PrepFlags)
{
    const CForkDeathTests forkDeathTests;
    Activate(EVidFormat::RGB565);
    const INT nFX = FXSurface(0);
    FillPattern(nFX, PATTERN_NOISE, 4);
    const CImage before = Image(nFX);
    EXPECT_TRUE(Mode().FXPrep(FX_RECT, 0, DEST, { 20, 15 }, CLIP));
    EXPECT_EQ(FirstDifference(before, Image(nFX)), "");

    CImage expected = before;
    for (LONG y = 0; y < 30; y++) {
        for (LONG x = 0; x < 40; x++) {
            expected.Set(x, y, Mode().m_dwColorKey);
        }
    }
    EXPECT_TRUE(Mode().FXPrep(FX_RECT, CVIDCELL_FXPREP_CLEARFILL, DEST, { 20, 15 }, CLIP));
    EXPECT_EQ(FirstDifference(expected, Image(nFX)), "");

    CDeathLogFolder logs("TAVREL_FXBK_PREP_DEATH_DIR");
    EXPECT_DEATH(
        {
            logs.OpenLogs();
            PlSetMessageBoxHook(VidModeFXQuietBox, nullptr);
            Mode().FXPrep(
                FX_RECT, CVIDCELL_FXPREP_COPYFROMBACK | CVIDCELL_FXPREP_CLEARFILL, DEST, { 20, 15 }, CLIP);
        },
        "");
    if (logs.IsParent()) {
        EXPECT_NE(logs.ErrorLog().find(
                      "!((dwFlags & CVIDCELL_FXPREP_COPYFROMBACK) && (dwFlags & CVIDCELL_FXPREP_CLEARFILL))"),
            std::string::npos)
            << logs.ErrorLog();
    }
}

// With m_bDrawFXBounds the prepared rectangle's edges are outlined in yellow on the FX surface.
TEST_F(CVidModeFXTest, PrepOutlinesTheRectangleWhenAsked)
{
    Activate(EVidFormat::BPP32);
    const INT nFX = FXSurface(0);
    FillPattern(nFX, PATTERN_BLACK);
    CImage expected = Image(nFX);
    for (LONG y = 0; y < 30; y++) {
        for (LONG x = 0; x < 40; x++) {
            const BOOL bEdge = x == 0 || y == 0 || x == 39 || y == 29;
            expected.Set(x, y, bEdge ? SurfaceValue(RGB(255, 255, 0)) : Mode().m_dwColorKey);
        }
    }
    Mode().m_bDrawFXBounds = TRUE;
    EXPECT_TRUE(Mode().FXPrep(FX_RECT, CVIDCELL_FXPREP_CLEARFILL, DEST, { 20, 15 }, CLIP));
    Mode().m_bDrawFXBounds = FALSE;
    EXPECT_EQ(FirstDifference(expected, Image(nFX)), "");
}

// ---- FXUnlock's erase ---------------------------------------------------------------------------------

// The erase rectangle is stippled with the key: with origin (0,0) the pixels with x + y odd, with
// origin (1,0) the others; nothing else of the FX surface changes. Without an erase rectangle the
// FX surface stays as drawn.
TEST_F(CVidModeFXTest, UnlockEraseIsACheckerboardOfTheKey)
{
    const RECT rLock = { 0, 0, 8, 8 };
    const struct {
        const char* szCase;
        POINT ptOrigin;
        int nKeyParity; // x + y parity turned into the key; -1: no erase rectangle
    } cases[] = {
        { "origin (0,0)", { 0, 0 }, 1 },
        { "origin (1,0)", { 1, 0 }, 0 },
        { "no erase rectangle", { 0, 0 }, -1 },
    };
    for (EVidFormat eFormat : ALL_VID_FORMATS) {
        SCOPED_TRACE(VidFormatName(eFormat));
        Activate(eFormat);
        const INT nFX = FXSurface(0);
        for (const auto& c : cases) {
            SCOPED_TRACE(c.szCase);
            FillPattern(nFX, PATTERN_NOISE, 8);
            CImage expected = Image(nFX);
            if (c.nKeyParity >= 0) {
                for (LONG y = 0; y < 8; y++) {
                    for (LONG x = 0; x < 8; x++) {
                        if ((x + y) % 2 == c.nKeyParity) {
                            expected.Set(x, y, Mode().m_dwColorKey);
                        }
                    }
                }
            }
            ASSERT_TRUE(Mode().FXLock(rLock, 0));
            EXPECT_TRUE(Mode().FXUnlock(0, c.nKeyParity >= 0 ? &rLock : nullptr, c.ptOrigin));
            EXPECT_EQ(Mode().m_SurfaceDesc.lpSurface, nullptr);
            EXPECT_EQ(FirstDifference(expected, Image(nFX)), "");
        }
        Deactivate();
    }
}

// ---- lock state -----------------------------------------------------------------------------------------

// The lock pointer addresses the lock rectangle's top-left on the surface the lock is for (the back
// surface for BK, the FX surface of the flags for FX); the pitch is the surface's while locked and 0
// otherwise.
TEST_F(CVidModeFXTest, LocksAddressTheirRectangle)
{
    const RECT rLock = { 12, 7, 60, 40 };
    const struct {
        const char* szCase;
        BOOL bFX;
        DWORD dwFlags;
    } cases[] = { { "BK", FALSE, 0 }, { "FX", TRUE, 0 }, { "FX mirrored", TRUE, CVIDIMG_MIRROR_Y } };
    for (EVidFormat eFormat : ALL_VID_FORMATS) {
        SCOPED_TRACE(VidFormatName(eFormat));
        Activate(eFormat);
        for (const auto& c : cases) {
            SCOPED_TRACE(c.szCase);
            const INT nSurface = c.bFX ? FXSurface(c.dwFlags) : CVIDOMN_SURFACE_BACK;
            FillPattern(nSurface, PATTERN_BLACK);
            EXPECT_EQ(Mode().GetLockedSurfacePitch(), 0);
            ASSERT_TRUE(c.bFX ? Mode().FXLock(rLock, c.dwFlags) : Mode().BKLock(rLock));
            EXPECT_EQ(Mode().m_rLock.left, rLock.left);
            EXPECT_EQ(Mode().m_rLock.bottom, rLock.bottom);
            const LONG lPitch = Mode().GetLockedSurfacePitch();
            EXPECT_GE(lPitch, SurfaceWidth(nSurface) * BytesPerPixel());
            BYTE* pLocked = static_cast<BYTE*>(Mode().GetLockedSurfacePtr());
            ASSERT_NE(pLocked, nullptr);
            const DWORD dwWhite = SurfaceValue(RGB(255, 255, 255));
            std::memcpy(
                pLocked + 2 * lPitch + 3 * BytesPerPixel(), &dwWhite, static_cast<size_t>(BytesPerPixel()));
            EXPECT_TRUE(c.bFX ? Mode().FXUnlock(c.dwFlags, nullptr, { 0, 0 }) : Mode().BKUnlock());
            EXPECT_EQ(Mode().GetLockedSurfacePitch(), 0);
            EXPECT_EQ(GetPixel(nSurface, rLock.left + 3, rLock.top + 2), dwWhite);
        }
        Deactivate();
    }
}

// Locking twice, and unlocking or drawing a cell with BKRender / BKRenderNoClip without a lock,
// are assertions.
TEST_F(CVidModeFXTest, LockMisuseIsAnAssertion)
{
    const CForkDeathTests forkDeathTests;
    Activate(EVidFormat::RGB565);
    const RECT rLock = { 0, 0, 20, 20 };
    const struct {
        const char* szCase;
        int nCall;
        const char* szExpression;
    } cases[] = {
        { "BKLock twice", 0, "m_SurfaceDesc.lpSurface == NULL" },
        { "FXLock after BKLock", 1, "m_SurfaceDesc.lpSurface == NULL" },
        { "BKUnlock unlocked", 2, "m_SurfaceDesc.lpSurface != NULL" },
        { "FXUnlock unlocked", 3, "m_SurfaceDesc.lpSurface != NULL" },
        { "BKRender unlocked", 4, "m_SurfaceDesc.lpSurface != NULL" },
        { "BKRenderNoClip unlocked", 5, "m_SurfaceDesc.lpSurface != NULL" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.szCase);
        CDeathLogFolder logs("TAVREL_FXBK_LOCK_DEATH_DIR");
        EXPECT_DEATH(
            {
                logs.OpenLogs();
                PlSetMessageBoxHook(VidModeFXQuietBox, nullptr);
                CVidCell cell(CResRef("SPRITE"), FALSE);
                switch (c.nCall) {
                case 0:
                    Mode().BKLock(rLock);
                    Mode().BKLock(rLock);
                    break;
                case 1:
                    Mode().BKLock(rLock);
                    Mode().FXLock(rLock, 0);
                    break;
                case 2:
                    Mode().BKUnlock();
                    break;
                case 3:
                    Mode().FXUnlock(0, nullptr, { 0, 0 });
                    break;
                case 4:
                    Mode().BKRender(&cell, 10, 10, rLock, FALSE, 0);
                    break;
                default:
                    Mode().BKRenderNoClip(&cell, 10, 10, 0, 0);
                    break;
                }
            },
            "");
        if (logs.IsParent()) {
            EXPECT_NE(logs.ErrorLog().find(std::string("Exp: ") + c.szExpression), std::string::npos)
                << logs.ErrorLog();
        }
    }
}

// Every other draw call answers FALSE without a lock and draws nothing on any surface.
TEST_F(CVidModeFXTest, DrawCallsWithoutALockAnswerFalse)
{
    Activate(EVidFormat::RGB565);
    CVidCell cell(CResRef("SPRITE"), FALSE);
    CVidFont font;
    CVIDPOLY_VERTEX aVertices[4] = { { 2, 2 }, { 20, 2 }, { 20, 20 }, { 2, 20 } };
    CVidPoly polygon;
    polygon.SetPoly(aVertices, static_cast<SHORT>(4));
    const POINT aPoints[2] = { { 5, 5 }, { 6, 6 } };
    const RECT rClip = { 0, 0, 100, 100 };
    const POINT ptOrigin = { 0, 0 };
    FillPattern(CVIDOMN_SURFACE_BACK, PATTERN_NOISE, 1);
    FillPattern(CVIDOMN_SURFACE_FX, PATTERN_NOISE, 2);
    const CImage back = Image(CVIDOMN_SURFACE_BACK);
    const CImage fx = Image(CVIDOMN_SURFACE_FX);
    const struct {
        const char* szCall;
        BOOL bResult;
    } calls[] = {
        { "FXRender", Mode().FXRender(&cell, 40, 40, rClip, FALSE, 0) },
        { "FXRenderCell", Mode().FXRenderCell(&cell, 40, 40, 0, 0) },
        { "FXRenderCellOpenGL", Mode().FXRenderCellOpenGL(&cell, 40, 40, 0, 0) },
        { "FXRenderParticle", Mode().FXRenderParticle(nullptr, rClip, 0, 1) },
        { "FXDrawPoints", Mode().FXDrawPoints(aPoints, 2, rClip, RGB(255, 0, 0), FALSE) },
        { "FXRenderPolygon",
            Mode().FXRenderPolygon(&polygon, rClip, 0xFFFF, CVIDPOLY_SOLID, ptOrigin, TRUE) },
        { "FXRenderText", Mode().FXRenderText(&font, "text", 5, 10, rClip, 0, FALSE) },
        { "BKRenderParticle", Mode().BKRenderParticle(nullptr, rClip, 0, 1) },
        { "BKDrawPoints", Mode().BKDrawPoints(aPoints, 2, rClip, RGB(255, 0, 0), FALSE) },
        { "BKDrawEllipse", Mode().BKDrawEllipse({ 30, 30 }, { 10, 5 }, rClip, RGB(255, 0, 0)) },
        { "BKDrawLine", Mode().BKDrawLine(0, 0, 50, 50, rClip, RGB(255, 0, 0)) },
        { "BKRenderPolygon", Mode().BKRenderPolygon(&polygon, rClip, 0xFFFF, CVIDPOLY_SOLID, ptOrigin) },
    };
    for (const auto& c : calls) {
        EXPECT_FALSE(c.bResult) << c.szCall;
    }
    EXPECT_EQ(FirstDifference(back, Image(CVIDOMN_SURFACE_BACK)), "");
    EXPECT_EQ(FirstDifference(fx, Image(CVIDOMN_SURFACE_FX)), "");
}

// The draw calls address the lock: a clip at (0, 0) of the lock puts lock-relative positions at the
// lock rectangle's top-left on the locked surface, for lines, points, particles and polygons; an
// ellipse changes nothing outside the lock.
TEST_F(CVidModeFXTest, DrawCallsDrawRelativeToTheLock)
{
    const RECT rLock = { 100, 120, 200, 220 };
    const RECT rClip = { 0, 0, 100, 100 };
    const POINT aPoints[2] = { { 5, 6 }, { 7, 8 } };
    CVIDPOLY_VERTEX aVertices[4] = { { 2, 2 }, { 5, 2 }, { 5, 4 }, { 2, 4 } };
    CVidPoly polygon;
    polygon.SetPoly(aVertices, static_cast<SHORT>(4));
    // A particle of age 0 at (30, 40 * 4 / 3) on the ground projects to (30, 40).
    const auto particle
        = [] { return CParticle(30 << 10, (160 << 10) / 3 + 1, 0, 0, 0, 0, RGB(255, 255, 255), 0, 1024, 0); };
    enum { BK_LINE, BK_POINTS, BK_PARTICLE, BK_POLYGON, BK_ELLIPSE, FX_POINTS, FX_PARTICLE, FX_POLYGON };
    const struct {
        const char* szCall;
        int nCall;
        std::vector<POINT> aPixels; // lock-relative pixels that become white; empty: only "inside"
    } cases[] = {
        { "BKDrawLine", BK_LINE, { { 0, 0 }, { 1, 0 }, { 2, 0 }, { 3, 0 }, { 4, 0 }, { 5, 0 } } },
        { "BKDrawPoints", BK_POINTS, { { 5, 6 }, { 7, 8 } } },
        { "BKRenderParticle", BK_PARTICLE, { { 30, 40 } } },
        { "BKRenderPolygon", BK_POLYGON,
            { { 2, 2 }, { 3, 2 }, { 4, 2 }, { 5, 2 }, { 2, 3 }, { 3, 3 }, { 4, 3 }, { 5, 3 }, { 2, 4 },
                { 3, 4 }, { 4, 4 }, { 5, 4 } } },
        { "BKDrawEllipse", BK_ELLIPSE, {} },
        { "FXDrawPoints", FX_POINTS, { { 5, 6 }, { 7, 8 } } },
        { "FXRenderParticle", FX_PARTICLE, { { 30, 40 } } },
        { "FXRenderPolygon", FX_POLYGON,
            { { 2, 2 }, { 3, 2 }, { 4, 2 }, { 5, 2 }, { 2, 3 }, { 3, 3 }, { 4, 3 }, { 5, 3 }, { 2, 4 },
                { 3, 4 }, { 4, 4 }, { 5, 4 } } },
    };
    for (EVidFormat eFormat : ALL_VID_FORMATS) {
        SCOPED_TRACE(VidFormatName(eFormat));
        Activate(eFormat);
        const COLORREF rgbWhite = RGB(255, 255, 255);
        const DWORD dwWhite = SurfaceValue(rgbWhite);
        for (const auto& c : cases) {
            SCOPED_TRACE(c.szCall);
            const BOOL bFX = c.nCall >= FX_POINTS;
            const INT nSurface = bFX ? FXSurface(0) : CVIDOMN_SURFACE_BACK;
            FillPattern(nSurface, PATTERN_BLACK);
            const CImage before = Image(nSurface);
            CImage expected = before;
            for (const POINT& pt : c.aPixels) {
                expected.Set(rLock.left + pt.x, rLock.top + pt.y, dwWhite);
            }
            ASSERT_TRUE(bFX ? Mode().FXLock(rLock, 0) : Mode().BKLock(rLock));
            CParticle cParticle = particle();
            BOOL bResult = FALSE;
            switch (c.nCall) {
            case BK_LINE:
                bResult = Mode().BKDrawLine(0, 0, 5, 0, rClip, rgbWhite);
                break;
            case BK_POINTS:
                bResult = Mode().BKDrawPoints(aPoints, 2, rClip, rgbWhite, FALSE);
                break;
            case BK_PARTICLE:
                bResult = Mode().BKRenderParticle(&cParticle, rClip, CPARTICLE_DRAW_DOTS, 1);
                break;
            case BK_POLYGON:
                bResult = Mode().BKRenderPolygon(
                    &polygon, rClip, dwWhite, CVIDPOLY_SOLID, { rLock.left, rLock.top });
                break;
            case BK_ELLIPSE:
                bResult = Mode().BKDrawEllipse({ 50, 50 }, { 20, 10 }, rClip, rgbWhite);
                break;
            case FX_POINTS:
                bResult = Mode().FXDrawPoints(aPoints, 2, rClip, rgbWhite, FALSE);
                break;
            case FX_PARTICLE:
                bResult = Mode().FXRenderParticle(&cParticle, rClip, CPARTICLE_DRAW_DOTS, 1);
                break;
            default:
                bResult = Mode().FXRenderPolygon(
                    &polygon, rClip, dwWhite, CVIDPOLY_SOLID, { rLock.left, rLock.top }, FALSE);
                break;
            }
            EXPECT_TRUE(bResult);
            EXPECT_TRUE(bFX ? Mode().FXUnlock(0, nullptr, { 0, 0 }) : Mode().BKUnlock());
            const CImage after = Image(nSurface);
            if (!c.aPixels.empty()) {
                EXPECT_EQ(FirstDifference(expected, after), "");
                continue;
            }
            BOOL bChanged = FALSE;
            for (LONG y = 0; y < after.Height(); y++) {
                for (LONG x = 0; x < after.Width(); x++) {
                    if (after.At(x, y) != before.At(x, y)) {
                        bChanged = TRUE;
                        EXPECT_TRUE(x >= rLock.left && x < rLock.right && y >= rLock.top && y < rLock.bottom)
                            << "(" << x << ", " << y << ") changed";
                    }
                }
            }
            EXPECT_TRUE(bChanged);
        }
        Deactivate();
    }
}

// ---- text ----------------------------------------------------------------------------------------------

// A bitmap font draws into the locked memory with the lock's pitch at the lock-relative position
// within the lock-relative clip, with the flags; TextOut makes no lock test of its own, and
// without a lock the font has no memory to draw into.
TEST_F(CVidModeFXTest, BitmapTextGoesIntoTheLockedMemory)
{
    Activate(EVidFormat::BPP24);
    const RECT rLock = { 10, 20, 300, 200 };
    const RECT rClip = { 0, 0, 100, 50 };
    CVidFont font;
    font.SetResRef(CResRef("BOXFONT"), FALSE, FALSE);
    font.SetTintColor(0x4080C0);
    VidRef::Font ref = VidRef::MakeFont(FontBamBuilder::Box());
    ref.colors.rgbTint = 0x4080C0;
    const std::vector<uint8_t> aHello = { 'H', 'e', 'l', 'l', 'o' };
    const std::vector<uint8_t> aHi = { 'H', 'i' };

    FillPattern(CVIDOMN_SURFACE_BACK, PATTERN_NOISE, 4);
    VidRef::Image expected(static_cast<int>(SurfaceWidth(CVIDOMN_SURFACE_BACK)),
        static_cast<int>(SurfaceHeight(CVIDOMN_SURFACE_BACK)), BytesPerPixel());
    ReadSurface(CVIDOMN_SURFACE_BACK, expected.aBytes);
    ASSERT_TRUE(Mode().BKLock(rLock));
    EXPECT_TRUE(Mode().TextOut(&font, "Hello", 5, 17, rClip, CVIDPALETTE_TINT, FALSE));
    EXPECT_TRUE(Mode().BKUnlock());
    VidRef::FontText(expected, 15, 37, VidRef::Rect { 10, 20, 110, 70 }, ref, aHello, nullptr,
        VidRef::Display(Format()), CVIDPALETTE_TINT);
    EXPECT_EQ(VidRef::CompareImages(expected, Surface(CVIDOMN_SURFACE_BACK), VidRef::Display(Format()), "textout"),
        "");

    FillPattern(CVIDOMN_SURFACE_FX, PATTERN_NOISE, 5);
    VidRef::Image fx(static_cast<int>(SurfaceWidth(CVIDOMN_SURFACE_FX)),
        static_cast<int>(SurfaceHeight(CVIDOMN_SURFACE_FX)), BytesPerPixel());
    ReadSurface(CVIDOMN_SURFACE_FX, fx.aBytes);
    ASSERT_TRUE(Mode().FXLock({ 0, 0, 64, 32 }, 0));
    EXPECT_TRUE(Mode().FXRenderText(&font, "Hi", 3, 9, rClip, 0, FALSE));
    EXPECT_TRUE(Mode().FXUnlock(0, nullptr, { 0, 0 }));
    // The FX lock at (0, 0) addresses the FX surface's own rows.
    VidRef::FontText(fx, 3, 9, VidRef::Rect { 0, 0, 100, 50 }, ref, aHi, nullptr, VidRef::Display(Format()), 0);
    EXPECT_EQ(VidRef::CompareImages(fx, Surface(CVIDOMN_SURFACE_FX), VidRef::Display(Format()), "fxtext"), "");
    EXPECT_EQ(font.m_cResCell.GetRes()->GetDemands(), 0);

    const std::vector<BYTE> before = Surface(CVIDOMN_SURFACE_BACK);
    EXPECT_FALSE(Mode().TextOut(&font, "late", 1, 2, rClip, 0, FALSE));
    EXPECT_EQ(before, Surface(CVIDOMN_SURFACE_BACK));
}

// ---- the FX sequence against the surface form -------------------------------------------------------

// FXPrep (CLEARFILL for plain drawing, COPYFROMBACK for blending), FXLock, the cell's FX form at the
// frame's centre, FXUnlock and FXBltToBack with the centre as hot spot leave the back surface byte
// for byte as the cell's surface form does.
TEST_F(CVidModeFXTest, FXSequenceEqualsTheSurfaceForm)
{
    const struct {
        const char* szCase;
        DWORD dwFlags;
        DWORD dwPrep;
        INT nTransVal;
    } cases[] = {
        { "plain", 0, CVIDCELL_FXPREP_CLEARFILL, 0 },
        { "translucent 128", CVIDIMG_TRANSLUCENT, CVIDCELL_FXPREP_COPYFROMBACK, 128 },
        { "translucent 200", CVIDIMG_TRANSLUCENT, CVIDCELL_FXPREP_COPYFROMBACK, 200 },
        { "translucent shadow", CVIDCELL_TRANSLUCENT_SHADOW, CVIDCELL_FXPREP_COPYFROMBACK, 0 },
    };
    const POINT aDestinations[] = { DEST, { 300, 200 }, { 630, 470 } };
    for (EVidFormat eFormat : ALL_VID_FORMATS) {
        SCOPED_TRACE(VidFormatName(eFormat));
        Activate(eFormat);
        CVidCell cell(CResRef("SPRITE"), FALSE);
        CSize size;
        CPoint ptCentre;
        ASSERT_TRUE(cell.GetCurrentFrameSize(size, FALSE));
        ASSERT_TRUE(cell.GetCurrentCenterPoint(ptCentre, FALSE));
        const RECT rFX = { 0, 0, size.cx, size.cy };
        FillPattern(CVIDOMN_SURFACE_BACK, PATTERN_GRADIENT);
        const CImage background = Image(CVIDOMN_SURFACE_BACK);
        for (const auto& c : cases) {
            for (const POINT& ptDest : aDestinations) {
                SCOPED_TRACE(std::string(c.szCase) + " at " + std::to_string(ptDest.x) + ","
                    + std::to_string(ptDest.y));
                Write(CVIDOMN_SURFACE_BACK, background);
                cell.RealizePalette(c.dwFlags);
                ASSERT_TRUE(Mode().FXPrep(rFX, c.dwFlags | c.dwPrep, ptDest, ptCentre, CLIP));
                ASSERT_TRUE(Mode().FXLock(rFX, c.dwFlags));
                EXPECT_TRUE(Mode().FXRenderCell(&cell, ptCentre.x, ptCentre.y, c.dwFlags, c.nTransVal));
                ASSERT_TRUE(Mode().FXUnlock(c.dwFlags, nullptr, { 0, 0 }));
                ASSERT_TRUE(
                    Mode().FXBltToBack(rFX, ptDest.x, ptDest.y, ptCentre.x, ptCentre.y, CLIP, c.dwFlags));
                const CImage viaFX = Image(CVIDOMN_SURFACE_BACK);

                Write(CVIDOMN_SURFACE_BACK, background);
                cell.RealizePalette(c.dwFlags);
                EXPECT_TRUE(cell.Render(
                    CVIDOMN_SURFACE_BACK, ptDest.x, ptDest.y, CLIP, nullptr, 0, c.dwFlags, c.nTransVal));
                const CImage viaSurfaceForm = Image(CVIDOMN_SURFACE_BACK);
                EXPECT_EQ(FirstDifference(viaSurfaceForm, viaFX), "");
                EXPECT_NE(FirstDifference(background, viaFX), "") << "nothing was drawn";
            }
        }
        Deactivate();
    }
}

} // namespace
