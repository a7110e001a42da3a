// Tests of the icon with its counts: where the icon and each digit land (single and double size,
// centred in a larger area, clipped), when a count of 0 shows, the two greyed forms, and the
// empty name and a missing icon. Expected surfaces are painted naively, rectangle by rectangle, from
// the sprites' one-colour frames.
#include "CIcon.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "BamBuilder.h"
#include "ErrLogCapture.h"
#include "CSpriteFixture.h"
#include "CVidCell.h"
#include "CVidPalette.h"

namespace {

const BYTE ICON_INDEX = 40;
const BYTE SMALL_INDEX = 41;

COLORREF DigitColour(int nDigit)
{
    return RGB(30 + 20 * nDigit, 200 - 15 * nDigit, 100 + 10 * nDigit);
}
const COLORREF ICON_COLOUR = RGB(90, 60, 200);

// Entry 0 pure green (transparent), 1 black; digits d in d + 2, the icon in ICON_INDEX.
std::vector<RGBQUAD> IconPalette()
{
    std::vector<RGBQUAD> aPalette = BamBuilder::TestPalette(BamBuilder::ENTRY1_BLACK, 3);
    for (int d = 0; d < 10; d++) {
        const COLORREF rgb = DigitColour(d);
        aPalette[d + 2] = { GetBValue(rgb), GetGValue(rgb), GetRValue(rgb), 0 };
    }
    aPalette[ICON_INDEX] = { GetBValue(ICON_COLOUR), GetGValue(ICON_COLOUR), GetRValue(ICON_COLOUR), 0 };
    aPalette[SMALL_INDEX] = { 10, 20, 30, 0 };
    return aPalette;
}

BamFrameSpec OneColour(WORD nWidth, WORD nHeight, BYTE nIndex)
{
    BamFrameSpec frame;
    frame.nWidth = nWidth;
    frame.nHeight = nHeight;
    frame.aPixels.assign(static_cast<size_t>(nWidth) * nHeight, nIndex);
    return frame;
}

// Sequence 0 a small frame of another colour, sequence 1 the 32 x 32 icon (centre (0, 0)).
BamBuilder IconBam()
{
    BamBuilder bam;
    bam.SetRleIndex(0);
    bam.SetPalette(IconPalette());
    bam.AddSequence({ bam.AddFrame(OneColour(8, 8, SMALL_INDEX)) });
    bam.AddSequence({ bam.AddFrame(OneColour(32, 32, ICON_INDEX)) });
    return bam;
}

// The digits of the NUMBER maker: 5 x 7, centre (2, 3).
const int DIGIT_W = 5;
const int DIGIT_H = 7;
const int DIGIT_CX = 2;
const int DIGIT_CY = 3;

struct SDigitAt {
    int nDigit;
    int x; // from the icon's corner
    int y;
};

class CIconTest : public CSpriteFixture {
protected:
    void BeforeStart() override
    {
        ServeBam("ICON", IconBam());
        BamBuilder number = BamBuilder::Number();
        number.SetPalette(IconPalette());
        ServeBam("NUMBER", number);
    }

    // The back surface as a tight image, filled black.
    SurfaceImage Blank()
    {
        FillPattern(CVIDOMN_SURFACE_BACK, PATTERN_BLACK);
        return ReadSurface(CVIDOMN_SURFACE_BACK);
    }

    // Paints rectangle (x, y, w, h), cut to rClip and the surface, into a tight image.
    void Paint(SurfaceImage& aImage, int x, int y, int w, int h, const RECT& rClip, COLORREF rgb)
    {
        const LONG nWidth = SurfaceWidth(CVIDOMN_SURFACE_BACK);
        const LONG nHeight = SurfaceHeight(CVIDOMN_SURFACE_BACK);
        const int x0 = std::max<int>({ x, static_cast<int>(rClip.left), 0 });
        const int y0 = std::max<int>({ y, static_cast<int>(rClip.top), 0 });
        const int x1 = std::min<int>({ x + w, static_cast<int>(rClip.right), static_cast<int>(nWidth) });
        const int y1 = std::min<int>({ y + h, static_cast<int>(rClip.bottom), static_cast<int>(nHeight) });
        const DWORD dwValue = SurfaceValue(rgb);
        for (int py = y0; py < y1; py++) {
            for (int px = x0; px < x1; px++) {
                const size_t i = (static_cast<size_t>(py) * nWidth + px) * 2;
                aImage[i] = static_cast<BYTE>(dwValue);
                aImage[i + 1] = static_cast<BYTE>(dwValue >> 8);
            }
        }
    }

