// CGameSprite: the AI pass (the AI clock, the combat boost, which actions a dead or paused
// creature runs, the bound of the instant loops), the action dispatch's own cases, the reactions
// to new triggers (morale, charm) and the creature's predicates (control, kit).
#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "C2DArray.h"
#include "CAIIdList.h"
#include "CAITrigger.h"
#include "CCreatureFileMemorizedSpell.h"
#include "CGameArea.h"
#include "CGameEffect.h"
#include "CGameObjectArray.h"
#include "CGameSprite.h"
#include "CMessageAddAction.h"
#include "CMessageAddEffect.h"
#include "CMessageHandler.h"
#include "COmnGame.h"
#include "CRuleTables.h"
#include "CScreenWorld.h"
#include "CSpell.h"
#include "CSplWriter.h"
#include "CTestCallLog.h"
#include "CTavrelTessel.h"
#include "CasterLevelSupport.h"
#include "CreatureTestBed.h"
#include "RecordSetBuilder.h"

namespace {

constexpr WORD AI_TEST_ANIMATION = 0x7F01;
constexpr DWORD AI_TEST_DEAD = 0x800;
constexpr DWORD AI_TEST_CHARMED = 0x2000;
// Action ids used for their plain effects: 324 sets creature flag 0x8000, 182 holds scripts.
constexpr SHORT AI_TEST_FLAG_ACTION = 324;
constexpr SHORT AI_TEST_HOLD_ACTION = 182;
constexpr DWORD AI_TEST_FLAG_324 = 0x8000;

// A spell whose abilities start at caster levels 1, 5 and 9 with ranges 10, 4 and unlimited.
std::vector<BYTE> AITestRangeSpell()
{
    SSplFile spell;
    const WORD aLevels[3] = { 1, 5, 9 };
    const WORD aRanges[3] = { 10, 4, 0xFFFF };
    for (int n = 0; n < 3; n++) {
        SSplAbility ability;
        ability.nMinCasterLevel = aLevels[n];
        ability.nRange = aRanges[n];
        spell.aAbilities.push_back(ability);
    }
    std::vector<BYTE> a;
    std::string sError;
    EXPECT_TRUE(CSplWriter::Build(spell, a, sError)) << sError;
    return a;
}

// An innate ability of level 1.
std::vector<BYTE> AITestInnateSpell()
{
    SSplFile spell;
    spell.nSpellType = 4;
    spell.nLevel = 1;
    spell.aAbilities.push_back(SSplAbility());
    std::vector<BYTE> a;
    std::string sError;
    EXPECT_TRUE(CSplWriter::Build(spell, a, sError)) << sError;
    return a;
}

class CGameSpriteAITest : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_bed.Set().Record("ZZRANGE", "SPL", AITestRangeSpell());
        for (const char* szSpell : { "SPIN101", "SPIN104", "SPIN200", "SPIN202", "SPIN822" }) {
            m_bed.Set().Record(szSpell, "SPL", AITestInnateSpell());
        }
        m_bed.Build();
        CTestCallLog::Clear();
        Messages().clear();
    }
    void TearDown() override
    {
        Messages().clear();
        Game().GetOptions().m_bSuperAtomicSpeedFightingAction = 0;
    }

    COmnGame& Game() { return m_bed.Game(); }
    CRuleTables& Rules() { return Game().GetRuleTables(); }
    std::vector<std::unique_ptr<CMessage>>& Messages()
    {
        return g_pTavrelTessel->m_cMessageHandler.m_lMessages;
    }

    // A creature in the area with a step animation, its statistics built; EA as given.
    CGameSprite* Creature(const CPoint& pos, BYTE nEA = 128)
    {
        CCreWriter::SCreature cre = CreatureTestBed::Creature(AI_TEST_ANIMATION);
        cre.nEnemyAlly = nEA;
        CGameSprite* p = m_bed.NewCreature(cre, pos);
        if (p == nullptr) {
            return nullptr;
        }
        p->SetAnimation(new CreatureTestBed::StepAnimation());
        p->AddToArea(&m_bed.Area(), pos, 0, CGameObject::LIST_FRONT);
        m_bed.Area().UpdateVertLists();
        p->AIUpdate();
        p->m_bRefreshStats = FALSE;
        return p;
    }
    // Sets the state word in both the record and the statistics in use.
    static void SetState(CGameSprite* p, DWORD nState)
    {
        p->m_baseStats.m_generalState = nState;
        p->m_derivedStats.m_generalState = nState;
        p->m_bStatsReady = TRUE;
    }
    // The "Instant" and "ACTSLEEP" lists hold exactly the entries of the texts.
    static void SetList(CAIIdList& list, const char* szText)
    {
        while (!list.m_idList.IsEmpty()) {
            delete list.m_idList.RemoveHead();
        }
        list.ParseText(CString(szText), FALSE);
    }
    void SetLists(const char* szInstant, const char* szActSleep)
    {
        SetList(Rules().m_tInstant, szInstant);
        SetList(Rules().m_tACTSLEEP, szActSleep);
    }
    static CAIAction Action(SHORT nId, LONG n = 0)
    {
        CAIAction action(nId);
        action.m_specificID = n;
        return action;
    }

    CreatureTestBed m_bed;
};

