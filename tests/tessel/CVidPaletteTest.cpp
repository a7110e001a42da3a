// Tests of the palettes: the plain and full realize of resource palettes with every colour step,
// the display's corrections and fade, key entries, the dark-transparent rule, range palettes with
// their gradients and mixes, and the pulsing effects per range.
#include "CVidPalette.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <cstdint>
#include <cstring>
#include <random>
#include <vector>

#include "CDimm.h"
#include "CDimmFixture.h"
#include "CKeyTable.h"
#include "CVidBitmap.h"
#include "CVidImage.h"
#include "CVideoFixture.h"
#include "ForkDeathTests.h"

namespace {

// F565 and F555 are both 16 bits deep and F24 and F32 share their channel masks, so neither the
// depth nor the masks alone tell the four apart.
enum EFormat { F565, F555, F24, F32 };

// The colour of a 24/32-bit table value as (r, g, b).
COLORREF Colour32(DWORD dwValue)
{
    // The table keeps red in bits 16 to 23 while a COLORREF keeps it in the low byte, so the
    // channels swap ends: 0x00C86432 becomes RGB(200, 100, 50). The top byte is dropped.
    return RGB((dwValue >> 16) & 0xFF, (dwValue >> 8) & 0xFF, dwValue & 0xFF);
}

// Each format's pixel value of a colour, written out per format.
DWORD Expected(EFormat format, DWORD r, DWORD g, DWORD b)
{
    // Low bits are cut off, not rounded: (200, 100, 50) is 0xCB26 at 565 and 0x6586 at 555. The
    // channels must be within 0..255, or they would spill into their neighbours.
    switch (format) {
    case F565:
        return ((r >> 3) << 11) | ((g >> 2) << 5) | (b >> 3);
    case F555:
        return ((r >> 3) << 10) | ((g >> 3) << 5) | (b >> 3);
    default:
        return (r << 16) | (g << 8) | b;
    }
}

// A test calls Open for a format, edits m_entries and m_colors, realizes into m_table and
// compares. Open needs no Close before it, but Mode, Video and App are only usable between the
// two. m_colors belongs to the fixture and is not reset by Open, so effects set for one format are
// still there for the next.
class CVidPaletteTest : public CVideoFixture {
protected:
    void SetUp() override
    {
        GTEST_FLAG_SET(death_test_style, "threadsafe");
        CVideoFixture::SetUp();
        g_bDisableBrighten = FALSE;
        m_entries.assign(256, RGBQUAD { 0, 0, 0, 0 });
        // Pure green in entry 0 with a zero reserved byte is what CVIDPALETTE_KEY_IF_GREEN looks
        // for.
        m_entries[0] = RGBQUAD { 0, 255, 0, 0 };
        m_entries[1] = RGBQUAD { 10, 10, 10, 0 }; // not black: one key entry
        std::memset(m_table, 0, sizeof(m_table));
    }

    void TearDown() override
    {
        // The application and the engine go first, while the base fixture is still set up.
        Close();
        g_bDisableBrighten = FALSE;
        CVideoFixture::TearDown();
    }

    // The application, mode 0 with the pixel format, and an active engine drawing through it.
    void Open(EFormat format)
    {
        // Lets a test open several formats in a row without leaving an older application behind.
        Close();
        MakeApp(FALSE);
        m_format = format;
        DDPIXELFORMAT pf;
        std::memset(&pf, 0, sizeof(pf));
        pf.dwSize = sizeof(pf);
        pf.dwFlags = DDPF_RGB;
        switch (format) {
        case F565:
            // The two 16-bit formats differ in their masks alone: 565 gives green six bits, 555
            // gives it five.
            pf.dwRGBBitCount = 16, pf.dwRBitMask = 0xF800, pf.dwGBitMask = 0x07E0, pf.dwBBitMask = 0x1F;
            break;
        case F555:
            pf.dwRGBBitCount = 16, pf.dwRBitMask = 0x7C00, pf.dwGBitMask = 0x03E0, pf.dwBBitMask = 0x1F;
            break;
        case F24:
        case F32:
            pf.dwRGBBitCount = (format == F24) ? 24 : 32;
            pf.dwRBitMask = 0xFF0000, pf.dwGBitMask = 0xFF00, pf.dwBBitMask = 0xFF;
            break;
        }
        // Realize passes this depth on, so it has to follow the format that was opened last.
        m_nBits = static_cast<INT>(pf.dwRGBBitCount);
        Mode().SetPixelFormat(pf);
        Video().m_nBitsPerPixel = static_cast<WORD>(m_nBits);
        m_pEngine = std::make_unique<CTestEngine>("engine");
        m_pEngine->pVidMode = &Mode();
        // The application gets a bare pointer; the fixture keeps ownership of the engine.
        App().m_pActiveEngine = m_pEngine.get();
        // With the frame count at 0 the pulse phase is the palette's own offset, which the pulse
        // tests rely on.
        App().m_nFrameCount = 0;
    }

    // Drops the application and the engine (before another Open).
    void Close()
    {
        // The active engine is unhooked before either object goes, so the application is not
        // destroyed while pointing at it. A second call finds m_pApp empty and does nothing.
        if (m_pApp) {
            App().m_pActiveEngine = NULL;
        }
        m_pApp.reset();
        m_pEngine.reset();
    }

    // RGBQUAD is stored blue first, hence the swapped order. The reserved byte is set to 0, and
    // for entry 1 that counts: black with a zero reserved byte makes it a second key entry.
    void SetEntry(INT n, BYTE r, BYTE g, BYTE b) { m_entries[n] = RGBQUAD { b, g, r, 0 }; }

    // The resource palette over m_entries realized with these flags.
    void Realize(DWORD dwFlags, BOOL bNoDark = FALSE)
    {
        // A new palette for every call, so edits to m_entries between two calls are picked up.
        CVidPalette palette(CVidPalette::TYPE_RESOURCE);
        palette.SetPalette(m_entries.data(), 256, CVidPalette::TYPE_RESOURCE);
        // Non-zero, because offset 0 would take the phase from an address and make pulsing colours
        // differ from run to run.
        palette.m_nPulseOffset = 1;
        palette.Realize(m_table, m_nBits, dwFlags, &m_colors, 255, bNoDark);
    }

    // A range palette whose range n is all ranges[n].
    void FillRanges(CVidPalette& palette, const std::vector<COLORREF>& ranges)
    {
        // Range n fills entries 4 + 12n to 15 + 12n, so range 2 is 28 to 39. Ranges missing from
        // the list are written black.
        for (INT n = 0; n < CVidPalette::NUM_RANGES; n++) {
            for (INT k = 0; k < CVidPalette::RANGE_COLORS; k++) {
                palette.SetEntry(4 + 12 * n + k, (n < static_cast<INT>(ranges.size())) ? ranges[n] : 0);
            }
        }
    }

    DWORD Convert(COLORREF rgb) const
    {
        return Expected(m_format, GetRValue(rgb), GetGValue(rgb), GetBValue(rgb));
    }

    EFormat m_format = F565;
    INT m_nBits = 16;
    std::vector<RGBQUAD> m_entries;
    // Its effect pointers usually point at locals of the running test, so those locals must
    // outlive the Realize calls that use them.
    CVidImage m_colors;
    DWORD m_table[256];
};

using CVidPaletteDeathTest = CVidPaletteTest;

// A naive full realize without colour effects, one channel at a time, for the seeded comparison.
struct SReference {
    // The test fills these with the numbers it also gives to m_colors, Mode and
    // g_bDisableBrighten. If one side is changed without the other, the comparison no longer means
    // anything.
    DWORD dwFlags;
    COLORREF rgbTint, rgbLighten, rgbAdd, rgbLighting;
    DWORD nContrast, nBrightness, nFade;
    BOOL bDisableBrighten;

