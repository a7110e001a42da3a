// CGameSprite::CompressTime past the first minute: the pending actions (only action 96 survives,
// with trigger 0x93), turns and sequences, the hour's schedule, the dead that leave, and the long
// rest that heals, restores spells and sends a creature home out of the area's enemy count.
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "CAIAction.h"
#include "CAITrigger.h"
#include "CCreatureFileMemorizedSpell.h"
#include "CGameArea.h"
#include "CGameEffect.h"
#include "CGameObjectArray.h"
#include "CGameSprite.h"
#include "CMessageAddEffect.h"
#include "CMessageHandler.h"
#include "COmnGame.h"
#include "CTestCallLog.h"
#include "CTavrelTessel.h"
#include "CreatureTestBed.h"

namespace {

constexpr WORD COMPRESS_ANIMATION = 0x7F01;
constexpr DWORD COMPRESS_DEAD = 0x800;
constexpr DWORD COMPRESS_STONE_DEAD = 0x80;

class CGameSpriteCompressTimeTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_bed.Build();
        m_bed.Game().GetWorldTimer().m_gameTime = 0; // hour 0 of the day
        CTestCallLog::Clear();
        Messages().clear();
    }
    void TearDown() override
    {
        Messages().clear();
        CTestCallLog::Clear();
    }

    std::vector<std::unique_ptr<CMessage>>& Messages() { return g_pTavrelTessel->m_cMessageHandler.m_lMessages; }

    // A creature of the area with the step animation (sequences of 8 frames), EA as given.
    CGameSprite* Creature(const CPoint& pos, BYTE nEA = 128)
    {
        CCreWriter::SCreature cre = CreatureTestBed::Creature(COMPRESS_ANIMATION);
        cre.nEnemyAlly = nEA;
        CGameSprite* p = m_bed.AddCreature(cre, pos);
        if (p != nullptr) {
            p->SetAnimation(new CreatureTestBed::StepAnimation());
            p->m_posStart = pos;
        }
        return p;
    }
    static void SetState(CGameSprite& c, DWORD nState)
    {
        c.m_baseStats.m_generalState = nState;
        c.GetActiveStats()->m_generalState = nState;
    }
    static std::vector<SHORT> Queue(CGameSprite& c)
    {
        std::vector<SHORT> a;
        for (POSITION pos = c.m_queuedActions.GetHeadPosition(); pos != nullptr;) {
            a.push_back(c.m_queuedActions.GetNext(pos)->GetActionID());
        }
        return a;
    }
    static int Triggers(CGameSprite& c, SHORT nId)
    {
        int n = 0;
        for (POSITION pos = c.m_pendingTriggers.GetHeadPosition(); pos != nullptr;) {
            n += c.m_pendingTriggers.GetNext(pos)->GetTriggerID() == nId ? 1 : 0;
        }
        return n;
    }
    int HealsSent(LONG id)
    {
        int n = 0;
        for (auto& p : Messages()) {
            auto* pAdd = dynamic_cast<CMessageAddEffect*>(p.get());
            n += pAdd != nullptr && pAdd->m_targetId == id && pAdd->m_pEffect->m_effectId == 17
                    && pAdd->m_pEffect->m_param1 == 2147483647
                ? 1
                : 0;
        }
        return n;
    }

    CreatureTestBed m_bed;
};

