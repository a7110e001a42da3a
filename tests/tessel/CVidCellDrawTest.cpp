// Tests of the sprite cell's drawing forms: the frame rectangle, the writer each form chooses by
// flags and options, wall polygons cut out of the sprite, clipping (mirrored or not), the
// repetition of copies on lost or busy surfaces and the hand-back of the BAM's demand. The
// expected pixels follow from the palette and the writers' rules (half mixes, the translucency
// formula, channel maxima) at 565, 555, 24 and 32 bits.
#include "CVidCell.h"

#include <gtest/gtest.h>

#include <csignal>
#include <cstring>
#include <vector>

#include "CDeathLogFolder.h"
#include "CSpriteFixture.h"
#include "CTessel.h"
#include "CVidPoly.h"
#include "dx/DDrawTestHooks.h"
#include "win32/MessageBox.h"
#include "ForkDeathTests.h"

namespace {

// Palette entries 20..27 hold distinct colours away from green and from black.
COLORREF ColumnColour(int nIndex)
{
    const int k = nIndex - 20;
    return RGB(200 - 20 * k, 100 + 10 * k, 50 + 25 * k);
}

std::vector<RGBQUAD> DrawPalette()
{
    std::vector<RGBQUAD> aPalette = BamBuilder::TestPalette(BamBuilder::ENTRY1_BLACK, 7);
    for (int i = 20; i < 28; i++) {
        const COLORREF rgb = ColumnColour(i);
        aPalette[i] = { GetBValue(rgb), GetGValue(rgb), GetRValue(rgb), 0 };
    }
    return aPalette;
}

BamBuilder OneFrame(WORD nWidth, WORD nHeight, SHORT nCentreX, SHORT nCentreY,
    const std::vector<BYTE>& aPixels, BamFrameSpec::EStore eStore = BamFrameSpec::RLE)
{
    BamBuilder bam;
    bam.SetRleIndex(0);
    bam.SetPalette(DrawPalette());
    BamFrameSpec frame;
    frame.nWidth = nWidth;
    frame.nHeight = nHeight;
    frame.nCentreX = nCentreX;
    frame.nCentreY = nCentreY;
    frame.aPixels = aPixels;
    frame.eStore = eStore;
    bam.AddSequence({ bam.AddFrame(frame) });
    return bam;
}

// BAR: 8 x 4, centre (3, 1), column x in index 20 + x.
std::vector<BYTE> BarPixels()
{
    std::vector<BYTE> aPixels(32);
    for (int y = 0; y < 4; y++) {
        for (int x = 0; x < 8; x++) {
            aPixels[y * 8 + x] = static_cast<BYTE>(20 + x);
        }
    }
    return aPixels;
}

struct SChannels {
    DWORD a[3];
};

class CVidCellDrawTest : public CSpriteFixture {
protected:
    void BeforeStart() override
    {
        GTEST_FLAG_SET(death_test_style, "threadsafe");
        // DUO: 2 x 1, a shadow pixel and a colour pixel.
        ServeBam("DUO", OneFrame(2, 1, 0, 0, { 1, 20 }));
        ServeBam("BAR", OneFrame(8, 4, 3, 1, BarPixels()));
        ServeBam("BOX", OneFrame(4, 4, 2, 2, std::vector<BYTE>(16, 21)));
        ServeBam("EMPTY", BamBuilder::Empty());
        ServeBam("SPRITE", BamBuilder::Sprite());
        ServeBam("WIDE", BamBuilder::Wide());
    }

    void TearDown() override
    {
        if (m_pTessel != NULL) {
            Tessel().m_bShutDown = FALSE;
        }
        g_bTranslucentShadows = TRUE;
        g_bDisableBrighten = FALSE;
        g_bForce50PercentTransparent = FALSE;
        CSpriteFixture::TearDown();
    }

    static int Shift(DWORD dwMask)
    {
        int n = 0;
        while (((dwMask >> n) & 1) == 0) {
            n++;
        }
        return n;
    }

    // A surface value's three channel fields, and back.
    SChannels Split(DWORD dwValue) const
    {
        const VidPixelFormat f = PixelFormat();
        const DWORD aMask[3] = { f.dwRMask, f.dwGMask, f.dwBMask };
        SChannels c;
        for (int i = 0; i < 3; i++) {
            c.a[i] = (dwValue & aMask[i]) >> Shift(aMask[i]);
        }
        return c;
    }
    DWORD Join(const SChannels& c) const
    {
        const VidPixelFormat f = PixelFormat();
        const DWORD aMask[3] = { f.dwRMask, f.dwGMask, f.dwBMask };
        DWORD dwValue = 0;
        for (int i = 0; i < 3; i++) {
            dwValue |= (c.a[i] << Shift(aMask[i])) & aMask[i];
        }
        return dwValue;
    }

    // Background and frame mixed half and half (shadow pixels, translucency at 128).
    DWORD Half(DWORD dwBack, DWORD dwFront) const
    {
        SChannels b = Split(dwBack);
        const SChannels s = Split(dwFront);
        for (int i = 0; i < 3; i++) {
            b.a[i] = (b.a[i] + s.a[i]) >> 1;
        }
        return Join(b);
    }
    // The translucent writers at level t: 32 steps at 16 bits, 256 levels otherwise.
    DWORD Translucent(DWORD dwBack, DWORD dwFront, int t) const
    {
        if (PixelFormat().nBits != 16 && (t == 128 || g_bForce50PercentTransparent)) {
            return Half(dwBack, dwFront);
        }
        SChannels b = Split(dwBack);
        const SChannels s = Split(dwFront);
        for (int i = 0; i < 3; i++) {
            if (PixelFormat().nBits == 16) {
                const DWORD n = static_cast<DWORD>(t) >> 3;
                b.a[i] = (b.a[i] * 2 * n + s.a[i] * (64 - 2 * n)) >> 6;
            } else {
                b.a[i] = (static_cast<DWORD>(t) * b.a[i] + static_cast<DWORD>(256 - t) * s.a[i]) >> 8;
            }
        }
        return Join(b);
    }
    DWORD Brightest(DWORD dwBack, DWORD dwFront) const
    {
        SChannels b = Split(dwBack);
        const SChannels s = Split(dwFront);
        for (int i = 0; i < 3; i++) {
            b.a[i] = b.a[i] > s.a[i] ? b.a[i] : s.a[i];
        }
        return Join(b);
    }

