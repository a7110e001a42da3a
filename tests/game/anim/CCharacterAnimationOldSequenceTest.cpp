// CCharacterAnimationOld: what each sequence shows in every layer (pair, row, column, start frame,
// hidden layers), facings with and without mirroring, the random starts of pause and ready, and
// the frame steps over the layers.
#include "CCharacterAnimationOld.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "ErrLogCapture.h"
#include "OldDollTestSuite.h"

namespace OldDollTest {

namespace {

// Equipment of a row: sword, shield, helmet, one-handed launcher, two-handed axe.
enum : int { EQ_SWORD = 1, EQ_SHIELD = 2, EQ_HELMET = 4, EQ_LAUNCHER = 8, EQ_AXE = 16 };
constexpr int EQ_ALL = EQ_SWORD | EQ_SHIELD | EQ_HELMET;


void Equip(CCharacterAnimationOld& a, int nEquip)
{
    if (nEquip & EQ_SHIELD) {
        a.EquipShield("S1", kColours);
    }
    if (nEquip & EQ_HELMET) {
        a.EquipHelmet("H1", kColours);
    }
    if (nEquip & EQ_SWORD) {
        a.EquipWeapon("SW", kColours, 0, kOneHanded);
    }
    if (nEquip & EQ_LAUNCHER) {
        a.EquipWeapon("SL", kColours, 0, kLauncherRecord);
    }
    if (nEquip & EQ_AXE) {
        a.EquipWeapon("AX", kColours, CCharacterAnimationOld::ITEM_FLAGS_TWOHANDED, kOneHanded);
    }
}

// A layer's current image as "name:sequence:frame", "" when absent.
std::string Shown(const CVidCell* pCell)
{
    if (pCell == NULL) {
        return "";
    }
    return Name(pCell) + ":" + std::to_string(pCell->m_nCurrentSequence) + ":"
        + std::to_string(pCell->m_nCurrentFrame);
}

} // namespace

class CCharacterAnimationOldSequenceTest : public OldDollTestSuite {
protected:
    static void SetUpTestSuite() { StartOldBed(); }
    static void TearDownTestSuite() { StopBed(); }
};

// Each sequence from a figure just built (row 1 of its G1 pairs): the value returned, the facing
// it leaves, every layer's image, BAM sequence and frame, the render flags and mirroring.
TEST_F(CCharacterAnimationOldSequenceTest, WhatEachSequenceShows)
{
    struct Row {
        const char* szCase;
        BOOL bMirror;
        WORD nFacing;
        int nEquip;
        WORD nSequence;
        std::vector<std::pair<int, int>> aDraws; // random draws the row relies on
        WORD nReturned;
        SHORT nFacingAfter;
        const char* szBody;
        const char* szShadow;
        const char* szWeapon;
        const char* szShield;
        const char* szHelmet;
        const char* szShownLayers; // m_renderWeapons, m_renderHelmet, IsMirroring
        int nLogLines;
    };
    const Row aRows[] = {
        { "slash", FALSE, 4, EQ_ALL, 11, {}, 0, 4, "UDRZ1A1:2:0", "CSHDA1:2:0", "WPMSWA1:2:0", "WPMS1A1:2:0",
            "WPMH1A1:2:0", "110", 0 },
        { "backslash", FALSE, 4, EQ_ALL, 12, {}, 0, 4, "UDRZ1A3:2:0", "CSHDA3:2:0", "WPMSWA3:2:0", "WPMS1A3:2:0",
            "WPMH1A3:2:0", "110", 0 },
        { "jab mirrored", TRUE, 12, EQ_ALL, 13, {}, 0, 12, "UDRZ1A5:2:0", "CSHDA5X:6:0", "WPMSWA5:2:0",
            "WPMS1A5:2:0", "WPMH1A5:2:0", "111", 0 },
        { "walk facing 11", FALSE, 11, EQ_ALL, 10, {}, 10, 11, "UDRZ1W2E:5:0", "CSHDW2E:5:0", "WPMSWW2E:5:0",
            "WPMS1W2E:5:0", "WPMH1W2E:5:0", "110", 0 },
        { "walk facing 11 mirrored", TRUE, 11, EQ_ALL, 10, {}, 10, 11, "UDRZ1W2:2:0", "CSHDW2X:5:0", "WPMSWW2:2:0",
            "WPMS1W2:2:0", "WPMH1W2:2:0", "111", 0 },
        { "walk facing 14 mirrored", TRUE, 14, EQ_ALL, 10, {}, 10, 14, "UDRZ1G1:1:0", "CSHDG1X:7:0", "WPMSWG1:1:0",
            "WPMS1G1:1:0", "WPMH1G1:1:0", "111", 0 },
        { "walk facing 9", FALSE, 9, EQ_ALL, 10, {}, 10, 9, "UDRZ1W2:4:0", "CSHDW2:4:0", "WPMSWW2:4:0",
            "WPMS1W2:4:0", "WPMH1W2:4:0", "110", 0 },
        { "pause facing 11", FALSE, 11, EQ_ALL, 6, { { 4, 2 } }, 6, 10, "UDRZ1G1E:21:2", "CSHDG1E:21:2",
            "WPMSWG1E:21:2", "WPMS1G1E:21:2", "WPMH1G1E:21:2", "110", 0 },
        { "pause facing 11 mirrored", TRUE, 11, EQ_ALL, 6, { { 4, 2 } }, 6, 10, "UDRZ1G1:19:2", "CSHDG1X:21:2",
            "WPMSWG1:19:2", "WPMS1G1:19:2", "WPMH1G1:19:2", "111", 0 },
        { "ready facing 9 goes on at frame 0", FALSE, 9, EQ_ALL, 7, {}, 7, 8, "UDRZ1G1:12:0", "CSHDG1:12:0",
            "WPMSWG1:12:0", "WPMS1G1:12:0", "WPMH1G1:12:0", "110", 0 },
        { "ready two-handed", FALSE, 4, EQ_AXE | EQ_HELMET, 7, { { 4, 1 } }, 7, 4, "UDRZ1G1:26:1", "CSHDG1:26:1",
            "WPMAXG1:26:1", "", "WPMH1G1:26:1", "110", 0 },
        { "awake", FALSE, 4, EQ_ALL, 1, {}, 1, 4, "UDRZ1G1:50:-1", "CSHDG1:50:-1", "WPMSWG1:50:-1",
            "WPMS1G1:50:-1", "WPMH1G1:50:-1", "000", 0 },
        { "cast", FALSE, 4, EQ_ALL, 2, { { 4, 2 } }, 2, 4, "UDRZ1CA:42:0", "CSHDCA:42:0", "WPMSWG1:42:0",
            "WPMS1G1:42:0", "WPMH1CA:42:0", "010", 0 },
        { "conjure", FALSE, 4, EQ_ALL, 3, { { 4, 1 } }, 3, 4, "UDRZ1CA:18:0", "CSHDCA:18:0", "WPMSWG1:18:0",
            "WPMS1G1:18:0", "WPMH1CA:18:0", "010", 0 },
        { "damage", FALSE, 5, EQ_ALL, 4, {}, 4, 4, "UDRZ1G1:42:0", "CSHDG1:42:0", "WPMSWG1:42:0", "WPMS1G1:42:0",
            "WPMH1G1:42:0", "110", 0 },
        { "die", FALSE, 4, EQ_ALL, 5, {}, 5, 4, "UDRZ1G1:50:0", "CSHDG1:50:0", "WPMSWG1:50:0", "WPMS1G1:50:0",
            "WPMH1G1:50:0", "000", 0 },
        { "twitch", FALSE, 4, EQ_ALL, 9, {}, 9, 4, "UDRZ1G1:58:0", "CSHDG1:58:0", "WPMSWG1:58:0", "WPMS1G1:58:0",
            "WPMH1G1:58:0", "000", 0 },
        { "sleep", FALSE, 4, EQ_ALL, 16, {}, 16, 4, "UDRZ1G1:50:0", "CSHDG1:50:0", "WPMSWG1:50:0", "WPMS1G1:50:0",
            "WPMH1G1:50:0", "000", 0 },
        { "shoot", FALSE, 4, EQ_ALL, 8, {}, 8, 4, "UDRZ1A1:2:0", "CSHDA1:2:0", "WPMSWA1:2:0", "WPMS1A1:2:0",
            "WPMH1A1:2:0", "110", 0 },
        { "shoot with a one-handed launcher", FALSE, 4, EQ_SHIELD | EQ_HELMET | EQ_LAUNCHER, 8, {}, 8, 4,
            "UDRZ1A1:10:0", "CSHDA1:10:0", "WPMSLA1:10:0", "WPMS1A1:10:0", "WPMH1A1:10:0", "110", 0 },
        { "emerge acts as ready", FALSE, 4, EQ_ALL, 14, {}, 7, 4, "UDRZ1G1:10:0", "CSHDG1:10:0", "WPMSWG1:10:0",
            "WPMS1G1:10:0", "WPMH1G1:10:0", "110", 0 },
        { "hide acts as ready", FALSE, 4, EQ_ALL, 15, {}, 7, 4, "UDRZ1G1:10:0", "CSHDG1:10:0", "WPMSWG1:10:0",
            "WPMS1G1:10:0", "WPMH1G1:10:0", "110", 0 },
        { "sequence 0 acts as ready", FALSE, 4, EQ_ALL, 0, {}, 7, 4, "UDRZ1G1:10:0", "CSHDG1:10:0", "WPMSWG1:10:0",
            "WPMS1G1:10:0", "WPMH1G1:10:0", "110", 1 },
        { "sequence 17 acts as ready", FALSE, 4, EQ_ALL, 17, {}, 7, 4, "UDRZ1G1:10:0", "CSHDG1:10:0",
            "WPMSWG1:10:0", "WPMS1G1:10:0", "WPMH1G1:10:0", "110", 1 },
    };
    for (const Row& r : aRows) {
        SCOPED_TRACE(r.szCase);
        std::unique_ptr<CCharacterAnimationOld> p = Make(0x5400, r.bMirror, r.nFacing);
        Equip(*p, r.nEquip);
        if (!r.aDraws.empty()) {
            srand(SeedFor(r.aDraws));
        }
        ErrLogCapture log;
        EXPECT_EQ(p->SetSequence(r.nSequence), r.nReturned);
        EXPECT_EQ(log.NewLines(), r.nLogLines) << log.NewText();
        EXPECT_EQ(p->m_currentBamDirection, r.nFacingAfter);
        EXPECT_EQ(Shown(p->m_currentVidCell), r.szBody);
        EXPECT_EQ(Shown(p->m_currentVidCellShadow), r.szShadow);
        EXPECT_EQ(Shown(p->m_currentVidCellWeapon), r.szWeapon);
        EXPECT_EQ(Shown(p->m_currentVidCellShield), r.szShield);
        EXPECT_EQ(Shown(p->m_currentVidCellHelmet), r.szHelmet);
        EXPECT_EQ(std::to_string(p->m_renderWeapons) + std::to_string(p->m_renderHelmet)
                + std::to_string(p->IsMirroring()),
            r.szShownLayers);
        SHORT nSequence = -1;
        SHORT nFrame = -2;
        EXPECT_TRUE(p->GetCurrentSequenceAndFrame(nSequence, nFrame));
        EXPECT_EQ(nSequence, static_cast<SHORT>(p->m_currentVidCell->m_nCurrentSequence));
        EXPECT_EQ(nFrame, p->m_currentVidCell->m_nCurrentFrame);
    }
}

// Pause and ready start at a random frame unless they go on from themselves; a turn keeps the
// frame and, on an odd facing, shows the even column below it.
TEST_F(CCharacterAnimationOldSequenceTest, RandomStartsAndTurns)
{
    std::unique_ptr<CCharacterAnimationOld> p = Make(0x5400, FALSE, 4);
    struct Step {
        const char* szCase;
        WORD nSequence; // 0xFFFF: turn to nFacing instead
        SHORT nFacing;
        int nDraw; // the random frame the row allows (-1: no draw expected to matter)
        const char* szBody;
    };
    const Step aSteps[] = {
        { "walk", 10, 0, -1, "UDRZ1G1:2:0" },
        { "pause after walk starts at random", 6, 0, 3, "UDRZ1G1:18:3" },
        { "pause again starts at 0", 6, 0, 2, "UDRZ1G1:18:0" },
        { "turn to 7 keeps the frame", 0xFFFF, 7, -1, "UDRZ1G1:19:0" },
        { "ready after pause starts at random", 7, 0, 1, "UDRZ1G1:11:1" },
        { "ready again starts at 0", 7, 0, 3, "UDRZ1G1:11:0" },
        { "turn to 13 shows the extend image", 0xFFFF, 13, -1, "UDRZ1G1E:14:0" },
        { "pause from facing 13 turns to 12", 6, 0, 0, "UDRZ1G1E:22:0" },
    };
    for (const Step& s : aSteps) {
        SCOPED_TRACE(s.szCase);
        if (s.nDraw >= 0) {
            srand(SeedFor({ { 4, s.nDraw } }));
        }
        if (s.nSequence == 0xFFFF) {
            p->ChangeDirection(s.nFacing);
        } else {
            p->SetSequence(s.nSequence);
        }
        EXPECT_EQ(Shown(p->m_currentVidCell), s.szBody);
        EXPECT_EQ(p->m_currentVidCellShadow->m_nCurrentFrame, p->m_currentVidCell->m_nCurrentFrame);
    }
}

// Item files can put a shield beside a two-handed weapon: standing ready (also as 14 and 15) then
// logs one line and leaves the shield on the pair it showed, in step with the body.
TEST_F(CCharacterAnimationOldSequenceTest, TwoHandedReadyBesideAShield)
{
    for (WORD nSequence : { CCharacterAnimationOld::SEQ_READY, CCharacterAnimationOld::SEQ_EMERGE,
             CCharacterAnimationOld::SEQ_HIDE }) {
        SCOPED_TRACE(nSequence);
        std::unique_ptr<CCharacterAnimationOld> p = Make(0x5400, FALSE, 4);
        Equip(*p, EQ_SHIELD | EQ_AXE);
        p->SetSequence(CCharacterAnimationOld::SEQ_SLASH);
        ASSERT_EQ(p->m_currentVidCellShield, &p->m_a1VidCellShieldBase);
        srand(SeedFor({ { 4, 3 } }));
        ErrLogCapture log;
        EXPECT_EQ(p->SetSequence(nSequence), CCharacterAnimationOld::SEQ_READY);
        EXPECT_EQ(log.NewLines(), 1) << log.NewText();
        EXPECT_NE(log.NewText().find("5400"), std::string::npos) << log.NewText();
        EXPECT_EQ(Shown(p->m_currentVidCell), "UDRZ1G1:26:3");
        EXPECT_EQ(Shown(p->m_currentVidCellWeapon), "WPMAXG1:26:3");
        EXPECT_EQ(Shown(p->m_currentVidCellShield), "WPMS1A1:26:3");
    }
}

// Under mirroring the facings 10 to 15 show the columns of their mirror facings while walking and
// of the even facing below them otherwise; the shadow keeps the plain column of its "X" image.
TEST_F(CCharacterAnimationOldSequenceTest, MirroredColumns)
{
    struct Row {
        WORD nSequence;
        const char* szColumns; // body columns for the facings 10 to 15
    };
    const Row aRows[] = {
        { CCharacterAnimationOld::SEQ_WALK, "3 2 2 1 1 0" },
        { CCharacterAnimationOld::SEQ_READY, "3 3 2 2 1 1" },
    };
    for (const Row& r : aRows) {
        SCOPED_TRACE(r.nSequence);
        std::unique_ptr<CCharacterAnimationOld> p = Make(0x5400, TRUE, 0);
        p->SetSequence(r.nSequence);
        std::string sColumns;
        for (SHORT d = 10; d <= 15; d++) {
            p->ChangeDirection(d);
            sColumns += (sColumns.empty() ? "" : " ") + std::to_string(p->m_currentVidCell->m_nCurrentSequence % 8);
            EXPECT_EQ(p->m_currentVidCellShadow->m_nCurrentSequence % 8, d / 2);
            EXPECT_TRUE(p->IsMirroring());
        }
        EXPECT_EQ(sColumns, r.szColumns);
    }
}

// Frame steps move the body, the shadow and every present part, shown or hidden; stepping back
// wraps the 16-bit index; the sequence begins where the body frame resolves to frame 0.
TEST_F(CCharacterAnimationOldSequenceTest, FrameStepsOverTheLayers)
{
    std::unique_ptr<CCharacterAnimationOld> p = Make(0x5400, FALSE, 4);
    Equip(*p, EQ_ALL);
    p->SetSequence(CCharacterAnimationOld::SEQ_DIE); // parts hidden
    p->IncrementFrame();
    p->IncrementFrame();
    const CVidCell* const apLayers[] = { p->m_currentVidCell, p->m_currentVidCellShadow, p->m_currentVidCellWeapon,
        p->m_currentVidCellShield, p->m_currentVidCellHelmet };
    for (const CVidCell* pCell : apLayers) {
        EXPECT_EQ(pCell->m_nCurrentFrame, 2) << Name(pCell);
    }
    for (int i = 0; i < 3; i++) {
        p->DecrementFrame();
    }
    for (const CVidCell* pCell : apLayers) {
        EXPECT_EQ(static_cast<WORD>(pCell->m_nCurrentFrame), 0xFFFF) << Name(pCell);
    }

    struct Row {
        SHORT nFrame;
        BOOL bBeginning;
        BOOL bEnd;
        BOOL bInSequence;
    };
    const Row aRows[] = {
        { 0, TRUE, FALSE, TRUE },
        { 3, FALSE, TRUE, TRUE },
        { 4, TRUE, FALSE, FALSE },
        { -1, FALSE, FALSE, TRUE },
        { -4, TRUE, FALSE, TRUE },
    };
    for (const Row& r : aRows) {
        SCOPED_TRACE(r.nFrame);
        p->m_currentVidCell->m_nCurrentFrame = r.nFrame;
        EXPECT_EQ(p->IsBeginningOfSequence(), r.bBeginning);
        EXPECT_EQ(p->IsEndOfSequence(), r.bEnd);
        EXPECT_EQ(p->IsFrameInSequence(), r.bInSequence);
    }

    // Waking: one step back at once, not yet the beginning; three more steps get there.
    p->SetSequence(CCharacterAnimationOld::SEQ_AWAKE);
    EXPECT_FALSE(p->IsBeginningOfSequence());
    int nSteps = 0;
    while (!p->IsBeginningOfSequence() && nSteps < 100) {
        p->DecrementFrame();
        nSteps++;
    }
    EXPECT_EQ(nSteps, 3);
}

} // namespace OldDollTest