// Only action 96 outlives the compression, current or next, and each kept copy raises trigger
// 0x93; a creature that is not free to act keeps all its actions. The floating text's id is
// forgotten even by a compression of a minute.
TEST_F(CGameSpriteCompressTimeTest, OnlyTheRestActionSurvivesAndSaysSo)
{
    struct SCase {
        const char* szName;
        SHORT nCurrent;
        std::vector<SHORT> aQueued;
        DWORD dwAIFlags;
        LONG nDialogB;
        std::vector<SHORT> aQueueAfter;
        int nTriggers;
    };
    const std::vector<SCase> aCases = {
        { "current 96 kept, the rest dropped", 96, { 3, 96 }, 0, 0, { 96 }, 1 },
        { "the head 96 kept", 3, { 96, 3 }, 0, 0, { 96 }, 1 },
        { "nothing current: the next is taken first", 0, { 96, 96, 3 }, 0, 0, { 96, 96 }, 2 },
        { "nothing kept", 3, { 5, 96 }, 0, 0, {}, 0 },
        { "in a conversation nothing changes", 3, { 96, 5 }, 0, 1, { 96, 5 }, 0 },
        { "held by the AI flag nothing changes", 3, { 5 }, CGameAIBase::AIFLAG_NOT_FREE, 0, { 5 }, 0 },
    };
    for (const SCase& c : aCases) {
        SCOPED_TRACE(c.szName);
        CGameSprite* p = Creature(CPoint(200, 200));
        ASSERT_NE(p, nullptr);
        p->SetCurrAction(CAIAction(c.nCurrent));
        for (SHORT n : c.aQueued) {
            p->AddAction(CAIAction(n));
        }
        p->m_dwAIFlags = c.dwAIFlags;
        p->m_nDialogStateB = c.nDialogB;
        p->m_lFloatingTextId = 77;
        EXPECT_TRUE(p->CompressTime(901));
        EXPECT_EQ(Queue(*p), c.aQueueAfter);
        EXPECT_EQ(Triggers(*p, 0x93), c.nTriggers);
        EXPECT_EQ(p->m_lFloatingTextId, CGameObjectArray::INVALID_INDEX);
        p->m_lFloatingTextId = 78;
        EXPECT_TRUE(p->CompressTime(900));
        EXPECT_EQ(p->m_lFloatingTextId, CGameObjectArray::INVALID_INDEX);
        p->m_nDialogStateB = 0;
        p->m_dwAIFlags = 0;
    }
}

// Turns end at once; dying and dead creatures lie dead, a sleeper reaches its last frame, anything
// else stands; the stone-dead change nothing. Dead creatures that stay in their area leave it after
// more than an hour unless creature flag 0x4 keeps them.
TEST_F(CGameSpriteCompressTimeTest, SequencesAndTheDeadThatLeave)
{
    struct SCase {
        const char* szName;
        DWORD nState;
        DWORD dwFlags;
        SHORT nSequence;
        DWORD nTicks;
        BOOL bStays;
        SHORT nSequenceAfter;
        BOOL bTurned;
        BOOL bLastFrame;
    };
    const SCase aCases[] = {
        { "dying lies dead", 0, 0, 5, 901, TRUE, 9, TRUE, FALSE },
        { "walking stands", 0, 0, 10, 901, TRUE, 7, TRUE, FALSE },
        { "a sleeper ends its sequence", 0, 0, 16, 901, TRUE, 16, TRUE, TRUE },
        { "stone-dead keeps everything", COMPRESS_STONE_DEAD, 0, 10, 901, TRUE, 10, FALSE, FALSE },
        { "dead for an hour stays", COMPRESS_DEAD, 0, 9, 4500, TRUE, 9, TRUE, FALSE },
        { "dead for longer leaves", COMPRESS_DEAD, 0, 9, 4501, FALSE, 9, TRUE, FALSE },
        { "flag 0x4 keeps the dead", COMPRESS_DEAD, 0x4, 9, 4501, TRUE, 9, TRUE, FALSE },
    };
    for (const SCase& c : aCases) {
        SCOPED_TRACE(c.szName);
        CGameSprite* p = Creature(CPoint(200, 200));
        ASSERT_NE(p, nullptr);
        auto* pAnimation = static_cast<CreatureTestBed::StepAnimation*>(p->m_animation.m_animation);
        p->m_nSequence = c.nSequence;
        pAnimation->m_nSequence = static_cast<WORD>(c.nSequence);
        pAnimation->m_nFrame = 2;
        p->m_nDirection = 3;
        p->m_nTargetDirection = 12;
        SetState(*p, c.nState);
        p->m_baseStats.m_flags = c.dwFlags;
        EXPECT_EQ(p->CompressTime(c.nTicks), c.bStays);
        if (!c.bStays) {
            // It has removed itself: the caller must not touch it any more.
            continue;
        }
        EXPECT_EQ(p->m_nSequence, c.nSequenceAfter);
        EXPECT_EQ(p->m_nDirection, c.bTurned ? 12 : 3);
        EXPECT_EQ(pAnimation->m_nFrame == pAnimation->Length() - 1, static_cast<bool>(c.bLastFrame));
    }
}