    LONG Demands(const char* szName)
    {
        CRes* pRes = Dimm().GetResObject(CResRef(szName), CVidCell::RES_TYPE_BAM);
        EXPECT_NE(pRes, nullptr);
        if (pRes == nullptr) {
            return -1;
        }
        const LONG n = pRes->GetDemands();
        Dimm().ReleaseResObject(pRes);
        return n;
    }

    void FillSolid(INT nSurface, COLORREF rgb)
    {
        const LONG nWidth = SurfaceWidth(nSurface);
        const LONG nHeight = SurfaceHeight(nSurface);
        SurfaceImage aImage(static_cast<size_t>(nWidth) * nHeight * BytesPerPixel());
        const DWORD dwValue = SurfaceValue(rgb);
        for (size_t i = 0; i < aImage.size(); i += BytesPerPixel()) {
            std::memcpy(&aImage[i], &dwValue, BytesPerPixel());
        }
        WriteSurface(nSurface, aImage);
    }

    DWORD PixelOf(const SurfaceImage& aImage, LONG nWidth, LONG x, LONG y) const
    {
        DWORD dwValue = 0;
        std::memcpy(
            &dwValue, &aImage[(static_cast<size_t>(y) * nWidth + x) * BytesPerPixel()], BytesPerPixel());
        return dwValue;
    }

