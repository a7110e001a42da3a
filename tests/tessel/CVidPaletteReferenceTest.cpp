// Palette realization compared with the naive reference: seeded palettes x flags x effects x
// display corrections at 565, 555, 24 and 32 bits; the engine's table must equal the
// reference's slot for slot.
#include <cstring>
#include <random>
#include <string>

#include "CSpriteFixture.h"
#include "CTessel.h"
#include "CVidCell.h"
#include "CVidImage.h"
#include "CVidPalette.h"
#include "VidRef.h"
#include <gtest/gtest.h>

namespace {

// The pool MakeCase draws from, each flag with one chance in three, so flags that compete also
// meet, such as CVIDPALETTE_KEY_IF_GREEN with CVIDPALETTE_NO_KEY. The order belongs to the seeds:
// moving or adding a flag changes the cases they give.
const DWORD PALETTE_FLAGS[]
    = { CVIDIMG_TRANSPARENT, CVIDIMG_TRANSLUCENT, CVIDCELL_BRIGHTEST, CVIDPALETTE_DARK_TRANSPARENT,
          CVIDPALETTE_LIGHTING, CVIDPALETTE_TINT, CVIDPALETTE_LIGHTEN, CVIDPALETTE_GREY, CVIDPALETTE_ADD,
          CVIDPALETTE_KEY_IF_GREEN, CVIDPALETTE_NO_KEY, CVIDPALETTE_SEPIA, CVIDIMG_MIRROR_X };

// One seeded case: the palette, its kind, the flags, the colour record and the display state.
struct PaletteCase {
    std::vector<RGBQUAD> aEntries;
    BOOL bRange = FALSE;
    DWORD dwFlags = 0;
    VidRef::ColorRecord colors;
    BYTE nContrast = 0, nBrightness = 0, nFade = 30;
    COLORREF rgbLighting = 0xFFFFFF;
    BOOL bDisableBrighten = FALSE;
    BOOL bNoDarkTransparent = FALSE;
    DWORD nFrameCount = 0;
    // Must not be zero: a palette with offset 0 takes the address of its entries as the offset,
    // which the reference cannot reproduce.
    INT nPulseOffset = 1;
};

// White and black come up once in six draws each because they are the ends of the factors. White
// is not neutral: 255 * 255 >> 8 gives 254.
COLORREF RandomColour(std::mt19937& rng)
{
    switch (rng() % 6) {
    case 0:
        return 0xFFFFFF;
    case 1:
        return 0;
    default:
        return rng() & 0xFFFFFF;
    }
}

// A case depends on nSeed alone, through the order of the draws. A draw added or moved here shifts
// the ones after it and so changes the cases behind the seeds.
PaletteCase MakeCase(uint32_t nSeed)
{
    std::mt19937 rng(nSeed);
    PaletteCase c;
    c.bRange = (rng() % 3) == 0;
    BamBuilder::EEntry1 eEntry1 = static_cast<BamBuilder::EEntry1>(rng() % 3);
    c.aEntries = BamBuilder::TestPalette(eEntry1, nSeed);
    // Near-greens and greens that convert to the key at 16 bits, and a few blacks.
    for (int i = 0; i < 6; i++) {
        // Slots 9 to 248, so the key entries stay as TestPalette made them. The same slot may be
        // hit twice.
        RGBQUAD& e = c.aEntries[9 + rng() % 240];
        e.rgbRed = static_cast<BYTE>(rng() % 8);
        // 248 to 255 straddles the 565 key: 252 and up give 0x07E0, 248 to 251 give 0x07C0. At 555
        // the whole span becomes 31, the key's green.
        e.rgbGreen = static_cast<BYTE>(248 + rng() % 8);
        e.rgbBlue = static_cast<BYTE>(rng() % 8);
    }
    // Cuts some resource palettes to 20..255 entries. It has to follow the planting of the greens,
    // which indexes up to 248, and it leaves range palettes whole because RealizeEngine reads
    // their entries 1 to 255.
    if (!c.bRange && (rng() % 4) == 0)
        c.aEntries.resize(20 + rng() % 236);
    // One case in five gets no flags on purpose, so the plain conversion is compared as well.
    if (rng() % 5 != 0) {
        for (DWORD f : PALETTE_FLAGS)
            if (rng() % 3 == 0)
                c.dwFlags |= f;
    }
    c.colors.rgbTint = RandomColour(rng);
    c.colors.rgbLighten = RandomColour(rng);
    // 8 per channel is the gain that doubles: (c * (8 + 8)) >> 3.
    c.colors.rgbAdd = (rng() % 3) == 0 ? 0x080808 : (rng() & 0xFFFFFF);
    for (int k = 0; k < 3; k++)
        for (int n = 0; n < 7; n++) {
            if (rng() % 3 != 0)
                continue;
            c.colors.bHas[k][n] = true;
            c.colors.effect[k][n] = RandomColour(rng);
            // Periods 0 and 1 hold an effect steady, the longer ones pulse, and 255 is the most a
            // BYTE holds. The modulus below is the length of this list.
            static const BYTE PERIODS[] = { 0, 1, 2, 3, 7, 10, 16, 100, 255 };
            c.colors.period[k][n] = PERIODS[rng() % 9];
        }
    // One bit for each of the seven ranges.
    c.colors.nLuminous = static_cast<uint8_t>(rng() & 0x7F);
    if (rng() % 2 == 0) {
        c.nContrast = static_cast<BYTE>(rng() % 41);
        c.nBrightness = static_cast<BYTE>(rng() % 6);
    }
    if (rng() % 3 == 0)
        c.nFade = static_cast<BYTE>(rng() % 31);
    if (rng() % 3 == 0)
        c.rgbLighting = rng() & 0xFFFFFF;
    c.bDisableBrighten = (rng() % 3) == 0;
    c.bNoDarkTransparent = (rng() % 5) == 0;
    c.nFrameCount = rng();
    // Setting the low bit makes the offset odd and therefore never zero.
    c.nPulseOffset = static_cast<INT>(rng() | 1);
    return c;
}

// The effects, the phase and bNoDarkTransparent are not printed. To get the whole case back, pass
// MakeCase the seed as the test computes it, nSeed * 7919 plus the format, not the bare number
// shown here.
std::string Describe(uint32_t nSeed, const PaletteCase& c)
{
    char sz[200];
    std::snprintf(sz, sizeof(sz),
        "seed %u: %s palette of %zu, flags 0x%08X, contrast %u, brightness %u, fade %u, lighting 0x%06X, "
        "disable brighten %d",
        unsigned(nSeed), c.bRange ? "range" : "resource", c.aEntries.size(), unsigned(c.dwFlags),
        unsigned(c.nContrast), unsigned(c.nBrightness), unsigned(c.nFade), unsigned(c.rgbLighting),
        int(c.bDisableBrighten));
    return sz;
}

class CVidPaletteReferenceTest : public CSpriteFixture {
protected:
    void TearDown() override
    {
        // The flag is a global that outlives the fixture, so a case that set it would otherwise
        // leak into later tests.
        g_bDisableBrighten = FALSE;
        CSpriteFixture::TearDown();
    }