// The AI clock: state bit 0x10000 advances it by 2 but lands on the phase point (id % 100);
// 0x8000 advances it on alternate passes, and at the phase point whatever the pass.
TEST_F(CGameSpriteAITest, TheAIClockKeepsItsPhase)
{
    CGameSprite* p = Creature(CPoint(200, 200));
    ASSERT_NE(p, nullptr);
    const DWORD nPhase = static_cast<DWORD>(p->m_id) % 100;
    struct Case {
        const char* szName;
        DWORD nState;
        DWORD nAITicks;
        DWORD nClock; // start, as an offset from the phase point (+ 100 to stay positive)
        INT nPasses;
        DWORD nExpected; // the same offset after the passes
    };
    const Case cases[] = {
        { "plain", 0, 0, 110, 5, 115 },
        { "fast lands on the phase", 0x10000, 0, 99, 1, 100 },
        { "fast after the phase", 0x10000, 0, 100, 2, 104 },
        { "fast elsewhere", 0x10000, 0, 110, 3, 116 },
        { "slow: alternate passes", 0x8000, 0, 110, 4, 112 },
        { "slow: the phase point on an odd pass", 0x8000, 0, 100, 1, 101 },
    };
    for (const Case& c : cases) {
        SetState(p, c.nState);
        p->m_nAITicks = c.nAITicks;
        p->m_nUpdateTicks = nPhase + c.nClock;
        const SHORT nOrder = p->m_nPlayerOrderTimer;
        for (INT n = 0; n < c.nPasses; n++) {
            p->AdvanceAICounters();
        }
        EXPECT_EQ(p->m_nUpdateTicks - nPhase, c.nExpected) << c.szName;
        EXPECT_EQ(p->m_nAITicks, c.nAITicks + static_cast<DWORD>(c.nPasses)) << c.szName;
        EXPECT_EQ(p->m_nPlayerOrderTimer, nOrder - c.nPasses) << c.szName;
    }
}

// Which action runs: a dead creature only actions in both "Instant" and "ACTSLEEP" (an "Instant"
// action missing from "ACTSLEEP" ends its tick without running and stays current); a paused
// creature only "Instant" actions; a living creature on the main road any action.
TEST_F(CGameSpriteAITest, DeadAndPausedCreaturesRunOnlyTheirLists)
{
    struct Case {
        const char* szName;
        const char* szInstant;
        const char* szActSleep;
        BOOL bDead;
        BOOL bClock;
        BOOL bRuns;
        SHORT nCurrentAfter;
    };
    const Case cases[] = {
        { "dead, in both lists", "IDS V1.0\n324 X\n", "IDS V1.0\n324 X\n", TRUE, TRUE, TRUE, 0 },
        { "dead, instant only", "IDS V1.0\n324 X\n", "IDS V1.0\n", TRUE, TRUE, FALSE, AI_TEST_FLAG_ACTION },
        { "dead, sleep list only", "IDS V1.0\n", "IDS V1.0\n324 X\n", TRUE, TRUE, FALSE, 0 },
        { "paused, instant", "IDS V1.0\n324 X\n", "IDS V1.0\n", FALSE, FALSE, TRUE, 0 },
        { "paused, not instant", "IDS V1.0\n", "IDS V1.0\n", FALSE, FALSE, FALSE, AI_TEST_FLAG_ACTION },
        { "alive and running", "IDS V1.0\n", "IDS V1.0\n", FALSE, TRUE, TRUE, 0 },
    };
    CGameSprite* p = Creature(CPoint(200, 200));
    ASSERT_NE(p, nullptr);
    for (const Case& c : cases) {
        SetLists(c.szInstant, c.szActSleep);
        SetState(p, c.bDead ? AI_TEST_DEAD : 0);
        p->m_baseStats.m_flags = 0;
        p->SetCurrAction(Action(AI_TEST_FLAG_ACTION));
        p->m_nLastActionResult = 7;
        m_bed.SetClock(c.bClock);
        p->ProcessAI();
        EXPECT_EQ((p->m_baseStats.m_flags & AI_TEST_FLAG_324) != 0, c.bRuns != FALSE) << c.szName;
        EXPECT_EQ(p->m_curAction.m_actionID, c.nCurrentAfter) << c.szName;
        if (!c.bRuns && c.nCurrentAfter == AI_TEST_FLAG_ACTION && c.bDead) {
            // A refused step leaves the last state alone.
            EXPECT_EQ(p->m_nLastActionResult, 7) << c.szName;
        }
        g_pTavrelTessel->m_cMessageHandler.m_lMessages.clear();
    }
}

