// Drawing a creature: when it is seen and how (dimmed, translucent, tinted), its mirror images and
// blur copies, the one spell overlay, and the edge arrows of creatures off the screen.
#include <gtest/gtest.h>

#include <vector>

#include "CGameSprite.h"
#include "COmnGame.h"
#include "COmnara.h"
#include "CScreenWorld.h"
#include "CTavrelTessel.h"
#include "CreatureRenderBed.h"

namespace {

struct SPoint {
    LONG x;
    LONG y;
    bool operator==(const SPoint& o) const { return x == o.x && y == o.y; }
};

std::vector<SPoint> DrawPoints(CGameSprite* p)
{
    std::vector<SPoint> a;
    for (const CProbeAnimation::SDraw& d : CreatureRenderBed::Probe(p).m_aDraws) {
        a.push_back({ d.pt.x, d.pt.y });
    }
    return a;
}

void Draw(CreatureRenderBed& bed, CGameSprite* p)
{
    CreatureRenderBed::Probe(p).m_aDraws.clear();
    p->Render(&bed.Area(), &bed.Mode(), 0);
}

} // namespace

// Whether a creature is drawn, and dimmed: by life, the sighting countdown, the fog, the
// participation flags, the invisibility shimmer and the hiding statistics.
TEST(CGameSpriteRenderTest, VisibilityAndDimming)
{
    struct SCase {
        const char* szName;
        BOOL bDead;
        SHORT nCountdown;
        WORD wFog; // the creature's tile
        BYTE nEA;
        BOOL bShimmerInvisible;
        BOOL bFlagClear;
        SHORT nStat; // 150 or 201 set to 1, or 0
        int nDraws;
        BYTE bDimmed;
    };
    const SCase aCases[] = {
        { "dead, countdown 0", TRUE, 0, 0x8001, 2, FALSE, FALSE, 0, 1, 0 },
        { "dead on an explored unseen tile", TRUE, 0, 0x8000, 2, FALSE, FALSE, 0, 1, 1 },
        { "alive, countdown 0", FALSE, 0, 0x8001, 2, FALSE, FALSE, 0, 0, 0 },
        { "alive, countdown 1", FALSE, 1, 0x8001, 2, FALSE, FALSE, 0, 1, 1 },
        { "alive, countdown 7", FALSE, 7, 0x8001, 2, FALSE, FALSE, 0, 1, 1 },
        { "alive, countdown 8", FALSE, 8, 0x8001, 2, FALSE, FALSE, 0, 1, 0 },
        { "unexplored tile", FALSE, 8, 0x0000, 2, FALSE, FALSE, 0, 0, 0 },
        { "invisible with shimmer, EA 16", FALSE, 8, 0x8001, 16, TRUE, FALSE, 0, 0, 0 },
        { "invisible with shimmer, EA 15", FALSE, 8, 0x8001, 15, TRUE, FALSE, 0, 1, 0 },
        { "not active", FALSE, 8, 0x8001, 2, FALSE, TRUE, 0, 0, 0 },
        { "stat 150", FALSE, 8, 0x8001, 2, FALSE, FALSE, 150, 0, 0 },
        { "stat 201", FALSE, 8, 0x8001, 2, FALSE, FALSE, 201, 0, 0 },
    };
    for (const SCase& c : aCases) {
        SCOPED_TRACE(c.szName);
        CreatureRenderBed bed;
        CGameSprite* p = bed.Creature(CPoint(100, 200));
        CDerivedStats* pStats = p->GetActiveStats();
        pStats->m_generalState = (c.bDead ? 0x800 : 0) | (c.bShimmerInvisible ? 0x10 : 0);
        p->m_bInvisibleShimmer = static_cast<BYTE>(c.bShimmerInvisible);
        p->m_typeAI.m_ea = c.nEA;
        p->m_nCountdown = c.nCountdown;
        p->m_bActive = !c.bFlagClear;
        pStats->m_nStat150 = c.nStat == 150 ? 1 : 0;
        pStats->m_nStat201 = c.nStat == 201 ? 1 : 0;
        bed.SetFog(100 / 32, 200 / 32, c.wFog);
        Draw(bed, p);
        const std::vector<CProbeAnimation::SDraw>& a = CreatureRenderBed::Probe(p).m_aDraws;
        ASSERT_EQ(static_cast<int>(a.size()), c.nDraws);
        if (c.nDraws == 1) {
            EXPECT_EQ(a[0].bDimmed, c.bDimmed);
            EXPECT_EQ(a[0].dwFlags & 0x20000, 0x20000u);
        }
    }
}

