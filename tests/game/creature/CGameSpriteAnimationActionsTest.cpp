// CGameSprite's staged animations (38, 339, 39, 40, 290), the wait for a formation signal (99),
// planned wander moves (100, 101) and drops by name (9).
#include <algorithm>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "CAIAction.h"
#include "CGameArea.h"
#include "CGameSprite.h"
#include "CItem.h"
#include "CMessageHandler.h"
#include "CMessageSetSequence.h"
#include "COmnGame.h"
#include "CTavrelTessel.h"
#include "CreatureTestBed.h"
#include "GroundPiles.h"
#include "ItemHandlersBed.h"
#include "SoundSetLines.h"

using ItemHandlersBed::At;
using ItemHandlersBed::Put;

namespace {

// The step animation whose attack round answers a chosen phase.
class StagedAnimation : public CreatureTestBed::StepAnimation {
public:
    StagedAnimation()
    {
        m_defaultPersonalSpace = 3;
        m_personalSpace = 3;
    }
    int CanMove() override { return TRUE; }
    BYTE GetRandomBaseValue(BYTE /*image*/, BYTE /*row*/, BYTE /*column*/) override { return m_nPhase; }
    BYTE m_nPhase = 0;
};

std::vector<std::unique_ptr<CMessage>>& Messages()
{
    return g_pTavrelTessel->m_cMessageHandler.m_lMessages;
}

// The sequences the creature asked of itself since the queue was cleared.
std::vector<int> SentSequences(const CGameSprite& sprite)
{
    std::vector<int> a;
    for (const auto& p : Messages()) {
        const auto* pSequence = dynamic_cast<const CMessageSetSequence*>(p.get());
        if (pSequence != nullptr && pSequence->m_targetId == sprite.m_id && pSequence->m_callerId == sprite.m_id) {
            a.push_back(pSequence->m_nSequence);
        }
    }
    return a;
}

// One pass of the current action through the dispatch, counted as the AI pass counts it.
SHORT Pass(CGameSprite& sprite)
{
    const SHORT nResult = sprite.ExecuteAction();
    sprite.m_actionCount++;
    return nResult;
}

void Start(CGameSprite& sprite, SHORT nAction, LONG nSpecific = 0)
{
    CAIAction action(nAction);
    action.m_specificID = nSpecific;
    sprite.SetCurrAction(action);
    sprite.m_actionCount = 0;
    Messages().clear();
}

class CGameSpriteAnimationActionsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ItemHandlersBed::RecordItems(m_bed);
        m_bed.Set().Record("ZZFALL", "WAV", CreatureTestBed::SilentWave());
        m_bed.Set().Record("ZZFIST", "ITM",
            ItemPresets::Bytes(ItemHandlersBed::Item(28, { ItemHandlersBed::Ability(1, 0, 1, 2) }, 0)));
        // Bags of their own: the stores they change stay changed for the whole test.
        m_bed.Set().Record("ZZBAGM", "ITM", ItemPresets::Bytes(ItemHandlersBed::Item(36, {}, 0x4)));
        m_bed.Set().Record("ZZBAGM", "STO", ItemHandlersBed::Bag("ZZMOVE"));
        m_bed.Set().Record("ZZBAGS", "ITM", ItemPresets::Bytes(ItemHandlersBed::Item(36, {}, 0x4)));
        m_bed.Set().Record("ZZBAGS", "STO", ItemHandlersBed::Bag("ZZSTAY"));
        m_bed.Build();
    }
    CGameSprite* Creature(StagedAnimation** ppAnimation = nullptr)
    {
        const CPoint pt(40 + 40 * (m_nCreatures % 14), 40 + 40 * (m_nCreatures / 14));
        m_nCreatures++;
        CGameSprite* p = m_bed.AddCreature(CreatureTestBed::Creature(ItemHandlersBed::ANIMATION), pt);
        if (p == nullptr) {
            return nullptr;
        }
        auto* pAnimation = new StagedAnimation();
        p->SetAnimation(pAnimation);
        p->UpdateEffectsAndStats();
        if (ppAnimation != nullptr) {
            *ppAnimation = pAnimation;
        }
        return p;
    }
    static std::vector<SHORT> QueuedIds(CGameSprite& c)
    {
        std::vector<SHORT> a;
        POSITION pos = c.m_queuedActions.GetHeadPosition();
        while (pos != nullptr) {
            a.push_back(c.m_queuedActions.GetNext(pos)->m_actionID);
        }
        return a;
    }
    static void EmptyQueue(CGameSprite& c)
    {
        while (!c.m_queuedActions.IsEmpty()) {
            delete c.m_queuedActions.RemoveHead();
        }
    }

    CreatureTestBed m_bed;
    int m_nCreatures = 0;
};

} // namespace

