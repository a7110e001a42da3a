// Tests of the palettes' OpenGL realize: the colour steps with alpha, the fixed entries, the
// transparent and shadow alphas, the range form, the count rule, the dispatch from Realize, and
// agreement with the 2D realize where the two paths have no known difference.
#include "CVidPalette.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <random>
#include <vector>

#include "CRecordingGLModeFixture.h"
#include "CVidCell.h"
#include "CVidImage.h"

namespace {

typedef std::array<int, 4> Rgba;

// A realized slot as the bytes OpenGL reads: R, G, B, A.
Rgba Bytes(DWORD dwValue)
{
    return Rgba { static_cast<int>(dwValue & 0xFF), static_cast<int>((dwValue >> 8) & 0xFF),
        static_cast<int>((dwValue >> 16) & 0xFF), static_cast<int>(dwValue >> 24) };
}

class CVidPalette3dTest : public CRecordingGLModeFixture {
protected:
    void SetUp() override
    {
        CRecordingGLModeFixture::SetUp();
        g_bDisableBrighten = FALSE;
        m_entries.assign(256, RGBQUAD { 0, 0, 0, 0 });
        m_entries[0] = RGBQUAD { 0, 255, 0, 0 }; // pure green
        m_entries[1] = RGBQUAD { 0, 0, 0, 0 }; // black: the shadow, two fixed entries
        m_table.assign(256, 0xDEADBEEF);
        m_pColors = std::make_unique<CVidImage>();
    }

    void TearDown() override
    {
        g_bDisableBrighten = FALSE;
        CRecordingGLModeFixture::TearDown();
    }

    void SetEntry(INT n, BYTE r, BYTE g, BYTE b) { m_entries[n] = RGBQUAD { b, g, r, 0 }; }

    // The resource palette over the first nCount entries, realized through Realize.
    void Realize(DWORD dwFlags, BYTE nAlpha = 255, INT nCount = 256)
    {
        CVidPalette palette(CVidPalette::TYPE_RESOURCE);
        palette.SetPalette(m_entries.data(), nCount, CVidPalette::TYPE_RESOURCE);
        palette.m_nPulseOffset = 5;
        palette.Realize(m_table.data(), 32, dwFlags, m_pColors.get(), nAlpha, FALSE);
    }

    Rgba Slot(INT n) const { return Bytes(m_table[n]); }