    // The first pixel where two whole-surface images differ, as a failure.
    void ExpectSameImage(const SurfaceImage& aExpected, const SurfaceImage& aActual, LONG nWidth)
    {
        ASSERT_EQ(aExpected.size(), aActual.size());
        for (size_t i = 0; i < aExpected.size(); i++) {
            if (aExpected[i] != aActual[i]) {
                const size_t nPixel = i / BytesPerPixel();
                const LONG x = static_cast<LONG>(nPixel % nWidth);
                const LONG y = static_cast<LONG>(nPixel / nWidth);
                ADD_FAILURE() << "first difference at (" << x << ", " << y << "): 0x" << std::hex
                              << PixelOf(aActual, nWidth, x, y) << " instead of 0x"
                              << PixelOf(aExpected, nWidth, x, y);
                return;
            }
        }
    }
};

using CVidCellDrawDeathTest = CVidCellDrawTest;

// ---- frame rectangle --------------------------------------------------------------------------------

TEST_F(CVidCellDrawTest, FrameRectExtendsAndClips)
{
    Activate(EVidFormat::RGB565);
    CVidCell cell(CResRef("BOX"), FALSE);
    const RECT rAll = { 0, 0, 640, 480 };
    RECT r;
    cell.GetFrameRect(100, 50, rAll, &r, TRUE);
    EXPECT_EQ(r.left, 98);
    EXPECT_EQ(r.top, 48);
    EXPECT_EQ(r.right, 116);
    EXPECT_EQ(r.bottom, 66);
    // The demand and the frame are left for the draw that follows.
    EXPECT_NE(cell.m_pFrame, nullptr);
    EXPECT_EQ(Demands("BOX"), 1);
    cell.Render(CVIDOMN_SURFACE_BACK, 100, 50, rAll, nullptr, 0, 0, -1);
    EXPECT_EQ(cell.m_pFrame, nullptr);
    EXPECT_EQ(Demands("BOX"), 0);

    const RECT rClip = { 100, 0, 110, 60 };
    cell.GetFrameRect(100, 50, rClip, &r, TRUE);
    EXPECT_EQ(r.left, 100);
    EXPECT_EQ(r.top, 48);
    EXPECT_EQ(r.right, 110);
    EXPECT_EQ(r.bottom, 60);
    cell.GetFrameRect(100, 50, rAll, &r, FALSE);
    EXPECT_EQ(r.right, 102);
    EXPECT_EQ(r.bottom, 52);
    cell.Render(CVIDOMN_SURFACE_BACK, 100, 50, rAll, nullptr, 0, 0, -1);
    cell.Render(CVIDOMN_SURFACE_BACK, 100, 50, rAll, nullptr, 0, 0, -1);

    // A cell without a BAM: an empty rectangle.
    CVidCell none;
    r = { 1, 2, 3, 4 };
    none.GetFrameRect(100, 50, rAll, &r, TRUE);
    EXPECT_EQ(r.left, 0);
    EXPECT_EQ(r.top, 0);
    EXPECT_EQ(r.right, 0);
    EXPECT_EQ(r.bottom, 0);
}

// The background under the frame goes to (0, 0) of another surface and comes back.
TEST_F(CVidCellDrawTest, SaveAndRestoreBackground)
{
    for (EVidFormat eFormat : ALL_VID_FORMATS) {
        SCOPED_TRACE(VidFormatName(eFormat));
        Activate(eFormat);
        FillPattern(CVIDOMN_SURFACE_BACK, PATTERN_NOISE, 3);
        const SurfaceImage aBefore = ReadSurface(CVIDOMN_SURFACE_BACK);
        CVidCell cell(CResRef("BOX"), FALSE);
        const RECT rClip = { 0, 0, 100, 480 };
        RECT r = {};
        cell.SaveBackground(CVIDOMN_SURFACE_BACK, CVIDOMN_SURFACE_POINTERSAVE, 95, 10, rClip, &r, TRUE);
        EXPECT_EQ(r.left, 93);
        EXPECT_EQ(r.top, 8);
        EXPECT_EQ(r.right, 100);
        EXPECT_EQ(r.bottom, 26);
        EXPECT_EQ(GetPixel(CVIDOMN_SURFACE_POINTERSAVE, 0, 0), GetPixel(CVIDOMN_SURFACE_BACK, 93, 8));
        EXPECT_EQ(GetPixel(CVIDOMN_SURFACE_POINTERSAVE, 6, 17), GetPixel(CVIDOMN_SURFACE_BACK, 99, 25));
        cell.Render(CVIDOMN_SURFACE_BACK, 95, 10, rClip, nullptr, 0, 0, -1);
        EXPECT_EQ(Demands("BOX"), 0);
        EXPECT_NE(ReadSurface(CVIDOMN_SURFACE_BACK), aBefore);
        cell.RestoreBackground(CVIDOMN_SURFACE_POINTERSAVE, CVIDOMN_SURFACE_BACK, &r);
        ExpectSameImage(aBefore, ReadSurface(CVIDOMN_SURFACE_BACK), 640);
        Deactivate();
    }
}

// ---- surface form -----------------------------------------------------------------------------------

TEST_F(CVidCellDrawTest, SurfaceFormEmptyFrameDrawsNothing)
{
    Activate(EVidFormat::RGB565);
    FillPattern(CVIDOMN_SURFACE_BACK, PATTERN_NOISE, 5);
    const SurfaceImage aBefore = ReadSurface(CVIDOMN_SURFACE_BACK);
    CVidCell cell(CResRef("EMPTY"), FALSE);
    const LONG nDemands = Demands("EMPTY");
    const RECT rAll = { 0, 0, 640, 480 };
    EXPECT_TRUE(cell.Render(CVIDOMN_SURFACE_BACK, 50, 50, rAll, nullptr, 0, 0, -1));
    EXPECT_EQ(Demands("EMPTY"), nDemands);
    EXPECT_EQ(cell.m_pFrame, nullptr);
    ExpectSameImage(aBefore, ReadSurface(CVIDOMN_SURFACE_BACK), 640);
}

// Which writer the surface form takes: the shadow pixel (index 1, black) and a colour pixel over
// white tell plain, shadow and translucent apart.
TEST_F(CVidCellDrawTest, SurfaceFormChoosesTheWriter)
{
    enum EKind { PLAIN, SHADOW, TRANSLUCENT };
    const struct {
        DWORD dwFlags;
        BOOL bShadows;
        BOOL bForce50;
        int nTransVal;
        EKind eKind;
    } cases[] = {
        { CVIDIMG_TRANSLUCENT, TRUE, FALSE, 128, TRANSLUCENT },
        { CVIDIMG_TRANSLUCENT, TRUE, FALSE, 64, TRANSLUCENT },
        { CVIDIMG_TRANSLUCENT, TRUE, TRUE, 64, TRANSLUCENT }, // half at 24 and 32 bits
        { CVIDIMG_TRANSLUCENT | CVIDCELL_TRANSLUCENT_SHADOW, FALSE, FALSE, 64, SHADOW },
        { CVIDCELL_TRANSLUCENT_SHADOW, TRUE, FALSE, -1, SHADOW },
        { CVIDCELL_TRANSLUCENT_SHADOW, FALSE, FALSE, -1, PLAIN },
        { CVIDCELL_BRIGHTEST, TRUE, FALSE, -1, PLAIN },
        { 0, TRUE, FALSE, -1, PLAIN },
    };
    for (EVidFormat eFormat : ALL_VID_FORMATS) {
        SCOPED_TRACE(VidFormatName(eFormat));
        Activate(eFormat);
        const DWORD dwWhite = SurfaceValue(RGB(255, 255, 255));
        const DWORD dwBlack = SurfaceValue(RGB(0, 0, 0));
        const DWORD dwColour = SurfaceValue(ColumnColour(20));
        CVidCell cell(CResRef("DUO"), FALSE);
        int nCase = 0;
        for (const auto& c : cases) {
            SCOPED_TRACE(nCase++);
            g_bTranslucentShadows = c.bShadows;
            g_bForce50PercentTransparent = c.bForce50;
            FillSolid(CVIDOMN_SURFACE_BACK, RGB(255, 255, 255));
            const RECT rAll = { 0, 0, 640, 480 };
            ASSERT_TRUE(cell.Render(CVIDOMN_SURFACE_BACK, 10, 10, rAll, nullptr, 0, c.dwFlags, c.nTransVal));
            DWORD dwShadow = dwBlack;
            DWORD dwPixel = dwColour;
            if (c.eKind == SHADOW) {
                dwShadow = Half(dwWhite, dwBlack);
            } else if (c.eKind == TRANSLUCENT) {
                dwShadow = Translucent(dwWhite, dwBlack, c.nTransVal);
                dwPixel = Translucent(dwWhite, dwColour, c.nTransVal);
            }
            EXPECT_EQ(GetPixel(CVIDOMN_SURFACE_BACK, 10, 10), dwShadow);
            EXPECT_EQ(GetPixel(CVIDOMN_SURFACE_BACK, 11, 10), dwPixel);
            EXPECT_EQ(GetPixel(CVIDOMN_SURFACE_BACK, 12, 10), dwWhite);
            EXPECT_EQ(GetPixel(CVIDOMN_SURFACE_BACK, 9, 10), dwWhite);
            EXPECT_EQ(Demands("DUO"), 0);
            g_bForce50PercentTransparent = FALSE;
            g_bTranslucentShadows = TRUE;
        }
        Deactivate();
    }
}

// The frame lands with its centre point on (x, y), mirrored as the flags say.
TEST_F(CVidCellDrawTest, SurfaceFormPlacesAndMirrors)
{
    for (EVidFormat eFormat : ALL_VID_FORMATS) {
        SCOPED_TRACE(VidFormatName(eFormat));
        Activate(eFormat);
        CVidCell cell(CResRef("BAR"), FALSE);
        for (DWORD dwMirror :
            { 0u, static_cast<DWORD>(CVIDIMG_MIRROR_X), static_cast<DWORD>(CVIDIMG_MIRROR_Y),
                static_cast<DWORD>(CVIDIMG_MIRROR_X | CVIDIMG_MIRROR_Y) }) {
            SCOPED_TRACE(dwMirror);
            FillPattern(CVIDOMN_SURFACE_BACK, PATTERN_NOISE, 9);
            SurfaceImage aExpected = ReadSurface(CVIDOMN_SURFACE_BACK);
            const RECT rAll = { 0, 0, 640, 480 };
            ASSERT_TRUE(cell.Render(CVIDOMN_SURFACE_BACK, 33, 21, rAll, nullptr, 0, dwMirror, -1));
            for (LONG y = 0; y < 4; y++) {
                for (LONG x = 0; x < 8; x++) {
                    const LONG nColumn = (dwMirror & CVIDIMG_MIRROR_X) ? 7 - x : x;
                    const DWORD dwValue = SurfaceValue(ColumnColour(20 + static_cast<int>(nColumn)));
                    std::memcpy(&aExpected[(static_cast<size_t>(20 + y) * 640 + 30 + x) * BytesPerPixel()],
                        &dwValue, BytesPerPixel());
                }
            }
            ExpectSameImage(aExpected, ReadSurface(CVIDOMN_SURFACE_BACK), 640);
        }
        Deactivate();
    }
}

// A frame cut by the clip rectangle shows exactly the part of the whole frame's picture that lies
// inside the clip, mirrored or not, opaque or mixed, and nothing outside it changes.
TEST_F(CVidCellDrawTest, SurfaceFormClipsLikeTheWholeDraw)
{
    const struct {
        DWORD dwFlags;
        int nTransVal;
    } cases[] = {
        { 0, -1 },
        { CVIDIMG_MIRROR_X, -1 },
        { CVIDIMG_MIRROR_Y, -1 },
        { CVIDIMG_MIRROR_X | CVIDIMG_MIRROR_Y, -1 },
        { CVIDIMG_TRANSLUCENT | CVIDIMG_MIRROR_X, 100 },
        { CVIDCELL_TRANSLUCENT_SHADOW | CVIDIMG_MIRROR_Y, -1 },
    };
    const RECT rClips[] = { { 70, 40, 400, 400 }, { 0, 0, 90, 70 }, { 75, 50, 100, 90 } };
    for (EVidFormat eFormat : ALL_VID_FORMATS) {
        SCOPED_TRACE(VidFormatName(eFormat));
        Activate(eFormat);
        CVidCell cell(CResRef("SPRITE"), FALSE);
        const RECT rAll = { 0, 0, 640, 480 };
        for (const auto& c : cases) {
            SCOPED_TRACE(c.dwFlags);
            FillPattern(CVIDOMN_SURFACE_BACK, PATTERN_NOISE, 11);
            const SurfaceImage aBackground = ReadSurface(CVIDOMN_SURFACE_BACK);
            ASSERT_TRUE(cell.Render(CVIDOMN_SURFACE_BACK, 80, 100, rAll, nullptr, 0, c.dwFlags, c.nTransVal));
            const SurfaceImage aWhole = ReadSurface(CVIDOMN_SURFACE_BACK);
            ASSERT_NE(aWhole, aBackground);
            for (const RECT& rClip : rClips) {
                SCOPED_TRACE(rClip.left);
                WriteSurface(CVIDOMN_SURFACE_BACK, aBackground);
                ASSERT_TRUE(
                    cell.Render(CVIDOMN_SURFACE_BACK, 80, 100, rClip, nullptr, 0, c.dwFlags, c.nTransVal));
                SurfaceImage aExpected = aBackground;
                for (LONG y = rClip.top; y < rClip.bottom; y++) {
                    const size_t n = (static_cast<size_t>(y) * 640 + rClip.left) * BytesPerPixel();
                    std::memcpy(&aExpected[n], &aWhole[n],
                        static_cast<size_t>(rClip.right - rClip.left) * BytesPerPixel());
                }
                ExpectSameImage(aExpected, ReadSurface(CVIDOMN_SURFACE_BACK), 640);
            }
        }
        EXPECT_EQ(Demands("SPRITE"), 0);
        Deactivate();
    }
}

// Translucency 256 keeps the background whatever the mirror and the clip.
TEST_F(CVidCellDrawTest, TranslucentAt256LeavesTheDestination)
{
    for (EVidFormat eFormat : ALL_VID_FORMATS) {
        SCOPED_TRACE(VidFormatName(eFormat));
        Activate(eFormat);
        CVidCell cell(CResRef("SPRITE"), FALSE);
        FillPattern(CVIDOMN_SURFACE_BACK, PATTERN_GRADIENT);
        const SurfaceImage aBefore = ReadSurface(CVIDOMN_SURFACE_BACK);
        const RECT rClip = { 30, 40, 300, 200 };
        for (DWORD dwMirror :
            { 0u, static_cast<DWORD>(CVIDIMG_MIRROR_X), static_cast<DWORD>(CVIDIMG_MIRROR_Y),
                static_cast<DWORD>(CVIDIMG_MIRROR_X | CVIDIMG_MIRROR_Y) }) {
            SCOPED_TRACE(dwMirror);
            EXPECT_TRUE(cell.Render(
                CVIDOMN_SURFACE_BACK, 35, 45, rClip, nullptr, 0, CVIDIMG_TRANSLUCENT | dwMirror, 256));
            ExpectSameImage(aBefore, ReadSurface(CVIDOMN_SURFACE_BACK), 640);
        }
        Deactivate();
    }
}

// A polygon over the whole frame hides it; a wall over the left half of the sprite's screen box,
// or a triangular one, shows the background exactly there, mirrored or not.
TEST_F(CVidCellDrawTest, WallPolygonsCutHoles)
{
    for (EVidFormat eFormat : ALL_VID_FORMATS) {
        SCOPED_TRACE(VidFormatName(eFormat));
        Activate(eFormat);
        CVidCell cell(CResRef("BAR"), FALSE);
        const RECT rAll = { 0, 0, 640, 480 };
        // BAR at (103, 51) covers (100, 50) to (107, 53).
        CVIDPOLY_VERTEX aWhole[4] = { { 100, 50 }, { 107, 50 }, { 107, 53 }, { 100, 53 } };
        CVIDPOLY_VERTEX aLeft[4] = { { 100, 50 }, { 103, 50 }, { 103, 53 }, { 100, 53 } };
        CVidPoly poly;
        for (DWORD dwMirror :
            { 0u, static_cast<DWORD>(CVIDIMG_MIRROR_X), static_cast<DWORD>(CVIDIMG_MIRROR_Y),
                static_cast<DWORD>(CVIDIMG_MIRROR_X | CVIDIMG_MIRROR_Y) }) {
            SCOPED_TRACE(dwMirror);
            FillPattern(CVIDOMN_SURFACE_BACK, PATTERN_CHECKERBOARD);
            const SurfaceImage aBefore = ReadSurface(CVIDOMN_SURFACE_BACK);
            poly.SetPoly(aWhole, static_cast<SHORT>(4));
            ASSERT_TRUE(cell.Render(CVIDOMN_SURFACE_BACK, 103, 51, rAll, &poly, 1, dwMirror, -1));
            ExpectSameImage(aBefore, ReadSurface(CVIDOMN_SURFACE_BACK), 640);

            poly.SetPoly(aLeft, static_cast<SHORT>(4));
            ASSERT_TRUE(cell.Render(CVIDOMN_SURFACE_BACK, 103, 51, rAll, &poly, 1, dwMirror, -1));
            SurfaceImage aExpected = aBefore;
            for (LONG y = 0; y < 4; y++) {
                for (LONG x = 4; x < 8; x++) {
                    const LONG nColumn = (dwMirror & CVIDIMG_MIRROR_X) ? 7 - x : x;
                    const DWORD dwValue = SurfaceValue(ColumnColour(20 + static_cast<int>(nColumn)));
                    std::memcpy(&aExpected[(static_cast<size_t>(50 + y) * 640 + 100 + x) * BytesPerPixel()],
                        &dwValue, BytesPerPixel());
                }
            }
            ExpectSameImage(aExpected, ReadSurface(CVIDOMN_SURFACE_BACK), 640);

            // A triangular wall: the edge from (107, 50) down to (100, 53) steps 2 1/3 columns a
            // row, so the holes end at columns 107, 105, 102 and 100 of rows 50 to 53.
            WriteSurface(CVIDOMN_SURFACE_BACK, aBefore);
            CVIDPOLY_VERTEX aTriangle[3] = { { 100, 50 }, { 107, 50 }, { 100, 53 } };
            poly.SetPoly(aTriangle, static_cast<SHORT>(3));
            ASSERT_TRUE(cell.Render(CVIDOMN_SURFACE_BACK, 103, 51, rAll, &poly, 1, dwMirror, -1));
            aExpected = aBefore;
            const LONG nHoleEnd[4] = { 7, 5, 2, 0 };
            for (LONG y = 0; y < 4; y++) {
                for (LONG x = nHoleEnd[y] + 1; x < 8; x++) {
                    const LONG nColumn = (dwMirror & CVIDIMG_MIRROR_X) ? 7 - x : x;
                    const DWORD dwValue = SurfaceValue(ColumnColour(20 + static_cast<int>(nColumn)));
                    std::memcpy(&aExpected[(static_cast<size_t>(50 + y) * 640 + 100 + x) * BytesPerPixel()],
                        &dwValue, BytesPerPixel());
                }
            }
            ExpectSameImage(aExpected, ReadSurface(CVIDOMN_SURFACE_BACK), 640);
        }
        EXPECT_EQ(Demands("BAR"), 0);
        Deactivate();
    }
}

// A frame larger than the FX surface cannot be locked there: FALSE, nothing drawn, the demand
// given back.
TEST_F(CVidCellDrawTest, SurfaceFormRefusesFramesLargerThanTheFXSurface)
{
    Activate(EVidFormat::RGB565);
    FillPattern(CVIDOMN_SURFACE_BACK, PATTERN_NOISE, 17);
    const SurfaceImage aBefore = ReadSurface(CVIDOMN_SURFACE_BACK);
    CVidCell cell(CResRef("WIDE"), FALSE); // 300 x 2, wider than the 256 x 256 FX surface
    const RECT rAll = { 0, 0, 640, 480 };
    EXPECT_FALSE(cell.Render(CVIDOMN_SURFACE_BACK, 10, 10, rAll, nullptr, 0, 0, -1));
    EXPECT_FALSE(cell.Render(CVIDOMN_SURFACE_BACK, 10, 10, rAll, nullptr, 0, CVIDIMG_TRANSLUCENT, 100));
    EXPECT_EQ(cell.m_pFrame, nullptr);
    EXPECT_EQ(Demands("WIDE"), 0);
    ExpectSameImage(aBefore, ReadSurface(CVIDOMN_SURFACE_BACK), 640);
}

// ---- FX form ----------------------------------------------------------------------------------------

TEST_F(CVidCellDrawTest, FXFormChoosesTheWriter)
{
    enum EKind { PLAIN, SHADOW, BRIGHTEST, TRANSLUCENT };
    const struct {
        DWORD dwFlags;
        BOOL bShadows;
        BOOL bDisableBrighten;
        int nTransVal;
        EKind eKind;
    } cases[] = {
        { CVIDCELL_BRIGHTEST, TRUE, FALSE, -1, BRIGHTEST },
        { CVIDCELL_BRIGHTEST, TRUE, TRUE, -1, PLAIN },
        { CVIDCELL_BRIGHTEST | CVIDCELL_TRANSLUCENT_SHADOW, TRUE, FALSE, -1, BRIGHTEST },
        { CVIDCELL_TRANSLUCENT_SHADOW, TRUE, FALSE, -1, SHADOW },
        { CVIDCELL_TRANSLUCENT_SHADOW, FALSE, FALSE, -1, PLAIN },
        { CVIDIMG_TRANSLUCENT | CVIDCELL_TRANSLUCENT_SHADOW, TRUE, FALSE, 64, TRANSLUCENT },
        { 0, TRUE, FALSE, -1, PLAIN },
    };
    for (EVidFormat eFormat : ALL_VID_FORMATS) {
        SCOPED_TRACE(VidFormatName(eFormat));
        Activate(eFormat);
        const COLORREF rgbBack = RGB(40, 200, 40);
        const DWORD dwBack = SurfaceValue(rgbBack);
        const DWORD dwBlack = SurfaceValue(RGB(0, 0, 0));
        const DWORD dwColour = SurfaceValue(ColumnColour(20));
        CVidCell cell(CResRef("DUO"), FALSE);
        int nCase = 0;
        for (const auto& c : cases) {
            SCOPED_TRACE(nCase++);
            g_bTranslucentShadows = c.bShadows;
            g_bDisableBrighten = c.bDisableBrighten;
            FillSolid(CVIDOMN_SURFACE_BACK, rgbBack);
            DDSURFACEDESC desc;
            std::memset(&desc, 0, sizeof(desc));
            ASSERT_TRUE(Mode().LockSurface(CVIDOMN_SURFACE_BACK, &desc, NULL));
            const BOOL bResult = cell.FXRender(desc.lpSurface, desc.lPitch, 10, 10, c.dwFlags, c.nTransVal);
            Mode().UnLockSurface(CVIDOMN_SURFACE_BACK, desc.lpSurface);
            EXPECT_TRUE(bResult);
            DWORD dwShadow = dwBlack;
            DWORD dwPixel = dwColour;
            switch (c.eKind) {
            case SHADOW:
                dwShadow = Half(dwBack, dwBlack);
                break;
            case BRIGHTEST:
                dwShadow = dwBack;
                dwPixel = Brightest(dwBack, dwColour);
                break;
            case TRANSLUCENT:
                dwShadow = Translucent(dwBack, dwBlack, c.nTransVal);
                dwPixel = Translucent(dwBack, dwColour, c.nTransVal);
                break;
            default:
                break;
            }
            if (c.bDisableBrighten && (c.dwFlags & CVIDCELL_BRIGHTEST)) {
                // The palette's dark-transparent rule is in force: the black shadow entry is
                // realized as the key.
                dwShadow = Mode().m_dwColorKey;
            }
            EXPECT_EQ(GetPixel(CVIDOMN_SURFACE_BACK, 10, 10), dwShadow);
            EXPECT_EQ(GetPixel(CVIDOMN_SURFACE_BACK, 11, 10), dwPixel);
            EXPECT_EQ(GetPixel(CVIDOMN_SURFACE_BACK, 12, 10), dwBack);
            EXPECT_EQ(cell.m_pFrame, nullptr);
            EXPECT_EQ(Demands("DUO"), 0);
            g_bTranslucentShadows = TRUE;
            g_bDisableBrighten = FALSE;
        }
        Deactivate();
    }
}

// Into the mode's own FX lock the frame's box must lie inside the locked surface (it may leave
// the locked rectangle): otherwise FALSE with nothing drawn and the demand given back.
TEST_F(CVidCellDrawTest, FXFormKeepsTheFrameInsideTheLockedSurface)
{
    for (EVidFormat eFormat : { EVidFormat::RGB565, EVidFormat::BPP24, EVidFormat::BPP32 }) {
        SCOPED_TRACE(VidFormatName(eFormat));
        Activate(eFormat);
        CVidCell cell(CResRef("BAR"), FALSE); // 8 x 4, centre (3, 1)
        const struct {
            INT x;
            INT y;
            BOOL bDrawn;
        } cases[] = {
            { 3, 1, TRUE }, // top-left at the lock's corner (16, 16)
            { 3 + 232, 1 + 236, TRUE }, // bottom-right at (255, 255), past the locked rectangle
            { 3 - 16, 1, TRUE }, // left edge on column 0
            { 3 - 17, 1, FALSE },
            { 3, 1 - 17, FALSE },
            { 3 + 233, 1, FALSE },
            { 3, 1 + 237, FALSE },
            { -100000, 1, FALSE },
        };
        for (const auto& c : cases) {
            SCOPED_TRACE(c.x);
            SCOPED_TRACE(c.y);
            FillPattern(CVIDOMN_SURFACE_FX, PATTERN_NOISE, 19);
            const SurfaceImage aBefore = ReadSurface(CVIDOMN_SURFACE_FX);
            RECT rLock = { 16, 16, 80, 80 };
            std::memset(&Mode().m_SurfaceDesc, 0, sizeof(Mode().m_SurfaceDesc));
            ASSERT_TRUE(Mode().LockSurface(CVIDOMN_SURFACE_FX, &Mode().m_SurfaceDesc, &rLock));
            const BOOL bResult
                = cell.FXRender(Mode().m_SurfaceDesc.lpSurface, Mode().m_SurfaceDesc.lPitch, c.x, c.y, 0, -1);
            Mode().UnLockSurface(CVIDOMN_SURFACE_FX, Mode().m_SurfaceDesc.lpSurface);
            Mode().m_SurfaceDesc.lpSurface = NULL;
            EXPECT_EQ(bResult, c.bDrawn);
            EXPECT_EQ(cell.m_pFrame, nullptr);
            EXPECT_EQ(Demands("BAR"), 0);
            if (c.bDrawn) {
                // The frame's top-left pixel (index 20) at (16 + x - 3, 16 + y - 1).
                EXPECT_EQ(
                    GetPixel(CVIDOMN_SURFACE_FX, 16 + c.x - 3, 16 + c.y - 1), SurfaceValue(ColumnColour(20)));
            } else {
                ExpectSameImage(aBefore, ReadSurface(CVIDOMN_SURFACE_FX), 256);
            }
        }
        Deactivate();
    }
}

TEST_F(CVidCellDrawDeathTest, FXFormTranslucentWithBrightestIsAnAssertion)
{
    const CForkDeathTests forkDeathTests;
    Activate(EVidFormat::RGB565);
    CVidCell cell(CResRef("DUO"), FALSE);
    std::vector<BYTE> aMemory(64 * 64 * 2);
    EXPECT_EXIT(cell.FXRender(aMemory.data(), 128, 10, 10, CVIDIMG_TRANSLUCENT | CVIDCELL_BRIGHTEST, 128),
        ::testing::KilledBySignal(SIGABRT), "");
}

int QuietBox(void*, LPCSTR, LPCSTR, UINT)
{
    return IDOK;
}

// A translucent draw needs a level of at least 0, also when the shadow writer takes the draw
// over (with or without "Translucent Shadows").
TEST_F(CVidCellDrawDeathTest, TranslucentDrawWithoutALevelIsAnAssertion)
{
    const CForkDeathTests forkDeathTests;
    Activate(EVidFormat::RGB565);
    CVidCell cell(CResRef("DUO"), FALSE);
    const RECT rAll = { 0, 0, 640, 480 };
    const struct {
        DWORD dwFlags;
        BOOL bShadows;
    } cases[] = {
        { CVIDIMG_TRANSLUCENT, TRUE },
        { CVIDIMG_TRANSLUCENT | CVIDCELL_TRANSLUCENT_SHADOW, TRUE },
        { CVIDIMG_TRANSLUCENT | CVIDCELL_TRANSLUCENT_SHADOW, FALSE },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.dwFlags);
        SCOPED_TRACE(c.bShadows);
        CDeathLogFolder logs("TAVREL_CELLDRAW_DEATH_DIR");
        EXPECT_DEATH(
            {
                logs.OpenLogs();
                PlSetMessageBoxHook(QuietBox, nullptr);
                g_bTranslucentShadows = c.bShadows;
                cell.Render(CVIDOMN_SURFACE_BACK, 10, 10, rAll, nullptr, 0, c.dwFlags, -1);
            },
            "");
        if (logs.IsParent()) {
            EXPECT_NE(logs.ErrorLog().find("Exp: nTransVal >= 0\n"), std::string::npos) << logs.ErrorLog();
        }
    }
}