// Each phase of the attack round for the round-long swing (38) and the single swing (339): the
// result, the sequence asked for (none when it is already current) and the single swing's mark.
TEST_F(CGameSpriteAnimationActionsTest, AttackAnimationFollowsThePhases)
{
    StagedAnimation* pAnimation = nullptr;
    CGameSprite* p = Creature(&pAnimation);
    ASSERT_NE(p, nullptr);
    const SHORT READY = CGameSprite::SEQ_READY;
    const SHORT ATTACK = 0;
    const struct {
        SHORT nAction;
        BYTE nPhase;
        LONG nMark; // the specific id before the pass
        SHORT nCurrent; // the sequence before the pass
        SHORT nResult;
        std::vector<int> aSent;
        LONG nMarkAfter;
    } cases[] = {
        { 38, 0, 0, ATTACK, CGameAIBase::ACTION_INTERRUPTABLE, { READY }, 0 },
        { 38, 0, 0, READY, CGameAIBase::ACTION_INTERRUPTABLE, {}, 0 },
        { 38, 6, 0, READY, CGameAIBase::ACTION_NORMAL, { ATTACK }, 0 },
        { 38, 7, 0, ATTACK, CGameAIBase::ACTION_NORMAL, {}, 0 },
        { 38, 9, 0, READY, CGameAIBase::ACTION_NORMAL, { ATTACK }, 0 },
        { 38, 3, 0, READY, CGameAIBase::ACTION_NORMAL, {}, 0 },
        { 38, 15, 0, ATTACK, CGameAIBase::ACTION_DONE, {}, 0 },
        { 339, 0, 0, ATTACK, CGameAIBase::ACTION_INTERRUPTABLE, { READY }, 0 },
        { 339, 0, 1, ATTACK, CGameAIBase::ACTION_DONE, {}, 1 },
        { 339, 6, 0, READY, CGameAIBase::ACTION_NORMAL, {}, 0 },
        { 339, 7, 0, READY, CGameAIBase::ACTION_NORMAL, { ATTACK }, 1 },
        { 339, 9, 1, READY, CGameAIBase::ACTION_NORMAL, { ATTACK }, 1 },
        { 339, 15, 0, READY, CGameAIBase::ACTION_DONE, {}, 0 },
    };
    p->GetActiveStats()->m_nNumberOfAttacks = 2;
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.nAction << " phase " << int(c.nPhase) << " mark " << c.nMark);
        Start(*p, c.nAction, c.nMark);
        p->m_nSequence = c.nCurrent;
        pAnimation->m_nPhase = c.nPhase;
        EXPECT_EQ(Pass(*p), c.nResult);
        EXPECT_EQ(SentSequences(*p), c.aSent);
        EXPECT_EQ(p->m_curAction.m_specificID, c.nMarkAfter);
    }
    // The first pass starts a round: its swing delay is 2 to 7.
    Start(*p, 38);
    pAnimation->m_nPhase = 3;
    Pass(*p);
    EXPECT_GE(p->m_nSwingDelay, 2);
    EXPECT_LE(p->m_nSwingDelay, 7);
}

