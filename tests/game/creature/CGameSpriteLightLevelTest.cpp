// CGameSprite::GetLightLevel (the area's tint at the creature against a dark spot's, lit by the
// display in an area with day and night) and the AI flag that keeps a creature from acting.
#include <cstring>
#include <memory>
#include <vector>

#include <gtest/gtest.h>

#include "BmpBuilder.h"
#include "CGameArea.h"
#include "CGameSprite.h"
#include "COmnGame.h"
#include "CResBitmap.h"
#include "CTavrelTessel.h"
#include "CVidMode.h"
#include "CreatureTestBed.h"

namespace {

constexpr WORD LIGHT_ANIMATION = 0x7F01;

// A bitmap resource holding bytes placed by the test (no key entry), parsed as loaded.
class CLightPlacedBitmap : public CResBitmap {
public:
    explicit CLightPlacedBitmap(const std::vector<BYTE>& aBytes)
    {
        m_pData = new BYTE[aBytes.size()];
        memcpy(m_pData, aBytes.data(), aBytes.size());
        m_nResSizeFile = static_cast<DWORD>(aBytes.size());
        m_nResSizeActual = static_cast<DWORD>(aBytes.size());
        Reparse();
    }
};

// A light map of one colour: 4 x 4 cells, every one palette entry 1.
std::vector<BYTE> OneColourLightMap(BYTE r, BYTE g, BYTE b)
{
    BmpSpec bmp;
    bmp.nBits = 8;
    bmp.nWidth = 4;
    bmp.nHeight = 4;
    bmp.aPalette.assign(256 * 3, 0);
    bmp.aPalette[3] = r;
    bmp.aPalette[4] = g;
    bmp.aPalette[5] = b;
    bmp.aPixels.assign(16, 1);
    return bmp.Bytes();
}

TEST(CGameSpriteLightLevelTest, TheSpotsLuminanceAgainstADarkSpot)
{
    // The light maps outlive the bed whose area holds them.
    std::vector<std::unique_ptr<CLightPlacedBitmap>> aMaps;
    CreatureTestBed bed;
    bed.Build();
    ASSERT_TRUE(bed.StartDisplay(EVidFormat::RGB565));
    CVidMode* pMode = g_pTessel->GetCurrentVideoMode();
    ASSERT_NE(pMode, nullptr);
    CGameSprite* p = bed.AddCreature(CreatureTestBed::Creature(LIGHT_ANIMATION), CPoint(40, 30));
    ASSERT_NE(p, nullptr);
    CGameArea& area = bed.Area();
    const WORD wAreaFlags = area.m_cOmnara.wAreaFlags;
    const BYTE nDayNight = area.m_cOmnara.nDayNight;
    const COLORREF rgbLighting = pMode->GetLightingColor();
    struct SCase {
        const char* szName;
        BYTE r, g, b;
        WORD wAreaFlags;
        BYTE nDayNight;
        COLORREF rgbLighting;
        signed char nLevel;
    };
    const SCase aCases[] = {
        { "the dark spot's own blue", 100, 100, 200, 0, 0, RGB(255, 255, 255), 0 },
        { "white", 255, 255, 255, 0, 0, RGB(0, 0, 0), 50 },
        { "black", 0, 0, 0, 0, 0, RGB(255, 255, 255), -38 },
        // (255 x 128 / 255) x 1000 / 2550 = 50; (50 - 43) x 100 / 57 = 12; halved 6.
        { "day and night: lit by the display", 255, 255, 255, 0x2, 0, RGB(128, 128, 128), 6 },
        { "day and night showing its night tiles", 255, 255, 255, 0x2 | 0x40, 0x2, RGB(128, 128, 128), 50 },
        { "night tiles need both flags", 255, 255, 255, 0x2, 0x2, RGB(128, 128, 128), 6 },
    };
    for (const SCase& c : aCases) {
        SCOPED_TRACE(c.szName);
        aMaps.push_back(std::make_unique<CLightPlacedBitmap>(OneColourLightMap(c.r, c.g, c.b)));
        area.m_bmLum.SetRes(aMaps.back().get());
        area.m_cOmnara.wAreaFlags = c.wAreaFlags;
        area.m_cOmnara.nDayNight = c.nDayNight;
        pMode->SetLightingColor(c.rgbLighting);
        EXPECT_EQ(area.GetTintColor(p->m_pos, p->m_listType), RGB(c.r, c.g, c.b));
        EXPECT_EQ(p->GetLightLevel(), c.nLevel);
    }
    area.m_bmLum.SetRes(nullptr);
    area.m_cOmnara.wAreaFlags = wAreaFlags;
    area.m_cOmnara.nDayNight = nDayNight;
    pMode->SetLightingColor(rgbLighting);
    bed.StopDisplay();
}

// Bit 0 of the AI flag word keeps a creature from acting, as a conversation or a cut scene does.
TEST(CGameSpriteLightLevelTest, TheAIFlagKeepsACreatureFromActing)
{
    CreatureTestBed bed;
    bed.Build();
    CGameSprite* p = bed.AddCreature(CreatureTestBed::Creature(LIGHT_ANIMATION), CPoint(40, 30));
    ASSERT_NE(p, nullptr);
    const struct {
        DWORD dwFlags;
        BOOL bFree;
    } aCases[] = { { 0, TRUE }, { CGameAIBase::AIFLAG_NOT_FREE, FALSE }, { 0x2, TRUE }, { 0x3, FALSE } };
    for (const auto& c : aCases) {
        p->m_dwAIFlags = c.dwFlags;
        EXPECT_EQ(p->IsFreeToAct(), c.bFree) << c.dwFlags;
    }
    p->m_dwAIFlags = 0;
}

} // namespace