TEST_F(CVidCellDrawDeathTest, BadSurfaceNumberIsAnAssertion)
{
    const CForkDeathTests forkDeathTests;
    Activate(EVidFormat::RGB565);
    CVidCell cell(CResRef("DUO"), FALSE);
    const RECT rAll = { 0, 0, 640, 480 };
    EXPECT_EXIT(cell.Render(8, 10, 10, rAll, nullptr, 0, 0, -1), ::testing::KilledBySignal(SIGABRT), "");
    EXPECT_EXIT(cell.Render(-1, 10, 10, rAll, nullptr, 0, 0, -1), ::testing::KilledBySignal(SIGABRT), "");
}

// ---- retries ----------------------------------------------------------------------------------------

// The copies of the drawing forms meet injected results: the unmirrored copies (BltFast) repeat
// on a lost or busy surface until the application quits, the mirrored ones (Blt) repeat on the
// same two results whatever the quit flag says, the colour fill of the opaque path is made once,
// and any other failure is not repeated. Each case starts from the same surfaces; the target
// ends up as an undisturbed run leaves it when every injected result was followed by a repeat,
// and untouched when the copy gave up.
TEST_F(CVidCellDrawTest, CopiesRepeatOnLostOrBusySurfaces)
{
    enum EOperation { RESTORE, SAVE, DRAW };
    const UINT nInjected = 3;
    const struct {
        const char* szCase;
        EOperation eOperation;
        DWORD dwFlags;
        PlDDrawCall eCall;
        HRESULT hr;
        BOOL bQuit;
        UINT nLeft; // injected results no call took
        BOOL bDone; // the target as without injected results; else untouched
    } cases[] = {
        { "restore, lost", RESTORE, 0, PLDDRAW_CALL_BLTFAST, DDERR_SURFACELOST, FALSE, 0, TRUE },
        { "restore, still drawing", RESTORE, 0, PLDDRAW_CALL_BLTFAST, DDERR_WASSTILLDRAWING, FALSE, 0, TRUE },
        { "restore, lost, quitting", RESTORE, 0, PLDDRAW_CALL_BLTFAST, DDERR_SURFACELOST, TRUE, 2, FALSE },
        { "restore, other failure", RESTORE, 0, PLDDRAW_CALL_BLTFAST, DDERR_GENERIC, FALSE, 2, FALSE },
        { "save, lost", SAVE, 0, PLDDRAW_CALL_BLTFAST, DDERR_SURFACELOST, FALSE, 0, TRUE },
        { "save, still drawing, quitting", SAVE, 0, PLDDRAW_CALL_BLTFAST, DDERR_WASSTILLDRAWING, TRUE, 2,
            FALSE },
        // The background copy takes the three results; the copy back is not disturbed.
        { "translucent, still drawing", DRAW, CVIDIMG_TRANSLUCENT, PLDDRAW_CALL_BLTFAST,
            DDERR_WASSTILLDRAWING, FALSE, 0, TRUE },
        // Quitting: the background copy and the copy back each give up after one call.
        { "translucent, lost, quitting", DRAW, CVIDIMG_TRANSLUCENT, PLDDRAW_CALL_BLTFAST, DDERR_SURFACELOST,
            TRUE, 1, FALSE },
        { "mirrored translucent, lost, quitting", DRAW, CVIDIMG_TRANSLUCENT | CVIDIMG_MIRROR_X,
            PLDDRAW_CALL_BLT, DDERR_SURFACELOST, TRUE, 0, TRUE },
        { "mirrored translucent, still drawing, quitting", DRAW, CVIDIMG_TRANSLUCENT | CVIDIMG_MIRROR_Y,
            PLDDRAW_CALL_BLT, DDERR_WASSTILLDRAWING, TRUE, 0, TRUE },
        { "mirrored translucent, other failure", DRAW, CVIDIMG_TRANSLUCENT | CVIDIMG_MIRROR_X,
            PLDDRAW_CALL_BLT, DDERR_GENERIC, FALSE, 1, FALSE },
        // The fill takes one result and is not repeated; the frame covers its whole rectangle,
        // so the picture does not depend on the fill.
        { "opaque fill, lost", DRAW, 0, PLDDRAW_CALL_BLT, DDERR_SURFACELOST, FALSE, 2, TRUE },
        { "opaque fill, still drawing", DRAW, 0, PLDDRAW_CALL_BLT, DDERR_WASSTILLDRAWING, FALSE, 2, TRUE },
        // The fill takes one, the mirrored copy back the other two, quitting or not.
        { "mirrored opaque, still drawing, quitting", DRAW, CVIDIMG_MIRROR_X, PLDDRAW_CALL_BLT,
            DDERR_WASSTILLDRAWING, TRUE, 0, TRUE },
    };
    Activate(EVidFormat::RGB565);
    CVidCell cell(CResRef("BAR"), FALSE); // 8 x 4, every pixel opaque
    const RECT rAll = { 0, 0, 640, 480 };
    const RECT rSaved = { 100, 50, 108, 54 };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.szCase);
        const INT nTarget = c.eOperation == SAVE ? CVIDOMN_SURFACE_POINTERSAVE : CVIDOMN_SURFACE_BACK;
        // Runs the operation from the starting surfaces; answers how many injected results were
        // left after it, and takes the rest back.
        auto run = [&]() -> UINT {
            FillPattern(CVIDOMN_SURFACE_BACK, PATTERN_NOISE, 23);
            FillPattern(CVIDOMN_SURFACE_POINTERSAVE, PATTERN_NOISE, 29);
            switch (c.eOperation) {
            case RESTORE: {
                RECT r = rSaved;
                cell.RestoreBackground(CVIDOMN_SURFACE_POINTERSAVE, CVIDOMN_SURFACE_BACK, &r);
                break;
            }
            case SAVE: {
                RECT r = {};
                cell.SaveBackground(
                    CVIDOMN_SURFACE_BACK, CVIDOMN_SURFACE_POINTERSAVE, 103, 51, rAll, &r, FALSE);
                EXPECT_EQ(r.left, rSaved.left);
                EXPECT_EQ(r.top, rSaved.top);
                EXPECT_EQ(r.right, rSaved.right);
                EXPECT_EQ(r.bottom, rSaved.bottom);
                break;
            }
            case DRAW:
                EXPECT_TRUE(cell.Render(CVIDOMN_SURFACE_BACK, 103, 51, rAll, nullptr, 0, c.dwFlags, 100));
                break;
            }
            const UINT nLeft = PlDDrawPendingInjections(c.eCall);
            PlDDrawInjectResult(c.eCall, DD_OK, 0);
            Tessel().m_bShutDown = FALSE;
            if (c.eOperation == SAVE) {
                // The draw that follows a save gives the frame back; it goes to another surface.
                cell.Render(CVIDOMN_SURFACE_BACK, 103, 51, rAll, nullptr, 0, 0, -1);
            }
            return nLeft;
        };
        run();
        const SurfaceImage aDone = ReadSurface(nTarget);
        FillPattern(CVIDOMN_SURFACE_BACK, PATTERN_NOISE, 23);
        FillPattern(CVIDOMN_SURFACE_POINTERSAVE, PATTERN_NOISE, 29);
        const SurfaceImage aUntouched = ReadSurface(nTarget);
        ASSERT_NE(aDone, aUntouched);

        Tessel().m_bShutDown = c.bQuit;
        PlDDrawInjectResult(c.eCall, c.hr, nInjected);
        EXPECT_EQ(run(), c.nLeft);
        ExpectSameImage(c.bDone ? aDone : aUntouched, ReadSurface(nTarget), SurfaceWidth(nTarget));
        EXPECT_EQ(cell.m_pFrame, nullptr);
        EXPECT_EQ(Demands("BAR"), 0);
    }
}