    // i picks the byte of a COLORREF: 0 red, 1 green, 2 blue. The order is fixed: tint and
    // lighting, then lighten and contrast, then add and brightness. Each step truncates, so
    // swapping two of them changes results.
    DWORD Channel(DWORD c, INT i) const
    {
        const DWORD t = (rgbTint >> (8 * i)) & 0xFF;
        const DWORD l = (rgbLighting >> (8 * i)) & 0xFF;
        const DWORD w = (rgbLighten >> (8 * i)) & 0xFF;
        const DWORD a = (rgbAdd >> (8 * i)) & 0xFF;
        const BOOL bTint = (dwFlags & CVIDPALETTE_TINT) != 0;
        const BOOL bLight = (dwFlags & CVIDPALETTE_LIGHTING) != 0;
        if (bTint && bLight) {
            // Both factors go into one product with one shift, which truncates once. For 100 with
            // two white factors that gives 99, where two shifts by 8 would give 99 and then 98.
            c = (c * t * l) >> 16;
        } else if (bTint) {
            c = (c * t) >> 8;
        } else if (bLight) {
            c = (c * l) >> 8;
        }
        const BOOL bLighten = (dwFlags & CVIDPALETTE_LIGHTEN) != 0;
        if (bLighten && nContrast != 0) {
            // Works on the distance to white. The two factors share a single shift of 16, as for
            // tint with lighting.
            c = 255 - (((255 - c) * (255 - w) * (255 - nContrast)) >> 16);
        } else if (bLighten) {
            // Black as the lighten colour is not neutral: 0 becomes 255 - (255 * 255 >> 8) = 1.
            c = 255 - (((255 - c) * (255 - w)) >> 8);
        } else if (nContrast != 0) {
            c = 255 - (((255 - c) * (255 - nContrast)) >> 8);
        }
        if (dwFlags & CVIDPALETTE_ADD) {
            // The multiplier counts in eighths, so 8 is unit gain. Add and brightness enter the
            // same sum instead of multiplying each other: a = 8 with brightness 5 is 21 eighths.
            c = std::min<DWORD>(255, (c * (a + 8 + nBrightness)) >> 3);
        } else if (nBrightness != 0) {
            c = std::min<DWORD>(255, (c * (8 + nBrightness)) >> 3);
        }
        return c;
    }

    // The corrections without any flags, contrast before brightness: with 40 and 5, 0 becomes 41
    // and then 66. The shadow entry and the dark threshold both go through here, so they move
    // together with the colours.
    DWORD Correct(DWORD v) const
    {
        if (nContrast != 0) {
            v = 255 - (((255 - v) * (255 - nContrast)) >> 8);
        }
        if (nBrightness != 0) {
            v = std::min<DWORD>(255, (v * (nBrightness + 8)) >> 3);
        }
        return v;
    }