// Instant steps go on one after another in one tick, but at most 64: an "Instant" list that holds
// the empty action would otherwise spin.
TEST_F(CGameSpriteAITest, InstantStepsAreBoundedInOneTick)
{
    SetLists("IDS V1.0\n0 NoAction\n324 X\n182 Y\n", "IDS V1.0\n");
    CGameSprite* p = Creature(CPoint(200, 200));
    ASSERT_NE(p, nullptr);
    struct Case {
        const char* szName;
        BOOL bClock;
        BOOL bChain; // the steps after the first run in the same tick
    };
    // While paused the pass runs one "Instant" step.
    for (const Case& c : { Case { "main road", TRUE, TRUE }, Case { "paused", FALSE, FALSE } }) {
        m_bed.SetClock(c.bClock);
        p->m_nIdleTicks = 0;
        p->m_baseStats.m_flags = 0;
        p->m_nScriptHold = 0;
        p->SetCurrAction(Action(AI_TEST_FLAG_ACTION));
        p->AddAction(Action(AI_TEST_HOLD_ACTION, 2));
        p->ProcessAI();
        // Both queued instants ran in the same tick, then the empty action up to the bound.
        EXPECT_NE(p->m_baseStats.m_flags & AI_TEST_FLAG_324, 0u) << c.szName;
        EXPECT_EQ(p->m_nScriptHold > 0, c.bChain != FALSE) << c.szName;
        EXPECT_EQ(p->m_nIdleTicks, c.bChain ? CGameAIBase::MAX_INSTANT_STEPS - 2 : 0) << c.szName;
        p->ClearActions(FALSE);
    }
}

// A scripted move (a wander move) walks in sequence 10 without a path or a search: the pass leaves
// it walking while it runs, and stands a creature in sequence 10 ready once its move has ended.
TEST_F(CGameSpriteAITest, AScriptedMoveWalksOnThroughThePass)
{
    CGameSprite* p = Creature(CPoint(200, 200));
    ASSERT_NE(p, nullptr);
    // A walking rate of 9 pixels an update: the move of 200 pixels takes 22 updates.
    auto* pAnimation = new CreatureTestBed::StepAnimation();
    pAnimation->m_personalSpace = 9;
    p->SetAnimation(pAnimation);
    m_bed.SetClock(TRUE);
    const struct {
        const char* szName;
        BOOL bEnded;
        SHORT nSequence;
    } cases[] = {
        { "running", FALSE, CGameSprite::SEQ_WALK },
        { "ended", TRUE, CGameSprite::SEQ_READY },
    };
    for (const auto& c : cases) {
        p->m_nDirection = 0;
        p->StartScriptedMove(0, 1, 200);
        ASSERT_GT(p->m_fScriptedMoveTotal, 1.0) << c.szName;
        if (c.bEnded) {
            p->m_fScriptedMoveDone = p->m_fScriptedMoveTotal;
        }
        ASSERT_EQ(p->m_nSequence, CGameSprite::SEQ_WALK) << c.szName;
        ASSERT_EQ(p->m_pPath, nullptr) << c.szName;
        p->ProcessAI();
        EXPECT_EQ(p->m_nSequence, c.nSequence) << c.szName;
    }
}

