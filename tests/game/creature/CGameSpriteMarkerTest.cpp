// The creatures' markers: the per-tick colour, hiding and the reticle, which markers each feedback
// level draws, and the area's object marker that draws them.
#include <gtest/gtest.h>

#include <vector>

#include "CFrameWait.h"
#include "CGameObjectArray.h"
#include "CGameSprite.h"
#include "CGameSpriteMarker.h"
#include "CObjectMarker.h"
#include "COmnGame.h"
#include "COmnara.h"
#include "CScreenWorld.h"
#include "CTavrelTessel.h"
#include "CreatureRenderBed.h"

namespace {

// A living creature of allegiance ea, not selected, nothing running.
CGameSprite* GameSpriteMarkerCreature(CreatureRenderBed& bed, BYTE ea, const CPoint& pt = CPoint(100, 200))
{
    CGameSprite* p = bed.Creature(pt);
    // The allegiance goes into both the current and the original object type, so code reading
    // either one sees the same creature.
    p->m_typeAI.m_ea = ea;
    p->m_typeAIOriginal.m_ea = ea;
    return p;
}

} // namespace

// Update's colour by allegiance and state, then the time-stop grey and sepia, then the picked
// pulse.
TEST(CGameSpriteMarkerTest, UpdateColour)
{
    // One creature state and the marker colour Update must give it. nNoControl, nBrightness and
    // dwState end up in the no-control ticks, the video mode's gamma correction and the active
    // stats' general state.
    struct SCase {
        const char* szName;
        BYTE ea;
        BOOL bSelected;
        LONG nNoControl;
        BYTE nBrightness;
        DWORD dwState;
        BOOL bPanicking;
        BOOL bBerserk;
        // Colours written as plain hex have red in the low byte: 0x2000FF is red 255, green 0,
        // blue 32, and 0x00FFFF is yellow.
        DWORD rgb;
    };
    // The rows pin down which rule wins. Selection does not change EA 28, lost control overrides
    // the green of an own creature, and panic overrides both the neutral and the hostile colour.
    // Panic counts from either the flag or state bit 0x4, while berserk needs state bit 0x2 and
    // the active flag together. EA 199 to 203 are tested one by one because neighbouring values
    // differ.
    const SCase aCases[] = {
        { "EA 29", 29, FALSE, 0, 0, 0, FALSE, FALSE, 0xFFFF40 },
        { "EA 28", 28, TRUE, 0, 0, 0, FALSE, FALSE, 0x2000FF },
        { "selected party member", 2, TRUE, 0, 0, 0, FALSE, FALSE, 0x00FA00 },
        { "unselected, ours, brightness 0", 2, FALSE, 0, 0, 0, FALSE, FALSE, RGB(0, 128, 0) },
        { "unselected, ours, brightness 3", 2, FALSE, 0, 3, 0, FALSE, FALSE, RGB(0, 107, 0) },
        { "unselected, no control", 2, FALSE, 10, 0, 0, FALSE, FALSE, 0xC66473 },
        { "EA 253", 253, FALSE, 0, 0, 0, FALSE, FALSE, 0xC66473 },
        { "EA 31", 31, FALSE, 0, 0, 0, FALSE, FALSE, 0xFFFF40 },
        { "EA 199", 199, FALSE, 0, 0, 0, FALSE, FALSE, 0xFFFF40 },
        { "EA 200", 200, FALSE, 0, 0, 0, FALSE, FALSE, 0x2000FF },
        { "EA 201", 201, FALSE, 0, 0, 0, FALSE, FALSE, 0x008000 },
        { "EA 202", 202, FALSE, 0, 0, 0, FALSE, FALSE, 0xFFFF40 },
        { "EA 203", 203, FALSE, 0, 0, 0, FALSE, FALSE, 0x2000FF },
        { "EA 255", 255, FALSE, 0, 0, 0, FALSE, FALSE, 0x2000FF },
        { "panicking, EA 29", 29, FALSE, 0, 0, 0, TRUE, FALSE, 0x00FFFF },
        { "panic state bit, hostile", 255, FALSE, 0, 0, 0x4, FALSE, FALSE, 0x00FFFF },
        { "berserk", 2, TRUE, 0, 0, 0x2, FALSE, TRUE, 0x00FFFF },
        { "berserk bit, behaviour off", 2, TRUE, 0, 0, 0x2, FALSE, FALSE, 0x00FA00 },
    };
    for (const SCase& c : aCases) {
        SCOPED_TRACE(c.szName);
        // A fresh bed for each row keeps the gamma setting and creature flags of one row out of
        // the next.
        CreatureRenderBed bed;
        CGameSprite* p = GameSpriteMarkerCreature(bed, c.ea);
        p->m_bSelected = c.bSelected;
        p->m_nNoControlTicks = c.nNoControl;
        p->GetActiveStats()->m_generalState = c.dwState;
        p->m_bPanicking = c.bPanicking;
        p->m_bBerserkActive = c.bBerserk;
        bed.Mode().m_nGammaCorrection = c.nBrightness;
        p->m_markerSelection.Update(p);
        EXPECT_EQ(p->m_markerSelection.m_rgbColor, c.rgb);
        // No row has a talking creature, so a colour change alone must not start the pulse.
        EXPECT_EQ(p->m_markerSelection.m_bPulse, 0);
    }

    // From here one creature is carried through all the steps, so each step has to undo its own
    // state before the next. It is selected, which makes 0x00FA00 the colour to fall back to.
    CreatureRenderBed bed;
    CGameSprite* p = GameSpriteMarkerCreature(bed, 2);
    CGameSpriteMarker& m = p->m_markerSelection;
    p->m_bSelected = TRUE;
    // Time stop: grey, else sepia, except for the caster.
    g_pTavrelTessel->GetObjectGame()->m_nTimeStopGreyTicks = 3;
    m.Update(p);
    EXPECT_EQ(m.m_rgbColor, RGB(62, 62, 62));
    // The grey ticks must be back at 0 before sepia can show, since grey is taken first.
    g_pTavrelTessel->GetObjectGame()->m_nTimeStopGreyTicks = 0;
    g_pTavrelTessel->GetObjectGame()->m_nSepiaTicks = 2;
    m.Update(p);
    EXPECT_EQ(m.m_rgbColor, RGB(83, 62, 30));
    // The sepia ticks are still 2 here, so the return to the selection green comes from the
    // caster's exemption and not from the effect running out.
    g_pTavrelTessel->GetObjectGame()->m_idTimeStopCaster = p->m_id;
    m.Update(p);
    EXPECT_EQ(m.m_rgbColor, 0x00FA00u);
    g_pTavrelTessel->GetObjectGame()->m_idTimeStopCaster = -1;
    g_pTavrelTessel->GetObjectGame()->m_nSepiaTicks = 0;

    // The picked pulse over 20 frames.
    bed.Area().m_iPicked = p->m_id;
    // Starting from RGB(0, 250, 0), the values fit four stretches of five frames: black up to the
    // base colour, on towards white, back to the base, and down to black. Frame 3 gives 250 x 3 /
    // 5 = 150. Frame 7 is two fifths of the way to white: 255 x 2 / 5 = 102 and 250 + 5 x 2 / 5 =
    // 252. Frame 17 is three frames from the end, so it matches frame 3, and frame 25 counts as
    // frame 5, the full base colour.
    const struct {
        DWORD nFrame;
        DWORD rgb;
    } aPulse[] = { { 3, RGB(0, 150, 0) }, { 7, RGB(102, 252, 102) }, { 12, RGB(153, 253, 153) },
        { 17, RGB(0, 150, 0) }, { 20, RGB(0, 0, 0) }, { 25, RGB(0, 250, 0) } };
    for (const auto& f : aPulse) {
        CreatureRenderBed::SetFrame(f.nFrame);
        m.Update(p);
        EXPECT_EQ(m.m_rgbColor, f.rgb) << "frame " << f.nFrame;
    }
    bed.Area().m_iPicked = -1;
    // The picked id is cleared first, so only the target id can cause the pulse now.
    bed.Area().m_iPickedTarget = p->m_id;
    CreatureRenderBed::SetFrame(3);
    m.Update(p);
    EXPECT_EQ(m.m_rgbColor, RGB(0, 150, 0)) << "the picked target pulses too";
    bed.Area().m_iPickedTarget = -1;

    // Talking: white and pulsing, the portrait redrawn now and for two more ticks after.
    p->m_nTalkingTicks = 5;
    // The show ticks are set to 2 to watch Update count them down once a call, independently of
    // talking.
    m.m_nShowTicks = 2;
    m.Update(p);
    EXPECT_EQ(m.m_rgbColor, 0xFFFFFFu);
    EXPECT_EQ(m.m_bPulse, 1);
    EXPECT_EQ(p->m_nPortraitRedrawTicks, 2);
    EXPECT_EQ(m.m_nShowTicks, 1);
    // With talking over, the redraw count is no longer set back to 2 and runs down by one with
    // each Update.
    p->m_nTalkingTicks = 0;
    m.Update(p);
    EXPECT_EQ(m.m_bPulse, 0);
    EXPECT_EQ(p->m_nPortraitRedrawTicks, 1);
    EXPECT_EQ(m.m_nShowTicks, 0);
    // The first of these calls takes the redraw count from 1 to 0; the second shows that neither
    // counter goes below 0.
    m.Update(p);
    m.Update(p);
    EXPECT_EQ(p->m_nPortraitRedrawTicks, 0);
    EXPECT_EQ(m.m_nShowTicks, 0) << "stops at 0";

    // Centred in the view in input mode 0x182: white too.
    bed.Game().m_gameSave.m_mode = 0x182;
    // Measured from the centre at (320, 240), 15 across and 11 up still counts as centred, while
    // 16 across, tried next, does not.
    p->m_pos = CPoint(320 + 15, 240 - 11);
    m.Update(p);
    EXPECT_EQ(m.m_rgbColor, 0xFFFFFFu);
    p->m_pos = CPoint(320 + 16, 240);
    m.Update(p);
    EXPECT_EQ(m.m_rgbColor, 0x00FA00u);
    bed.Game().m_gameSave.m_mode = 0xFFFFFFFFu;
}