    std::vector<RGBQUAD> m_entries;
    std::vector<DWORD> m_table; // exactly 256 slots on the heap: a write past it is an ASan error
    std::unique_ptr<CVidImage> m_pColors;
};

// One processed entry (index 10 unless said) under each colour step.
TEST_F(CVidPalette3dTest, ColourStepsOfProcessedEntries)
{
    static COLORREF rgbPulseRed = RGB(255, 0, 0);
    struct SCase {
        const char* szName;
        std::function<void()> setUp;
        DWORD dwFlags;
        BYTE nAlpha;
        INT nIndex;
        Rgba in;
        Rgba expected;
    };
    const SCase cases[] = {
        { "grey", nullptr, CVIDPALETTE_GREY, 255, 10, { 200, 100, 0 }, { 75, 75, 75, 255 } },
        { "sepia white", nullptr, CVIDPALETTE_SEPIA, 255, 10, { 255, 255, 255 }, { 212, 191, 159, 255 } },
        { "sepia dark", nullptr, CVIDPALETTE_SEPIA, 255, 10, { 40, 40, 40 }, { 51, 30, 0, 255 } },
        { "kind-0 pulse at phase 5 of 10",
            [this]() {
                m_pColors->m_pRangeTint[0] = &rgbPulseRed;
                m_pColors->m_nRangeTintPeriod[0] = 10;
            },
            0, 255, 10, { 200, 200, 200 }, { 199, 100, 100, 255 } },
        { "tint", [this]() { m_pColors->m_rgbTint = 0x808080; }, CVIDPALETTE_TINT, 255, 10, { 200, 100, 50 },
            { 100, 50, 25, 255 } },
        { "tint and lighting",
            [this]() {
                m_pColors->m_rgbTint = 0x808080;
                Mode().m_dwLightingColor = 0x808080;
            },
            CVIDPALETTE_TINT | CVIDPALETTE_LIGHTING, 255, 10, { 200, 200, 200 }, { 50, 50, 50, 255 } },
        { "add, default colour", nullptr, CVIDPALETTE_ADD, 255, 10, { 100, 200, 0 }, { 200, 255, 0, 255 } },
        { "contrast 40", [this]() { Mode().m_nBrightnessCorrection = 40; }, 0, 255, 5, { 0, 0, 0 },
            { 41, 41, 41, 255 } },
        { "contrast 40, brightest", [this]() { Mode().m_nBrightnessCorrection = 40; }, CVIDCELL_BRIGHTEST,
            255, 5, { 0, 0, 0 }, { 0, 0, 0, 255 } },
        { "contrast 40, brightest, Disable Brighten",
            [this]() {
                Mode().m_nBrightnessCorrection = 40;
                g_bDisableBrighten = TRUE;
            },
            CVIDCELL_BRIGHTEST, 255, 5, { 0, 0, 0 }, { 41, 41, 41, 255 } },
        { "translucent 191", nullptr, CVIDIMG_TRANSLUCENT, 191, 10, { 1, 2, 3 }, { 1, 2, 3, 0xBF } },
        { "alpha without translucent", nullptr, 0, 191, 10, { 1, 2, 3 }, { 1, 2, 3, 0xFF } },
        // Known differences from the 2D realize: no fade, even on a lifted tint.
        { "fade 15 is not applied",
            [this]() {
                Mode().m_nFade = 15;
                m_pColors->m_rgbTint = 0x808080;
            },
            CVIDPALETTE_TINT, 255, 10, { 200, 200, 200 }, { 100, 100, 100, 255 } },
        { "luminous lift, fade 15",
            [this]() {
                static COLORREF rgbBlack = 0;
                Mode().m_nFade = 15;
                m_pColors->m_rgbTint = RGB(100, 100, 100);
                m_pColors->m_pRangeLighten[0] = &rgbBlack;
                m_pColors->m_nRangeLightenPeriod[0] = 1;
                m_pColors->m_nLuminousRanges = 1;
            },
            CVIDPALETTE_TINT, 255, 10, { 200, 200, 200 }, { 200, 200, 200, 255 } },
        // A steady add effect weighs its period: period 0 lifts nothing (the 2D realize lifts fully).
        { "steady add of period 0 on a luminous palette",
            [this]() {
                static COLORREF rgbNoAdd = 0;
                m_pColors->m_rgbTint = 0x808080;
                m_pColors->m_pRangeAdd[0] = &rgbNoAdd;
                m_pColors->m_nRangeAddPeriod[0] = 0;
                m_pColors->m_nLuminousRanges = 1;
            },
            CVIDPALETTE_TINT, 255, 10, { 200, 200, 200 }, { 100, 100, 100, 255 } },
        { "steady add of period 1 on a luminous palette",
            [this]() {
                static COLORREF rgbNoAdd = 0;
                m_pColors->m_rgbTint = 0x808080;
                m_pColors->m_pRangeAdd[0] = &rgbNoAdd;
                m_pColors->m_nRangeAddPeriod[0] = 1;
                m_pColors->m_nLuminousRanges = 1;
            },
            CVIDPALETTE_TINT, 255, 10, { 200, 200, 200 }, { 199, 199, 199, 255 } },
        // The exact green of a processed entry stays (the 2D realize makes it 254).
        { "processed pure green", nullptr, CVIDPALETTE_NO_KEY, 255, 10, { 0, 255, 0 }, { 0, 255, 0, 255 } },
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.szName);
        TearDown();
        SetUp();
        if (c.setUp) {
            c.setUp();
        }
        SetEntry(
            c.nIndex, static_cast<BYTE>(c.in[0]), static_cast<BYTE>(c.in[1]), static_cast<BYTE>(c.in[2]));
        Realize(c.dwFlags, c.nAlpha);
        EXPECT_EQ(Slot(c.nIndex), c.expected);
        EXPECT_EQ(GL().Calls().size(), 0u); // a realize makes no OpenGL call
    }
}