// A creature in another area, or drawn for another area, draws nothing.
TEST(CGameSpriteRenderTest, OnlyInItsOwnArea)
{
    CreatureRenderBed bed;
    CGameSprite* p = bed.Creature(CPoint(100, 200));
    CGameArea other(1);
    p->Render(&other, &bed.Mode(), 0);
    EXPECT_TRUE(CreatureRenderBed::Probe(p).m_aDraws.empty());
}

// Translucency: the blur's 180 (not with "Faster Blur"), the shimmer's triangle wave of 80 frames,
// stat 60 when larger; the blur copies along half the last step.
TEST(CGameSpriteRenderTest, TranslucencyBlurAndShimmer)
{
    CreatureRenderBed bed;
    CGameSprite* p = bed.Creature(CPoint(100, 200));

    p->m_bBlur = 1;
    Draw(bed, p);
    ASSERT_EQ(DrawPoints(p), (std::vector<SPoint> { { 100, 200 } })) << "standing: one body";
    EXPECT_EQ(CreatureRenderBed::Probe(p).m_aDraws[0].nTranslucency, 180);

    p->m_posOld = CPoint(92, 196);
    Draw(bed, p);
    EXPECT_EQ(DrawPoints(p), (std::vector<SPoint> { { 100, 200 }, { 96, 198 }, { 92, 196 }, { 88, 194 } }));
    // A step of odd length to the left: the halves round toward minus infinity.
    p->m_posOld = CPoint(105, 203);
    Draw(bed, p);
    EXPECT_EQ(DrawPoints(p), (std::vector<SPoint> { { 100, 200 }, { 103, 202 }, { 106, 204 }, { 109, 206 } }));

    bed.Game().m_cOptions.m_bFasterBlur = 1;
    Draw(bed, p);
    EXPECT_EQ(CreatureRenderBed::Probe(p).m_aDraws[0].nTranslucency, 0) << "faster blur";
    p->GetActiveStats()->m_nStat60 = 0x150;
    Draw(bed, p);
    EXPECT_EQ(CreatureRenderBed::Probe(p).m_aDraws[0].nTranslucency, 0x50) << "stat 60, low byte";
    bed.Game().m_cOptions.m_bFasterBlur = 0;
    Draw(bed, p);
    EXPECT_EQ(CreatureRenderBed::Probe(p).m_aDraws[0].nTranslucency, 180) << "the blur's is larger";
    p->m_bBlur = 0;
    p->GetActiveStats()->m_nStat60 = 0;

    p->m_bInvisibleShimmer = 1;
    const struct {
        DWORD nFrame;
        BYTE nTranslucency;
    } aFrames[] = { { 0, 204 }, { 40, 102 }, { 60, 153 }, { 80, 204 }, { 120, 102 } };
    for (const auto& f : aFrames) {
        CreatureRenderBed::SetFrame(f.nFrame);
        Draw(bed, p);
        EXPECT_EQ(CreatureRenderBed::Probe(p).m_aDraws[0].nTranslucency, f.nTranslucency) << "frame " << f.nFrame;
    }
}