// Hiding nests; the reticle's phase; the geometry of the reticle and of the pulsing ellipse.
TEST(CGameSpriteMarkerTest, HidingPhaseAndShapes)
{
    CGameSpriteMarker m;
    EXPECT_EQ(m.m_bVisible, 1);
    // The argument is the wanted visibility, not a hide flag: 0 hides and 1 shows. The return
    // value is the visibility after the call, so it stays 0 until every hide has been matched by a
    // show.
    EXPECT_EQ(m.SetHidden(0), 0);
    EXPECT_EQ(m.SetHidden(0), 0);
    EXPECT_EQ(m.SetHidden(1), 0) << "two hides need two shows";
    EXPECT_EQ(m.SetHidden(1), 1);
    EXPECT_EQ(m.m_nHideCount, 0);

    // The phase rises by one every two frames to 4 and then falls again: frame 6 gives 3, and so
    // does frame 10.
    std::vector<SHORT> aPhases;
    for (DWORD f = 0; f < 16; f++) {
        aPhases.push_back(CGameSpriteMarker::Phase(f));
    }
    EXPECT_EQ(aPhases, (std::vector<SHORT> { 0, 0, 1, 1, 2, 2, 3, 3, 4, 4, 3, 3, 2, 2, 1, 1 }));

    CreatureRenderBed bed;
    COmnara& view = bed.Area().m_cOmnara;
    // The viewport's corner and the scroll position are all different and not zero, so a mixed-up
    // or dropped offset shows. The point (150, 90) lands at 150 - 100 + 5 = 55 and 90 - 50 + 7 =
    // 47.
    view.rViewPort = CRect(5, 7, 405, 307);
    view.nCurrentX = 100;
    view.nCurrentY = 50;
    const CPoint pt(150, 90);
    m.m_rgbColor = 0x123456;
    CreatureRenderBed::SetFrame(6); // phase 3
    m.Draw(&bed.Mode(), 0, &view, &pt, 16, 12);
    // This has to be an ASSERT, because the lines below read element 0.
    ASSERT_EQ(bed.Mode().m_aEllipses.size(), 1u);
    EXPECT_EQ(bed.Mode().m_aEllipses[0].ptCentre.x, 55);
    EXPECT_EQ(bed.Mode().m_aEllipses[0].ptCentre.y, 47);
    EXPECT_EQ(bed.Mode().m_aEllipses[0].axes.cx, 16);
    EXPECT_EQ(bed.Mode().m_aEllipses[0].axes.cy, 12);
    EXPECT_EQ(CRect(bed.Mode().m_aEllipses[0].rClip), view.rViewPort);
    EXPECT_EQ(bed.Mode().m_aEllipses[0].rgb, 0x123456u);
    m.m_bPulse = 1;
    m.Draw(&bed.Mode(), 0, &view, &pt, 16, 12);
    // The pulse widens the ellipse by the phase, 16 + 3 = 19, and heightens it by three quarters
    // of that rounded down, 12 + 2 = 14.
    EXPECT_EQ(bed.Mode().m_aEllipses[1].axes.cx, 19);
    EXPECT_EQ(bed.Mode().m_aEllipses[1].axes.cy, 14);

    struct SCase {
        LONG rx, ry;
        SHORT innerX, innerY;
    };
    // Two sizes show that the inner radii follow the outer ones, each 2 smaller, while the trims
    // stay at 4 and 2.
    for (const SCase& c : { SCase { 16, 12, 14, 10 }, SCase { 12, 9, 10, 7 } }) {
        bed.Mode().Clear();
        // A hidden marker still draws: it becomes a reticle in place of the ellipse.
        m.SetHidden(0);
        m.Draw(&bed.Mode(), 0, &view, &pt, c.rx, c.ry);
        // This show matches the hide above. Without it the hide count would grow with each round
        // and the ellipse drawn after the loop would be a reticle.
        m.SetHidden(1);
        ASSERT_EQ(bed.Mode().m_aReticles.size(), 1u);
        const CVidMode::RECTICLEDESC& d = bed.Mode().m_aReticles[0].desc;
        EXPECT_EQ(d.x, 55);
        EXPECT_EQ(d.y, 47);
        // The pulse flag is still set from above, yet the axes are the plain radii: in a reticle
        // the phase goes into the offsets, 3 and 2, and not into the size.
        EXPECT_EQ(d.xAxis, c.rx);
        EXPECT_EQ(d.yAxis, c.ry);
        EXPECT_EQ(d.xTick, c.innerX);
        EXPECT_EQ(d.yTick, c.innerY);
        EXPECT_EQ(d.xOffset, 3);
        EXPECT_EQ(d.yOffset, 2);
        EXPECT_EQ(d.xTrim, 4);
        EXPECT_EQ(d.yTrim, 2);
    }

    // The colour goes through the mode's fade and corrections.
    bed.Mode().Clear();
    bed.Mode().m_nFade = CVidMode::FADE_MAXIMUM / 2;
    m.m_rgbColor = RGB(200, 100, 50);
    m.m_bPulse = 0;
    m.Draw(&bed.Mode(), 0, &view, &pt, 16, 12);
    EXPECT_EQ(bed.Mode().m_aEllipses[0].rgb, bed.Mode().ApplyFadeAmount(RGB(200, 100, 50)));
    // If the fade left the colour unchanged, the comparison above would pass even for a marker
    // that skipped it, so this line makes sure the fade does something.
    EXPECT_NE(bed.Mode().m_aEllipses[0].rgb, RGB(200, 100, 50));
}