    void Realize(const std::vector<RGBQUAD>& entries, EFormat format, DWORD* pTable) const
    {
        const BOOL bBrightest = (dwFlags & CVIDCELL_BRIGHTEST) != 0;
        const BOOL bDarkFlag = (dwFlags & CVIDPALETTE_DARK_TRANSPARENT) != 0;
        // With brightening disabled, either flag turns the rule on. Otherwise it takes the dark
        // flag, and CVIDCELL_BRIGHTEST cancels it.
        const BOOL bDark
            = (bDisableBrighten && bBrightest) || (bDarkFlag && (bDisableBrighten || !bBrightest));
        // 32 at the full fade of 30 and 16 at fade 15. It is corrected as the colours are, so a
        // colour that sat at the threshold stays there once brightness lifts both.
        const DWORD nThreshold = Correct(32 * nFade / 30);
        INT nKeys;
        // Tested before CVIDPALETTE_NO_KEY, so it wins when both flags are set.
        if (dwFlags & CVIDPALETTE_KEY_IF_GREEN) {
            const RGBQUAD& e = entries[0];
            nKeys = (e.rgbRed == 0 && e.rgbGreen == 255 && e.rgbBlue == 0 && e.rgbReserved == 0) ? 1 : 0;
        } else if (dwFlags & CVIDPALETTE_NO_KEY) {
            nKeys = 0;
        } else {
            const RGBQUAD& e = entries[1];
            // The reserved byte counts as well: only an entry 1 with all four bytes zero becomes
            // the second key entry.
            nKeys = (e.rgbRed | e.rgbGreen | e.rgbBlue | e.rgbReserved) ? 1 : 2;
        }
        const DWORD dwKey = Expected(format, 0, 255, 0);
        for (INT i = 0; i < 256; i++) {
            const RGBQUAD& e = entries[i];
            DWORD c[3] = { e.rgbRed, e.rgbGreen, e.rgbBlue };
            if (i < nKeys) {
                if (i == 1) {
                    // The comparison is strict here and inclusive for ordinary entries. At fade 0
                    // the threshold equals the corrected black, so the shadow stays visible while
                    // an ordinary black entry turns transparent.
                    const DWORD v = Correct(0);
                    pTable[i] = (bDark && v < nThreshold) ? dwKey : Expected(format, v, v, v);
                } else {
                    // Entry 0 as a key is converted as stored, without effects or corrections.
                    pTable[i] = Expected(format, c[0], c[1], c[2]);
                }
                continue;
            }
            if (dwFlags & CVIDPALETTE_GREY) {
                // A quarter of the sum, not a third, so grey also darkens: (200, 100, 0) gives 75
                // and white gives 191.
                c[0] = c[1] = c[2] = (c[0] + c[1] + c[2]) >> 2;
            }
            if (dwFlags & CVIDPALETTE_SEPIA) {
                const DWORD a = (c[0] + c[1] + c[2]) >> 2;
                c[0] = std::min<DWORD>(a + 21, 255);
                c[1] = a;
                // The test keeps the unsigned subtraction from wrapping for dark colours; an
                // average of 30 gives blue 0.
                c[2] = (a >= 32) ? a - 32 : 0;
            }
            for (INT k = 0; k < 3; k++) {
                c[k] = Channel(c[k], k);
            }
            // Moves an ordinary green off the key colour before conversion. That is enough at 24
            // and 32 bits, while at 16 bits 254 still converts to the same value as 255.
            if (c[0] == 0 && c[1] == 255 && c[2] == 0) {
                c[1] = 254;
            }
            // One channel above the threshold keeps the entry visible.
            if (bDark && c[0] <= nThreshold && c[1] <= nThreshold && c[2] <= nThreshold) {
                pTable[i] = dwKey;
            } else {
                pTable[i] = Expected(format, c[0], c[1], c[2]);
            }
        }
    }
};

// One generator with a fixed seed runs through all formats and rounds, so a failing round comes
// back the same. A draw added anywhere changes every round after it.
TEST_F(CVidPaletteTest, SeededFullRealizeEqualsTheReference)
{
    std::mt19937 random(1234);
    auto next = [&random](DWORD n) { return static_cast<DWORD>(random() % n); };
    const DWORD flagBits[] = { CVIDPALETTE_GREY, CVIDPALETTE_SEPIA, CVIDPALETTE_TINT, CVIDPALETTE_LIGHTING,
        CVIDPALETTE_LIGHTEN, CVIDPALETTE_ADD, CVIDPALETTE_DARK_TRANSPARENT, CVIDCELL_BRIGHTEST,
        CVIDPALETTE_NO_KEY, CVIDPALETTE_KEY_IF_GREEN };
    for (EFormat format : { F565, F555, F24, F32 }) {
        SCOPED_TRACE(format);
        Open(format);
        for (INT nRound = 0; nRound < 60; nRound++) {
            SCOPED_TRACE(nRound);
            std::vector<RGBQUAD> entries(256);
            for (RGBQUAD& e : entries) {
                // Braced initializers are evaluated from left to right, so the three draws land in
                // the same channels with every compiler.
                e = RGBQUAD { BYTE(next(256)), BYTE(next(256)), BYTE(next(256)), 0 };
            }
            // The reserved byte is 0 or 1, so CVIDPALETTE_KEY_IF_GREEN meets both a match and a
            // miss.
            entries[0] = RGBQUAD { 0, 255, 0, BYTE(next(2)) };
            // Black gives two key entries by default, grey gives one.
            entries[1] = (next(2) != 0) ? RGBQUAD { 0, 0, 0, 0 } : RGBQUAD { 20, 20, 20, 0 };
            // An ordinary pure green, to exercise the step down to 254.
            entries[5] = RGBQUAD { 0, 255, 0, 0 };
            for (INT i = 6; i <= 8; i++) {
                // Channels from 0 to 32 reach at most the threshold of the full fade. Fully random
                // colours would seldom be that dark.
                entries[i] = RGBQUAD { BYTE(next(33)), BYTE(next(33)), BYTE(next(33)), 0 };
            }
            SReference ref;
            ref.dwFlags = 0;
            for (DWORD dwBit : flagBits) {
                ref.dwFlags |= (next(3) == 0) ? dwBit : 0;
            }
            ref.rgbTint = next(0x1000000);
            ref.rgbLighten = next(0x1000000);
            ref.rgbAdd = next(0x1000000);
            ref.rgbLighting = next(0x1000000);
            ref.nContrast = (next(2) != 0) ? next(41) : 0;
            ref.nBrightness = (next(2) != 0) ? next(6) : 0;
            ref.nFade = (next(2) != 0) ? next(31) : 30;
            ref.bDisableBrighten = next(2) != 0;
            // Without flags the plain conversion leaves entry 5 pure green, whereas the reference
            // lowers it to 254. One flag keeps both on the full path.
            if (ref.dwFlags == 0) {
                ref.dwFlags = CVIDPALETTE_GREY;
            }
            m_colors.m_rgbTint = ref.rgbTint;
            m_colors.m_rgbLighten = ref.rgbLighten;
            m_colors.m_rgbAdd = ref.rgbAdd;
            Mode().m_dwLightingColor = ref.rgbLighting;
            Mode().m_nBrightnessCorrection = static_cast<BYTE>(ref.nContrast);
            Mode().m_nGammaCorrection = static_cast<BYTE>(ref.nBrightness);
            Mode().m_nFade = static_cast<BYTE>(ref.nFade);
            g_bDisableBrighten = ref.bDisableBrighten;
            CVidPalette palette(CVidPalette::TYPE_RESOURCE);
            palette.SetPalette(entries.data(), 256, CVidPalette::TYPE_RESOURCE);
            // m_colors carries no range effects here, as the reference does not model them. The
            // pulse phase therefore has no influence and the offset can stay unset.
            palette.Realize(m_table, m_nBits, ref.dwFlags, &m_colors, 255, FALSE);
            DWORD expected[256];
            ref.Realize(entries, format, expected);
            for (INT i = 0; i < 256; i++) {
                ASSERT_EQ(m_table[i], expected[i]) << "entry " << i << " flags " << std::hex << ref.dwFlags;
            }
        }
        Close();
    }
}

TEST_F(CVidPaletteTest, PlainRealizeConvertsEveryEntryWithoutGreenTest)
{
    for (EFormat format : { F565, F555, F24, F32 }) {
        SCOPED_TRACE(format);
        Open(format);
        SetEntry(2, 200, 100, 50);
        SetEntry(5, 0, 255, 0);
        Realize(0);
        EXPECT_EQ(m_table[2], Expected(format, 200, 100, 50));
        // No step down to 254 on this path: an ordinary green keeps the very value of the key.
        EXPECT_EQ(m_table[5], Expected(format, 0, 255, 0));
        EXPECT_EQ(m_table[0], Expected(format, 0, 255, 0));
        EXPECT_EQ(m_table[1], Expected(format, 10, 10, 10));
        Close();
    }
}

TEST_F(CVidPaletteTest, PlainRealizeValuesAt565)
{
    Open(F565);
    SetEntry(2, 200, 100, 50);
    SetEntry(5, 0, 255, 0);
    Realize(0);
    // Written as literals so that a mistake in Expected cannot hide one in the palette: 25 << 11,
    // 25 << 5 and 6 make 0xCB26.
    EXPECT_EQ(m_table[2], 0xCB26u);
    EXPECT_EQ(m_table[5], 0x07E0u);
}

TEST_F(CVidPaletteTest, FullRealizeColourSteps)
{
    const struct {
        const char* szName;
        DWORD dwFlags;
        COLORREF rgbLighten;
        COLORREF rgbIn;
        COLORREF rgbOut;
    } cases[] = {
        { "tint white", CVIDPALETTE_TINT, 0, RGB(255, 128, 1), RGB(254, 127, 0) },
        { "tint and lighting white", CVIDPALETTE_TINT | CVIDPALETTE_LIGHTING, 0, RGB(255, 255, 255),
            RGB(253, 253, 253) },
        { "add default", CVIDPALETTE_ADD, 0, RGB(100, 200, 0), RGB(200, 255, 0) },
        { "lighten black, 0", CVIDPALETTE_LIGHTEN, 0, RGB(0, 0, 0), RGB(1, 1, 1) },
        { "lighten black, 255", CVIDPALETTE_LIGHTEN, 0, RGB(255, 255, 255), RGB(255, 255, 255) },
        // Factors 127, 255 and 0: red 255 - 19685 / 256, green 255 - 39525 / 256, blue 255.
        { "lighten grey", CVIDPALETTE_LIGHTEN, RGB(128, 0, 255), RGB(100, 100, 100), RGB(179, 101, 255) },
        { "grey", CVIDPALETTE_GREY, 0, RGB(200, 100, 0), RGB(75, 75, 75) },
        { "sepia white", CVIDPALETTE_SEPIA, 0, RGB(255, 255, 255), RGB(212, 191, 159) },
        { "sepia dark", CVIDPALETTE_SEPIA, 0, RGB(40, 40, 40), RGB(51, 30, 0) },
        { "grey then tint", CVIDPALETTE_GREY | CVIDPALETTE_TINT, 0, RGB(200, 100, 0), RGB(74, 74, 74) },
    };
    // 32 bits keep every channel whole, so differences of a single step are visible. Tinting grey
    // shows one: 300 >> 2 = 75, then 75 * 255 >> 8 = 74.
    Open(F32);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.szName);
        // Only the lighten colour varies. The tint and add rows count on the colours a new
        // CVidImage has, white and 8 per channel.
        m_colors.m_rgbLighten = c.rgbLighten;
        SetEntry(10, GetRValue(c.rgbIn), GetGValue(c.rgbIn), GetBValue(c.rgbIn));
        Realize(c.dwFlags);
        EXPECT_EQ(Colour32(m_table[10]), c.rgbOut);
    }
}