// A creature without attacks: 339 ends at once, 38 stands ready every pass.
TEST_F(CGameSpriteAnimationActionsTest, NoAttacksMeansNoSwing)
{
    StagedAnimation* pAnimation = nullptr;
    CGameSprite* p = Creature(&pAnimation);
    ASSERT_NE(p, nullptr);
    p->GetActiveStats()->m_nNumberOfAttacks = 0;
    pAnimation->m_nPhase = 7; // never asked
    Start(*p, 339);
    EXPECT_EQ(Pass(*p), CGameAIBase::ACTION_DONE);
    EXPECT_TRUE(SentSequences(*p).empty());

    Start(*p, 38);
    p->m_nSequence = 0;
    for (int n = 0; n < 3; n++) {
        EXPECT_EQ(Pass(*p), CGameAIBase::ACTION_INTERRUPTABLE) << n;
        p->m_nSequence = CGameSprite::SEQ_READY; // the message ran
    }
    EXPECT_EQ(SentSequences(*p), std::vector<int>({ CGameSprite::SEQ_READY }));
}

// The flinch: none at 0 hit points; else sequence 4 until the hit sequence ended, then ready.
TEST_F(CGameSpriteAnimationActionsTest, DamageAnimationRunsToTheEndOfTheHit)
{
    CGameSprite* p = Creature();
    ASSERT_NE(p, nullptr);
    p->m_baseStats.m_hitPoints = 0;
    p->m_bHitSequenceDone = TRUE;
    Start(*p, 39);
    EXPECT_EQ(Pass(*p), CGameAIBase::ACTION_DONE);
    EXPECT_TRUE(SentSequences(*p).empty());
    EXPECT_FALSE(p->m_bHitSequenceDone);

    p->m_baseStats.m_hitPoints = 8;
    Start(*p, 39);
    p->m_nSequence = CGameSprite::SEQ_READY;
    EXPECT_EQ(Pass(*p), CGameAIBase::ACTION_NORMAL);
    p->m_nSequence = CGameSprite::SEQ_DAMAGE;
    EXPECT_EQ(Pass(*p), CGameAIBase::ACTION_NORMAL);
    EXPECT_EQ(p->m_nAnimationPasses, 2);
    // A creature brought to 0 meanwhile still finishes its flinch.
    p->m_baseStats.m_hitPoints = 0;
    EXPECT_EQ(Pass(*p), CGameAIBase::ACTION_NORMAL);
    p->m_bHitSequenceDone = TRUE;
    EXPECT_EQ(Pass(*p), CGameAIBase::ACTION_DONE);
    EXPECT_FALSE(p->m_bHitSequenceDone);
    EXPECT_EQ(p->m_nAnimationPasses, 0);
    EXPECT_EQ(SentSequences(*p), std::vector<int>({ CGameSprite::SEQ_DAMAGE, CGameSprite::SEQ_READY }));
}

// Lying down: specific id 0 falls, speaks its dying line and gets up in one pass; 30 stays down
// for 30 more passes (40 uninterruptible, 290 interruptible).
TEST_F(CGameSpriteAnimationActionsTest, DeadSequenceLiesDownForTheCountedPasses)
{
    SoundSetLines lines;
    const STRREF nFall = lines.Add("Oof.", "ZZFALL");
    CGameSprite* p = Creature();
    ASSERT_NE(p, nullptr);
    for (STRREF& entry : p->m_baseStats.m_soundSet) {
        entry = nFall;
    }
    Start(*p, 40, 0);
    p->m_nSequence = CGameSprite::SEQ_READY;
    EXPECT_EQ(Pass(*p), CGameAIBase::ACTION_DONE);
    EXPECT_EQ(SentSequences(*p), std::vector<int>({ CGameSprite::SEQ_DIE, 1 }));
    EXPECT_EQ(p->m_sndVoice.m_cResRef.GetResRef(), CResRef("ZZFALL"));

    for (SHORT nAction : { 40, 290 }) {
        SCOPED_TRACE(nAction);
        Start(*p, nAction, 30);
        p->m_nSequence = CGameSprite::SEQ_READY;
        p->m_sndVoice.m_cResRef.SetResRef(CResRef(), FALSE, FALSE);
        const SHORT nLying = nAction == 40 ? CGameAIBase::ACTION_NORMAL : CGameAIBase::ACTION_INTERRUPTABLE;
        int nDown = 0;
        SHORT nResult = Pass(*p);
        // The dying line only on the first pass.
        EXPECT_EQ(p->m_sndVoice.m_cResRef.GetResRef(), CResRef("ZZFALL"));
        p->m_sndVoice.m_cResRef.SetResRef(CResRef(), FALSE, FALSE);
        p->m_nSequence = CGameSprite::SEQ_TWITCH; // lying dead: no new fall
        while (nResult == nLying && nDown < 100) {
            nDown++;
            nResult = Pass(*p);
        }
        EXPECT_EQ(nResult, CGameAIBase::ACTION_DONE);
        EXPECT_EQ(nDown, 30);
        EXPECT_TRUE(p->m_sndVoice.m_cResRef.GetResRef().IsEmpty());
        EXPECT_EQ(SentSequences(*p), std::vector<int>({ CGameSprite::SEQ_DIE, 1 }));
    }
}

