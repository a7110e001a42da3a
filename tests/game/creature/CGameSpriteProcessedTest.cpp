// CGameSprite::IsProcessed: which ticks update a creature and in which phase (full or skipped),
// and what the area's update then runs of the creature.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "CGameArea.h"
#include "CGameSprite.h"
#include "COmnGame.h"
#include "CTavrelTessel.h"
#include "CreatureTestBed.h"

namespace {

constexpr WORD PROCESSED_ANIMATION = 0x7F01;
constexpr DWORD PROCESSED_CUT_SCENE_MODE = 0x1016E;

class CGameSpriteProcessedTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_bed.Build();
        // The viewport shows the area's top-left 320 x 240 pixels.
        COmnara& view = m_bed.Area().m_cOmnara;
        view.rViewPort = CRect(0, 0, 320, 240);
        view.nNewX = 0;
        view.nNewY = 0;
        m_bed.Area().m_nBattleCountdown = 0;
        m_bed.Game().GetGameSave().SetInputMode(0xFFFFFFFFu);
    }

    // A creature of the allegiance standing at pos; its frame is the one of its own id.
    CGameSprite* Add(BYTE nEA, const CPoint& pos)
    {
        CCreWriter::SCreature cre = CreatureTestBed::Creature(PROCESSED_ANIMATION);
        cre.nEnemyAlly = nEA;
        CGameSprite* p = m_bed.AddCreature(cre, pos);
        EXPECT_NE(p, nullptr);
        return p;
    }

    CreatureTestBed m_bed;
};

// One case: the creature's set-up, then the phases three calls on its own frame leave, and
// whether the last call asked for a sighting check.
struct SPhaseCase {
    const char* szName;
    BYTE nEA;
    CPoint pos;
    SHORT nSeen; // the sighting countdown
    LONG nBattle; // the area's battle hold
    BOOL bParty;
    LONG nStat183;
    BOOL bCutSceneAction;
    LONG nHold;
    BYTE aPhases[3];
};

TEST_F(CGameSpriteProcessedTest, PhasesByAllegianceSightAndBattle)
{
    const SPhaseCase cases[] = {
        // Neutral creatures go round the three phases; only phase 0 is a full update.
        { "neutral, unseen", 128, CPoint(100, 100), 0, 0, FALSE, 0, FALSE, 0, { 1, 2, 0 } },
        { "neutral, seen off the screen", 128, CPoint(600, 480), 20, 0, FALSE, 0, FALSE, 0, { 1, 2, 0 } },
        { "neutral, seen on the screen", 128, CPoint(100, 100), 20, 0, FALSE, 0, FALSE, 0, { 0, 0, 0 } },
        // Allies (EA 15 or less) and hostiles (200 or more) are always processed in full.
        { "ally", 15, CPoint(600, 480), 0, 0, FALSE, 0, FALSE, 0, { 0, 0, 0 } },
        { "anyone (EA 0)", 0, CPoint(600, 480), 0, 0, FALSE, 0, FALSE, 0, { 0, 0, 0 } },
        { "EA 16", 16, CPoint(600, 480), 0, 0, FALSE, 0, FALSE, 0, { 1, 2, 0 } },
        { "EA 199", 199, CPoint(600, 480), 0, 0, FALSE, 0, FALSE, 0, { 1, 2, 0 } },
        { "hostile", 200, CPoint(600, 480), 0, 0, FALSE, 0, FALSE, 0, { 0, 0, 0 } },
        { "party member", 128, CPoint(600, 480), 0, 0, TRUE, 0, FALSE, 0, { 0, 0, 0 } },
        { "statistic 183", 128, CPoint(600, 480), 0, 0, FALSE, 1, FALSE, 0, { 0, 0, 0 } },
        { "acting in a cut scene", 128, CPoint(600, 480), 0, 0, FALSE, 0, TRUE, 0, { 0, 0, 0 } },
        // A battle holds an unseen neutral creature in a skipped phase; allies still run in full,
        // a seen creature and a held-out one go round as without the battle.
        { "battle, unseen", 128, CPoint(100, 100), 0, 150, FALSE, 0, FALSE, 0, { 1, 1, 1 } },
        { "battle, ally", 2, CPoint(100, 100), 0, 150, FALSE, 0, FALSE, 0, { 0, 0, 0 } },
        { "battle, seen on the screen", 128, CPoint(100, 100), 20, 150, FALSE, 0, FALSE, 0, { 0, 0, 0 } },
        { "battle, left out of the hold", 128, CPoint(600, 480), 0, 150, FALSE, 0, FALSE, 1, { 1, 2, 0 } },
    };
    for (const SPhaseCase& c : cases) {
        SCOPED_TRACE(c.szName);
        m_bed.Area().m_nBattleCountdown = c.nBattle;
        CGameSprite* p = c.bParty
            ? m_bed.AddPartyMember(CreatureTestBed::Creature(PROCESSED_ANIMATION), c.pos)
            : Add(c.nEA, c.pos);
        ASSERT_NE(p, nullptr);
        if (c.bParty) {
            p->m_typeAI.m_ea = c.nEA;
        }
        p->m_nCountdown = c.nSeen;
        p->m_derivedStats.m_nStat183 = static_cast<DWORD>(c.nStat183);
        p->m_nUpdateHold = c.nHold;
        if (c.bCutSceneAction) {
            m_bed.Game().GetGameSave().SetInputMode(PROCESSED_CUT_SCENE_MODE);
            p->m_curAction.m_actionID = 23;
        }
        p->m_nSkipCount = 0;
        const DWORD nFrame = static_cast<DWORD>(p->m_id);
        for (int n = 0; n < 3; n++) {
            EXPECT_TRUE(p->IsProcessed(FALSE, nFrame)) << "call " << n;
            EXPECT_EQ(p->m_nSkipCount, c.aPhases[n]) << "call " << n;
        }
        // Off the frames of the mask nothing is asked and the phase stays.
        EXPECT_FALSE(p->IsProcessed(TRUE, nFrame + 1));
        EXPECT_EQ(p->m_nSkipCount, c.aPhases[2]);
        m_bed.Game().GetGameSave().SetInputMode(0xFFFFFFFFu);
        p->m_curAction.m_actionID = 0;
    }
}