// Mirror images: the order behind and in front of the body; an image on an impassable cell or an
// unexplored tile is left out, one on terrain 14 is drawn; on the software path they are opaque.
TEST(CGameSpriteRenderTest, MirrorImages)
{
    const SPoint p0 { 200, 200 };
    auto image = [&](int i) {
        static const LONG dx[8] = { -25, 25, 0, 0, -18, 18, 18, -18 };
        static const LONG dy[8] = { 0, 0, -25, 25, -18, 18, -18, 18 };
        return SPoint { p0.x + dx[i], p0.y + dy[i] };
    };
    {
        CreatureRenderBed bed;
        CGameSprite* p = bed.Creature(CPoint(p0.x, p0.y));
        p->m_nMirrorImages = 3;
        Draw(bed, p);
        EXPECT_EQ(DrawPoints(p), (std::vector<SPoint> { image(2), image(0), image(1), p0 }));
        p->m_nMirrorImages = 8;
        p->m_bBlur = 1;
        Draw(bed, p);
        EXPECT_EQ(DrawPoints(p),
            (std::vector<SPoint> { image(2), image(4), image(6), image(0), image(1), p0, image(7), image(5), image(3) }));
        for (const CProbeAnimation::SDraw& d : CreatureRenderBed::Probe(p).m_aDraws) {
            EXPECT_EQ(d.nTranslucency, (d.pt.x == p0.x && d.pt.y == p0.y) ? 180 : 0);
        }
    }
    {
        CreatureRenderBed bed;
        CGameSprite* p = bed.Creature(CPoint(p0.x, p0.y));
        p->m_nMirrorImages = 3;
        bed.SetTerrain(image(0).x / 16, image(0).y / 12, 0); // impassable
        bed.SetTerrain(image(1).x / 16, image(1).y / 12, 14); // impassable, but terrain 14
        bed.SetFog(image(2).x / 32, image(2).y / 32, 0); // unexplored
        Draw(bed, p);
        EXPECT_EQ(DrawPoints(p), (std::vector<SPoint> { image(1), p0 }));
    }
}

// Tint and flags: the lighting flag where the area is lit, the infravision red where the lit tint
// is dark enough, the time-stop exemptions of the caster, and the dithering.
TEST(CGameSpriteRenderTest, TintLightingInfravisionAndDither)
{
    struct SCase {
        const char* szName;
        COLORREF rgbLight;
        BYTE nInfravision;
        BOOL bInfravisible;
        BOOL bDead;
        COLORREF rgbTint;
        DWORD dwLighting;
    };
    const SCase aCases[] = {
        { "dark, seen by infravision", RGB(90, 90, 190), 1, TRUE, FALSE, RGB(255, 100, 100), 0 },
        { "just dark enough", RGB(100, 100, 200), 1, TRUE, FALSE, RGB(255, 100, 100), 0 },
        { "too light", RGB(120, 110, 100), 1, TRUE, FALSE, RGB(255, 255, 255), 0x10000 },
        { "nobody sees by infravision", RGB(90, 90, 190), 0, TRUE, FALSE, RGB(255, 255, 255), 0x10000 },
        { "cold-blooded", RGB(90, 90, 190), 1, FALSE, FALSE, RGB(255, 255, 255), 0x10000 },
        { "dead", RGB(90, 90, 190), 1, TRUE, TRUE, RGB(255, 255, 255), 0x10000 },
    };
    for (const SCase& c : aCases) {
        SCOPED_TRACE(c.szName);
        CreatureRenderBed bed;
        CGameSprite* p = bed.Creature(CPoint(100, 200));
        bed.Area().m_cOmnara.wAreaFlags = 0x02;
        bed.Mode().m_dwLightingColor = c.rgbLight;
        bed.Area().m_nCreatureCount1 = c.nInfravision;
        CreatureRenderBed::Probe(p).m_bInfravisible = c.bInfravisible;
        p->GetActiveStats()->m_generalState = c.bDead ? 0x800 : 0;
        Draw(bed, p);
        const std::vector<CProbeAnimation::SDraw>& a = CreatureRenderBed::Probe(p).m_aDraws;
        ASSERT_EQ(a.size(), 1u);
        EXPECT_EQ(a[0].rgbTint, c.rgbTint);
        EXPECT_EQ(a[0].dwFlags, 0x20000 | c.dwLighting);
    }

    CreatureRenderBed bed;
    CGameSprite* p = bed.Creature(CPoint(100, 200));
    bed.Area().m_cOmnara.wAreaFlags = 0x42;
    bed.Area().m_cOmnara.nDayNight = 0x02;
    Draw(bed, p);
    EXPECT_EQ(CreatureRenderBed::Probe(p).m_aDraws[0].dwFlags, 0x20000u) << "night tiles at night: no lighting";

    // Time stop: the caster keeps its colours in the grey and the sepia world.
    g_pTavrelTessel->GetObjectGame()->m_nTimeStopGreyTicks = 5;
    g_pTavrelTessel->GetObjectGame()->m_nSepiaTicks = 2;
    Draw(bed, p);
    EXPECT_EQ(CreatureRenderBed::Probe(p).m_aDraws[0].dwFlags, 0x20000u);
    g_pTavrelTessel->GetObjectGame()->m_idTimeStopCaster = p->m_id;
    Draw(bed, p);
    EXPECT_EQ(CreatureRenderBed::Probe(p).m_aDraws[0].dwFlags, 0x21800u);
    g_pTavrelTessel->GetObjectGame()->m_idTimeStopCaster = -1;
    p->GetActiveStats()->m_nStat197 = 1;
    g_pTavrelTessel->GetObjectGame()->m_nSepiaTicks = 0;
    Draw(bed, p);
    EXPECT_EQ(CreatureRenderBed::Probe(p).m_aDraws[0].dwFlags, 0x20800u) << "stat 197";
    g_pTavrelTessel->GetObjectGame()->m_nTimeStopGreyTicks = 0;

    // Dithering: picked, "Always Dither" or paused.
    bed.Game().m_cOptions.m_bAlwaysDither = 0;
    Draw(bed, p);
    EXPECT_EQ(CreatureRenderBed::Probe(p).m_aDraws[0].bDither, 0);
    bed.Area().m_iPicked = p->m_id;
    Draw(bed, p);
    EXPECT_EQ(CreatureRenderBed::Probe(p).m_aDraws[0].bDither, 1);
    bed.Area().m_iPicked = -1;
    g_pTavrelTessel->GetScreenWorld()->m_bPaused = 1;
    Draw(bed, p);
    EXPECT_EQ(CreatureRenderBed::Probe(p).m_aDraws[0].bDither, 1);
    g_pTavrelTessel->GetScreenWorld()->m_bPaused = 0;
}