// 99 waits, interruptible, until the formation signal comes; the signal is used up.
TEST_F(CGameSpriteAnimationActionsTest, FormationWaitEndsOnTheSignal)
{
    CGameSprite* p = Creature();
    ASSERT_NE(p, nullptr);
    p->m_bFormationMoveSignal = FALSE;
    Start(*p, 99);
    EXPECT_EQ(Pass(*p), CGameAIBase::ACTION_INTERRUPTABLE);
    EXPECT_EQ(Pass(*p), CGameAIBase::ACTION_INTERRUPTABLE);
    p->m_bFormationMoveSignal = TRUE;
    EXPECT_EQ(Pass(*p), CGameAIBase::ACTION_DONE);
    EXPECT_FALSE(p->m_bFormationMoveSignal);
}

// The end points of the wander moves, by facing, curvature and side (the integer steps truncate
// toward zero; a full circle comes back to its start).
TEST_F(CGameSpriteAnimationActionsTest, WanderMoveEndPoints)
{
    const CPoint start(300, 200);
    const struct {
        SHORT nFacing;
        LONG c, s, d;
        BOOL bValid;
        CPoint end;
    } cases[] = {
        { 0, 0, 1, 100, TRUE, CPoint(300, 275) },
        { 4, 0, -1, 100, TRUE, CPoint(200, 200) },
        { 8, 0, 1, 100, TRUE, CPoint(300, 125) },
        { 12, 0, 1, 100, TRUE, CPoint(400, 200) },
        { 8, 0, 1, 130, TRUE, CPoint(300, 103) },
        { 0, 1, 1, 100, TRUE, CPoint(400, 275) },
        { 0, 2, -1, 100, TRUE, CPoint(100, 200) },
        { 12, 1, 1, 100, TRUE, CPoint(400, 125) },
        { 4, 4, 1, 128, TRUE, CPoint(300, 200) },
        { 4, 1, -1, 130, TRUE, CPoint(170, 103) },
        { 8, 3, -1, 200, TRUE, CPoint(500, 350) },
        { 6, 0, 1, 100, FALSE, CPoint(0, 0) },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.nFacing << " " << c.c << " " << c.s << " " << c.d);
        CPoint end(-7, -7);
        EXPECT_EQ(CGameSprite::WanderMoveEnd(start, c.nFacing, c.c, c.s, c.d, end), c.bValid);
        if (c.bValid) {
            EXPECT_EQ(end, c.end);
        }
    }
}