// The combat boost: "Super Atomic Speed Fighting Action" 0 boosts nobody and counts the creature
// in the area's current count; a value below the hostile counts boosts it once.
TEST_F(CGameSpriteAITest, TheCombatBoostNeedsItsOption)
{
    CGameSprite* p = Creature(CPoint(200, 200), 255);
    ASSERT_NE(p, nullptr);
    struct Case {
        DWORD nOption;
        BOOL bBoost;
    };
    for (const Case& c : { Case { 0, FALSE }, Case { 2, TRUE } }) {
        Game().GetOptions().m_bSuperAtomicSpeedFightingAction = c.nOption;
        CGameArea& area = m_bed.Area();
        area.m_tickHistoryA[0] = 0;
        area.m_tickHistoryA[1] = 4;
        area.m_tickHistoryA[2] = 4;
        area.m_nTickCounterB = 0;
        area.m_nCombatCountdown = 10;
        p->m_nCountdown = 5;
        p->m_nUpdateMask = 1;
        p->m_aAddEffectCalls.clear();
        p->SetCurrAction(Action(0));
        p->ProcessAI();
        if (c.bBoost) {
            EXPECT_EQ(area.m_nTickCounterB, 1) << c.nOption;
            EXPECT_EQ(area.m_tickHistoryA[0], 0) << c.nOption;
            ASSERT_FALSE(p->m_aAddEffectCalls.empty()) << c.nOption;
            EXPECT_EQ(p->m_aAddEffectCalls[0].block.m_effectId, 213u) << c.nOption;
        } else {
            EXPECT_EQ(area.m_nTickCounterB, 0) << c.nOption;
            EXPECT_EQ(area.m_tickHistoryA[0], 1) << c.nOption;
            EXPECT_TRUE(p->m_aAddEffectCalls.empty()) << c.nOption;
        }
    }
}

// The dispatch's own cases, and ids that reach the shared dispatch.
TEST_F(CGameSpriteAITest, TheDispatchCases)
{
    CGameSprite* p = Creature(CPoint(200, 200));
    ASSERT_NE(p, nullptr);
    struct Case {
        const char* szName;
        SHORT nId;
        LONG n;
        SHORT nExpected;
    };
    const Case cases[] = {
        { "idle", 0, 0, CGameAIBase::ACTION_DONE },
        { "no row: 2", 2, 0, CGameAIBase::ACTION_FAILED },
        { "no row: above 350", 400, 0, CGameAIBase::ACTION_FAILED },
        { "no creature behaviour: 5", 5, 0, CGameAIBase::ACTION_FAILED },
        { "no creature behaviour: 6", 6, 0, CGameAIBase::ACTION_FAILED },
        { "no creature behaviour: 12", 12, 0, CGameAIBase::ACTION_FAILED },
        { "no interrupt", 86, 0, CGameAIBase::ACTION_DONE },
        { "interrupt again", 86, 1, CGameAIBase::ACTION_DONE },
        { "script hold", 182, 3, CGameAIBase::ACTION_DONE },
        { "morale without a target", 102, 4, CGameAIBase::ACTION_DONE },
        { "drop by name, nothing carried", 9, 0, CGameAIBase::ACTION_FAILED },
    };
    Messages().clear();
    for (const Case& c : cases) {
        CAIAction action = Action(c.nId, c.n);
        action.m_string1 = "ZZNOTHER";
        p->SetCurrAction(action);
        const LONG nIdle = p->m_nIdleTicks;
        const SHORT nResult = p->ExecuteAction();
        EXPECT_EQ(nResult, c.nExpected) << c.szName;
        EXPECT_EQ(p->m_nLastActionResult, nResult) << c.szName;
        EXPECT_FALSE(p->m_bInExecuteAction) << c.szName;
        EXPECT_EQ(p->m_nIdleTicks, nIdle + (c.nId == 0 ? 1 : 0)) << c.szName;
        if (c.nId == 86) {
            EXPECT_EQ((p->m_baseStats.m_flags & 0x80000000u) != 0, c.n == 0) << c.szName;
        }
        if (c.nId == 182) {
            EXPECT_EQ(p->m_nScriptHold, 45) << c.szName;
        }
    }
    // No morale effect went anywhere without a target.
    EXPECT_TRUE(Messages().empty());

    // 178 never runs as itself: the next queued action takes its place first.
    p->m_baseStats.m_flags = 0;
    p->SetCurrAction(Action(178));
    p->AddAction(Action(AI_TEST_FLAG_ACTION));
    EXPECT_EQ(p->ExecuteAction(), CGameAIBase::ACTION_DONE);
    EXPECT_EQ(p->m_curAction.m_actionID, AI_TEST_FLAG_ACTION);
    EXPECT_NE(p->m_baseStats.m_flags & AI_TEST_FLAG_324, 0u);

    // 283 with reputation 9: the reputation becomes 10 and the case runs again at the next pass.
    Game().m_nReputation = 90;
    p->SetCurrAction(Action(283));
    EXPECT_EQ(p->ExecuteAction(), CGameAIBase::ACTION_NORMAL);
    EXPECT_EQ(Game().m_nReputation, 100);
    EXPECT_EQ(p->ExecuteAction(), CGameAIBase::ACTION_DONE);

    // 260 never leaves negative gold.
    struct Gold {
        DWORD nGold;
        LONG n;
        DWORD nExpected;
    };
    for (const Gold& g : { Gold { 50, 80, 0 }, Gold { 50, 20, 30 }, Gold { 50, 50, 0 }, Gold { 50, 0, 0 } }) {
        p->m_baseStats.m_gold = g.nGold;
        p->m_derivedStats.m_nGold = g.nGold;
        p->SetCurrAction(Action(260, g.n));
        EXPECT_EQ(p->ExecuteAction(), CGameAIBase::ACTION_DONE);
        EXPECT_EQ(p->m_baseStats.m_gold, g.nExpected) << g.n;
        EXPECT_EQ(p->m_derivedStats.m_nGold, g.nExpected) << g.n;
    }
}