    // The first pixel where two tight 16-bit images differ, as text ("" when equal).
    std::string FirstDifference(const SurfaceImage& aGot, const SurfaceImage& aWant)
    {
        if (aGot.size() != aWant.size()) {
            return "sizes differ";
        }
        const LONG nWidth = SurfaceWidth(CVIDOMN_SURFACE_BACK);
        for (size_t i = 0; i < aGot.size(); i += 2) {
            if (aGot[i] != aWant[i] || aGot[i + 1] != aWant[i + 1]) {
                const size_t n = i / 2;
                return "pixel (" + std::to_string(n % nWidth) + ", " + std::to_string(n / nWidth) + ")";
            }
        }
        return "";
    }
};

// Where the icon and each digit land, for single and double size, counts with and without their
// switches, an area larger or smaller than the icon and a clip rectangle cutting into it.
TEST_F(CIconTest, IconAndDigitsLandWhereTheCountsSay)
{
    Activate(EVidFormat::RGB565);
    const RECT rAll = { 0, 0, 640, 480 };
    const RECT rCut = { 110, 70, 128, 200 };
    const struct {
        const char* szName;
        CPoint pt;
        CSize size;
        RECT rClip;
        BOOL bDouble;
        WORD nCount1;
        BOOL bForce1;
        WORD nCount2;
        BOOL bForce2;
        CPoint ptCorner; // the icon's corner, from pt
        std::vector<SDigitAt> aDigits; // in single-size units, from the corner
    } cases[] = {
        { "7", { 100, 50 }, { 32, 32 }, rAll, FALSE, 7, FALSE, 0, FALSE, { 0, 0 }, { { 7, 25, 25 } } },
        { "123", { 100, 50 }, { 32, 32 }, rAll, FALSE, 123, FALSE, 0, FALSE, { 0, 0 },
            { { 3, 25, 25 }, { 2, 20, 25 }, { 1, 15, 25 } } },
        { "7 and 45", { 100, 50 }, { 32, 32 }, rAll, FALSE, 7, FALSE, 45, FALSE, { 0, 0 },
            { { 7, 25, 25 }, { 4, 2, 2 }, { 5, 7, 2 } } },
        { "second only", { 100, 50 }, { 32, 32 }, rAll, FALSE, 0, FALSE, 45, FALSE, { 0, 0 },
            { { 4, 2, 2 }, { 5, 7, 2 } } },
        { "double 7", { 100, 50 }, { 64, 64 }, rAll, TRUE, 7, FALSE, 0, FALSE, { 0, 0 }, { { 7, 25, 25 } } },
        { "double 123 and 45", { 100, 50 }, { 64, 64 }, rAll, TRUE, 123, FALSE, 45, FALSE, { 0, 0 },
            { { 3, 25, 25 }, { 2, 20, 25 }, { 1, 15, 25 }, { 4, 2, 2 }, { 5, 7, 2 } } },
        { "zeros hidden", { 100, 50 }, { 32, 32 }, rAll, FALSE, 0, FALSE, 0, FALSE, { 0, 0 }, {} },
        { "zeros forced", { 100, 50 }, { 32, 32 }, rAll, FALSE, 0, TRUE, 0, TRUE, { 0, 0 },
            { { 0, 25, 25 }, { 0, 2, 2 } } },
        { "48 x 40 area", { 100, 50 }, { 48, 40 }, rAll, FALSE, 7, FALSE, 0, FALSE, { 8, 4 },
            { { 7, 25, 25 } } },
        { "double in 80 x 64", { 100, 50 }, { 80, 64 }, rAll, TRUE, 7, FALSE, 0, FALSE, { 8, 0 },
            { { 7, 25, 25 } } },
        { "smaller area", { 100, 50 }, { 20, 10 }, rAll, FALSE, 7, FALSE, 0, FALSE, { 0, 0 },
            { { 7, 25, 25 } } },
        { "clipped", { 100, 50 }, { 32, 32 }, rCut, FALSE, 123, FALSE, 45, FALSE, { 0, 0 },
            { { 3, 25, 25 }, { 2, 20, 25 }, { 1, 15, 25 }, { 4, 2, 2 }, { 5, 7, 2 } } },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.szName);
        SurfaceImage aWant = Blank();
        const int s = c.bDouble ? 2 : 1;
        const int x0 = c.pt.x + c.ptCorner.x;
        const int y0 = c.pt.y + c.ptCorner.y;
        Paint(aWant, x0, y0, 32 * s, 32 * s, c.rClip, ICON_COLOUR);
        for (const SDigitAt& d : c.aDigits) {
            Paint(aWant, x0 + (d.x - DIGIT_CX) * s, y0 + (d.y - DIGIT_CY) * s, DIGIT_W * s, DIGIT_H * s,
                c.rClip, DigitColour(d.nDigit));
        }
        CIcon::RenderIcon(c.pt, c.size, CRect(c.rClip), CResRef("ICON"), c.bDouble, 0, c.nCount1, c.bForce1,
            c.nCount2, c.bForce2);
        EXPECT_EQ(FirstDifference(ReadSurface(CVIDOMN_SURFACE_BACK), aWant), "");
    }
}