TEST_F(CVidPaletteTest, TintUsesTheImageColourAndTheLightingColour)
{
    Open(F32);
    m_colors.m_rgbTint = RGB(128, 255, 0);
    Mode().m_dwLightingColor = RGB(255, 64, 255);
    SetEntry(10, 200, 200, 200);
    Realize(CVIDPALETTE_TINT);
    // 200 * 128 >> 8 = 100, and a full 255 still costs one step: 200 * 255 >> 8 = 199.
    EXPECT_EQ(Colour32(m_table[10]), RGB(100, 199, 0));
    Realize(CVIDPALETTE_LIGHTING);
    EXPECT_EQ(Colour32(m_table[10]), RGB(199, 50, 199));
    Realize(CVIDPALETTE_TINT | CVIDPALETTE_LIGHTING);
    // Factors 32640 and 16320 over 65536: red 6528000 / 65536, green 3264000 / 65536.
    EXPECT_EQ(Colour32(m_table[10]), RGB(99, 49, 0));
}

TEST_F(CVidPaletteTest, DisplayCorrectionsApplyWithoutFlags)
{
    for (EFormat format : { F565, F32 }) {
        SCOPED_TRACE(format);
        Open(format);
        Mode().m_nBrightnessCorrection = 40;
        Mode().m_nGammaCorrection = 5;
        SetEntry(1, 0, 0, 0); // black: a second key entry
        SetEntry(10, 100, 100, 100);
        SetEntry(11, 0, 0, 0);
        // No flags are passed, yet the corrections must apply: 100 goes to 125 by the contrast
        // step and to 203 by the gain of 13 eighths.
        Realize(0);
        EXPECT_EQ(m_table[10], Expected(format, 203, 203, 203));
        EXPECT_EQ(m_table[11], Expected(format, 66, 66, 66));
        // The shadow entry ends up the same as the ordinary black in entry 11.
        EXPECT_EQ(m_table[1], Expected(format, 66, 66, 66));
        if (format == F565) {
            // 66 gives 8, 16 and 8 in the three fields, which pack to 0x4208.
            EXPECT_EQ(m_table[1], 0x4208u); // what EraseScreen fills
        }
        Close();
    }
}

TEST_F(CVidPaletteTest, FullRealizeAvoidsPureGreenBeforeConversion)
{
    Open(F565);
    SetEntry(5, 0, 255, 0);
    CVidPalette palette(CVidPalette::TYPE_RESOURCE);
    palette.SetPalette(m_entries.data(), 256, CVidPalette::TYPE_RESOURCE);
    // Calls the full path directly, since Realize without flags would take the plain one. With no
    // colour flag set, a NULL image is accepted.
    palette.RealizeFull(m_table, 16, 0, NULL, FALSE);
    EXPECT_EQ(m_table[5], 0x07E0u); // (0,254,0) still converts to the key at 16 bits
    Close();
    Open(F32);
    // The same palette serves the second format: it holds colours, not converted pixels.
    palette.RealizeFull(m_table, 32, 0, NULL, FALSE);
    EXPECT_EQ(m_table[5], 0x00FE00u);
    EXPECT_EQ(m_table[0], 0x00FF00u); // the key entry itself
}

TEST_F(CVidPaletteTest, KeyEntries)
{
    // The entries are in RGBQUAD order, blue, green, red, reserved, so { 0, 255, 0, 1 } is green
    // with a non-zero reserved byte.
    const struct {
        const char* szName;
        RGBQUAD entry0, entry1;
        DWORD dwFlags;
        INT nExpected;
    } cases[] = {
        { "entry 1 zero", { 0, 255, 0, 0 }, { 0, 0, 0, 0 }, 0, 2 },
        { "entry 1 reserved 1", { 0, 255, 0, 0 }, { 0, 0, 0, 1 }, 0, 1 },
        { "entry 1 grey", { 0, 255, 0, 0 }, { 9, 9, 9, 0 }, 0, 1 },
        { "key if green", { 0, 255, 0, 0 }, { 0, 0, 0, 0 }, CVIDPALETTE_KEY_IF_GREEN, 1 },
        { "key if green, reserved 1", { 0, 255, 0, 1 }, { 0, 0, 0, 0 }, CVIDPALETTE_KEY_IF_GREEN, 0 },
        { "key if green, not green", { 0, 254, 0, 0 }, { 0, 0, 0, 0 }, CVIDPALETTE_KEY_IF_GREEN, 0 },
        { "no key", { 0, 255, 0, 0 }, { 0, 0, 0, 0 }, CVIDPALETTE_NO_KEY, 0 },
    };
    Open(F32);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.szName);
        m_entries[0] = c.entry0;
        m_entries[1] = c.entry1;
        CVidPalette palette(CVidPalette::TYPE_RESOURCE);
        palette.SetPalette(m_entries.data(), 256, CVidPalette::TYPE_RESOURCE);
        EXPECT_EQ(palette.GetKeyEntryCount(c.dwFlags), c.nExpected);
    }
    // Key entries get no effects; the others do.
    m_entries[0] = RGBQUAD { 40, 40, 40, 0 };
    m_entries[1] = RGBQUAD { 40, 40, 40, 0 };
    m_entries[2] = RGBQUAD { 40, 40, 40, 0 };
    // Entry 1 is grey, so only entry 0 is a key. It keeps 40 (0x28) while the default add doubles
    // the other two to 80 (0x50).
    Realize(CVIDPALETTE_ADD);
    EXPECT_EQ(m_table[0], 0x282828u);
    EXPECT_EQ(m_table[1], 0x505050u);
    // With no key entries, entry 0 is treated like any other colour and doubles too.
    Realize(CVIDPALETTE_ADD | CVIDPALETTE_NO_KEY);
    EXPECT_EQ(m_table[0], 0x505050u);
    m_entries[1] = RGBQUAD { 0, 0, 0, 0 };
    Realize(CVIDPALETTE_ADD);
    EXPECT_EQ(m_table[1], 0u); // the shadow: black after the corrections, not doubled
    EXPECT_EQ(m_table[2], 0x505050u);
}

// Runs through the eight combinations of the global and the two flags. Entries 6 and 8 are dark
// enough to vanish, entry 1 is the shadow and entry 7 has one channel just over the limit.
TEST_F(CVidPaletteTest, DarkTransparentRule)
{
    const struct {
        const char* szName;
        BOOL bDisableBrighten;
        DWORD dwFlags;
        BOOL bInForce;
    } cases[] = {
        { "dark alone", FALSE, CVIDPALETTE_DARK_TRANSPARENT, TRUE },
        { "disable brighten + brightest", TRUE, CVIDCELL_BRIGHTEST, TRUE },
        { "disable brighten + dark", TRUE, CVIDPALETTE_DARK_TRANSPARENT, TRUE },
        { "disable brighten + brightest + dark", TRUE, CVIDCELL_BRIGHTEST | CVIDPALETTE_DARK_TRANSPARENT,
            TRUE },
        { "none", FALSE, 0, FALSE },
        { "brightest alone", FALSE, CVIDCELL_BRIGHTEST, FALSE },
        { "brightest + dark", FALSE, CVIDCELL_BRIGHTEST | CVIDPALETTE_DARK_TRANSPARENT, FALSE },
        { "disable brighten alone", TRUE, 0, FALSE },
    };
    Open(F565);
    SetEntry(1, 0, 0, 0);
    SetEntry(6, 32, 32, 32);
    // 33 in red alone is one above the threshold of 32, enough to keep the entry visible in each
    // case.
    SetEntry(7, 33, 0, 0);
    SetEntry(8, 0, 0, 32);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.szName);
        g_bDisableBrighten = c.bDisableBrighten;
        CVidPalette palette(CVidPalette::TYPE_RESOURCE);
        palette.SetPalette(m_entries.data(), 256, CVidPalette::TYPE_RESOURCE);
        palette.RealizeFull(m_table, 16, c.dwFlags, &m_colors, FALSE);
        // The comparison gives 0 or 1, which matches the BOOL in the table.
        EXPECT_EQ(m_table[6] == 0x07E0, c.bInForce);
        EXPECT_EQ(m_table[8] == 0x07E0, c.bInForce);
        EXPECT_EQ(m_table[1] == 0x07E0, c.bInForce);
        EXPECT_EQ(m_table[7], Expected(F565, 33, 0, 0));
        // bNoDarkTransparent turns it off.
        palette.RealizeFull(m_table, 16, c.dwFlags, &m_colors, TRUE);
        EXPECT_NE(m_table[6], 0x07E0u);
        // With the rule off the shadow is plain black again.
        EXPECT_EQ(m_table[1], 0u);
    }
}