// The morale and reputation reactions to new triggers, each once.
TEST_F(CGameSpriteAITest, MoraleFollowsTheTriggers)
{
    CGameSprite* p = Creature(CPoint(200, 200));
    ASSERT_NE(p, nullptr);
    struct Case {
        const char* szName;
        SHORT nTrigger;
        LONG nHpBefore;
        LONG nHpNow;
        BYTE nMorale;
        BYTE nExpected;
    };
    const Case cases[] = {
        { "60 % to 20 %", 32, 60, 20, 10, 6 },
        { "40 % to 20 %", 32, 40, 20, 10, 8 },
        { "60 % to 40 %", 32, 60, 40, 10, 8 },
        { "no threshold passed", 32, 40, 30, 10, 10 },
        { "floor", 32, 60, 20, 1, 0 },
        { "a kill", 75, 100, 100, 19, 20 },
        { "own kind falls", 74, 100, 100, 10, 9 },
    };
    for (const Case& c : cases) {
        SetState(p, 0);
        p->m_derivedStats.m_nMaxHitPoints = 100;
        p->m_baseStats.m_hitPoints = static_cast<SHORT>(c.nHpNow);
        p->m_nMoraleHitPoints = c.nHpBefore;
        p->m_baseStats.m_morale = c.nMorale;
        CAIObjectType cause(p->m_typeAI);
        cause.m_instanceId = 1000000; // nobody
        p->SetTrigger(CAITrigger(c.nTrigger, cause, 0));
        p->ProcessPendingTriggers();
        // A second pass over the same trigger changes nothing.
        p->ProcessPendingTriggers();
        EXPECT_EQ(p->m_baseStats.m_morale, c.nExpected) << c.szName;
        p->ClearTriggers();
    }
}

// A charmed creature outside the party that someone of the party's side hits turns hostile and
// loses its charm; the hit also ends its dialog wait.
TEST_F(CGameSpriteAITest, AHitBreaksACharm)
{
    CGameSprite* p = Creature(CPoint(200, 200), 5);
    CGameSprite* pHitter = Creature(CPoint(260, 200), 2);
    ASSERT_NE(p, nullptr);
    ASSERT_NE(pHitter, nullptr);
    SetState(p, AI_TEST_CHARMED);
    p->m_nDialogWait = 30;
    p->SetTrigger(CAITrigger(2, pHitter->m_typeAI, 0));
    p->ProcessPendingTriggers();
    EXPECT_EQ(p->m_typeAI.m_ea, 255);
    EXPECT_EQ(p->m_nDialogWait, 0);
    EXPECT_EQ(p->m_typeAIOriginal.m_ea, 255);
    EXPECT_EQ(p->m_typeAIPersistent.m_ea, 255);
}