// A move stays inside the area only when all of it does: a straight move by its end, an arc by
// every point of its bulge too (a full circle ends where it starts, inside, yet may leave the
// area on its way round).
TEST_F(CGameSpriteAnimationActionsTest, WanderMovesStayInsideTheArea)
{
    const struct {
        const char* szName;
        CPoint start;
        SHORT nFacing;
        LONG c, s, d;
        BOOL bInside;
    } cases[] = {
        { "straight, end inside", CPoint(300, 200), 0, 0, 1, 100, TRUE },
        { "straight, end past the bottom", CPoint(300, 450), 0, 0, 1, 100, FALSE },
        { "straight west past the edge", CPoint(50, 200), 4, 0, 1, 100, FALSE },
        // Facing 8, side -1: the centre 100 to the right; the half circle runs over its top
        // (y 125) to x 500.
        { "half circle inside", CPoint(300, 200), 8, 2, -1, 100, TRUE },
        // Facing 4, side +1: the centre 96 below; the circle spans x 172 to 428, y 200 to 392.
        { "full circle inside", CPoint(300, 200), 4, 4, 1, 128, TRUE },
        // Facing 12, side +1: the centre 96 above; the circle reaches y -92.
        { "full circle past the top", CPoint(300, 100), 12, 4, 1, 128, FALSE },
        // Facing 0, side -1: the centre 128 to the left; the circle reaches x -56.
        { "full circle past the left edge", CPoint(200, 240), 0, 4, -1, 128, FALSE },
        { "not a compass facing", CPoint(300, 200), 6, 0, 1, 100, FALSE },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.szName);
        EXPECT_EQ(CGameSprite::WanderMoveInside(c.start, c.nFacing, c.c, c.s, c.d, 640, 480), c.bInside);
        // The full circles end back by their start, inside, whichever way they go.
        CPoint end;
        if (c.c == 4) {
            ASSERT_TRUE(CGameSprite::WanderMoveEnd(c.start, c.nFacing, c.c, c.s, c.d, end));
            EXPECT_LE(std::labs(end.x - c.start.x) + std::labs(end.y - c.start.y), 2);
        }
    }
}

// Planning snaps the facing to the nearest compass point, queues the move it found (side, curve
// and length from its draws) in front of a fresh plan, and the move keeps going until the
// creature stands ready again.
TEST_F(CGameSpriteAnimationActionsTest, PlanningSnapsTheFacingAndQueuesTheMove)
{
    CGameSprite* p = Creature();
    ASSERT_NE(p, nullptr);
    p->JumpToPoint(320, 256, FALSE, FALSE, FALSE);
    const struct {
        SHORT nFacing, nSnapped;
    } facings[] = { { 0, 0 }, { 1, 0 }, { 2, 4 }, { 6, 8 }, { 10, 12 }, { 13, 12 }, { 14, 0 }, { 15, 0 } };
    for (const auto& f : facings) {
        SCOPED_TRACE(f.nFacing);
        EmptyQueue(*p);
        p->m_nDirection = f.nFacing;
        p->m_nTargetDirection = f.nFacing;
        Start(*p, 100);
        // A seed whose first try is short enough to end inside the area from its middle.
        std::vector<int> draws;
        for (unsigned nSeed = 1;; nSeed++) {
            draws = CreatureTestBed::SeededDraw(nSeed + 100u * static_cast<unsigned>(f.nFacing), 3);
            if (((static_cast<LONG>(draws[2]) * 896) >> 15) + 128 < 150) {
                break;
            }
        }
        EXPECT_EQ(Pass(*p), CGameAIBase::ACTION_DONE);
        EXPECT_EQ(p->m_nDirection, f.nSnapped);
        EXPECT_EQ(p->m_nTargetDirection, f.nSnapped);
        ASSERT_EQ(QueuedIds(*p), std::vector<SHORT>({ 101, 100 }));
        const CAIAction* pMove = p->m_queuedActions.GetHead();
        const LONG c = (static_cast<LONG>(draws[0]) * 5) >> 15;
        const LONG s = ((static_cast<LONG>(draws[1]) * 2) >> 15) == 1 ? 1 : -1;
        const LONG d = ((static_cast<LONG>(draws[2]) * 896) >> 15) + 128;
        EXPECT_EQ(pMove->m_target.m_general, c);
        EXPECT_EQ(static_cast<CHAR>(pMove->m_target.m_ea), s);
        EXPECT_EQ(pMove->m_specificID, d);
        EXPECT_EQ(pMove->m_specificID2, -1);
        const CAIAction* pPlan = p->m_queuedActions.GetTail();
        EXPECT_EQ(pPlan->m_dest, CPoint(-1, -1));
        EXPECT_EQ(pPlan->m_specificID2, -1);
    }

    // The move: a curve of two quarters to the left, 200 pixels.
    EmptyQueue(*p);
    p->m_nDirection = 0;
    CAIAction move(101, CPoint(-1, -1), 200, -1);
    move.m_target.m_ea = 255;
    move.m_target.m_general = 2;
    p->SetCurrAction(move);
    p->m_actionCount = 0;
    p->m_baseStats.m_flags |= 0x80000000u;
    EXPECT_EQ(Pass(*p), CGameAIBase::ACTION_NORMAL);
    EXPECT_EQ(p->m_nScriptedMoveSide, -1);
    EXPECT_EQ(p->m_nScriptedMoveDistance, 200);
    EXPECT_EQ(p->m_nSequence, CGameSprite::SEQ_WALK);
    EXPECT_EQ(Pass(*p), CGameAIBase::ACTION_NORMAL);
    EXPECT_NE(p->m_baseStats.m_flags & 0x80000000u, 0u);
    p->m_nSequence = CGameSprite::SEQ_READY;
    EXPECT_EQ(Pass(*p), CGameAIBase::ACTION_DONE);
    EXPECT_EQ(p->m_baseStats.m_flags & 0x80000000u, 0u);
}