TEST_F(CVidPaletteTest, DarkThresholdFollowsFadeAndCorrections)
{
    Open(F32);
    Mode().m_nFade = 15; // threshold 16
    // Equal to the threshold, which still counts as dark.
    SetEntry(6, 16, 16, 16);
    SetEntry(7, 17, 0, 0);
    Realize(CVIDPALETTE_DARK_TRANSPARENT);
    EXPECT_EQ(m_table[6], 0x00FF00u);
    // 17 comes through as 0x11: the fade lowers the threshold but does not dim ordinary colours.
    EXPECT_EQ(m_table[7], 0x110000u);
    Mode().m_nFade = CVidMode::FADE_MAXIMUM.load();
    Mode().m_nGammaCorrection = 5; // threshold (32 * 13) >> 3 = 52; colours gain too
    SetEntry(6, 32, 32, 32); // -> 52: at the threshold
    SetEntry(7, 33, 0, 0); // -> 53
    Realize(CVIDPALETTE_DARK_TRANSPARENT);
    EXPECT_EQ(m_table[6], 0x00FF00u);
    // 33 * 13 >> 3 = 53 (0x35), one above the raised threshold of 52.
    EXPECT_EQ(m_table[7], 0x350000u);
}

// A resource palette has no ranges, so the effect in slot 0 acts on all its colours. The effects
// are tried one at a time, each pointer cleared before the next is set, because they would
// otherwise combine.
TEST_F(CVidPaletteTest, WholePaletteEffectsFoldIntoTheGlobalFactors)
{
    Open(F32);
    COLORREF rgbAdd = RGB(8, 8, 8);
    COLORREF rgbTint = RGB(128, 255, 0);
    COLORREF rgbLighten = RGB(255, 0, 0);
    SetEntry(10, 100, 100, 100);
    // A steady add effect of 8 doubles a resource palette (it adds to the 8 of the multiplier).
    m_colors.m_pRangeAdd[0] = &rgbAdd;
    m_colors.m_nRangeAddPeriod[0] = 1;
    // CVIDPALETTE_NO_KEY changes no colour, so what happens to entry 10 comes from the effect
    // alone.
    Realize(CVIDPALETTE_NO_KEY);
    EXPECT_EQ(Colour32(m_table[10]), RGB(200, 200, 200));
    m_colors.m_pRangeAdd[0] = NULL;
    // Tint effect alone: c * e >> 8; with the tint flag (white): c * 255 * e >> 16.
    m_colors.m_pRangeTint[0] = &rgbTint;
    m_colors.m_nRangeTintPeriod[0] = 1;
    Realize(CVIDPALETTE_NO_KEY);
    EXPECT_EQ(Colour32(m_table[10]), RGB(50, 99, 0));
    Realize(CVIDPALETTE_TINT);
    EXPECT_EQ(Colour32(m_table[10]), RGB((100 * 255 * 128) >> 16, (100 * 255 * 255) >> 16, 0));
    m_colors.m_pRangeTint[0] = NULL;
    // Lighten effect, steady with period 0.
    m_colors.m_pRangeLighten[0] = &rgbLighten;
    Realize(CVIDPALETTE_NO_KEY);
    // Red has no distance to white left. Green and blue lighten by 0 and still move one step: 255
    // - (155 * 255 >> 8) = 101.
    EXPECT_EQ(Colour32(m_table[10]), RGB(255, 101, 101));
}

TEST_F(CVidPaletteTest, LuminousLiftAndFade)
{
    Open(F32);
    COLORREF rgbBlack = 0;
    m_colors.m_rgbTint = RGB(100, 100, 100);
    // A black lighten effect is nearly neutral but not quite, and it shows in the first result:
    // the tint gives 200 * 100 >> 8 = 78 and the lighten makes it 79.
    m_colors.m_pRangeLighten[0] = &rgbBlack;
    m_colors.m_nRangeLightenPeriod[0] = 1;
    SetEntry(10, 200, 200, 200);
    Realize(CVIDPALETTE_TINT);
    EXPECT_EQ(Colour32(m_table[10]), RGB(79, 79, 79)); // not luminous: tinted
    // Bit 0 stands for slot 0, which covers the whole of a resource palette.
    m_colors.m_nLuminousRanges = 1;
    Realize(CVIDPALETTE_TINT);
    EXPECT_EQ(Colour32(m_table[10]), RGB(200, 200, 200)); // lifted to the full value
    Mode().m_nFade = 15;
    Realize(CVIDPALETTE_TINT);
    // 200 * 15 / 30. Here the fade does dim the colour, unlike for entries that are not luminous.
    EXPECT_EQ(Colour32(m_table[10]), RGB(100, 100, 100)); // then faded
}

TEST_F(CVidPaletteTest, RangePaletteGradientsAndMixes)
{
    for (EFormat format : { F565, F555, F24, F32 }) {
        SCOPED_TRACE(format);
        Open(format);
        CVidPalette palette(CVidPalette::TYPE_RANGE);
        ASSERT_EQ(palette.m_nEntries, 256);
        const std::vector<COLORREF> ranges = { RGB(100, 0, 0), RGB(0, 200, 50), RGB(9, 19, 29),
            RGB(255, 1, 3), RGB(60, 60, 61), RGB(40, 40, 40), RGB(80, 0, 160) };
        FillRanges(palette, ranges);
        palette.m_nPulseOffset = 3;
        // Filled with a value no slot should keep, so an entry that Realize skips is noticed.
        // Entries 1 to 3 must come back as 0.
        std::memset(m_table, 0xEE, sizeof(m_table));
        palette.Realize(m_table, m_nBits, 0, &m_colors, 255, FALSE);
        EXPECT_EQ(m_table[0], Expected(format, 0, 255, 0));
        for (INT i = 1; i < 4; i++) {
            EXPECT_EQ(m_table[i], 0u);
        }
        for (INT n = 0; n < 7; n++) {
            for (INT k = 0; k < 12; k++) {
                EXPECT_EQ(m_table[4 + 12 * n + k], Convert(ranges[n]));
            }
        }
        // The mixes start right behind the seven ranges: 4 + 7 * 12 = 88. The 21 pairs with 8
        // entries each fill the table exactly to 256.
        INT nEntry = 88;
        for (INT i = 0; i < 7; i++) {
            for (INT j = i + 1; j < 7; j++) {
                // Halves are cut off: ranges 3 and 4 give red (255 + 60) / 2 = 157.
                const COLORREF rgbMix = RGB((GetRValue(ranges[i]) + GetRValue(ranges[j])) / 2,
                    (GetGValue(ranges[i]) + GetGValue(ranges[j])) / 2,
                    (GetBValue(ranges[i]) + GetBValue(ranges[j])) / 2);
                for (INT k = 0; k < 8; k++) {
                    EXPECT_EQ(m_table[nEntry++], Convert(rgbMix)) << "pair " << i << "," << j;
                }
            }
        }
        EXPECT_EQ(nEntry, 256);
        if (format == F565) {
            EXPECT_EQ(m_table[4], 0x6000u);
            // The last entry of range 1, which spans 16 to 27.
            EXPECT_EQ(m_table[27], 0x0646u);
            EXPECT_EQ(m_table[88], 0x3323u);
            EXPECT_EQ(m_table[95], 0x3323u);
            EXPECT_EQ(m_table[248], 0x38ACu); // pair (5,6): (60,20,100)
        }
        Close();
    }
}