// Of the spell overlays only the first active one in the order sanctuary, minor globe, shield,
// entangle, web is drawn; the ground overlay is drawn beneath the body besides.
TEST(CGameSpriteRenderTest, OneSpellOverlay)
{
    CreatureRenderBed bed;
    CGameSprite* p = bed.Creature(CPoint(100, 200));
    struct SCase {
        std::vector<INT> aActive;
        INT nDrawn;
    };
    const SCase aCases[] = {
        { {}, -1 },
        { { 0, 2 }, 0 }, // "Sanctry" and "MinorGlb"
        { { 1, 2, 3 }, 2 },
        { { 1, 3 }, 3 },
        { { 1, 5 }, 1 },
        { { 4, 5 }, 5 },
        { { 4 }, -1 },
    };
    for (const SCase& c : aCases) {
        for (auto& overlay : p->m_overlays) {
            overlay.m_bActive = 0;
        }
        for (INT i : c.aActive) {
            p->m_overlays[i].m_bActive = 1;
        }
        EXPECT_EQ(p->GetDrawnSpellOverlay(), c.nDrawn);
    }
}

// The locator arrow of a creature off the screen: which arrow and where, by the side of the view it
// lies on; nothing while its bounds meet the view.
TEST(CGameSpriteRenderTest, LocatorArrowPlaces)
{
    CreatureRenderBed bed;
    bed.Area().m_cOmnara.rViewPort = CRect(10, 20, 410, 320);
    bed.Area().m_cOmnara.nCurrentX = 1000;
    bed.Area().m_cOmnara.nCurrentY = 500;
    CGameSprite* p = bed.Creature(CPoint(0, 0));
    struct SCase {
        LONG x, y;
        BOOL bShown;
        WORD nSequence;
        LONG ax, ay;
    };
    // View: x 1000..1400, y 500..800 in the area; frames reach 10 left, 10 right, 35 up, 5 down.
    const SCase aCases[] = {
        { 900, 400, TRUE, 3, 10, 20 }, // left of and above: the top-left corner
        { 1200, 400, TRUE, 2, 210, 20 }, // above
        { 1500, 400, TRUE, 1, 409, 20 }, // right of and above
        { 900, 600, TRUE, 4, 10, 120 }, // left
        { 1500, 600, TRUE, 0, 409, 120 }, // right
        { 900, 900, TRUE, 5, 10, 319 }, // left of and below
        { 1200, 900, TRUE, 6, 210, 319 }, // below
        { 1500, 900, TRUE, 7, 409, 319 }, // right of and below
        { 1200, 600, FALSE, 0, 0, 0 }, // on screen
        { 995, 600, FALSE, 0, 0, 0 }, // its frame reaches into the view
    };
    for (const SCase& c : aCases) {
        SCOPED_TRACE(testing::Message() << c.x << ", " << c.y);
        p->m_pos = CPoint(c.x, c.y);
        WORD nSequence = 0xFFFF;
        CPoint anchor(-1, -1);
        ASSERT_EQ(p->GetLocatorArrowPlace(&bed.Area(), nSequence, anchor), c.bShown);
        if (c.bShown) {
            EXPECT_EQ(nSequence, c.nSequence);
            EXPECT_EQ(anchor, CPoint(c.ax, c.ay));
        }
    }
}