// Which markers each feedback level draws for a creature that is selected, picked, talking or
// flashed; the picked target's circle is a reticle for that frame only.
TEST(CGameSpriteMarkerTest, FeedbackLevels)
{
    // The one reason each row gives for drawing markers. ALONE is a party creature with no reason
    // at all, and HOSTILE is the same for a creature of EA 255.
    enum Who { SELECTED, PICKED, TALKING, FLASHED, ALONE, HOSTILE, SHOWN };
    struct SCase {
        DWORD nLevel;
        Who who;
        // bCircle expects the ellipse around the creature, bTarget the reticle at the point it is
        // heading for.
        BOOL bCircle;
        BOOL bTarget;
    };
    // Each step up lets more through. At level 1 a selected creature gets nothing, from level 2 it
    // gets both markers, from level 3 an idle party creature gets its circle, and from level 5 a
    // hostile one does too. Talking and flashing bring the circle without the target. Show ticks
    // at level 1 do the reverse, bringing the target without the circle.
    const SCase aCases[] = {
        { 1, SELECTED, FALSE, FALSE },
        { 1, PICKED, TRUE, TRUE },
        { 1, TALKING, TRUE, FALSE },
        { 1, FLASHED, TRUE, FALSE },
        { 1, SHOWN, FALSE, TRUE },
        { 2, SELECTED, TRUE, TRUE },
        { 2, PICKED, TRUE, TRUE },
        { 2, TALKING, TRUE, FALSE },
        { 2, ALONE, FALSE, FALSE },
        { 2, SHOWN, TRUE, TRUE },
        { 3, ALONE, TRUE, FALSE },
        { 3, SELECTED, TRUE, TRUE },
        { 3, HOSTILE, FALSE, FALSE },
        { 4, ALONE, TRUE, FALSE },
        { 4, TALKING, TRUE, FALSE },
        { 4, HOSTILE, FALSE, FALSE },
        { 5, HOSTILE, TRUE, FALSE },
        { 5, SELECTED, TRUE, TRUE },
        { 6, HOSTILE, TRUE, FALSE },
        { 6, PICKED, TRUE, TRUE },
    };
    for (const SCase& c : aCases) {
        SCOPED_TRACE(testing::Message() << "level " << c.nLevel << " case " << c.who);
        CreatureRenderBed bed;
        CGameSprite* p = GameSpriteMarkerCreature(bed, c.who == HOSTILE ? 255 : 2);
        // Every row has a target point, so a missing reticle is the level's decision and not the
        // lack of a destination.
        p->m_ptTarget.SetPoint(CPoint(300, 300));
        p->m_bSelected = c.who == SELECTED;
        if (c.who == PICKED) {
            bed.Area().m_iPicked = p->m_id;
        }
        p->m_nTalkingTicks = c.who == TALKING ? 10 : 0;
        p->m_markerSelection.m_nFlashTicks = c.who == FLASHED ? 10 : 0;
        p->m_markerSelection.m_nShowTicks = c.who == SHOWN ? 10 : 0;
        p->m_bControllable = c.who != HOSTILE; // a hostile creature is no party member
        bed.Game().m_cOptions.m_guiFeedBackLevel = c.nLevel;
        p->RenderMarkers(&bed.Mode(), 0);
        // The circle is the ellipse at the creature; the target marker the reticle at the target.
        EXPECT_EQ(bed.Mode().m_aEllipses.size(), c.bCircle ? 1u : 0u);
        EXPECT_EQ(bed.Mode().m_aReticles.size(), c.bTarget ? 1u : 0u);
        if (c.bTarget) {
            // The target marker is 12 by 9, smaller than the creature's own 16 by 12 circle, which
            // tells the two reticles apart in the check after the loop.
            EXPECT_EQ(bed.Mode().m_aReticles[0].desc.xAxis, 12);
            EXPECT_EQ(bed.Mode().m_aReticles[0].desc.yAxis, 9);
        }
    }

    CreatureRenderBed bed;
    CGameSprite* p = GameSpriteMarkerCreature(bed, 2);
    bed.Game().m_cOptions.m_guiFeedBackLevel = 6;
    bed.Area().m_iPickedTarget = p->m_id;
    p->RenderMarkers(&bed.Mode(), 0);
    ASSERT_EQ(bed.Mode().m_aReticles.size(), 1u) << "the picked target's circle: a reticle";
    EXPECT_EQ(bed.Mode().m_aReticles[0].desc.xAxis, 16);
    EXPECT_EQ(bed.Mode().m_aReticles[0].desc.yAxis, 12);
    // Hides are counted, so a hide left unmatched by RenderMarkers would turn the circle into a
    // reticle in later frames as well.
    EXPECT_EQ(p->m_markerSelection.m_bVisible, 1) << "for that frame only";
    bed.Area().m_iPickedTarget = -1;

    // No markers for the dead (by the kept header), stat 169, an unexplored tile, the invisible.
    bed.Mode().Clear();
    // Death is set in the base stats and not in the active ones, because the kept header is what
    // has to stop the markers.
    p->m_baseStats.m_generalState = 0x800;
    p->RenderMarkers(&bed.Mode(), 0);
    p->m_baseStats.m_generalState = 0;
    p->GetActiveStats()->m_nStat169 = 1;
    p->RenderMarkers(&bed.Mode(), 0);
    p->GetActiveStats()->m_nStat169 = 0;
    // Fog is kept in tiles of 32 pixels, so the creature at (100, 200) stands on tile (3, 6).
    bed.SetFog(100 / 32, 200 / 32, 0);
    p->RenderMarkers(&bed.Mode(), 0);
    // One check covers the three calls above: a circle drawn by any of them would still be in the
    // list. Each condition is undone before the next, so each has to stop the markers alone.
    EXPECT_TRUE(bed.Mode().m_aEllipses.empty());
    bed.SetFog(100 / 32, 200 / 32, 0x8000);
    p->RenderMarkers(&bed.Mode(), 0);
    EXPECT_EQ(bed.Mode().m_aEllipses.size(), 1u) << "explored is enough";
    // The pause display raises every level to 6.
    bed.Mode().Clear();
    bed.Game().m_cOptions.m_guiFeedBackLevel = 1;
    // At level 1 this creature has no reason for a circle, which gives the baseline for the paused
    // call below.
    p->RenderMarkers(&bed.Mode(), 0);
    EXPECT_TRUE(bed.Mode().m_aEllipses.empty());
    g_pTavrelTessel->GetScreenWorld()->m_bPaused = 1;
    g_pTavrelTessel->GetScreenWorld()->m_bPlayerPaused = 1;
    p->RenderMarkers(&bed.Mode(), 0);
    EXPECT_EQ(bed.Mode().m_aEllipses.size(), 1u);
    // The pause flags are reached through the global tessel, so they are cleared by hand at the
    // end.
    g_pTavrelTessel->GetScreenWorld()->m_bPaused = 0;
    g_pTavrelTessel->GetScreenWorld()->m_bPlayerPaused = 0;
}