TEST_F(CVidPaletteTest, RangeMixesUseTheMiddleEightColours)
{
    Open(F32);
    CVidPalette palette(CVidPalette::TYPE_RANGE);
    for (INT n = 0; n < 7; n++) {
        for (INT k = 0; k < 12; k++) {
            // Red encodes the step within the gradient and green the range, so each mixed colour
            // tells which entries it was made from.
            palette.SetEntry(4 + 12 * n + k, RGB(10 * k, n, 0));
        }
    }
    palette.Realize(m_table, 32, 0, &m_colors, 255, FALSE);
    // The eight mixes use steps 2 to 9; the two steps at either end of a gradient enter no mix.
    for (INT k = 0; k < 8; k++) {
        // pair (0,1): entries 6 + k and 18 + k, both gradient step k + 2; green (0 + 1) >> 1.
        EXPECT_EQ(m_table[88 + k], (10u * (k + 2)) << 16);
        // pair (2,3) comes after the 6 pairs of range 0 and the 5 of range 1: green (2 + 3) >> 1.
        EXPECT_EQ(m_table[88 + 8 * 11 + k], ((10u * (k + 2)) << 16) | (2u << 8));
    }
}

// A range palette compares after conversion: a cell that comes out as the key loses one step of
// green, so 0x07E0 becomes 0x07C0. In a resource palette an ordinary green still turns into the
// key at 16 bits.
TEST_F(CVidPaletteTest, RangeGreenCellIsOneStepLess)
{
    const struct {
        EFormat format;
        DWORD dwExpected;
    } cases[] = { { F565, 0x07C0 }, { F555, 0x03C0 }, { F24, 0x00FE00 }, { F32, 0x00FE00 } };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.format);
        Open(c.format);
        CVidPalette palette(CVidPalette::TYPE_RANGE);
        palette.SetEntry(4 + 5, RGB(0, 255, 0));
        palette.SetEntry(4 + 6, RGB(0, 252, 0)); // converts to the key at 16 bits
        palette.Realize(m_table, m_nBits, 0, &m_colors, 255, FALSE);
        EXPECT_EQ(m_table[9], c.dwExpected);
        if (c.format == F565) {
            // (0, 252, 0) is not pure green, but 252 >> 2 is 63 as well, so it collides with the
            // key and moves too.
            EXPECT_EQ(m_table[10], 0x07C0u);
        }
        Close();
    }
}

TEST_F(CVidPaletteTest, RangeEntryZeroUnderTransparentAt32Bits)
{
    Open(F32);
    CVidPalette palette(CVidPalette::TYPE_RANGE);
    // A recognizable value, to show that entry 0 is not rewritten in this mode and only loses its
    // top byte.
    m_table[0] = 0xAB123456;
    palette.Realize(m_table, 32, CVIDIMG_TRANSPARENT, &m_colors, 255, FALSE);
    EXPECT_EQ(m_table[0], 0x00123456u);
    palette.Realize(m_table, 32, 0, &m_colors, 255, FALSE);
    EXPECT_EQ(m_table[0], 0x00FF00u);
    // The shadow entry: black after the display's corrections.
    Mode().m_nBrightnessCorrection = 40;
    palette.Realize(m_table, 32, 0, &m_colors, 255, FALSE);
    // 255 - (255 * 215 >> 8) = 41, which is 0x29.
    EXPECT_EQ(m_table[1], 0x292929u);
}

TEST_F(CVidPaletteTest, RangeTintEffectPulses)
{
    Open(F565);
    CVidPalette palette(CVidPalette::TYPE_RANGE);
    FillRanges(palette, { RGB(200, 200, 200), RGB(200, 200, 200) });
    // Pure red, as a COLORREF has red in the low byte.
    COLORREF rgbRed = 0x0000FF;
    m_colors.m_pRangeTint[0] = &rgbRed;
    // The pulse climbs for 10 steps and falls for 10, so a cycle is 20.
    m_colors.m_nRangeTintPeriod[0] = 10;
    App().m_nFrameCount = 1;
    // Range n runs 2^n steps ahead of the phase, so range 0 is at 4 + 1. Halfway to the peak,
    // green and blue are cut to half and red is barely touched.
    palette.m_nPulseOffset = 3; // phase 4; range 0 at position 5 of 20
    palette.Realize(m_table, 16, 0, &m_colors, 255, FALSE);
    EXPECT_EQ(m_table[4], 0xC32Cu); // (199, 100, 100)
    EXPECT_EQ(m_table[16], Expected(F565, 200, 200, 200)); // range 1 has no effect
    // The mixes take the finished colours.
    EXPECT_EQ(m_table[88], Expected(F565, 199, 150, 150));
    Close();
    Open(F32);
    // Open has set the frame count back to 0, so it must be set again to reach the same phase.
    App().m_nFrameCount = 1;
    palette.Realize(m_table, 32, 0, &m_colors, 255, FALSE);
    EXPECT_EQ(Colour32(m_table[4]), RGB(199, 100, 100));
}

// Ranges 0 and 3 get the same colours, effect and period and lead the phase by 1 and 8. Range 3
// must therefore show at step t what range 0 shows at t + 7.
TEST_F(CVidPaletteTest, RangesPulseOutOfStepByTheirOffsets)
{
    Open(F32);
    CVidPalette palette(CVidPalette::TYPE_RANGE);
    FillRanges(palette, std::vector<COLORREF>(7, RGB(200, 200, 200)));
    COLORREF rgbRed = 0x0000FF;
    m_colors.m_pRangeTint[0] = m_colors.m_pRangeTint[3] = &rgbRed;
    m_colors.m_nRangeTintPeriod[0] = m_colors.m_nRangeTintPeriod[3] = 10;
    std::vector<DWORD> range0, range3;
    for (INT t = 0; t < 50; t++) {
        palette.m_nPulseOffset = 100 + t;
        palette.Realize(m_table, 32, 0, &m_colors, 255, FALSE);
        range0.push_back(m_table[4]);
        range3.push_back(m_table[4 + 36]);
    }
    INT nDifferent = 0;
    for (INT t = 0; t + 7 < 50; t++) {
        EXPECT_EQ(range3[t], range0[t + 7]) << t;
        // Counts the steps where the two ranges differ. Without it the test would also pass if
        // nothing pulsed at all.
        nDifferent += (range3[t] != range0[t]) ? 1 : 0;
    }
    EXPECT_GT(nDifferent, 0);
}