    // The engine's table for the case (effect words pointing at aEffects).
    void RealizeEngine(const PaletteCase& c, DWORD* pTable)
    {
        CVidImage image;
        image.m_rgbTint = c.colors.rgbTint;
        image.m_rgbLighten = c.colors.rgbLighten;
        image.m_rgbAdd = c.colors.rgbAdd;
        // The image stores pointers into this array, so it has to live until Realize has returned.
        COLORREF aEffects[3][7];
        // Row k is tint, lighten, add, the order that the colour record uses too.
        COLORREF** apWords[3] = { image.m_pRangeTint, image.m_pRangeLighten, image.m_pRangeAdd };
        BYTE* apPeriods[3]
            = { image.m_nRangeTintPeriod, image.m_nRangeLightenPeriod, image.m_nRangeAddPeriod };
        for (int k = 0; k < 3; k++)
            for (int n = 0; n < 7; n++) {
                aEffects[k][n] = c.colors.effect[k][n];
                // A null word means the range has no effect. A word pointing at black is still an
                // effect.
                apWords[k][n] = c.colors.bHas[k][n] ? &aEffects[k][n] : nullptr;
                apPeriods[k][n] = c.colors.period[k][n];
            }
        image.m_nLuminousRanges = c.colors.nLuminous;

        // The names cross over here: nContrast goes to m_nBrightnessCorrection and nBrightness to
        // m_nGammaCorrection.
        Mode().m_nBrightnessCorrection = c.nContrast;
        Mode().m_nGammaCorrection = c.nBrightness;
        Mode().m_nFade = c.nFade;
        Mode().m_dwLightingColor = c.rgbLighting;
        g_bDisableBrighten = c.bDisableBrighten;
        Tessel().m_nFrameCount = c.nFrameCount;

        std::vector<RGBQUAD> aEntries = c.aEntries;
        if (c.bRange) {
            CVidPalette palette(CVidPalette::TYPE_RANGE);
            // Entry 0 is left as the constructor made it. RealizeReference puts pure green there
            // to match.
            for (int i = 0; i < 256; i++)
                if (i >= 1)
                    palette.m_pPalette[i] = aEntries[i];
            palette.m_nPulseOffset = c.nPulseOffset;
            palette.Realize(pTable, PixelFormat().nBits, c.dwFlags, &image, 255, c.bNoDarkTransparent);
        } else {
            CVidPalette palette(CVidPalette::TYPE_RESOURCE);
            palette.SetPalette(
                aEntries.data(), static_cast<INT>(aEntries.size()), CVidPalette::TYPE_RESOURCE);
            palette.m_nPulseOffset = c.nPulseOffset;
            palette.Realize(pTable, PixelFormat().nBits, c.dwFlags, &image, 255, c.bNoDarkTransparent);
        }
        // The effect array goes out of scope before the image does, so the pointers are cleared
        // first.
        for (int k = 0; k < 3; k++)
            for (int n = 0; n < 7; n++)
                apWords[k][n] = nullptr;
    }