// The hour's schedule: a present creature whose hour has gone leaves the search map, and comes
// back when its hour comes round; disabled or inactive creatures keep their state.
TEST_F(CGameSpriteCompressTimeTest, TheHoursScheduleComesAndGoes)
{
    struct SCase {
        const char* szName;
        DWORD dwSchedule; // hour 0 is bit 0
        BOOL bEnabled;
        BOOL bScheduledAfter;
    };
    // One creature through the whole row: it starts present (scheduled).
    const SCase aCases[] = {
        { "hour 0 not in the schedule: it goes", 0x2, TRUE, FALSE },
        { "still not: it stays away", 0x2, TRUE, FALSE },
        { "hour 0 added: it comes", 0x3, TRUE, TRUE },
        { "disabled: nothing changes", 0x2, FALSE, TRUE },
    };
    CGameSprite* p = Creature(CPoint(200, 200));
    ASSERT_NE(p, nullptr);
    p->m_bScheduled = TRUE;
    p->m_bActive = TRUE;
    for (const SCase& c : aCases) {
        SCOPED_TRACE(c.szName);
        p->m_dwSchedule = c.dwSchedule;
        p->m_bEnabled = c.bEnabled;
        EXPECT_TRUE(p->CompressTime(901));
        EXPECT_EQ(p->m_bScheduled, c.bScheduledAfter);
    }
}

// More than eight hours (36,000 ticks) sends a living creature home out of the area's
// enemy-sighted count, heals it fully and makes its memorised spells available; exactly eight
// hours does none of it. A counted hostile that went home is counted, and can pause the game,
// again: the count falls back to what it was without it.
TEST_F(CGameSpriteCompressTimeTest, ALongRestHealsRestoresAndSendsHome)
{
    struct SCase {
        DWORD nTicks;
        BOOL bRested;
    };
    const SCase aCases[] = { { 36000, FALSE }, { 36001, TRUE } };
    for (const SCase& c : aCases) {
        SCOPED_TRACE(c.nTicks);
        Messages().clear();
        CGameSprite* p = Creature(CPoint(200, 200), 255);
        ASSERT_NE(p, nullptr);
        p->JumpToPoint(400, 300, TRUE, FALSE, FALSE);
        ASSERT_NE(p->m_pos, p->m_posStart);
        p->m_baseStats.m_hitPoints = 4;
        p->GetActiveStats()->m_nMaxHitPoints = 10;
        auto* pSpell = new CCreatureFileMemorizedSpell();
        p->m_memorizedSpellsMage[0].AddTail(pSpell);
        // The level's record counts the copy, as memorising does.
        p->SetMemorizationMage(0, 1);
        p->m_memorizedSpellsLevelMage[0]->m_nSpellCount++;
        // Counted by the party's sight: it and one other hostile.
        m_bed.Area().m_nCreatureCount4 = 2;
        p->m_bSeenCounted = TRUE;
        EXPECT_TRUE(p->CompressTime(c.nTicks));
        EXPECT_EQ(p->m_pos == p->m_posStart, static_cast<bool>(c.bRested));
        EXPECT_EQ(p->m_bSeenCounted, !c.bRested);
        EXPECT_EQ(m_bed.Area().m_nCreatureCount4, c.bRested ? 1 : 2);
        EXPECT_EQ(HealsSent(p->m_id), c.bRested ? 1 : 0);
        EXPECT_EQ((pSpell->m_flags & CCreatureFileMemorizedSpell::FLAG_MEMORIZED) != 0, static_cast<bool>(c.bRested));
        p->m_bSeenCounted = FALSE;
        m_bed.Area().m_nCreatureCount4 = 0;
    }
}

} // namespace