TEST_F(CVidPaletteTest, PulsePhaseIsUnsigned)
{
    Open(F32);
    CVidPalette palette(CVidPalette::TYPE_RANGE);
    FillRanges(palette, std::vector<COLORREF>(7, RGB(200, 100, 50)));
    COLORREF rgbTint = RGB(10, 20, 30);
    COLORREF rgbLighten = RGB(250, 0, 90);
    for (INT n = 0; n < 7; n++) {
        m_colors.m_pRangeTint[n] = &rgbTint;
        // A cycle of 510 does not divide 2^32, so a phase read as a signed number would land on
        // another position and give another colour.
        m_colors.m_nRangeTintPeriod[n] = 255;
        m_colors.m_pRangeLighten[n] = &rgbLighten;
        m_colors.m_nRangeLightenPeriod[n] = 7;
    }
    m_colors.m_nLuminousRanges = 0x7F;
    m_colors.m_rgbTint = RGB(90, 90, 90);
    // A phase that wraps round 2^32 gives the same colours as its low 32 bits.
    App().m_nFrameCount = 5;
    palette.m_nPulseOffset = -1;
    palette.Realize(m_table, 32, CVIDPALETTE_TINT, &m_colors, 255, FALSE);
    // 5 + (-1), wrapped to 32 bits.
    EXPECT_EQ(palette.m_nPulsePhase, 4u);
    const std::vector<DWORD> wrapped(m_table, m_table + 256);
    App().m_nFrameCount = 0;
    palette.m_nPulseOffset = 4;
    palette.Realize(m_table, 32, CVIDPALETTE_TINT, &m_colors, 255, FALSE);
    EXPECT_EQ(std::vector<DWORD>(m_table, m_table + 256), wrapped);
    // Phases past 2^31: every channel stays in its byte.
    App().m_nFrameCount = 0x7FFFFFF0;
    // The first round has phase 0xFFFFFFE1 and the 32nd reaches 0, so the forty rounds also cross
    // the wrap.
    palette.m_nPulseOffset = 0x7FFFFFF0;
    for (INT t = 0; t < 40; t++) {
        App().m_nFrameCount++;
        palette.Realize(m_table, 32, CVIDPALETTE_TINT, &m_colors, 255, FALSE);
        for (INT i = 0; i < 256; i++) {
            // A channel that left 0..255 could carry into the top byte, which has to stay clear.
            ASSERT_EQ(m_table[i] & 0xFF000000u, 0u) << i;
        }
    }
    // Offset 0: the entries' address (low 32 bits) is the offset.
    palette.m_nPulseOffset = 0;
    App().m_nFrameCount = 3;
    palette.Realize(m_table, 32, 0, &m_colors, 255, FALSE);
    EXPECT_EQ(
        palette.m_nPulsePhase, 3u + static_cast<DWORD>(reinterpret_cast<std::uintptr_t>(palette.m_pPalette)));
}

TEST_F(CVidPaletteTest, SteadyAddEffectOnARange)
{
    Open(F32);
    CVidPalette palette(CVidPalette::TYPE_RANGE);
    FillRanges(palette, std::vector<COLORREF>(7, RGB(100, 50, 25)));
    COLORREF rgbAdd = RGB(8, 8, 8);
    m_colors.m_pRangeAdd[2] = &rgbAdd;
    m_colors.m_nRangeAddPeriod[2] = 1;
    palette.Realize(m_table, 32, 0, &m_colors, 255, FALSE);
    // On a range, a steady add takes the place of the usual 8 eighths, so 8 changes nothing. The
    // same effect doubles a resource palette.
    EXPECT_EQ(Colour32(m_table[4 + 24]), RGB(100, 50, 25));
    // A pulsing add keeps the unit gain: at its peak e = 8 doubles.
    m_colors.m_nRangeAddPeriod[2] = 4;
    palette.m_nPulseOffset = 8000; // range 2: (8000 + 4) mod 8 = 4, the peak p = P
    palette.Realize(m_table, 32, 0, &m_colors, 255, FALSE);
    // At the peak the effect adds its full 8 to the unit gain, 16 eighths in all.
    EXPECT_EQ(Colour32(m_table[4 + 24]), RGB(200, 100, 50));
}

TEST_F(CVidPaletteTest, ShortAndOversizedColourTables)
{
    Open(F32);
    // A 16-colour table: only its entries are read and written.
    std::vector<RGBQUAD> small(16, RGBQUAD { 1, 2, 3, 0 });
    CVidPalette palette(CVidPalette::TYPE_RESOURCE);
    palette.SetPalette(small.data(), 16, CVidPalette::TYPE_RESOURCE);
    // The filler shows where writing stops: slot 15 changes and slot 16 does not, on the plain and
    // on the full path.
    std::memset(m_table, 0xEE, sizeof(m_table));
    palette.Realize(m_table, 32, 0, &m_colors, 255, FALSE);
    // The entries are blue 1, green 2, red 3.
    EXPECT_EQ(m_table[15], 0x030201u);
    EXPECT_EQ(m_table[16], 0xEEEEEEEEu);
    palette.Realize(m_table, 32, CVIDPALETTE_ADD, &m_colors, 255, FALSE);
    EXPECT_EQ(m_table[15], 0x060402u);
    EXPECT_EQ(m_table[16], 0xEEEEEEEEu);
    // A count past 256 (a crafted resource) is cut to the table's 256 slots.
    palette.SetPalette(m_entries.data(), 300, CVidPalette::TYPE_RESOURCE);
    palette.Realize(m_table, 32, CVIDPALETTE_ADD, &m_colors, 255, FALSE);
    // The slot still held the filler, so 0 shows that the last entry was written. m_entries has
    // only 256 elements, and the count of 300 must not be followed past them.
    EXPECT_EQ(m_table[255], 0u);
}

TEST_F(CVidPaletteTest, EntriesOwnershipAndCopy)
{
    Open(F32);
    CVidPalette range(CVidPalette::TYPE_RANGE);
    EXPECT_TRUE(range.m_bOwnsEntries);
    range.m_rangeColors[3] = 9;
    // SetEntry hands back the colour it replaces; in a new range palette that is black.
    const RGBQUAD previous = range.SetEntry(2, RGB(1, 2, 3));
    EXPECT_EQ(previous.rgbRed, 0);
    range.m_pPalette[2].rgbReserved = 7;
    const RGBQUAD before = range.SetEntry(2, RGB(4, 5, 6));
    EXPECT_EQ(before.rgbRed, 1);
    EXPECT_EQ(before.rgbGreen, 2);
    EXPECT_EQ(before.rgbBlue, 3);
    // SetEntry changes the three colour bytes and leaves the reserved byte alone.
    EXPECT_EQ(range.m_pPalette[2].rgbReserved, 7);
    CVidPalette copy(CVidPalette::TYPE_RESOURCE);
    copy.CopyFrom(range);
    // The copy shares the entries of its source and does not own them, so the source has to
    // outlive it.
    EXPECT_EQ(copy.m_pPalette, range.m_pPalette);
    EXPECT_EQ(copy.m_nType, CVidPalette::TYPE_RANGE);
    EXPECT_EQ(copy.m_rangeColors[3], 9);
    EXPECT_FALSE(copy.m_bOwnsEntries);
    // A copy of its own range palette does not lose the entries it made (no leak).
    CVidPalette other(CVidPalette::TYPE_RANGE);
    other.CopyFrom(range);
    EXPECT_EQ(other.m_pPalette, range.m_pPalette);
    other.SetType(CVidPalette::TYPE_RESOURCE);
    // Switching to the resource type drops the entries: there is no table and a count of -1 until
    // SetPalette supplies one.
    EXPECT_EQ(other.m_pPalette, nullptr);
    EXPECT_EQ(other.m_nEntries, -1);
}

TEST_F(CVidPaletteDeathTest, BadTypesAndRangeOperationsAreAssertions)
{
    const CForkDeathTests forkDeathTests;
    Open(F565);
    CVidPalette palette(CVidPalette::TYPE_RESOURCE);
    // EXPECT_EXIT runs its statement in a child process, so the abort does not end the test run,
    // and changes made by the statement are not seen here.
    EXPECT_EXIT(palette.SetType(2), ::testing::KilledBySignal(SIGABRT), "");
    // Tinting takes its colour from the image, so NULL is refused with this flag.
    EXPECT_EXIT(palette.Realize(m_table, 16, CVIDPALETTE_TINT, NULL, 255, FALSE),
        ::testing::KilledBySignal(SIGABRT), "");
}