    void RealizeReference(const PaletteCase& c, uint32_t* pTable)
    {
        VidRef::Display d(Format());
        d.nContrast = c.nContrast;
        d.nBrightness = c.nBrightness;
        d.nFade = c.nFade;
        d.rgbLighting = c.rgbLighting;
        d.bDisableBrighten = c.bDisableBrighten != FALSE;
        std::vector<VidRef::Entry> aEntries;
        for (size_t i = 0; i < c.aEntries.size(); i++) {
            const RGBQUAD& q = c.aEntries[i];
            VidRef::Entry e;
            e.b = q.rgbBlue;
            e.g = q.rgbGreen;
            e.r = q.rgbRed;
            e.x = q.rgbReserved;
            // A range palette starts with pure green in entry 0.
            if (c.bRange && i == 0) {
                e.b = 0;
                e.g = 255;
                e.r = 0;
            }
            aEntries.push_back(e);
        }
        // Unsigned, so the sum wraps at 2^32 as the engine's phase does: frame 5 with offset -1
        // gives 4.
        uint32_t nPhase = c.nFrameCount + static_cast<uint32_t>(c.nPulseOffset);
        VidRef::Realize(pTable, d, aEntries, c.bRange ? VidRef::PALETTE_RANGE : VidRef::PALETTE_RESOURCE,
            c.dwFlags, c.colors, nPhase, c.bNoDarkTransparent != FALSE);
    }
};

TEST_F(CVidPaletteReferenceTest, SeededPalettesEqualTheReference)
{
    for (EVidFormat eFormat : ALL_VID_FORMATS) {
        SCOPED_TRACE(VidFormatName(eFormat));
        Activate(eFormat);
        int nFailures = 0;
        for (uint32_t nSeed = 1; nSeed <= 400 && nFailures < 5; nSeed++) {
            // Adding the format gives each pixel format cases of its own.
            PaletteCase c = MakeCase(nSeed * 7919u + static_cast<uint32_t>(eFormat));
            DWORD aEngine[256];
            uint32_t aRef[256];
            // Both tables start with the same pattern. Slots past the end of a short palette
            // compare equal if neither side writes them, and a slot written by one side only shows
            // up.
            for (int i = 0; i < 256; i++)
                aEngine[i] = aRef[i] = 0xA5A5A5A5u;
            RealizeEngine(c, aEngine);
            RealizeReference(c, aRef);
            // At 16 bits only the low word holds the pixel.
            const DWORD dwMask = PixelFormat().nBits == 16 ? 0xFFFFu : 0xFFFFFFFFu;
            for (int i = 0; i < 256; i++) {
                if ((aEngine[i] & dwMask) != (aRef[i] & dwMask)) {
                    ADD_FAILURE() << Describe(nSeed, c) << ": slot " << i << " engine 0x" << std::hex
                                  << aEngine[i] << " reference 0x" << aRef[i];
                    nFailures++;
                    // One report per case is enough; the outer loop gives up on a format after
                    // five failing cases.
                    break;
                }
            }
        }
        Deactivate();
    }
}

// The reference itself against the worked examples of the palette rules (a wrong reference
// would make every comparison meaningless).
TEST(CVidPaletteReferenceSelfTest, ReferenceGivesTheWorkedExamples)
{
    VidRef::Display d(EVidFormat::RGB565);
    VidRef::ColorRecord colors;
    std::vector<VidRef::Entry> entries(256);
    entries[0] = { 0, 255, 0, 0 };
    entries[2] = { 50, 100, 200, 0 }; // (200, 100, 50)
    entries[5] = { 0, 255, 0, 0 };
    uint32_t t[256] = {};
    VidRef::Realize(t, d, entries, VidRef::PALETTE_RESOURCE, 0, colors, 0, false);
    // 200 >> 3 = 25, 100 >> 2 = 25 and 50 >> 3 = 6 pack to 0xCB26.
    EXPECT_EQ(0xCB26u, t[2]);
    EXPECT_EQ(0x07E0u, t[5]);

    entries[2] = { 1, 128, 255, 0 }; // (255, 128, 1)
    VidRef::Realize(t, d, entries, VidRef::PALETTE_RESOURCE, CVIDPALETTE_TINT, colors, 0, false);
    EXPECT_EQ(d.ConvertRGB(254, 127, 0), t[2]);
    EXPECT_EQ(0x07E0u, t[5]); // (0, 254, 0) still converts to the key at 16 bits
    EXPECT_EQ(d.ConvertRGB(0, 0, 0), t[1]); // two key entries: entry 1 black

    entries[2] = { 0, 200, 100, 0 }; // (100, 200, 0)
    VidRef::Realize(t, d, entries, VidRef::PALETTE_RESOURCE, CVIDPALETTE_ADD, colors, 0, false);
    EXPECT_EQ(d.ConvertRGB(200, 255, 0), t[2]);

    entries[2] = { 255, 255, 255, 0 };
    entries[3] = { 40, 40, 40, 0 };
    VidRef::Realize(t, d, entries, VidRef::PALETTE_RESOURCE, CVIDPALETTE_SEPIA, colors, 0, false);
    // White sums to 765, a quarter is 191, then red + 21 and blue - 32. For 40 the quarter is 30,
    // so blue stops at 0.
    EXPECT_EQ(d.ConvertRGB(212, 191, 159), t[2]);
    EXPECT_EQ(d.ConvertRGB(51, 30, 0), t[3]);

    d.nContrast = 40;
    d.nBrightness = 5;
    entries[2] = { 100, 100, 100, 0 };
    entries[3] = { 0, 0, 0, 0 };
    entries[1] = { 0, 0, 0, 1 }; // non-zero reserved byte: one key entry
    VidRef::Realize(t, d, entries, VidRef::PALETTE_RESOURCE, 0, colors, 0, false);
    // Contrast takes 100 to 255 - (155 * 215 >> 8) = 125, then brightness to 125 * 13 >> 3 = 203.
    // Black goes 0, 41, 66.
    EXPECT_EQ(d.ConvertRGB(203, 203, 203), t[2]);
    EXPECT_EQ(d.ConvertRGB(66, 66, 66), t[3]);

    // Range palette: range 0 all (100, 0, 0), range 1 all (0, 200, 50).
    VidRef::Display d2(EVidFormat::RGB565);
    // This part uses the fresh display d2, since d still carries the contrast and brightness set
    // above.
    std::vector<VidRef::Entry> range(256);
    range[0] = { 0, 255, 0, 0 };
    for (int i = 0; i < 12; i++) {
        range[4 + i] = { 0, 0, 100, 0 };
        range[16 + i] = { 50, 200, 0, 0 };
    }
    uint32_t r[256] = {};
    VidRef::Realize(r, d2, range, VidRef::PALETTE_RANGE, 0, colors, 0, false);
    EXPECT_EQ(0x07E0u, r[0]);
    EXPECT_EQ(0u, r[1]);
    EXPECT_EQ(0x6000u, r[4]);
    EXPECT_EQ(0x0646u, r[16]);
    // The first mix averages ranges 0 and 1 to (50, 100, 25).
    EXPECT_EQ(0x3323u, r[88]);

    // Range 0 pulsing pure red tint of period 10 at phase + offset 4: (200,200,200) -> 0xC32C.
    for (int i = 0; i < 12; i++)
        range[4 + i] = { 200, 200, 200, 0 };
    colors.bHas[0][0] = true;
    colors.effect[0][0] = 0x0000FF;
    colors.period[0][0] = 10;
    VidRef::Realize(r, d2, range, VidRef::PALETTE_RANGE, 0, colors, 4, false); // position 4 + 2^0
    // Position 5 is halfway to the peak at 10, so green and blue fall to 100 while red stays at
    // 199.
    EXPECT_EQ(0xC32Cu, r[4]);
}

} // namespace