// The object marker: registration with its area, the list of marked ids, and drawing the markers
// of the listed creatures that take part and are seen, skipping ids that no longer resolve.
TEST(CGameSpriteMarkerTest, ObjectMarker)
{
    CreatureRenderBed bed;
    bed.Game().m_cOptions.m_guiFeedBackLevel = 6;
    // The marker is created on the heap because RemoveFromArea deletes it; the test must not
    // delete it itself.
    CObjectMarker* pMarker = new CObjectMarker();
    EXPECT_EQ(pMarker->GetObjectType(), CGameObject::TYPE_OBJECT_MARKER);
    pMarker->AddToArea(&bed.Area(), CPoint(-1, -1), 0, CGameObject::LIST_BACK);
    ASSERT_NE(pMarker->m_id, CGameObjectArray::INVALID_INDEX);
    EXPECT_EQ(pMarker->m_pArea, &bed.Area());
    // Starting at 0 makes it visible that CanSaveGame itself writes -1 for no error.
    STRREF strError = 0;
    EXPECT_TRUE(pMarker->CanSaveGame(&strError, FALSE));
    EXPECT_EQ(strError, static_cast<STRREF>(-1));
    EXPECT_TRUE(pMarker->CompressTime(100000));

    CGameSprite* a = GameSpriteMarkerCreature(bed, 2, CPoint(100, 100));
    CGameSprite* b = GameSpriteMarkerCreature(bed, 2, CPoint(200, 100));
    CGameSprite* c = GameSpriteMarkerCreature(bed, 2, CPoint(300, 100));
    CGameSprite* d = GameSpriteMarkerCreature(bed, 2, CPoint(400, 100));
    b->m_nCountdown = 0; // not seen
    c->m_bEnabled = FALSE; // not taking part
    // An id that belongs to no object, placed between real ones to show that a failed lookup does
    // not end the drawing.
    const LONG gone = 0x7FFF1234;
    for (LONG id : { a->m_id, gone, b->m_id, c->m_id, d->m_id }) {
        pMarker->AddMarkedId(id);
    }
    pMarker->Render(&bed.Area(), &bed.Mode(), 0);
    // Only a and d are left, drawn in list order at x 100 and 400.
    ASSERT_EQ(bed.Mode().m_aEllipses.size(), 2u);
    EXPECT_EQ(bed.Mode().m_aEllipses[0].ptCentre.x, 100);
    EXPECT_EQ(bed.Mode().m_aEllipses[1].ptCentre.x, 400);
    EXPECT_EQ(pMarker->GetMarkedIds(), (std::vector<LONG> { a->m_id, gone, b->m_id, c->m_id, d->m_id }))
        << "ids that no longer resolve stay";

    // The result tells whether the id was listed, so removing it a second time gives FALSE.
    EXPECT_TRUE(pMarker->RemoveMarkedId(gone));
    EXPECT_FALSE(pMarker->RemoveMarkedId(gone));
    EXPECT_TRUE(pMarker->IsMarked(d->m_id));
    pMarker->RemoveMarkedId(d->m_id);
    EXPECT_FALSE(pMarker->IsMarked(d->m_id));

    // The id is copied first, since the marker no longer exists after the next line.
    const LONG idMarker = pMarker->m_id;
    pMarker->RemoveFromArea(); // deletes it
    CGameObject* pObject = nullptr;
    EXPECT_NE(bed.Game().m_cObjectArray.GetShare(idMarker, CGameObjectArray::THREAD_ASYNCH, &pObject, INFINITE),
        CGameObjectArray::SUCCESS);
}