TEST_F(CGameSpriteProcessedTest, TheUpdateMaskChoosesTheFrames)
{
    CGameSprite* p = Add(2, CPoint(100, 100));
    const DWORD nId = static_cast<DWORD>(p->m_id);
    struct {
        BYTE nMask;
        DWORD nFrameOffset;
        BOOL bExpected;
    } const cases[] = {
        { 0, 0, TRUE },
        { 0, 1, TRUE },
        { 0, 3, TRUE },
        { 1, 0, TRUE },
        { 1, 1, FALSE },
        { 1, 2, TRUE },
        { 3, 0, TRUE },
        { 3, 1, FALSE },
        { 3, 2, FALSE },
        { 3, 3, FALSE },
        { 3, 4, TRUE },
    };
    for (const auto& c : cases) {
        p->m_nUpdateMask = c.nMask;
        EXPECT_EQ(p->IsProcessed(TRUE, nId + c.nFrameOffset), c.bExpected)
            << "mask " << int(c.nMask) << " frame +" << c.nFrameOffset;
    }
    // A creature in no area is processed in full.
    CGameSprite* pNowhere
        = m_bed.NewCreature(CreatureTestBed::Creature(PROCESSED_ANIMATION), CPoint(100, 100));
    ASSERT_NE(pNowhere, nullptr);
    pNowhere->m_typeAI.m_ea = 128;
    EXPECT_TRUE(pNowhere->IsProcessed(TRUE, static_cast<DWORD>(pNowhere->m_id)));
    EXPECT_EQ(pNowhere->m_nSkipCount, 0);
}

// In a battle an unseen creature held in the skipped phase asks for a sighting check on its tick
// slot (game time and 7 against id and 7; with mask 3 the time halved against the id halved) and
// whenever the party's sight changed.
TEST_F(CGameSpriteProcessedTest, TheBattleHoldAsksForSightingOnTheTickSlot)
{
    m_bed.Area().m_nBattleCountdown = 150;
    CGameSprite* p = Add(128, CPoint(100, 100));
    p->m_nAreaPass = m_bed.Area().m_nCharacters;
    const DWORD nId = static_cast<DWORD>(p->m_id);
    struct {
        BYTE nMask;
        DWORD nTime;
        BOOL bSightChanged;
        BOOL bCheck;
    } const cases[] = {
        { 1, 800 + (nId & 7), FALSE, TRUE },
        { 1, 801 + (nId & 7), FALSE, FALSE },
        { 1, 801 + (nId & 7), TRUE, TRUE },
        { 3, 800 + 2 * ((nId / 2) & 7), FALSE, TRUE },
        { 3, 800 + 2 * ((nId / 2) & 7) + 1, FALSE, TRUE },
        { 3, 800 + 2 * (((nId / 2) + 1) & 7), FALSE, FALSE },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "mask " << int(c.nMask) << " time " << c.nTime);
        p->m_nUpdateMask = c.nMask;
        m_bed.Game().m_worldTime.m_gameTime = c.nTime;
        p->m_nAreaPass = static_cast<BYTE>(m_bed.Area().m_nCharacters + (c.bSightChanged ? 1 : 0));
        ASSERT_TRUE(p->IsProcessed(TRUE, nId));
        EXPECT_EQ(p->m_bCheckSight != 0, c.bCheck != 0);
        EXPECT_EQ(p->m_nSkipCount, 1);
    }
    // Without the battle nothing is asked.
    m_bed.Area().m_nBattleCountdown = 0;
    p->m_nUpdateMask = 1;
    m_bed.Game().m_worldTime.m_gameTime = 800 + (nId & 7);
    ASSERT_TRUE(p->IsProcessed(TRUE, nId));
    EXPECT_FALSE(p->m_bCheckSight);
}

// Through the area's update: a party member runs its AI step on every second tick (its mask's
// frames), an unseen neutral creature on one of three of those, and a skipped update of a creature
// still runs what comes before the AI step.
TEST_F(CGameSpriteProcessedTest, TheAreaUpdateRunsTheAIStepInPhaseZeroOnly)
{
    CGameSprite* pMember
        = m_bed.AddPartyMember(CreatureTestBed::Creature(PROCESSED_ANIMATION), CPoint(100, 100));
    CGameSprite* pNeutral = Add(128, CPoint(600, 480));
    ASSERT_NE(pMember, nullptr);
    ASSERT_NE(pNeutral, nullptr);
    m_bed.Tick(2);
    const DWORD nMember = pMember->m_nAITicks;
    const DWORD nNeutral = pNeutral->m_nAITicks;
    m_bed.Tick(12);
    EXPECT_EQ(pMember->m_nAITicks - nMember, 6u);
    EXPECT_EQ(pNeutral->m_nAITicks - nNeutral, 2u);
}

} // namespace