// The fixed entries, the transparent entry and the shadow's alpha.
TEST_F(CVidPalette3dTest, FixedTransparentAndShadowEntries)
{
    struct SCase {
        const char* szName;
        BYTE nContrast;
        Rgba entry0;
        Rgba entry1;
        DWORD dwFlags;
        BYTE nAlpha;
        Rgba expected0;
        Rgba expected1;
    };
    const SCase cases[] = {
        { "black shadow: corrections only, untinted", 40, { 0, 255, 0 }, { 0, 0, 0 }, CVIDPALETTE_TINT, 255,
            { 0, 255, 0, 255 }, { 41, 41, 41, 255 } },
        { "coloured entry 1 is tinted like any entry", 0, { 0, 255, 0 }, { 10, 20, 30 }, CVIDPALETTE_TINT,
            255, { 0, 255, 0, 255 }, { 5, 10, 15, 255 } },
        { "fixed entries stay opaque under translucent", 0, { 0, 255, 0 }, { 0, 0, 0 }, CVIDIMG_TRANSLUCENT,
            191, { 0, 255, 0, 255 }, { 0, 0, 0, 255 } },
        { "transparent green entry 0 has no colour", 0, { 0, 255, 0 }, { 0, 0, 0 }, CVIDIMG_TRANSPARENT, 255,
            { 0, 0, 0, 0 }, { 0, 0, 0, 255 } },
        { "transparent, entry 0 not green", 0, { 0, 254, 0 }, { 0, 0, 0 }, CVIDIMG_TRANSPARENT, 255,
            { 0, 254, 0, 255 }, { 0, 0, 0, 255 } },
        { "key if green, entry 0 green: entry 1 processed", 0, { 0, 255, 0 }, { 0, 0, 0 },
            CVIDPALETTE_KEY_IF_GREEN | CVIDPALETTE_SEPIA, 255, { 0, 255, 0, 255 }, { 21, 0, 0, 255 } },
        { "key if green, entry 0 not green: processed", 0, { 100, 100, 100 }, { 0, 0, 0 },
            CVIDPALETTE_KEY_IF_GREEN | CVIDPALETTE_TINT, 255, { 50, 50, 50, 255 }, { 0, 0, 0, 255 } },
        { "no key entries", 0, { 0, 255, 0 }, { 0, 0, 0 }, CVIDPALETTE_NO_KEY | CVIDPALETTE_SEPIA, 255,
            { 84, 63, 31, 255 }, { 21, 0, 0, 255 } },
        { "shadow alpha with translucent 255", 0, { 0, 255, 0 }, { 0, 0, 0 },
            CVIDCELL_TRANSLUCENT_SHADOW | CVIDIMG_TRANSLUCENT, 255, { 0, 255, 0, 255 }, { 0, 0, 0, 128 } },
        { "shadow alpha with translucent 100", 0, { 0, 255, 0 }, { 0, 0, 0 },
            CVIDCELL_TRANSLUCENT_SHADOW | CVIDIMG_TRANSLUCENT, 100, { 0, 255, 0, 255 }, { 0, 0, 0, 50 } },
        { "shadow alpha without translucent", 40, { 0, 255, 0 }, { 0, 0, 0 }, CVIDCELL_TRANSLUCENT_SHADOW,
            100, { 0, 255, 0, 255 }, { 41, 41, 41, 0x7F } },
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.szName);
        Mode().m_nBrightnessCorrection = c.nContrast;
        m_pColors->m_rgbTint = 0x808080;
        SetEntry(0, static_cast<BYTE>(c.entry0[0]), static_cast<BYTE>(c.entry0[1]),
            static_cast<BYTE>(c.entry0[2]));
        SetEntry(1, static_cast<BYTE>(c.entry1[0]), static_cast<BYTE>(c.entry1[1]),
            static_cast<BYTE>(c.entry1[2]));
        Realize(c.dwFlags, c.nAlpha);
        EXPECT_EQ(Slot(0), c.expected0);
        EXPECT_EQ(Slot(1), c.expected1);
    }
}

// Entry 0 counts as pure green only with its fourth byte 0 too.
TEST_F(CVidPalette3dTest, GreenWithAReservedByteIsNoKey)
{
    m_entries[0].rgbReserved = 1;
    Realize(CVIDIMG_TRANSPARENT | CVIDPALETTE_KEY_IF_GREEN);
    EXPECT_EQ(Slot(0), (Rgba { 0, 255, 0, 255 }));
}

TEST_F(CVidPalette3dTest, CountRule)
{
    // Slots past the count are black entries with the effects and the alpha of the others.
    Mode().m_nBrightnessCorrection = 40;
    SetEntry(2, 10, 20, 30);
    Realize(CVIDIMG_TRANSLUCENT, 100, 3);
    EXPECT_EQ(Slot(1), (Rgba { 41, 41, 41, 255 })); // fixed
    EXPECT_EQ(Slot(2), (Rgba { 50, 58, 67, 100 }));
    for (INT i = 3; i < 256; i++) {
        ASSERT_EQ(Slot(i), (Rgba { 41, 41, 41, 100 })) << i;
    }
    // One entry: the shadow slot is a black entry too, and gets the shadow alpha.
    Realize(CVIDIMG_TRANSLUCENT | CVIDCELL_TRANSLUCENT_SHADOW, 100, 1);
    EXPECT_EQ(Slot(0), (Rgba { 0, 255, 0, 255 }));
    EXPECT_EQ(Slot(1), (Rgba { 41, 41, 41, 50 }));
    EXPECT_EQ(Slot(255), (Rgba { 41, 41, 41, 100 }));

    // More than 256 entries: 256 slots and nothing past the table.
    Mode().m_nBrightnessCorrection = 0;
    m_entries.resize(300, RGBQUAD { 7, 7, 7, 0 });
    SetEntry(255, 1, 2, 3);
    Realize(0, 255, 300);
    EXPECT_EQ(Slot(255), (Rgba { 1, 2, 3, 255 }));
}

