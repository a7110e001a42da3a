// CVidBitmap: the pixel queries, Render's clipping and row writers at every display format
// against the reference (whole surfaces), the true-colour effect values, and the ways out.
#include "CVidBitmap.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <csignal>
#include <cstdint>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "BmpBuilder.h"
#include "CSpriteFixture.h"
#include "CTessel.h"
#include "CVidCell.h"
#include "CVidMode.h"
#include "VidRef.h"
#include "dx/DDrawTestHooks.h"

namespace {

// Short forms for the case tables. The shadow flag acts only together with the key: on its own,
// black is drawn as plain black (see "shadow alone" below).
const DWORD F_KEY = CVIDIMG_TRANSPARENT;
const DWORD F_SHADOW = CVIDCELL_TRANSLUCENT_SHADOW;

// The bitmaps served to every test, by resource name.
const std::map<std::string, BmpSpec>& Specs()
{
    // Built once on first use and then shared by the served files and the reference, so both sides
    // of a comparison start from the same pixels.
    static const std::map<std::string, BmpSpec> specs = [] {
        std::map<std::string, BmpSpec> m;
        m["B8SMALL"] = BmpSpec::Seeded8(4, 4, 1);
        // BMP rows are padded to four bytes, so widths 1 to 7 meet every padding: an 8-bit row of
        // 1 pixel has 3 spare bytes and one of 4 has none; a 24-bit row of 3 pixels is 9 bytes and
        // has 3 spare.
        for (int w = 1; w <= 7; w++) {
            m["B8W" + std::to_string(w)] = BmpSpec::Seeded8(w, 3, 10 + uint32_t(w));
            m["B24W" + std::to_string(w)] = BmpSpec::Seeded24(w, 3, 20 + uint32_t(w));
        }
        m["B24MIX"] = BmpSpec::Seeded24(40, 30, 7);
        m["B24BLACK"] = BmpSpec::Solid24(6, 6, 0, 0, 0);
        m["B24ORANG"] = BmpSpec::Solid24(3, 3, 200, 100, 0);
        m["B24PALE"] = BmpSpec::Solid24(3, 3, 200, 200, 200);
        m["B24ZERO"] = BmpSpec::Solid24(3, 3, 0, 0, 0);
        m["B24WHITE"] = BmpSpec::Solid24(3, 3, 255, 255, 255);
        m["B24LIME"] = BmpSpec::Solid24(3, 3, 100, 200, 0);
        m["B24DARKG"] = BmpSpec::Solid24(3, 3, 0, 128, 0);
        m["B24GREEN"] = BmpSpec::Solid24(3, 3, 0, 255, 0);
        m["B4"] = BmpSpec::Seeded4(7, 3, 3);
        BmpSpec many = BmpSpec::Seeded8(8, 8, 4);
        // Only the count in the header is raised, to more colours than 8-bit indices can reach.
        many.nColorsUsed = 1000;
        m["B8C1000"] = many;
        BmpSpec few = BmpSpec::Seeded8(8, 8, 5);
        few.nColorsUsed = 16;
        // Puts index 200, far past the 16 counted colours, at pixel (2, 2), so at least one known
        // pixel uses a missing entry.
        few.aPixels[2 * 8 + 2] = 200;
        m["B8C16"] = few;
        m["B8BIG"] = BmpSpec::Seeded8(640, 480, 6);
        m["B24BIG"] = BmpSpec::Seeded24(640, 480, 8);
        return m;
    }();
    return specs;
}

// The reference's view of a spec (at most 256 colours, as many as the count names).
VidRef::Bitmap RefOf(const BmpSpec& spec)
{
    VidRef::Bitmap b;
    b.nBits = spec.nBits;
    b.nWidth = spec.nWidth;
    b.nHeight = spec.nHeight;
    if (spec.nBits != 24) {
        // A negative count in the spec means the palette's own length. A count of 0 then stands
        // for 256, as in the BMP format, and the result is cut to 256 and to the entries that
        // exist: 1000 gives at most 256, while 16 stays 16.
        int64_t nCount = spec.nColorsUsed >= 0 ? spec.nColorsUsed : int64_t(spec.aPalette.size() / 3);
        if (nCount == 0)
            nCount = 256;
        nCount = std::min<int64_t>({ nCount, 256, int64_t(spec.aPalette.size() / 3) });
        for (int64_t i = 0; i < nCount; i++) {
            VidRef::Entry e;
            // The spec keeps its palette as red, green, blue triples, so entry i starts at byte 3
            // * i.
            e.r = spec.aPalette[size_t(i) * 3];
            e.g = spec.aPalette[size_t(i) * 3 + 1];
            e.b = spec.aPalette[size_t(i) * 3 + 2];
            b.palette.push_back(e);
        }
        b.aPixels.assign(spec.aPixels.begin(), spec.aPixels.end());
    } else {
        // For 24 bits the reference takes whole colours, row by row from the top, in place of
        // palette indices.
        for (int y = 0; y < spec.nHeight; y++)
            for (int x = 0; x < spec.nWidth; x++)
                b.aPixels.push_back(spec.Colour(x, y));
    }
    return b;
}

VidRef::Rect RefRect(const RECT& r)
{
    return VidRef::Rect { r.left, r.top, r.right, r.bottom };
}

// Serves the bitmaps and holds the comparison with the reference. A test activates a display
// format first, because Display and the surface helpers depend on the current one.
class CVidBitmapTest : public CSpriteFixture {
protected:
    void BeforeStart() override
    {
        // The files must be in place before the start; the tests then name them without the
        // extension.
        for (const auto& [sName, spec] : Specs()) {
            ServeFile((sName + ".BMP").c_str(), spec.Bytes());
        }
    }