// ---- memory form ------------------------------------------------------------------------------------

// The memory form puts the frame's top-left at (x - centre x, y - centre y) within the clip from
// the source offset, and gives the demand back unless the caller holds it.
TEST_F(CVidCellDrawTest, MemoryFormPlacesClipsAndHandsBack)
{
    for (EVidFormat eFormat : ALL_VID_FORMATS) {
        SCOPED_TRACE(VidFormatName(eFormat));
        Activate(eFormat);
        FillPattern(CVIDOMN_SURFACE_BACK, PATTERN_NOISE, 13);
        SurfaceImage aExpected = ReadSurface(CVIDOMN_SURFACE_BACK);
        CVidCell cell(CResRef("BAR"), FALSE);
        CResCell* pRes = cell.m_cResCell.GetRes();
        ASSERT_NE(pRes, nullptr);
        ASSERT_NE(pRes->Demand(), nullptr);
        cell.RealizePalette(0);
        pRes->Release();

        // BAR at (53, 41): its top-left at (50, 40); clip (52, 0, 640, 42), source offset (1, 0).
        DDSURFACEDESC desc;
        std::memset(&desc, 0, sizeof(desc));
        ASSERT_TRUE(Mode().LockSurface(CVIDOMN_SURFACE_BACK, &desc, NULL));
        const RECT rClip = { 52, 0, 640, 42 };
        const POINT ptSource = { 1, 0 };
        EXPECT_TRUE(cell.Render(desc.lpSurface, desc.lPitch, 53, 41, &rClip, FALSE, 0, &ptSource));
        Mode().UnLockSurface(CVIDOMN_SURFACE_BACK, desc.lpSurface);
        EXPECT_EQ(cell.m_pFrame, nullptr);
        EXPECT_EQ(Demands("BAR"), 0);
        // Frame column fx (from 1) goes to x = 50 + fx - 1; visible from x 52, rows 40 and 41.
        for (LONG y = 40; y < 42; y++) {
            for (LONG x = 52; x < 57; x++) {
                const DWORD dwValue = SurfaceValue(ColumnColour(20 + static_cast<int>(x - 50 + 1)));
                std::memcpy(&aExpected[(static_cast<size_t>(y) * 640 + x) * BytesPerPixel()], &dwValue,
                    BytesPerPixel());
            }
        }
        ExpectSameImage(aExpected, ReadSurface(CVIDOMN_SURFACE_BACK), 640);

        // With bDemanded the caller's demand stays.
        ASSERT_NE(pRes->Demand(), nullptr);
        ASSERT_TRUE(Mode().LockSurface(CVIDOMN_SURFACE_BACK, &desc, NULL));
        const POINT ptZero = { 0, 0 };
        EXPECT_TRUE(cell.Render(desc.lpSurface, desc.lPitch, 200, 200, &rClip, TRUE, 0, &ptZero));
        Mode().UnLockSurface(CVIDOMN_SURFACE_BACK, desc.lpSurface);
        EXPECT_EQ(Demands("BAR"), 1);
        pRes->Release();
        Deactivate();
    }
}

} // namespace