TEST_F(CVidPalette3dTest, RangePaletteOnOpenGL)
{
    struct SCase {
        DWORD dwFlags;
        BYTE nAlpha;
        int nExpectedAlpha;
        int nExpectedShadowAlpha;
    };
    const SCase cases[]
        = { { 0, 255, 0xFF, 128 }, { CVIDIMG_TRANSLUCENT, 100, 100, 50 }, { 0, 100, 0xFF, 50 } };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.nAlpha);
        CVidPalette palette(CVidPalette::TYPE_RANGE);
        for (INT k = 0; k < CVidPalette::RANGE_COLORS; k++) {
            palette.SetEntry(4 + k, RGB(10, 20, 30));
        }
        palette.Realize(m_table.data(), 32, c.dwFlags, m_pColors.get(), c.nAlpha, FALSE);
        EXPECT_EQ(Slot(4), (Rgba { 10, 20, 30, c.nExpectedAlpha }));
        EXPECT_EQ(Slot(1), (Rgba { 0, 0, 0, c.nExpectedShadowAlpha }));
        EXPECT_EQ(Slot(2), (Rgba { 0, 0, 0, c.nExpectedAlpha }));
    }
}

// Where the paths have no known difference (no dark-transparent flag, no brightest draw, the fade
// at its maximum, pure green only in entry 0, no steady add effect of period 0) the OpenGL realize
// gives the 2D realize's colours at the same channel layout, opaque.
TEST_F(CVidPalette3dTest, AgreesWithThe2dRealize)
{
    std::mt19937 random(26);
    const DWORD aFlags[] = { CVIDPALETTE_GREY, CVIDPALETTE_SEPIA, CVIDPALETTE_TINT, CVIDPALETTE_LIGHTING,
        CVIDPALETTE_LIGHTEN, CVIDPALETTE_ADD, CVIDPALETTE_KEY_IF_GREEN, CVIDPALETTE_NO_KEY };
    COLORREF rgbEffects[3] = {};
    Mode().m_nFade = CVidMode::FADE_MAXIMUM.load();
    for (int nRound = 0; nRound < 200; nRound++) {
        SCOPED_TRACE(nRound);
        DWORD dwFlags = 0;
        for (DWORD dwFlag : aFlags) {
            if (random() % 3 == 0) {
                dwFlags |= dwFlag;
            }
        }
        for (INT i = 1; i < 256; i++) {
            SetEntry(i, static_cast<BYTE>(random()), static_cast<BYTE>(random() % 255),
                static_cast<BYTE>(random()));
        }
        if (random() % 2 == 0) {
            SetEntry(1, 0, 0, 0);
        }
        m_pColors->m_rgbTint = random() & 0xFFFFFF;
        m_pColors->m_rgbLighten = random() & 0xFFFFFF;
        m_pColors->m_rgbAdd = random() & 0x0F0F0F;
        Mode().m_dwLightingColor = random() & 0xFFFFFF;
        Mode().m_nBrightnessCorrection = static_cast<BYTE>(random() % 41);
        Mode().m_nGammaCorrection = static_cast<BYTE>(random() % 6);
        for (INT k = 0; k < 3; k++) {
            rgbEffects[k] = random() & 0xFFFFFF;
        }
        m_pColors->m_pRangeTint[0] = (random() % 2) ? &rgbEffects[0] : NULL;
        m_pColors->m_nRangeTintPeriod[0] = static_cast<BYTE>(random() % 12);
        m_pColors->m_pRangeLighten[0] = (random() % 2) ? &rgbEffects[1] : NULL;
        m_pColors->m_nRangeLightenPeriod[0] = static_cast<BYTE>(random() % 12);
        m_pColors->m_pRangeAdd[0] = (random() % 2) ? &rgbEffects[2] : NULL;
        m_pColors->m_nRangeAddPeriod[0] = static_cast<BYTE>(1 + random() % 11);
        m_pColors->m_nLuminousRanges = static_cast<BYTE>(random() % 2);

        Realize(dwFlags);
        const std::vector<DWORD> gl = m_table;
        Video().m_b3dAccelerated = FALSE;
        Realize(dwFlags);
        Video().m_b3dAccelerated = TRUE;
        for (INT i = 0; i < 256; i++) {
            Rgba expected = Slot(i);
            expected[3] = 255;
            Rgba actual = Bytes(gl[i]);
            // The 2D realize moves a processed pure green one step; the OpenGL one keeps it.
            if (actual == (Rgba { 0, 255, 0, 255 }) && expected == (Rgba { 0, 254, 0, 255 })) {
                actual[1] = 254;
            }
            ASSERT_EQ(actual, expected) << "entry " << i << " flags 0x" << std::hex << dwFlags;
        }
    }
}

} // namespace