// The script run lets a waiting interruption take effect only while nothing holds the scripts:
// a script hold lets only the party member "Hasko" through; the no-interrupt flag, a cut-scene and
// a creature that is not free to act (AI flag bit 0) stop it; a dead creature's scripts still run.
TEST_F(CGameSpriteAITest, TheScriptRunIsGated)
{
    CGameSprite* p = Creature(CPoint(200, 200));
    CGameSprite* pMember
        = m_bed.AddPartyMember(CreatureTestBed::Creature(AI_TEST_ANIMATION), CPoint(300, 200));
    ASSERT_NE(p, nullptr);
    ASSERT_NE(pMember, nullptr);
    pMember->m_bRefreshStats = FALSE;
    struct Case {
        const char* szName;
        BOOL bMember;
        const char* szScriptName;
        LONG nHold;
        BOOL bNoInterrupt;
        DWORD nState;
        DWORD nAIFlags;
        BOOL bRuns;
    };
    const Case cases[] = {
        { "free", FALSE, "Bandit", 0, FALSE, 0, 0, TRUE },
        { "held", FALSE, "Bandit", 30, FALSE, 0, 0, FALSE },
        { "held, not a member", FALSE, "Hasko", 30, FALSE, 0, 0, FALSE },
        { "held member", TRUE, "Other", 30, FALSE, 0, 0, FALSE },
        { "held member Hasko", TRUE, "Hasko", 30, FALSE, 0, 0, TRUE },
        { "no interrupt", FALSE, "Bandit", 0, TRUE, 0, 0, FALSE },
        { "not free to act", FALSE, "Bandit", 0, FALSE, 0, 0x1, FALSE },
        { "dead", FALSE, "Bandit", 0, FALSE, AI_TEST_DEAD, 0, TRUE },
    };
    for (const Case& c : cases) {
        CGameSprite* q = c.bMember ? pMember : p;
        SetState(q, c.nState);
        q->m_dwAIFlags = c.nAIFlags;
        q->m_typeAI.m_name = c.szScriptName;
        q->m_nScriptHold = c.nHold;
        q->m_bNoInterrupt = c.bNoInterrupt;
        q->m_baseStats.m_flags = 0;
        q->SetCurrAction(Action(AI_TEST_HOLD_ACTION, 1));
        q->AddAction(Action(AI_TEST_FLAG_ACTION));
        q->m_bInterruptPending = TRUE;
        q->RunScripts(FALSE);
        EXPECT_EQ(q->m_curAction.m_actionID == AI_TEST_FLAG_ACTION, c.bRuns != FALSE) << c.szName;
        EXPECT_EQ(q->m_bInterruptPending == FALSE, c.bRuns != FALSE) << c.szName;
        q->ClearActions(FALSE);
        q->m_bNoInterrupt = FALSE;
    }
}

// The spell range of the caster's ability: levels 1, 5 and 9 at caster level 7 take the second
// ability; a reach exactly equal to (range + 2) cells is in range; 0xFFFF reaches anywhere.
TEST_F(CGameSpriteAITest, TheSpellRangeOfTheCastersAbility)
{
    CGameSprite* p = Creature(CPoint(200, 204)); // cell (12, 17)
    ASSERT_NE(p, nullptr);
    CSpell spell(CResRef("ZZRANGE"));
    struct Case {
        INT nLevel;
        LONG nCellsRight;
        BOOL bInRange;
    };
    const Case cases[] = {
        { 7, 6, TRUE }, // the second ability: range 4, reach 6
        { 7, 7, FALSE }, { 1, 12, TRUE }, // the first: range 10
        { 1, 13, FALSE }, { 9, 400, TRUE }, // the third: unlimited
    };
    for (const Case& c : cases) {
        SetCasterLevel(*p, c.nLevel);
        const CPoint target(200 + 16 * c.nCellsRight, 204);
        EXPECT_EQ(p->IsSpellTargetInRange(&spell, target), c.bInRange) << c.nLevel << " " << c.nCellsRight;
    }
}

// Who may be given orders.
TEST_F(CGameSpriteAITest, ControlFollowsStateAndAllegiance)
{
    CGameSprite* p = Creature(CPoint(200, 200), 2);
    ASSERT_NE(p, nullptr);
    struct Case {
        const char* szName;
        DWORD nState;
        BYTE nEA;
        BOOL bBerserkActive;
        BOOL bIgnoreOwner;
        BOOL bExpected;
    };
    const Case cases[] = {
        { "party side", 0, 2, FALSE, FALSE, TRUE },
        { "charmed, EA 5", AI_TEST_CHARMED, 5, FALSE, FALSE, TRUE },
        { "charmed, EA 7", AI_TEST_CHARMED, 7, FALSE, FALSE, TRUE },
        { "charmed, EA 2", AI_TEST_CHARMED, 2, FALSE, FALSE, FALSE },
        { "berserk, flag clear", 0x2, 2, FALSE, FALSE, TRUE },
        { "berserk, flag set", 0x2, 2, TRUE, FALSE, FALSE },
        { "hostile", 0, 255, FALSE, TRUE, FALSE },
        { "dead, owner ignored", AI_TEST_DEAD, 2, FALSE, TRUE, FALSE },
        { "stunned, owner ignored", 0x8, 2, FALSE, TRUE, FALSE },
        { "asleep", 0x1, 2, FALSE, FALSE, FALSE },
        { "owner ignored", 0, 2, FALSE, TRUE, TRUE },
    };
    for (const Case& c : cases) {
        SetState(p, c.nState);
        p->m_typeAI.m_ea = c.nEA;
        p->m_bBerserkActive = c.bBerserkActive;
        EXPECT_EQ(p->IsControllable(c.bIgnoreOwner), c.bExpected) << c.szName;
    }
    // Out of control for saving: panic, or berserk while the flag is set.
    SetState(p, 0x4);
    EXPECT_TRUE(p->IsOutOfControl());
    SetState(p, 0x2);
    p->m_bBerserkActive = FALSE;
    EXPECT_FALSE(p->IsOutOfControl());
    p->m_bBerserkActive = TRUE;
    EXPECT_TRUE(p->IsOutOfControl());
}