// While the game loop waits for a frame (it may hold a creature meanwhile: an area load waits with
// the traveller held), the frame does not wait for a creature the game loop holds: the held
// creature's markers are left out of that frame only, and the creature stays listed.
TEST(CGameSpriteMarkerTest, ObjectMarkerLeavesOutACreatureTheGameLoopHolds)
{
    CreatureRenderBed bed;
    bed.Game().m_cOptions.m_guiFeedBackLevel = 6;
    CObjectMarker* pMarker = new CObjectMarker();
    pMarker->AddToArea(&bed.Area(), CPoint(-1, -1), 0, CGameObject::LIST_BACK);
    ASSERT_NE(pMarker->m_id, CGameObjectArray::INVALID_INDEX);
    CGameSprite* a = GameSpriteMarkerCreature(bed, 2, CPoint(100, 100));
    CGameSprite* b = GameSpriteMarkerCreature(bed, 2, CPoint(200, 100));
    pMarker->AddMarkedId(a->m_id);
    pMarker->AddMarkedId(b->m_id);
    CGameObjectArray& objects = bed.Game().m_cObjectArray;
    // The wait lasts as long as this object, so it covers every Render below.
    const CFrameWait::CScope waiting;
    struct SFrame {
        const char* szWhat;
        // The creatures the game loop holds during this frame, and after them the x positions of
        // the circles that must still be drawn.
        std::vector<CGameSprite*> aHeld;
        std::vector<LONG> aDrawnX;
    } aFrames[] = {
        { "nothing held", {}, { 100, 200 } },
        { "the first held", { a }, { 200 } },
        { "both held", { a, b }, {} },
        { "the second held", { b }, { 100 } },
        { "both free again", {}, { 100, 200 } },
    };
    for (const SFrame& f : aFrames) {
        SCOPED_TRACE(f.szWhat);
        for (CGameSprite* p : f.aHeld) {
            CGameObject* pHeld = nullptr;
            // The test plays the game loop here by taking a deny lock on the creature. The release
            // comes only after Render returns, so a Render that waited for the creature would hold
            // up its own release.
            ASSERT_EQ(objects.GetDeny(p->m_id, CGameObjectArray::THREAD_ASYNCH, &pHeld, INFINITE),
                CGameObjectArray::SUCCESS);
        }
        bed.Mode().m_aEllipses.clear();
        pMarker->Render(&bed.Area(), &bed.Mode(), 0);
        for (CGameSprite* p : f.aHeld) {
            objects.ReleaseDeny(p->m_id, CGameObjectArray::THREAD_ASYNCH, INFINITE);
        }
        std::vector<LONG> aDrawnX;
        for (const auto& e : bed.Mode().m_aEllipses) {
            aDrawnX.push_back(e.ptCentre.x);
        }
        EXPECT_EQ(aDrawnX, f.aDrawnX);
        // The list is the same after each frame, which is why a creature reappears as soon as it
        // is free.
        EXPECT_EQ(pMarker->GetMarkedIds(), (std::vector<LONG> { a->m_id, b->m_id }));
    }
    pMarker->RemoveFromArea();
}