// A creature standing where no move ends inside the area (the corner of a one-tile area) jumps at
// once to its last candidate pulled 10 pixels inside the border.
TEST(CGameSpriteWanderCornerTest, NoRoomJumpsInsideTheBorder)
{
    CreatureTestBed bed("ZZONE", 1, 1, { "1111", "1111", "1111", "1111", "1111", "1111" });
    bed.Build();
    const LONG w = static_cast<LONG>(bed.Area().m_cOmnara.nAreaX);
    const LONG h = static_cast<LONG>(bed.Area().m_cOmnara.nAreaY);
    ASSERT_EQ(w, 64);
    ASSERT_EQ(h, 64);
    CGameSprite* p = bed.AddCreature(CreatureTestBed::Creature(0x7F01), CPoint(w, h));
    ASSERT_NE(p, nullptr);
    p->SetAnimation(new StagedAnimation());
    for (SHORT nFacing : { 0, 4, 8, 12 }) {
        SCOPED_TRACE(nFacing);
        p->m_pos = CPoint(w, h);
        p->m_nDirection = nFacing;
        while (!p->m_queuedActions.IsEmpty()) {
            delete p->m_queuedActions.RemoveHead();
        }
        p->SetCurrAction(CAIAction(100));
        p->m_actionCount = 0;
        EXPECT_EQ(p->ExecuteAction(), CGameAIBase::ACTION_DONE);
        // Only the fresh plan is queued; every candidate from there leaves the area in both
        // coordinates, so the creature stands 10 pixels inside the borders the last one crossed.
        ASSERT_EQ(p->m_queuedActions.GetCount(), 1);
        EXPECT_EQ(p->m_queuedActions.GetHead()->m_actionID, 100);
        const CPoint pos = p->GetPos();
        EXPECT_TRUE(pos.x == 10 || pos.x == w - 10) << pos.x;
        EXPECT_TRUE(pos.y == 10 || pos.y == h - 10) << pos.y;
    }
}