// A creature this machine controls that has something to do starts the world screen's count
// toward the next bored line again; a creature it does not control, or one without an action,
// leaves the count as it is.
TEST_F(CGameSpriteAITest, AControlledCreatureWithAnActionRestartsTheBoredCount)
{
    SetLists("IDS V1.0\n0 NoAction\n324 X\n", "IDS V1.0\n");
    CScreenWorld* pWorld = g_pTavrelTessel->GetScreenWorld();
    ASSERT_NE(pWorld, nullptr);
    struct Case {
        const char* szName;
        BYTE nEA;
        SHORT nAction;
        BOOL bReset;
    };
    const Case cases[] = {
        { "party side, action", 2, AI_TEST_FLAG_ACTION, TRUE },
        { "party side, no action", 2, 0, FALSE },
        { "hostile, action", 255, AI_TEST_FLAG_ACTION, FALSE },
    };
    for (const Case& c : cases) {
        CGameSprite* p = Creature(CPoint(200, 200), c.nEA);
        ASSERT_NE(p, nullptr) << c.szName;
        m_bed.SetClock(TRUE);
        pWorld->m_nBoredTicks = 40;
        pWorld->m_bBoredTimerStarted = TRUE;
        p->SetCurrAction(Action(c.nAction));
        p->RunCurrentAction(FALSE);
        EXPECT_EQ(pWorld->m_nBoredTicks, c.bReset ? 0 : 40) << c.szName;
        EXPECT_EQ(pWorld->m_bBoredTimerStarted, c.bReset ? FALSE : TRUE) << c.szName;
        p->ClearActions(FALSE);
    }
}

// The kit value: a "KitList" kit reads column 6 of its row; 0x4000 alone and other kits stand.
TEST_F(CGameSpriteAITest, KitListKitsReadTheirValue)
{
    const char szKitList[] = "2DA V1.0\n0\n C0 C1 C2 C3 C4 C5 C6 C7\n"
                             "0 a a a a a a 0 0\n1 a a a a a a 0x40000001 1\n2 a a a a a a 0 1\n"
                             "3 a a a a a a 0 1\n4 a a a a a a 0 1\n5 a a a a a a 16389 1\n";
    Rules().m_tKitList.Parse(szKitList, static_cast<int>(sizeof(szKitList) - 1), FALSE);
    CGameSprite* p = Creature(CPoint(200, 200));
    ASSERT_NE(p, nullptr);
    struct Case {
        DWORD nKit;
        DWORD nExpected;
    };
    for (const Case& c : { Case { 0x4005, 16389 }, Case { 0x4000, 0x4000 }, Case { 0x4001, 0x40000001 },
             Case { 0x40000000, 0x40000000 }, Case { 0x4009, 0 } }) {
        p->m_baseStats.SetKit(c.nKit);
        EXPECT_EQ(p->GetKit(), c.nExpected) << std::hex << c.nKit;
    }
}