// A 24-bit bitmap file, w x h, colour (x, y) from fnColour (y from the top).
template <typename F> std::vector<BYTE> Bitmap24(INT w, INT h, F fnColour)
{
    // Bitmap rows are padded to a multiple of 4 bytes: 12 pixels need 36 bytes and no padding, 5
    // pixels need 15 and take 16.
    const INT nPitch = (w * 3 + 3) & ~3;
    const DWORD nImage = static_cast<DWORD>(nPitch * h);
    // 54 is the 14-byte file header plus the 40-byte info header. The fields not written below
    // stay 0, which for the compression field means uncompressed.
    std::vector<BYTE> a(54 + nImage, 0);
    // The header is written byte by byte in little-endian order, so it depends on neither struct
    // packing nor the host's byte order.
    auto put16 = [&a](size_t n, DWORD v) { a[n] = BYTE(v), a[n + 1] = BYTE(v >> 8); };
    auto put32 = [&a](size_t n, DWORD v) {
        for (INT i = 0; i < 4; i++) {
            a[n + i] = BYTE(v >> (8 * i));
        }
    };
    a[0] = 'B', a[1] = 'M';
    put32(2, 54 + nImage);
    put32(10, 54);
    put32(14, 40);
    put32(18, static_cast<DWORD>(w));
    // A positive height means that the rows are stored from the bottom up.
    put32(22, static_cast<DWORD>(h));
    put16(26, 1);
    put16(28, 24);
    put32(34, nImage);
    for (INT y = 0; y < h; y++) {
        // Row y from the top therefore lands at h - 1 - y, with row 0 at the end of the file.
        BYTE* pRow = a.data() + 54 + static_cast<size_t>(nPitch) * static_cast<size_t>(h - 1 - y);
        for (INT x = 0; x < w; x++) {
            const COLORREF rgb = fnColour(x, y);
            pRow[3 * x] = GetBValue(rgb);
            pRow[3 * x + 1] = GetGValue(rgb);
            pRow[3 * x + 2] = GetRValue(rgb);
        }
    }
    return a;
}

// No two cells of the 12 x 16 image share a colour, so reading a wrong row or column is caught.
// The values stay in a byte: 20 * 11 = 220 and 10 * 15 = 150. Cell (3, 7) is the key green.
COLORREF GradientColour(INT x, INT y)
{
    return (x == 3 && y == 7) ? RGB(0, 255, 0) : RGB(20 * x, 10 * y, 255 - x);
}

// SetRange over a gradient bitmap served from the override folder.
class CVidPaletteRangeTest : public CDimmFixture {
protected:
    void AddGradient()
    {
        ASSERT_TRUE(WriteFile("hd0:\\override\\GRADIENT.BMP", Bitmap24(12, 16, GradientColour)));
        // The loose file is found by name only once the key table has an entry for it.
        Dimm().GetKeyTable()->AddKey(CResRef("GRADIENT"), 1, KEYTABLE_LOOSE_FILE_ID(0));
    }
};

TEST_F(CVidPaletteRangeTest, SetRangeReadsOneGradientRow)
{
    AddGradient();
    CVidBitmap gradients(CResRef("GRADIENT"), FALSE);
    ASSERT_NE(gradients.m_resBitmap.GetRes(), nullptr);
    CVidPalette palette(CVidPalette::TYPE_RANGE);
    palette.SetRange(2, 5, gradients);
    // Row 7 is the one with the green cell.
    palette.SetRange(6, 7, gradients);
    EXPECT_EQ(palette.m_rangeColors[2], 5);
    EXPECT_EQ(palette.m_rangeColors[6], 7);
    for (INT x = 0; x < 12; x++) {
        const RGBQUAD& e = palette.m_pPalette[4 + 24 + x];
        EXPECT_EQ(RGB(e.rgbRed, e.rgbGreen, e.rgbBlue), GradientColour(x, 5)) << x;
        const RGBQUAD& f = palette.m_pPalette[4 + 72 + x];
        EXPECT_EQ(RGB(f.rgbRed, f.rgbGreen, f.rgbBlue), GradientColour(x, 7)) << x;
    }
    // SetRange stores the green unchanged. Realize is what moves it off the key.
    EXPECT_EQ(palette.m_pPalette[4 + 72 + 3].rgbGreen, 255); // the green cell as it is stored
    EXPECT_EQ(palette.m_pPalette[3].rgbRed, 0); // the neighbours untouched
    // Entry 40 is the first of range 3, right behind range 2, which ends at 39.
    EXPECT_EQ(palette.m_pPalette[40].rgbGreen, 0);
    // SetRange has to give back each demand it makes on the bitmap, or the resource would stay
    // locked in memory.
    EXPECT_EQ(gradients.m_resBitmap.GetRes()->GetDemands(), 0);
}

// Colour values come from game data: a row the gradient image lacks, or no gradient image at
// all, records the value and leaves the range's colours as they were.
TEST_F(CVidPaletteRangeTest, SetRangeOutsideTheGradientKeepsTheColours)
{
    AddGradient();
    CVidBitmap gradients(CResRef("GRADIENT"), FALSE);
    // No key was added for this name, so it has no resource behind it.
    CVidBitmap missing(CResRef("NOGRAD"), FALSE);
    ASSERT_EQ(missing.m_resBitmap.GetRes(), nullptr);
    struct Case {
        const char* szCase;
        CVidBitmap* pGradients;
        INT nColor;
        BOOL bChanges;
    };
    const Case aCases[] = {
        { "last row", &gradients, 15, TRUE },
        { "first row past the image", &gradients, 16, FALSE },
        { "largest value", &gradients, 255, FALSE },
        { "negative", &gradients, -1, FALSE },
        { "no gradient image", &missing, 3, FALSE },
    };
    for (const Case& c : aCases) {
        CVidPalette palette(CVidPalette::TYPE_RANGE);
        // Row 2 is loaded first so that the colours to be kept are known and not black.
        palette.SetRange(1, 2, gradients);
        palette.SetRange(1, c.nColor, *c.pGradients);
        // The value is recorded even if its row is refused, cut to a byte: -1 is kept as 255.
        EXPECT_EQ(palette.m_rangeColors[1], static_cast<BYTE>(c.nColor)) << c.szCase;
        // The image has rows 0 to 15, so 15 is the last value that changes the colours.
        const INT nRow = c.bChanges ? c.nColor : 2;
        for (INT x = 0; x < 12; x++) {
            const RGBQUAD& e = palette.m_pPalette[4 + 12 + x];
            EXPECT_EQ(RGB(e.rgbRed, e.rgbGreen, e.rgbBlue), GradientColour(x, nRow)) << c.szCase << " " << x;
        }
        // The refused values must leave no demand behind either.
        EXPECT_EQ(gradients.m_resBitmap.GetRes()->GetDemands(), 0) << c.szCase;
    }
}

TEST_F(CVidPaletteRangeTest, SetRangeOnAResourcePaletteIsAnAssertion)
{
    const CForkDeathTests forkDeathTests;
    AddGradient();
    CVidBitmap gradients(CResRef("GRADIENT"), FALSE);
    // A resource palette has no ranges to fill, so the type itself is refused, although range 0
    // and row 0 are both valid.
    CVidPalette palette(CVidPalette::TYPE_RESOURCE);
    EXPECT_EXIT(palette.SetRange(0, 0, gradients), ::testing::KilledBySignal(SIGABRT), "");
}

} // namespace