// Dropping by name: from a slot when droppable (the fist wielded when it was the weapon, or the
// bow of the wielded arrows), out of a bag, or nothing; an undroppable item stays where it is.
TEST_F(CGameSpriteAnimationActionsTest, DropItemByName)
{
    struct SItem {
        int nSlot;
        const char* szItem;
        DWORD dwOwnFlags;
    };
    const struct {
        const char* szCase;
        std::vector<SItem> aItems;
        int nWielded; // -1: as built
        const char* szName;
        SHORT nResult;
        std::vector<int> aKept;
        GroundPiles::Contents pile;
        int nWieldedAfter; // -1: not checked
    } cases[] = {
        { "in a slot but not droppable", { { 20, "ZZSTAY", 0 } }, -1, "ZZSTAY", CGameAIBase::ACTION_DONE, { 20 }, {},
            -1 },
        { "kept by its own flag", { { 21, "ZZMOVE", 0x8 } }, -1, "ZZMOVE", CGameAIBase::ACTION_DONE, { 21 }, {}, -1 },
        { "a ring from the pack", { { 22, "ZZRING", 0 }, { 35, "ZZSWORD", 0 } }, 35, "ZZRING",
            CGameAIBase::ACTION_DONE, { 35 }, { { "ZZRING", 1 } }, 35 },
        { "the wielded weapon: the fist takes over", { { 35, "ZZSWORD", 0 } }, 35, "ZZSWORD",
            CGameAIBase::ACTION_DONE, {}, { { "ZZSWORD", 1 } }, CGameSprite::SLOT_FIST },
        { "the bow of the wielded arrows: the fist takes over", { { 35, "ZZBOW", 0 }, { 11, "ZZARROW", 0 } }, 11,
            "ZZBOW", CGameAIBase::ACTION_DONE, { 11 }, { { "ZZBOW", 1 } }, CGameSprite::SLOT_FIST },
        { "out of a bag", { { 23, "ZZBAGM", 0 } }, -1, "ZZMOVE", CGameAIBase::ACTION_DONE, { 23 },
            { { "ZZMOVE", 1 } }, -1 },
        { "not droppable in a bag: it stays in the bag", { { 24, "ZZBAGS", 0 } }, -1, "ZZSTAY",
            CGameAIBase::ACTION_DONE, { 24 }, {}, -1 },
        { "neither in a slot nor in a bag", { { 20, "ZZRING", 0 } }, -1, "ZZSWORD", CGameAIBase::ACTION_FAILED,
            { 20 }, {}, -1 },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.szCase);
        CGameSprite* p = Creature();
        ASSERT_NE(p, nullptr);
        Put(*p, CGameSprite::SLOT_FIST, "ZZFIST");
        for (const SItem& item : c.aItems) {
            Put(*p, item.nSlot, item.szItem, 1, item.dwOwnFlags);
        }
        if (c.nWielded >= 0) {
            p->SelectWeaponAbility(static_cast<BYTE>(c.nWielded), 0, FALSE, TRUE);
            ASSERT_EQ(p->m_equipment.m_selectedWeapon, c.nWielded);
        }
        CAIAction action(9);
        action.m_string1 = c.szName;
        p->SetCurrAction(action);
        EXPECT_EQ(p->ExecuteAction(), c.nResult);
        for (const SItem& item : c.aItems) {
            const BOOL bKept = std::find(c.aKept.begin(), c.aKept.end(), item.nSlot) != c.aKept.end();
            EXPECT_EQ(At(*p, item.nSlot), bKept ? std::string(item.szItem) : std::string()) << item.nSlot;
        }
        if (c.nWieldedAfter >= 0) {
            EXPECT_EQ(p->m_equipment.m_selectedWeapon, c.nWieldedAfter);
        }
        m_bed.Tick(1);
        EXPECT_EQ(GroundPiles::At(m_bed.Game(), m_bed.Area(), p->GetPos()), c.pile);
    }
    // The undroppable item is still in its bag; the other bag gave its item up.
    EXPECT_EQ(m_bed.Game().FindItemInBag(CResRef("ZZBAGS"), CResRef("ZZSTAY"), FALSE), 1);
    EXPECT_EQ(m_bed.Game().FindItemInBag(CResRef("ZZBAGM"), CResRef("ZZMOVE"), FALSE), 0);

    CGameSprite* p = Creature();
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->DropItemFromSlot(-1), CGameAIBase::ACTION_FAILED);
    EXPECT_EQ(p->DropItemObject(nullptr), CGameAIBase::ACTION_FAILED);
    // An item of nobody's: the pile owns it once placed, the caller keeps one that is not.
    CItem* pStay = new CItem(CResRef("ZZSTAY"), 1, 0, 0, 0, 0);
    BOOL bPlaced = TRUE;
    EXPECT_EQ(p->DropItemObject(pStay, &bPlaced), CGameAIBase::ACTION_DONE);
    EXPECT_FALSE(bPlaced);
    delete pStay;
    EXPECT_EQ(p->DropItemObject(new CItem(CResRef("ZZRING"), 1, 0, 0, 0, 0), &bPlaced), CGameAIBase::ACTION_DONE);
    EXPECT_TRUE(bPlaced);
    m_bed.Tick(1);
    EXPECT_EQ(GroundPiles::At(m_bed.Game(), m_bed.Area(), p->GetPos()), GroundPiles::Contents({ { "ZZRING", 1 } }));
}