// Flag bit 0 draws the icon with the grey tint, bit 1 (without bit 0) with the grey tint over the
// warm monochrome form; the same as the cell drawn with those settings. The counts keep their
// colours.
TEST_F(CIconTest, FlagsDrawTheIconTinted)
{
    Activate(EVidFormat::RGB565);
    const RECT rAll = { 0, 0, 640, 480 };
    const CPoint pt(100, 50);
    const struct {
        DWORD dwFlags;
        DWORD dwDrawFlags;
    } cases[] = {
        { 0x1, CVIDPALETTE_TINT },
        { 0x2, CVIDPALETTE_TINT | CVIDPALETTE_SEPIA },
        { 0x3, CVIDPALETTE_TINT },
    };
    ASSERT_EQ(CVIDPALETTE_TINT | CVIDPALETTE_SEPIA, 0x2020000u);
    SurfaceImage aPlain = Blank();
    CIcon::RenderIcon(pt, CSize(32, 32), CRect(rAll), CResRef("ICON"), FALSE, 0, 0, FALSE, 0, FALSE);
    aPlain = ReadSurface(CVIDOMN_SURFACE_BACK);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.dwFlags);
        Blank();
        {
            CVidCell cell(CResRef("ICON"), FALSE);
            cell.SetSequence(1);
            cell.SetFrame(0);
            cell.SetTintColor(RGB(180, 180, 180));
            ASSERT_TRUE(cell.Render(CVIDOMN_SURFACE_BACK, pt.x, pt.y, rAll, nullptr, 0, c.dwDrawFlags, -1));
        }
        SurfaceImage aWant = ReadSurface(CVIDOMN_SURFACE_BACK);
        Paint(aWant, pt.x + 25 - DIGIT_CX, pt.y + 25 - DIGIT_CY, DIGIT_W, DIGIT_H, rAll, DigitColour(9));
        Blank();
        CIcon::RenderIcon(
            pt, CSize(32, 32), CRect(rAll), CResRef("ICON"), FALSE, c.dwFlags, 9, FALSE, 0, FALSE);
        const SurfaceImage aGot = ReadSurface(CVIDOMN_SURFACE_BACK);
        EXPECT_EQ(FirstDifference(aGot, aWant), "");
        EXPECT_NE(FirstDifference(aGot, aPlain), "") << "the tint changes the icon";
    }
}

TEST_F(CIconTest, EmptyNameDrawsNothing)
{
    Activate(EVidFormat::RGB565);
    const SurfaceImage aBefore = Blank();
    CIcon::RenderIcon(
        CPoint(100, 50), CSize(32, 32), CRect(0, 0, 640, 480), CResRef(""), FALSE, 1, 7, TRUE, 45, TRUE);
    EXPECT_EQ(FirstDifference(ReadSurface(CVIDOMN_SURFACE_BACK), aBefore), "");
}

// An icon the data lacks (the resource manager does not know it) draws nothing, its counts
// included, and does not stop the game; each missing icon is logged once, however often drawn.
TEST_F(CIconTest, MissingIconDrawsNothingAndIsLoggedOnce)
{
    Activate(EVidFormat::RGB565);
    ErrLogCapture log;
    const SurfaceImage aBefore = Blank();
    for (const char* szName : { "ZZNOICON", "ZZNOICON", "ZZNOICN2", "ZZNOICON" }) {
        SCOPED_TRACE(szName);
        CIcon::RenderIcon(CPoint(100, 50), CSize(32, 32), CRect(0, 0, 640, 480), CResRef(szName), FALSE, 0, 7,
            TRUE, 45, TRUE);
        EXPECT_EQ(FirstDifference(ReadSurface(CVIDOMN_SURFACE_BACK), aBefore), "");
    }
    const std::string sLog = log.LogText();
    for (const char* szName : { "ZZNOICON", "ZZNOICN2" }) {
        size_t nCount = 0;
        for (size_t at = sLog.find(szName); at != std::string::npos; at = sLog.find(szName, at + 1)) {
            nCount++;
        }
        EXPECT_EQ(nCount, 1u) << szName << " in:\n" << sLog;
    }
    // A known icon still draws afterwards.
    CIcon::RenderIcon(
        CPoint(100, 50), CSize(32, 32), CRect(0, 0, 640, 480), CResRef("ICON"), FALSE, 0, 0, FALSE, 0, FALSE);
    EXPECT_NE(FirstDifference(ReadSurface(CVIDOMN_SURFACE_BACK), aBefore), "");
}

} // namespace