    // Read afresh for every comparison, so corrections a test sets after Activate reach the
    // reference too.
    VidRef::Display Display()
    {
        VidRef::Display d(Format());
        // The names cross between the two sides: the reference's contrast comes from
        // m_nBrightnessCorrection and its brightness from m_nGammaCorrection. Keep this pairing,
        // as the corrections test uses different values (10 and 2) for the two.
        d.nContrast = Mode().m_nBrightnessCorrection;
        d.nBrightness = Mode().m_nGammaCorrection;
        d.rgbLighting = Mode().GetLightingColor();
        return d;
    }

    // The phase of a pulsing effect is the frame count plus the bitmap's own address, cut to 32
    // bits. It therefore differs between objects, and the reference has to be given the very
    // object that was rendered.
    DWORD TruePhase(const CVidBitmap& bitmap)
    {
        return static_cast<DWORD>(g_pTessel->m_nFrameCount)
            + static_cast<DWORD>(reinterpret_cast<std::uintptr_t>(&bitmap));
    }

    // Renders and compares the whole back surface with the reference; the demand balanced.
    void Check(const char* szCase, const char* szBmp, INT x, INT y, const RECT& rClip, DWORD dwFlags,
        BOOL bDouble, const VidRef::ColorRecord& colors = VidRef::ColorRecord {},
        void (*pSetColors)(CVidBitmap&) = nullptr)
    {
        SCOPED_TRACE(szCase);
        CVidBitmap bitmap(CResRef(szBmp), bDouble);
        // A failed ASSERT leaves only this helper, so the caller goes on with its next case.
        ASSERT_NE(bitmap.m_resBitmap.GetRes(), nullptr) << szBmp;
        if (pSetColors != nullptr)
            pSetColors(bitmap);
        // The noise depends on the position: (10, 20) gives seed 10 * 31 + 20 + 7 = 337. The casts
        // to unsigned come first, so negative and extreme coordinates wrap instead of overflowing
        // a signed value.
        FillPattern(CVIDOMN_SURFACE_BACK, PATTERN_NOISE,
            static_cast<uint32_t>(x) * 31u + static_cast<uint32_t>(y) + 7u);
        const VidRef::Display d = Display();
        // Copied after the fill and before Render. Both sides start from the same noise, so a
        // pixel written outside the clipped picture is found as surely as a wrong one inside it.
        VidRef::Image expected(std::vector<uint8_t>(Surface(CVIDOMN_SURFACE_BACK)),
            SurfaceWidth(CVIDOMN_SURFACE_BACK), SurfaceHeight(CVIDOMN_SURFACE_BACK), BytesPerPixel());
        const LONG nDemands = bitmap.m_resBitmap.GetRes()->GetDemands();
        const BOOL bResult = bitmap.Render(CVIDOMN_SURFACE_BACK, x, y, CRect(rClip), dwFlags, FALSE);
        EXPECT_EQ(bitmap.m_resBitmap.GetRes()->GetDemands(), nDemands);
        VidRef::Bitmap ref = RefOf(Specs().at(szBmp));
        // The reference has no doubling flag here; it draws a bitmap already enlarged, at the same
        // x and y.
        if (bDouble)
            ref = VidRef::DoubleBitmap(ref);
        // Draws into the expected image and also tells which result Render should give, so
        // refusals and pictures clipped away need no expected values in the case tables.
        const bool bExpected = VidRef::RenderBitmap(
            expected, d, ref, x, y, RefRect(rClip), dwFlags, colors, 0, TruePhase(bitmap));
        EXPECT_EQ(bResult != FALSE, bExpected);
        const std::string sName = std::string("bitmap-") + szCase + "-" + VidFormatName(Format());
        // An empty text means the images agree; otherwise it describes the difference and becomes
        // the failure message.
        const std::string sResult
            = VidRef::CompareImages(expected, Surface(CVIDOMN_SURFACE_BACK), d, sName.c_str());
        EXPECT_TRUE(sResult.empty()) << sResult;
    }
};

const RECT SCREEN = { 0, 0, 640, 480 };

// A COLORREF keeps red in its low byte, so 0x0080FF is red 255, green 128, blue 0: an orange, not
// a blue.
void SetTint0080FF(CVidBitmap& b)
{
    b.SetTintColor(0x0080FF);
}

// Black is a useful extreme for lightening: TrueColourAndKeyValues expects it to raise a channel
// of 0 to 1 and to leave 255 at 255.
void SetLightenBlack(CVidBitmap& b)
{
    b.SetLightenColor(0);
}

// A pulsing whole-image tint effect, a steady add effect and the luminous lift.
COLORREF g_rgbPulseTint = RGB(40, 90, 200);
// The bitmap is given pointers to these two colours, not values, so they live at namespace scope
// and outlast every bitmap drawn with them.
COLORREF g_rgbPulseAdd = RGB(3, 1, 2);
// Sets the fields directly, all for range 0. PulseRecord repeats the same colours and periods for
// the reference, so a change in one needs the same change in the other.
void SetPulse(CVidBitmap& b)
{
    b.m_pRangeTint[0] = &g_rgbPulseTint;
    b.m_nRangeTintPeriod[0] = 7;
    b.m_pRangeAdd[0] = &g_rgbPulseAdd;
    b.m_nRangeAddPeriod[0] = 1;
    b.m_nLuminousRanges = 1;
}

// The first index picks the kind of effect, 0 for the tint and 2 for the add; the second is the
// range. The record holds the colours themselves where the bitmap holds pointers.
VidRef::ColorRecord PulseRecord()
{
    VidRef::ColorRecord c;
    c.bHas[0][0] = true;
    c.effect[0][0] = g_rgbPulseTint;
    c.period[0][0] = 7;
    c.bHas[2][0] = true;
    c.effect[2][0] = g_rgbPulseAdd;
    c.period[2][0] = 1;
    c.nLuminous = 1;
    return c;
}

TEST_F(CVidBitmapTest, RenderMatchesTheReferenceAtEveryFormat)
{
    VidRef::ColorRecord tint;
    tint.rgbTint = 0x0080FF;
    VidRef::ColorRecord lightenBlack;
    lightenBlack.rgbLighten = 0;
    // An effect is described twice: colors tells the reference and pSet prepares the bitmap. A
    // case that fills in one without its counterpart compares two different drawings.
    struct Case {
        const char* szCase;
        const char* szBmp;
        INT x;
        INT y;
        RECT rClip;
        DWORD dwFlags;
        BOOL bDouble;
        VidRef::ColorRecord colors;
        void (*pSet)(CVidBitmap&);
    };
    // The small 8-bit bitmap is pushed over each screen edge in turn: at y = -2 only its rows 2
    // and 3 remain, at x = 638 only columns 0 and 1. The last two cases put the origin so near the
    // limits of INT that INT_MAX - 5 plus a width of 40 would overflow if it were added without
    // care. An empty clip, a 4-bit bitmap and a picture wholly beside the clip check the result as
    // well as an untouched surface.
    const std::vector<Case> cases = {
        { "8bit-at-10-20", "B8SMALL", 10, 20, SCREEN, 0, FALSE, {}, nullptr },
        { "8bit-above", "B8SMALL", 0, -2, SCREEN, 0, FALSE, {}, nullptr },
        { "8bit-bottom", "B8SMALL", 0, 478, SCREEN, 0, FALSE, {}, nullptr },
        { "8bit-left", "B8SMALL", -1, 0, SCREEN, 0, FALSE, {}, nullptr },
        { "8bit-right", "B8SMALL", 638, 0, SCREEN, 0, FALSE, {}, nullptr },
        { "8bit-keyed-flag-ignored", "B8SMALL", 30, 30, SCREEN, F_KEY | F_SHADOW, FALSE, {}, nullptr },
        { "8bit-tint", "B8SMALL", 30, 30, SCREEN, CVIDPALETTE_TINT, FALSE, tint, SetTint0080FF },
        { "8bit-double", "B8SMALL", 10, 10, SCREEN, 0, TRUE, {}, nullptr },
        { "8bit-count-1000", "B8C1000", 5, 5, SCREEN, 0, FALSE, {}, nullptr },
        { "8bit-count-16", "B8C16", 5, 5, SCREEN, 0, FALSE, {}, nullptr },
        { "8bit-big-clipped", "B8BIG", -20, -30, { 5, 7, 600, 470 }, 0, FALSE, {}, nullptr },
        { "8bit-big", "B8BIG", 0, 0, SCREEN, CVIDPALETTE_GREY, FALSE, {}, nullptr },
        { "24-plain", "B24MIX", 100, 100, SCREEN, 0, FALSE, {}, nullptr },
        { "24-keyed", "B24MIX", 100, 100, SCREEN, F_KEY, FALSE, {}, nullptr },
        { "24-keyed-shadow", "B24MIX", 100, 100, SCREEN, F_KEY | F_SHADOW, FALSE, {}, nullptr },
        { "24-shadow-alone", "B24MIX", 100, 100, SCREEN, F_SHADOW, FALSE, {}, nullptr },
        { "24-grey", "B24MIX", 7, 9, SCREEN, CVIDPALETTE_GREY, FALSE, {}, nullptr },
        { "24-grey-keyed-shadow", "B24MIX", 7, 9, SCREEN, CVIDPALETTE_GREY | F_KEY | F_SHADOW, FALSE, {},
            nullptr },
        { "24-tint", "B24MIX", 7, 9, SCREEN, CVIDPALETTE_TINT, FALSE, tint, SetTint0080FF },
        { "24-tint-lighting", "B24MIX", 7, 9, SCREEN, CVIDPALETTE_TINT | CVIDPALETTE_LIGHTING, FALSE, tint,
            SetTint0080FF },
        { "24-lighten", "B24MIX", 7, 9, SCREEN, CVIDPALETTE_LIGHTEN, FALSE, lightenBlack, SetLightenBlack },
        { "24-add", "B24MIX", 7, 9, SCREEN, CVIDPALETTE_ADD, FALSE, {}, nullptr },
        { "24-add-keyed", "B24MIX", 7, 9, SCREEN, CVIDPALETTE_ADD | F_KEY | F_SHADOW, FALSE, {}, nullptr },
        { "24-pulse", "B24MIX", 7, 9, SCREEN, CVIDPALETTE_TINT | F_KEY, FALSE, PulseRecord(), SetPulse },
        { "24-clipped", "B24MIX", 100, 100, { 110, 105, 130, 120 }, F_KEY, FALSE, {}, nullptr },
        { "24-double-clipped", "B24MIX", 50, 60, { 60, 70, 120, 110 }, F_KEY | F_SHADOW, TRUE, {}, nullptr },
        { "24-big", "B24BIG", 0, 0, SCREEN, F_KEY, FALSE, {}, nullptr },
        { "24-big-half-off", "B24BIG", 320, -240, SCREEN, 0, FALSE, {}, nullptr },
        { "clip-empty", "B24MIX", 0, 0, { 10, 10, 10, 20 }, 0, FALSE, {}, nullptr },
        { "4bit", "B4", 0, 0, SCREEN, 0, FALSE, {}, nullptr },
        { "left-of-clip", "B24MIX", 0, 0, { 100, 0, 640, 480 }, 0, FALSE, {}, nullptr },
        { "far-right", "B24MIX", INT_MAX - 5, 0, SCREEN, 0, FALSE, {}, nullptr },
        { "far-up", "B8SMALL", 0, INT_MIN + 2, SCREEN, 0, FALSE, {}, nullptr },
    };
    // Each format is activated and closed again within the loop, so every case is drawn anew with
    // that format's row writers.
    for (EVidFormat eFormat : ALL_VID_FORMATS) {
        SCOPED_TRACE(VidFormatName(eFormat));
        Activate(eFormat);
        for (const Case& c : cases) {
            Check(c.szCase, c.szBmp, c.x, c.y, c.rClip, c.dwFlags, c.bDouble, c.colors, c.pSet);
        }
        // Every row padding, both depths, keyed or not.
        for (int w = 1; w <= 7; w++) {
            const std::string s8 = "B8W" + std::to_string(w);
            const std::string s24 = "B24W" + std::to_string(w);
            Check(s8.c_str(), s8.c_str(), 3 + w, 5, SCREEN, 0, FALSE);
            Check(s24.c_str(), s24.c_str(), 3 + w, 5, SCREEN, 0, FALSE);
            Check((s24 + "-keyed").c_str(), s24.c_str(), 3 + w, 5, SCREEN, F_KEY | F_SHADOW, FALSE);
            Check((s24 + "-grey").c_str(), s24.c_str(), 3 + w, 5, SCREEN, CVIDPALETTE_GREY | F_KEY, FALSE);
        }
        Deactivate();
    }
}

TEST_F(CVidBitmapTest, DisplayCorrectionsTakeTheEffectsRoutine)
{
    for (EVidFormat eFormat : ALL_VID_FORMATS) {
        SCOPED_TRACE(VidFormatName(eFormat));
        Activate(eFormat);
        // Set after Activate and with no palette flag in the cases, so the corrections alone must
        // change the way the pixels are written.
        Mode().m_nBrightnessCorrection = 10;
        Mode().m_nGammaCorrection = 2;
        Check("corrected-24", "B24MIX", 11, 13, SCREEN, 0, FALSE);
        Check("corrected-24-keyed-shadow", "B24MIX", 11, 13, SCREEN, F_KEY | F_SHADOW, FALSE);
        Check("corrected-8", "B8SMALL", 11, 13, SCREEN, 0, FALSE);
        // Put back to 0 before the format is closed, so the corrections do not carry over into
        // whatever is drawn next.
        Mode().m_nBrightnessCorrection = 0;
        Mode().m_nGammaCorrection = 0;
        Deactivate();
    }
}

// Pixel values the Parts name, at each format.
TEST_F(CVidBitmapTest, TrueColourAndKeyValues)
{
    struct Case {
        const char* szCase;
        const char* szBmp;
        DWORD dwFlags;
        void (*pSet)(CVidBitmap&);
        DWORD under; // the surface value under the bitmap (as RGB())
        DWORD expected[4]; // 565, 555, 24, 32; 0xFFFFFFFF: the pixel under is left
    };
    // Marks "unchanged" in the table. It cannot be confused with a real result here: the one white
    // pixel expected at 32 bits is 0x00FFFFFF, its high byte being 0 without the key.
    const DWORD LEFT = 0xFFFFFFFF;
    // Orange (200, 100, 0) in 565 is 25, 25, 0, which packs to 0xCB20. At 32 bits a keyed pixel
    // carries 0xFF in the high byte, a shadow pixel 0x80 and an unkeyed one 0. ADD doubles a
    // channel and stops at 255: (100, 200, 0) becomes (200, 255, 0). A sum that would reach pure
    // green, as 0, 128, 0 does, is stored with green 254, so it is not taken for the key, while a
    // source pixel that is already pure green is still left out.
    const Case cases[] = {
        { "8bit green entry", "B8SMALL", 0, nullptr, 0, { 0x07E0, 0x03E0, 0x00FE00, 0x0000FE00 } },
        { "black over white, keyed shadow", "B24BLACK", F_KEY | F_SHADOW, nullptr, RGB(255, 255, 255),
            { 0x7BEF, 0x3DEF, 0x7F7F7F, 0x807F7F7F } },
        { "shadow alone", "B24BLACK", F_SHADOW, nullptr, RGB(255, 255, 255), { 0, 0, 0, 0 } },
        { "keyed plain", "B24ORANG", F_KEY, nullptr, 0, { 0xCB20, 0x6580, 0xC86400, 0xFFC86400 } },
        { "keyed green", "B24GREEN", F_KEY, nullptr, RGB(1, 2, 3), { LEFT, LEFT, LEFT, LEFT } },
        { "grey", "B24ORANG", CVIDPALETTE_GREY, nullptr, 0, { 0x4A49, 0x2529, 0x4B4B4B, 0x004B4B4B } },
        { "tint 0080FF", "B24PALE", CVIDPALETTE_TINT, SetTint0080FF, 0,
            { 0xC320, 0x6180, 0xC76400, 0x00C76400 } },
        { "lighten black on 0", "B24ZERO", CVIDPALETTE_LIGHTEN, SetLightenBlack, RGB(9, 9, 9),
            { 0x0000, 0x0000, 0x010101, 0x00010101 } },
        { "lighten black on 255", "B24WHITE", CVIDPALETTE_LIGHTEN, SetLightenBlack, 0,
            { 0xFFFF, 0x7FFF, 0xFFFFFF, 0x00FFFFFF } },
        { "add on 100,200,0", "B24LIME", CVIDPALETTE_ADD, nullptr, 0,
            { 0xCFE0, 0x67E0, 0xC8FF00, 0x00C8FF00 } },
        { "add keyed on 0,128,0", "B24DARKG", CVIDPALETTE_ADD | F_KEY, nullptr, 0,
            { 0x07E0, 0x03E0, 0x00FE00, 0xFF00FE00 } },
        { "add keyed on green", "B24GREEN", CVIDPALETTE_ADD | F_KEY, nullptr, RGB(1, 2, 3),
            { LEFT, LEFT, LEFT, LEFT } },
    };
    // Counts along with ALL_VID_FORMATS to pick the column of expected, so the columns have to
    // stay in the order of that list.
    int nFormat = 0;
    for (EVidFormat eFormat : ALL_VID_FORMATS) {
        SCOPED_TRACE(VidFormatName(eFormat));
        Activate(eFormat);
        for (const Case& c : cases) {
            SCOPED_TRACE(c.szCase);
            CVidBitmap bitmap(CResRef(c.szBmp), FALSE);
            if (c.pSet != nullptr)
                c.pSet(bitmap);
            const DWORD dwUnder = SurfaceValue(c.under);
            // An 8 x 8 patch covers the largest bitmap of the table (6 x 6). The value under it
            // matters for the shadow, which mixes with it, and for keyed pixels, which leave it.
            for (LONG y = 0; y < 8; y++)
                for (LONG x = 0; x < 8; x++)
                    SetPixel(CVIDOMN_SURFACE_BACK, 10 + x, 20 + y, dwUnder);
            ASSERT_TRUE(bitmap.Render(CVIDOMN_SURFACE_BACK, 10, 20, CRect(SCREEN), c.dwFlags, FALSE));
            const DWORD dwExpected = c.expected[nFormat] == LEFT ? dwUnder : c.expected[nFormat];
            // One pixel is enough for the solid bitmaps; for B8SMALL it is the picture's top left
            // pixel.
            EXPECT_EQ(GetPixel(CVIDOMN_SURFACE_BACK, 10, 20), dwExpected);
        }
        Deactivate();
        nFormat++;
    }
}

// A header colour count above 256 realizes 256 entries and nothing past the table; below 256 the
// missing entries draw black, whatever an earlier draw left in the table.
TEST_F(CVidBitmapTest, ColourCountIsCutToTheTable)
{
    for (EVidFormat eFormat : ALL_VID_FORMATS) {
        SCOPED_TRACE(VidFormatName(eFormat));
        Activate(eFormat);
        // A marker in the second table, which realizing the 1000 counted colours must leave alone
        // in all its entries.
        std::fill(
            std::begin(CVidImage::m_realizedPalette2), std::end(CVidImage::m_realizedPalette2), 0xA5A5A5A5u);
        CVidBitmap many(CResRef("B8C1000"), FALSE);
        ASSERT_TRUE(many.Render(CVIDOMN_SURFACE_BACK, 10, 20, CRect(SCREEN), 0, FALSE));
        for (DWORD v : CVidImage::m_realizedPalette2) {
            ASSERT_EQ(v, 0xA5A5A5A5u);
        }
        // Stands in for colours left by an earlier draw. It has to come after the first bitmap's
        // draw, which fills this table itself.
        std::fill(
            std::begin(CVidImage::m_realizedPalette), std::end(CVidImage::m_realizedPalette), 0x5A5A5A5Au);
        CVidBitmap few(CResRef("B8C16"), FALSE);
        // White underneath, so the black looked for below must have been written and cannot be
        // what was there before.
        FillPattern(CVIDOMN_SURFACE_BACK, PATTERN_WHITE);
        ASSERT_TRUE(few.Render(CVIDOMN_SURFACE_BACK, 10, 20, CRect(SCREEN), 0, FALSE));
        // Drawn at (10, 20), this is picture pixel (2, 2), the one given index 200 with only 16
        // colours counted.
        EXPECT_EQ(GetPixel(CVIDOMN_SURFACE_BACK, 12, 22), SurfaceValue(RGB(0, 0, 0)));
        Deactivate();
    }
}

// An injected lock failure serves as a detector: it is used up by the first lock, so one still
// pending after Render proves that no lock was tried.
TEST_F(CVidBitmapTest, WaysOutLockNothingAndBalanceTheDemand)
{
    Activate(EVidFormat::BPP32);
    struct Case {
        const char* szCase;
        const char* szBmp;
        INT x;
        RECT rClip;
        BOOL bInjectLockFailure;
        BOOL bExpected;
        UINT nPendingAfter; // injected lock failures still to come
    };
    // The first four cases must end before the lock, and they differ in their result: a 4-bit
    // bitmap and an empty clip give FALSE, while a picture wholly outside the clip counts as drawn
    // and gives TRUE. In "lock failure" the injected error is met and used up (0 pending) and
    // Render reports it.
    const Case cases[] = {
        { "4-bit", "B4", 0, SCREEN, TRUE, FALSE, 1 },
        { "wholly left of the clip", "B24MIX", 0, { 100, 0, 640, 480 }, TRUE, TRUE, 1 },
        { "wholly right of the surface clip", "B24MIX", 640, SCREEN, TRUE, TRUE, 1 },
        { "empty clip", "B24MIX", 0, { 5, 5, 5, 9 }, TRUE, FALSE, 1 },
        { "lock failure", "B24MIX", 0, SCREEN, TRUE, FALSE, 0 },
        { "drawn", "B24MIX", 0, SCREEN, FALSE, TRUE, 0 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.szCase);
        CVidBitmap bitmap(CResRef(c.szBmp), FALSE);
        FillPattern(CVIDOMN_SURFACE_BACK, PATTERN_GRADIENT);
        // Taken before the failure is injected, so that reading the surface cannot use it up.
        const SurfaceImage before = ReadSurface(CVIDOMN_SURFACE_BACK);
        if (c.bInjectLockFailure) {
            PlDDrawInjectResult(PLDDRAW_CALL_LOCK, DDERR_GENERIC, 1);
        }
        EXPECT_EQ(bitmap.Render(CVIDOMN_SURFACE_BACK, c.x, 0, CRect(c.rClip), F_KEY, FALSE), c.bExpected);
        EXPECT_EQ(PlDDrawPendingInjections(PLDDRAW_CALL_LOCK), c.nPendingAfter);
        // Clears a failure that was not used up, before the surface is read again and before the
        // next case draws.
        PlDDrawInjectResult(PLDDRAW_CALL_LOCK, DD_OK, 0);
        // The bitmap is new and nothing else holds its data, so every way out, early or late, must
        // bring the count back to 0.
        EXPECT_EQ(bitmap.m_resBitmap.GetRes()->GetDemands(), 0);
        // True for every case but "drawn": a refused draw, or one that never locked, must leave
        // the surface exactly as it was.
        if (!c.bExpected || c.nPendingAfter == 1) {
            EXPECT_TRUE(ReadSurface(CVIDOMN_SURFACE_BACK) == before);
        }
    }
    // Without a resource.
    CVidBitmap none;
    EXPECT_FALSE(none.Render(CVIDOMN_SURFACE_BACK, 0, 0, CRect(SCREEN), 0, FALSE));
    // A name that was not served leaves the bitmap without a resource; constructing it is allowed,
    // and Render then refuses.
    CVidBitmap unknown(CResRef("NOSUCH"), FALSE);
    EXPECT_EQ(unknown.m_resBitmap.GetRes(), nullptr);
    EXPECT_FALSE(unknown.Render(CVIDOMN_SURFACE_BACK, 0, 0, CRect(SCREEN), 0, FALSE));
    Deactivate();
}

TEST_F(CVidBitmapTest, PixelQueries)
{
    const BmpSpec& small = Specs().at("B8SMALL");
    CVidBitmap b8(CResRef("B8SMALL"), FALSE);
    CSize size;
    ASSERT_TRUE(b8.GetImageDimensions(size, FALSE));
    EXPECT_EQ(size, CSize(4, 4));
    EXPECT_EQ(b8.GetBitCount(FALSE), 8);
    // Outside the picture: value 0 and entry 0's colour.
    const RGBQUAD entry0 = { small.aPalette[2], small.aPalette[1], small.aPalette[0], 0 };
    // One step past the right edge, one past the bottom and one before the left edge; x = 4 is
    // already outside, as the columns run from 0 to 3.
    for (const CPoint& pt : { CPoint(4, 0), CPoint(0, 4), CPoint(-1, 0) }) {
        SCOPED_TRACE(pt.x * 100 + pt.y);
        // Starts at a value other than 0, so the 0 expected below must have been written by the
        // call. The colour is prepared in the same way.
        BYTE value = 99;
        EXPECT_TRUE(b8.GetPixelValue(value, pt, FALSE));
        EXPECT_EQ(value, 0);
        RGBQUAD colour = { 1, 2, 3, 4 };
        EXPECT_TRUE(b8.GetPixelColor(colour, pt, FALSE));
        EXPECT_EQ(colour.rgbRed, entry0.rgbRed);
        EXPECT_EQ(colour.rgbGreen, entry0.rgbGreen);
        EXPECT_EQ(colour.rgbBlue, entry0.rgbBlue);
    }
    // This overload returns the value itself. The spec counts its rows from the top, so the
    // comparison also checks that the bottom-up storage is turned round.
    for (int y = 0; y < 4; y++)
        for (int x = 0; x < 4; x++)
            EXPECT_EQ(b8.GetPixelValue(x, y, FALSE), small.Index(x, y)) << x << "," << y;

    // Double size: dimensions doubled, coordinates halved.
    CVidBitmap b8d(CResRef("B8SMALL"), TRUE);
    ASSERT_TRUE(b8d.GetImageDimensions(size, FALSE));
    EXPECT_EQ(size, CSize(8, 8));
    // The odd x tests the halving: for x = 3 the query is at 7, and 7 / 2 gives column 3 again.
    for (int y = 0; y < 4; y++)
        for (int x = 0; x < 4; x++)
            EXPECT_EQ(b8d.GetPixelValue(2 * x + 1, 2 * y, FALSE), small.Index(x, y)) << x << "," << y;

    // 4 bits: x = 5 is the low nibble of byte 2; double size changes nothing.
    const BmpSpec& four = Specs().at("B4");
    // Asked with and without doubling, and both must answer with the stored size of 7 x 3 and
    // unhalved coordinates.
    for (BOOL bDouble : { FALSE, TRUE }) {
        CVidBitmap b4(CResRef("B4"), bDouble, CVIDBITMAP_4BIT);
        EXPECT_EQ(b4.GetBitCount(FALSE), 4);
        ASSERT_TRUE(b4.GetImageDimensions(size, FALSE));
        EXPECT_EQ(size, CSize(7, 3));
        for (int y = 0; y < 3; y++)
            for (int x = 0; x < 7; x++)
                EXPECT_EQ(b4.GetPixelValue(x, y, FALSE), four.Index(x, y)) << x << "," << y;
        EXPECT_EQ(b4.m_resBitmap.GetRes()->GetDemands(), 0);
    }

    // A held demand is used as it is.
    CVidBitmap b24(CResRef("B24MIX"), FALSE);
    // Takes a demand that stays held until ReleaseData below. The TRUE passed to the queries tells
    // them the data is already in hand.
    ASSERT_NE(b24.m_resBitmap.GetData(), nullptr);
    EXPECT_EQ(b24.GetBitCount(TRUE), 24);
    RGBQUAD colour {};
    EXPECT_TRUE(b24.GetPixelColor(colour, 3, 2, TRUE));
    EXPECT_EQ(RGB(colour.rgbRed, colour.rgbGreen, colour.rgbBlue), Specs().at("B24MIX").Colour(3, 2));
    // Still exactly 1: the queries neither took a demand of their own nor gave up the caller's.
    EXPECT_EQ(b24.m_resBitmap.GetRes()->GetDemands(), 1);
    b24.m_resBitmap.ReleaseData();

    // No resource: FALSE and 0 from the value queries; SetRes holds an object directly.
    CVidBitmap none;
    BYTE value = 7;
    EXPECT_FALSE(none.GetPixelValue(value, 0, 0, FALSE));
    EXPECT_EQ(none.GetPixelValue(0, 0, FALSE), 0);
    // The second bitmap now reads through the resource of b8 and must find the same pixels,
    // without a name ever having been set on it.
    none.SetRes(b8.m_resBitmap.GetRes());
    EXPECT_EQ(none.GetPixelValue(1, 1, FALSE), small.Index(1, 1));
    // Lets go of the borrowed resource before the test ends.
    none.SetRes(nullptr);
}

using CVidBitmapDeathTest = CVidBitmapTest;

// A single-byte value cannot hold a 24-bit pixel, so asking for one is treated as a programming
// error that ends the process, not as a FALSE result.
TEST_F(CVidBitmapDeathTest, PixelValueOfA24BitCountIsAnAssertion)
{
    // In this style the child process starts the test program afresh and runs the test up to the
    // statement, instead of going on from a fork of a process that may have other threads.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    CVidBitmap b24(CResRef("B24MIX"), FALSE, 24);
    // Passes only if the child is ended by SIGABRT; returning any value from the query fails the
    // test.
    EXPECT_EXIT(b24.GetPixelValue(0, 0, FALSE), ::testing::KilledBySignal(SIGABRT), "");
}

} // namespace