// A party member's first pass in the expansion: the first member holds the leader's ability
// alone; another member's SPIN101 copies become SPIN200, one for each, and SPIN104 SPIN202; a
// second pass changes nothing more.
TEST_F(CGameSpriteAITest, TheFirstPassInTheExpansionReplacesThePartysInnateAbilities)
{
    CGameSprite* pFirst = Creature(CPoint(100, 100), 2);
    CGameSprite* pOther = Creature(CPoint(140, 100), 2);
    ASSERT_NE(pFirst, nullptr);
    ASSERT_NE(pOther, nullptr);
    ASSERT_TRUE(Game().AddCharacterToParty(pFirst->m_id, -1));
    ASSERT_TRUE(Game().AddCharacterToParty(pOther->m_id, -1));
    ASSERT_EQ(Game().GetCharacterPortraitNum(pFirst->m_id), 0);
    Game().m_bExpansion = 1;
    pFirst->AddSpell(CResRef("SPIN101"), FALSE);
    for (const char* szSpell : { "SPIN101", "SPIN101", "SPIN104" }) {
        pOther->AddSpell(CResRef(szSpell), FALSE);
    }
    auto memorised = [](CGameSprite* p) {
        std::vector<std::string> a;
        for (INT nLevel = 0; nLevel < CGameSprite::INNATE_LEVELS; nLevel++) {
            for (POSITION pos = p->m_memorizedSpellsInnate[nLevel].GetHeadPosition(); pos != nullptr;) {
                const auto* pSpell
                    = static_cast<const CCreatureFileMemorizedSpell*>(p->m_memorizedSpellsInnate[nLevel].GetNext(pos));
                a.push_back(pSpell->m_spellId.GetTerminated().c_str());
            }
        }
        std::sort(a.begin(), a.end());
        return a;
    };
    for (INT nPass = 0; nPass < 2; nPass++) {
        SCOPED_TRACE(nPass);
        for (CGameSprite* p : { pFirst, pOther }) {
            p->m_bFirstPassDone = nPass != 0;
            p->ProcessAI();
            EXPECT_TRUE(p->m_bFirstPassDone);
        }
        EXPECT_EQ(memorised(pFirst), (std::vector<std::string> { "SPIN822" }));
        EXPECT_EQ(memorised(pOther), (std::vector<std::string> { "SPIN200", "SPIN200", "SPIN202" }));
    }
    Game().m_bExpansion = 0;
    BOOL bOverflow = FALSE;
    Game().RemoveCharacterFromParty(pOther->m_id, &bOverflow);
    Game().RemoveCharacterFromParty(pFirst->m_id, &bOverflow);
}

// The gathering: while the tick's flag says the first party member stands in "AR4000" (for its
// first 15 ticks), every other member elsewhere is sent there with action 110, once per pass;
// the first member, a creature outside the party and a flag at 15 ticks send nothing.
TEST_F(CGameSpriteAITest, ThePartyGathersWhereTheFirstMemberStands)
{
    CScreenWorld* pWorld = g_pTavrelTessel->GetScreenWorld();
    ASSERT_NE(pWorld, nullptr);
    CGameSprite* pFirst = Creature(CPoint(100, 100), 2);
    CGameSprite* pOther = Creature(CPoint(140, 100), 2);
    CGameSprite* pStranger = Creature(CPoint(180, 100), 128);
    ASSERT_NE(pFirst, nullptr);
    ASSERT_NE(pOther, nullptr);
    ASSERT_NE(pStranger, nullptr);
    ASSERT_TRUE(Game().AddCharacterToParty(pFirst->m_id, -1));
    ASSERT_TRUE(Game().AddCharacterToParty(pOther->m_id, -1));
    const auto gatherings = [this](LONG id) {
        int n = 0;
        for (const auto& pMessage : Messages()) {
            const auto* pAdd = dynamic_cast<const CMessageAddAction*>(pMessage.get());
            if (pAdd != nullptr && pAdd->m_sourceId == id && pAdd->m_action.m_actionID == CAIAction::LEAVEAREALUA) {
                EXPECT_EQ(pAdd->m_action.m_string1, CString("AR4000"));
                EXPECT_EQ(pAdd->m_action.m_dest, CPoint(1300, 1840));
                EXPECT_GE(pAdd->m_action.m_specificID, 0);
                EXPECT_LT(pAdd->m_action.m_specificID, 16);
                EXPECT_EQ(pAdd->m_action.m_internalFlags & 1, 1);
                n++;
            }
        }
        return n;
    };
    struct SCase {
        BOOL bFlag;
        INT nTicks;
        int nOther;
    } aCases[] = { { TRUE, 0, 1 }, { TRUE, 14, 1 }, { TRUE, 15, 0 }, { FALSE, 0, 0 } };
    for (const SCase& c : aCases) {
        SCOPED_TRACE(c.nTicks);
        Messages().clear();
        pWorld->m_bPartyInAR4000 = c.bFlag;
        pWorld->m_nTicksInAR4000 = c.nTicks;
        for (CGameSprite* p : { pFirst, pOther, pStranger }) {
            p->ProcessAI();
        }
        EXPECT_EQ(gatherings(pFirst->m_id), 0);
        EXPECT_EQ(gatherings(pOther->m_id), c.nOther);
        EXPECT_EQ(gatherings(pStranger->m_id), 0);
    }
    pWorld->m_bPartyInAR4000 = FALSE;
    pWorld->m_nTicksInAR4000 = 0;
    Messages().clear();
    BOOL bOverflow = FALSE;
    Game().RemoveCharacterFromParty(pOther->m_id, &bOverflow);
    Game().RemoveCharacterFromParty(pFirst->m_id, &bOverflow);
}

} // namespace