// The arrows drawn: the locator arrow for a creature whose locator ticks run (even one hidden by
// the fog), and the party arrow by the locator feedback level.
TEST(CGameSpriteRenderTest, LocatorAndPartyArrows)
{
    CreatureRenderBed bed;
    CVidCell& arrows = bed.Game().m_vcLocator;
    CGameSprite* p = bed.Creature(CPoint(900, 200)); // right of the view
    auto drawn = [&](auto fn) {
        arrows.m_nCurrentSequence = 99;
        fn();
        return arrows.m_nCurrentSequence != 99;
    };

    bed.SetFog(900 / 32, 200 / 32, 0);
    p->m_nLocatorTicks = 0;
    EXPECT_FALSE(drawn([&] { p->Render(&bed.Area(), &bed.Mode(), 0); }));
    p->m_nLocatorTicks = 5;
    p->m_markerSelection.m_rgbColor = 0x123456;
    EXPECT_TRUE(drawn([&] { p->Render(&bed.Area(), &bed.Mode(), 0); })) << "unexplored, but the arrow shows";
    EXPECT_EQ(arrows.m_nCurrentSequence, 0);
    EXPECT_EQ(arrows.GetTintColor(), 0x123456u);
    p->m_bDamageFlash = TRUE;
    p->m_nDamageFlashTicks = 3;
    p->m_rgbDamageFlash = 0x0000FF;
    EXPECT_TRUE(drawn([&] { p->Render(&bed.Area(), &bed.Mode(), 0); }));
    EXPECT_EQ(arrows.GetTintColor(), 0x0000FFu) << "the flash colour";
    p->GetActiveStats()->m_nStat150 = 1;
    EXPECT_FALSE(drawn([&] { p->Render(&bed.Area(), &bed.Mode(), 0); }));
    p->GetActiveStats()->m_nStat150 = 0;
    p->m_nLocatorTicks = 0;

    // The party arrow.
    bed.Game().m_characterPortraits[0] = p->m_id;
    struct SCase {
        DWORD nLevel;
        BOOL bFlash;
        DWORD nFrame;
        BOOL bPicked;
        BOOL bShown;
    };
    const SCase aCases[] = {
        { 1, TRUE, 10, TRUE, FALSE },
        { 2, FALSE, 10, FALSE, FALSE },
        { 2, TRUE, 9, FALSE, FALSE },
        { 2, TRUE, 10, FALSE, TRUE },
        { 2, TRUE, 19, FALSE, TRUE },
        { 2, FALSE, 10, TRUE, FALSE },
        { 3, FALSE, 0, TRUE, TRUE },
        { 3, TRUE, 39, FALSE, TRUE },
        { 3, TRUE, 29, FALSE, FALSE },
        { 3, FALSE, 0, FALSE, FALSE },
        { 4, FALSE, 0, FALSE, TRUE },
        { 6, FALSE, 0, FALSE, TRUE },
        { 7, FALSE, 0, FALSE, FALSE },
    };
    for (const SCase& c : aCases) {
        SCOPED_TRACE(testing::Message() << "level " << c.nLevel << " frame " << c.nFrame);
        bed.Game().m_cOptions.m_nLocatorFeedbackLevel = c.nLevel;
        p->m_bDamageFlash = c.bFlash;
        p->m_nDamageFlashTicks = c.bFlash ? 5 : 0;
        CreatureRenderBed::SetFrame(c.nFrame);
        bed.Area().m_iPicked = c.bPicked ? p->m_id : -1;
        EXPECT_EQ(drawn([&] { p->DrawPartyArrow(&bed.Area(), &bed.Mode(), 0); }), c.bShown);
    }
    bed.Game().m_characterPortraits[0] = -1;
    bed.Game().m_cOptions.m_nLocatorFeedbackLevel = 4;
    EXPECT_FALSE(drawn([&] { p->DrawPartyArrow(&bed.Area(), &bed.Mode(), 0); })) << "not a party member";
}
