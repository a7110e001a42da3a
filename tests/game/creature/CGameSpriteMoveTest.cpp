// CGameSprite: the current action's overrides (the modal action, the announcements, standing on
// ClearAllActions) and the walks to objects and points (reach, following, hiding, retries).
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "CAIAction.h"
#include "CAIGroup.h"
#include "CAreaFileTrigger.h"
#include "CGameArea.h"
#include "CGameObjectArray.h"
#include "CGameSprite.h"
#include "CGameTrigger.h"
#include "CMessageDisplayTextRef.h"
#include "CMessageHandler.h"
#include "CMessageSetSequence.h"
#include "CMessageSetSpriteShort.h"
#include "COmnGame.h"
#include "CSearchBitmap.h"
#include "CTestCallLog.h"
#include "CTavrelTessel.h"
#include "CreatureTestBed.h"

namespace {

constexpr WORD MOVE_TEST_ANIMATION = 0x7F01;

// The step animation, with a choice whether it can move, walking at a rate of 9 (a creature that
// cannot walk gets no path request).
class MoveTestAnimation : public CreatureTestBed::StepAnimation {
public:
    MoveTestAnimation()
    {
        m_defaultPersonalSpace = 9;
        m_personalSpace = 9;
    }
    int CanMove() override { return m_bCanMove; }
    BOOL m_bCanMove = TRUE;
};

class CGameSpriteMoveTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_bed.Build();
        m_bed.Game().m_worldTime.m_gameTime = 40000;
        CTestCallLog::Clear();
        Messages().clear();
    }

    std::vector<std::unique_ptr<CMessage>>& Messages()
    {
        return g_pTavrelTessel->m_cMessageHandler.m_lMessages;
    }

    // A creature in the area at pos with the test animation (size 3).
    CGameSprite* Creature(const CPoint& pos, MoveTestAnimation** ppAnimation = nullptr)
    {
        CGameSprite* p = m_bed.NewCreature(CreatureTestBed::Creature(MOVE_TEST_ANIMATION), pos);
        if (p == nullptr) {
            return nullptr;
        }
        auto* pAnimation = new MoveTestAnimation();
        p->SetAnimation(pAnimation);
        p->AddToArea(&m_bed.Area(), pos, 0, CGameObject::LIST_FRONT);
        m_bed.Area().UpdateVertLists();
        p->UpdateEffectsAndStats();
        if (ppAnimation != nullptr) {
            *ppAnimation = pAnimation;
        }
        return p;
    }
    // Forgets the creature's path and request.
    static void Stand(CGameSprite* p)
    {
        p->ClearPath();
        p->DropSearchRequest();
    }
    static BOOL Walking(CGameSprite* p)
    {
        return p->m_pPath != nullptr || p->m_currentSearchRequest != nullptr;
    }

    // The announcements sent so far, by value.
    std::vector<SHORT> Announced()
    {
        std::vector<SHORT> a;
        for (const auto& pMessage : Messages()) {
            if (auto* pShort = dynamic_cast<CMessageSetSpriteShort*>(pMessage.get())) {
                a.push_back(pShort->m_nValue);
            }
        }
        return a;
    }
    size_t SequenceMessages()
    {
        size_t n = 0;
        for (const auto& pMessage : Messages()) {
            n += dynamic_cast<CMessageSetSequence*>(pMessage.get()) != nullptr ? 1 : 0;
        }
        return n;
    }

    CreatureTestBed m_bed;
};

// A walk keeps a modal action; an attack ends it with feedback; busy actions are announced once,
// and their end once.
TEST_F(CGameSpriteMoveTest, NewActionsEndModalActionsAndAreAnnounced)
{
    CGameSprite* p = Creature(CPoint(200, 198));
    ASSERT_NE(p, nullptr);
    struct Row {
        SHORT nAction;
        BYTE nModalAfter;
        size_t nModalCalls; // SetModalState calls so far
        std::vector<SHORT> announced; // announcements so far
    };
    p->m_nModalState = 1;
    const Row rows[] = {
        { 23, 1, 0, {} },
        { 83, 1, 0, {} },
        { 8, 0, 1, { 8 } },
        { 8, 0, 1, { 8 } },
        { 3, 0, 1, { 8, 0 } },
        { 3, 0, 1, { 8, 0 } },
        { 28, 0, 1, { 8, 0, 28 } },
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.nAction);
        p->SetCurrAction(CAIAction(row.nAction));
        EXPECT_EQ(p->GetCurrentActionId(), row.nAction);
        EXPECT_EQ(p->m_nModalState, row.nModalAfter);
        EXPECT_EQ(CTestCallLog::EntriesStartingWith("CGameSprite::SetModalState ").size(), row.nModalCalls);
        EXPECT_EQ(Announced(), row.announced);
        // Each new action starts its first request after 0 to 7 passes.
        EXPECT_GE(p->m_nMovePasses, 0);
        EXPECT_LE(p->m_nMovePasses, 7);
        EXPECT_EQ(p->m_ptGoal, CPoint(-1, -1));
    }
    const std::string sEnd = "CGameSprite::SetModalState " + std::to_string(p->m_id) + " 0 1";
    EXPECT_EQ(CTestCallLog::Count(sEnd.c_str()), 1);
}

// ClearAllActions (TRUE) stands the creature unless it lies, sleeps, dies or twitches.
TEST_F(CGameSpriteMoveTest, ClearAllActionsStandsOnlyAnUprightCreature)
{
    CGameSprite* p = Creature(CPoint(200, 198));
    ASSERT_NE(p, nullptr);
    struct Row {
        SHORT nSequence;
        BOOL bStand;
        size_t nMessages;
    };
    const Row rows[] = {
        { CGameSprite::SEQ_AWAKE, TRUE, 0 },
        { CGameSprite::SEQ_SLEEP, TRUE, 0 },
        { CGameSprite::SEQ_DIE, TRUE, 0 },
        { CGameSprite::SEQ_PAUSE, TRUE, 0 },
        { CGameSprite::SEQ_READY, TRUE, 1 },
        { CGameSprite::SEQ_WALK, TRUE, 1 },
        { CGameSprite::SEQ_READY, FALSE, 0 },
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.nSequence);
        p->AddAction(CAIAction(23));
        p->SetCurrAction(CAIAction(23));
        p->m_nSequence = row.nSequence;
        Messages().clear();
        p->ClearAllActions(row.bStand);
        EXPECT_EQ(SequenceMessages(), row.nMessages);
        EXPECT_EQ(p->GetCurrentActionId(), 0);
        EXPECT_EQ(p->GetQueuedActionCount(), 0);
    }
}

// Two creatures of size 3 arrive at a cell distance of 2; action 180 follows and never arrives.
TEST_F(CGameSpriteMoveTest, MoveToObjectArrivesWithinReach)
{
    struct Row {
        SHORT nAction;
        LONG nCells; // cells between them along x
        SHORT nResult;
        BOOL bRequest;
    };
    const Row rows[] = {
        { 22, 1, CGameAIBase::ACTION_DONE, FALSE },
        { 22, 2, CGameAIBase::ACTION_DONE, FALSE },
        { 22, 3, CGameAIBase::ACTION_INTERRUPTABLE, TRUE },
        { 208, 3, CGameAIBase::ACTION_NORMAL, TRUE },
        { 180, 2, CGameAIBase::ACTION_INTERRUPTABLE, FALSE },
        { 180, 5, CGameAIBase::ACTION_INTERRUPTABLE, FALSE },
        { 180, 6, CGameAIBase::ACTION_INTERRUPTABLE, TRUE },
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(std::to_string(row.nAction) + " at " + std::to_string(row.nCells));
        CGameSprite* p = Creature(CPoint(104, 102));
        CGameSprite* pTarget = Creature(CPoint(104 + 16 * row.nCells, 102));
        ASSERT_NE(p, nullptr);
        ASSERT_NE(pTarget, nullptr);
        p->SetCurrAction(CAIAction(row.nAction));
        p->m_nMovePasses = 0;
        EXPECT_EQ(p->MoveToObject(pTarget), row.nResult);
        EXPECT_EQ(Walking(p), row.bRequest);
        if (row.nResult == CGameAIBase::ACTION_DONE) {
            EXPECT_EQ(p->m_homePoint, p->GetPos());
        }
        p->RemoveFromArea();
        pTarget->RemoveFromArea();
    }
}

// The pace of a follower: one request per 8 passes, none while the goal cell keeps its request.
TEST_F(CGameSpriteMoveTest, FollowersRequestAtMostOncePerEightPasses)
{
    CGameSprite* p = Creature(CPoint(104, 102));
    CGameSprite* pTarget = Creature(CPoint(104 + 16 * 10, 102));
    ASSERT_NE(p, nullptr);
    ASSERT_NE(pTarget, nullptr);
    p->SetCurrAction(CAIAction(22));
    p->m_nMovePasses = 5;
    std::vector<BOOL> requests;
    for (int n = 0; n < 12; n++) {
        Stand(p);
        p->m_bGoalRequested = FALSE;
        p->m_ptGoal = CPoint(-1, -1);
        EXPECT_EQ(p->MoveToObject(pTarget), CGameAIBase::ACTION_INTERRUPTABLE);
        requests.push_back(Walking(p));
    }
    const std::vector<BOOL> expected
        = { FALSE, FALSE, FALSE, TRUE, FALSE, FALSE, FALSE, FALSE, FALSE, FALSE, FALSE, TRUE };
    EXPECT_EQ(requests, expected);
    // With its request on the way, the unchanged goal makes none.
    p->m_nMovePasses = 0;
    EXPECT_EQ(p->MoveToObject(pTarget), CGameAIBase::ACTION_INTERRUPTABLE);
    EXPECT_TRUE(p->m_bGoalRequested);
    const SHORT nPasses = p->m_nMovePasses;
    EXPECT_EQ(p->MoveToObject(pTarget), CGameAIBase::ACTION_INTERRUPTABLE);
    EXPECT_EQ(p->m_nMovePasses, nPasses);
}

// The animation 0x3000 never walks: it hides (sequence 15), and while hidden no move requests.
TEST_F(CGameSpriteMoveTest, TheHiddenAnimationNeverRequestsAPath)
{
    struct Row {
        BOOL bCanMove;
        SHORT nSequence;
        size_t nHides;
        BOOL bRequest;
    };
    const Row rows[] = {
        { TRUE, CGameSprite::SEQ_READY, 1, FALSE },
        { FALSE, CGameSprite::SEQ_HIDE, 0, FALSE },
        { FALSE, CGameSprite::SEQ_READY, 0, TRUE },
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.bCanMove);
        MoveTestAnimation* pAnimation = nullptr;
        CGameSprite* p = Creature(CPoint(104, 102), &pAnimation);
        ASSERT_NE(p, nullptr);
        pAnimation->m_animationID = 0x3000;
        pAnimation->m_bCanMove = row.bCanMove;
        p->m_nSequence = row.nSequence;
        CAIAction move(23);
        move.m_dest = CPoint(400, 300);
        p->SetCurrAction(move);
        p->m_nSequence = row.nSequence;
        Messages().clear();
        EXPECT_EQ(p->MoveToPoint(), CGameAIBase::ACTION_INTERRUPTABLE);
        // Burrowing asks for sequence 15 in a message to itself.
        size_t nHides = 0;
        for (const auto& pMessage : Messages()) {
            const auto* pSequence = dynamic_cast<CMessageSetSequence*>(pMessage.get());
            nHides += pSequence != nullptr && pSequence->m_nSequence == CGameSprite::SEQ_HIDE ? 1 : 0;
        }
        EXPECT_EQ(nHides, row.nHides);
        EXPECT_EQ(Walking(p), row.bRequest);
        Stand(p);
        p->RemoveFromArea();
    }
}

// A point move whose walk ended short waits 1 to 8 passes and tries again, at most four times.
TEST_F(CGameSpriteMoveTest, PointMovesRetryAfterAShortWait)
{
    struct Row {
        const char* szCase;
        LONG nTries; // the action's second specific id
        LONG nSpecific;
        BOOL bClosedGoal;
        SHORT nResult;
    };
    const Row rows[] = {
        { "first retry", 0, 0, FALSE, CGameAIBase::ACTION_DONE },
        { "fourth retry", 3, 0, FALSE, CGameAIBase::ACTION_DONE },
        { "fifth try", 4, 0, FALSE, CGameAIBase::ACTION_ERROR },
        { "closed goal", 0, 0, TRUE, CGameAIBase::ACTION_ERROR },
        { "queued move", 0, -2, FALSE, CGameAIBase::ACTION_ERROR },
    };
    srand(11);
    for (const Row& row : rows) {
        SCOPED_TRACE(row.szCase);
        CGameSprite* p = Creature(CPoint(104, 102));
        ASSERT_NE(p, nullptr);
        CAIAction move(23);
        move.m_dest = CPoint(400, 300);
        move.m_specificID = row.nSpecific;
        move.m_specificID2 = row.nTries;
        p->SetCurrAction(move);
        p->m_actionCount = 1;
        Stand(p);
        if (row.bClosedGoal) {
            p->m_walkingTerrainTable[1] = 255;
        }
        EXPECT_EQ(p->MoveToPoint(), row.nResult);
        if (row.nResult == CGameAIBase::ACTION_DONE) {
            ASSERT_EQ(p->GetQueuedActionCount(), 2);
            const CAIAction* pWait = p->GetQueuedAction(0);
            const CAIAction* pRetry = p->GetQueuedAction(1);
            EXPECT_EQ(pWait->m_actionID, 83);
            EXPECT_GE(pWait->m_specificID, 1);
            EXPECT_LE(pWait->m_specificID, 8);
            EXPECT_EQ(pRetry->m_actionID, 23);
            EXPECT_EQ(pRetry->m_dest, CPoint(400, 300));
            EXPECT_EQ(pRetry->m_specificID2, row.nTries + 1);
            EXPECT_EQ(p->m_homePoint, p->GetPos());
        } else {
            EXPECT_EQ(p->GetQueuedActionCount(), 0);
        }
        p->ClearActions(FALSE);
        p->RemoveFromArea();
    }
}

// Walks to points: the own cell arrives at once, outside the area fails, the same goal asks once.
TEST_F(CGameSpriteMoveTest, WalkToPointAsksOncePerGoal)
{
    CGameSprite* p = Creature(CPoint(104, 102));
    ASSERT_NE(p, nullptr);
    p->SetCurrAction(CAIAction(31));
    EXPECT_EQ(p->WalkToPoint(CPoint(110, 106)), CGameAIBase::ACTION_DONE);
    EXPECT_EQ(p->WalkToPoint(CPoint(-1, 50)), CGameAIBase::ACTION_ERROR);
    EXPECT_EQ(p->WalkToPoint(CPoint(50, 100000)), CGameAIBase::ACTION_ERROR);
    EXPECT_EQ(p->WalkToPoint(CPoint(400, 300)), CGameAIBase::ACTION_INTERRUPTABLE);
    EXPECT_TRUE(Walking(p));
    Stand(p);
    // The request found nothing: the same goal still asks no more.
    EXPECT_EQ(p->WalkToPoint(CPoint(400, 300)), CGameAIBase::ACTION_INTERRUPTABLE);
    EXPECT_FALSE(Walking(p));
    EXPECT_EQ(p->WalkToPoint(CPoint(401, 300)), CGameAIBase::ACTION_INTERRUPTABLE);
    EXPECT_TRUE(Walking(p));
    Stand(p);
    // The same goal of a point move makes no new request either.
    CAIAction move(23);
    move.m_dest = CPoint(300, 200);
    p->SetCurrAction(move);
    EXPECT_EQ(p->MoveToPoint(), CGameAIBase::ACTION_INTERRUPTABLE);
    EXPECT_TRUE(Walking(p));
    p->m_actionCount = 0;
    EXPECT_EQ(p->MoveToPoint(), CGameAIBase::ACTION_INTERRUPTABLE);
    EXPECT_TRUE(Walking(p));
}

// An overloaded creature does not move (feedback 15); a burdened one says so (14) and moves.
TEST_F(CGameSpriteMoveTest, EncumbranceStopsOrSlowsEveryMove)
{
    struct Row {
        SHORT nEncumbrance;
        WORD nFeedback; // 0: none
        SHORT nResult;
    };
    const Row rows[] = {
        { 0, 0, CGameAIBase::ACTION_INTERRUPTABLE },
        { 1, 14, CGameAIBase::ACTION_INTERRUPTABLE },
        { 2, 15, CGameAIBase::ACTION_ERROR },
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.nEncumbrance);
        CGameSprite* p = Creature(CPoint(104, 102));
        ASSERT_NE(p, nullptr);
        CAIAction move(23);
        move.m_dest = CPoint(400, 300);
        p->SetCurrAction(move);
        p->m_derivedStats.m_nStat71 = row.nEncumbrance;
        // The feedback lines by reference of the creature (14: 19503, 15: 19504).
        auto lines = [p]() {
            std::vector<STRREF> a;
            for (const auto& pMessage : g_pTavrelTessel->m_cMessageHandler.m_lMessages) {
                auto* pLine = dynamic_cast<CMessageDisplayTextRef*>(pMessage.get());
                if (pLine != nullptr && pLine->m_targetId == p->m_id) {
                    a.push_back(pLine->m_strText);
                }
            }
            return a;
        };
        const size_t nBefore = lines().size();
        EXPECT_EQ(p->MoveToPoint(), row.nResult);
        const std::vector<STRREF> aLines = lines();
        ASSERT_EQ(aLines.size() - nBefore, row.nFeedback != 0 ? 1u : 0u);
        if (row.nFeedback != 0) {
            EXPECT_EQ(aLines.back(), row.nFeedback == 14 ? 19503u : 19504u);
        }
        Stand(p);
        p->RemoveFromArea();
    }
}

// A target in another area is followed through the exit toward it for 150 passes (the walk to the
// travel region leading there); the 151st, a party member, and a target in no area give up.
TEST_F(CGameSpriteMoveTest, TargetsInAnotherAreaAreFollowedForAWhile)
{
    CGameArea other(5);
    other.m_resRef = CResRef("ZZOTHER");
    CAreaFileTrigger record;
    record.m_triggerType = CGameTrigger::TRAVEL;
    record.m_boundingRight = 32;
    record.m_boundingBottom = 32;
    CGameTrigger* pExit = CGameTrigger::CreateTrigger(&m_bed.Area(), record, nullptr, 0);
    ASSERT_NE(pExit, nullptr);
    pExit->m_destArea = CResRef("ZZOTHER");
    pExit->m_pos = CPoint(560, 400);
    m_bed.Area().UpdateVertLists();
    CGameSprite* p = Creature(CPoint(104, 102));
    CGameSprite* pTarget = Creature(CPoint(300, 102));
    ASSERT_NE(p, nullptr);
    ASSERT_NE(pTarget, nullptr);
    CGameArea* pOwn = pTarget->m_pArea;
    pTarget->m_pArea = &other;
    p->SetCurrAction(CAIAction(22));
    for (int n = 1; n <= 150; n++) {
        const SHORT nState = p->MoveToObject(pTarget);
        ASSERT_TRUE(nState == CGameAIBase::ACTION_NORMAL || nState == CGameAIBase::ACTION_INTERRUPTABLE) << n;
    }
    EXPECT_EQ(p->m_travelExitId, pExit->GetId());
    EXPECT_TRUE(p->m_pPath != nullptr || p->m_currentSearchRequest != nullptr);
    EXPECT_EQ(p->MoveToObject(pTarget), CGameAIBase::ACTION_ERROR);
    EXPECT_EQ(p->m_nOtherAreaPasses, 151);
    // Back in the same area the count starts again; a new action resets it too.
    pTarget->m_pArea = pOwn;
    p->MoveToObject(pTarget);
    EXPECT_EQ(p->m_nOtherAreaPasses, 0);
    pTarget->m_pArea = &other;
    p->MoveToObject(pTarget);
    p->SetCurrAction(CAIAction(22));
    EXPECT_EQ(p->m_nOtherAreaPasses, 0);
    // A target in no area cannot be followed.
    pTarget->m_pArea = nullptr;
    EXPECT_EQ(p->MoveToObject(pTarget), CGameAIBase::ACTION_ERROR);
    pTarget->m_pArea = pOwn;
}

// Formation places: a group of fewer than 7 has 6 places (place 6 is place 0); a group of 9 has 9.
TEST_F(CGameSpriteMoveTest, FormationPlacesFollowTheGroupSize)
{
    struct Row {
        int nMembers;
        LONG nPlace;
        BOOL bSameAsPlace0;
    };
    const Row rows[] = {
        { 3, 5, FALSE },
        { 3, 6, TRUE },
        { 3, 200, TRUE },
        { 9, 6, FALSE },
        { 9, 8, FALSE },
        { 9, 9, TRUE },
    };
    CGameSprite* pLeader = Creature(CPoint(320, 240));
    ASSERT_NE(pLeader, nullptr);
    std::vector<CGameSprite*> members;
    for (int n = 0; n < 9; n++) {
        members.push_back(Creature(CPoint(40 + 16 * n, 400)));
        ASSERT_NE(members.back(), nullptr);
    }
    CGameSprite* p = members[0];
    CAIGroup* pGroup = m_bed.Game().GetGroup();
    // The goal a place gives (its first request).
    auto goal = [&](LONG nPlace) {
        CAIAction keep(215);
        keep.m_specificID = 0;
        keep.m_specificID2 = nPlace;
        p->SetCurrAction(keep);
        p->m_nMovePasses = 0;
        Stand(p);
        EXPECT_EQ(p->KeepFormation(pLeader), CGameAIBase::ACTION_INTERRUPTABLE);
        return p->m_ptGoal;
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(std::to_string(row.nMembers) + " members, place " + std::to_string(row.nPlace));
        pGroup->RemoveAll();
        for (int n = 0; n < row.nMembers; n++) {
            pGroup->AddSprite(*members[n]);
        }
        const CPoint place0 = goal(0);
        EXPECT_NE(place0, CPoint(-1, -1));
        EXPECT_EQ(goal(row.nPlace) == place0, row.bSameAsPlace0);
    }
    pGroup->RemoveAll();
    // A leader that is not active cannot be followed.
    pLeader->m_bActive = FALSE;
    EXPECT_EQ(p->KeepFormation(pLeader), CGameAIBase::ACTION_ERROR);
    pLeader->m_bActive = TRUE;
}

} // namespace

// A straight walk: once the path heads for the goal's node, other objects see the creature there
// (GetPos), but the point move goes on until the creature itself stands in the goal's cell.
TEST_F(CGameSpriteMoveTest, AStraightWalkEndsInTheGoalsCellNotWhenItHeadsForIt)
{
    CGameSprite* p = Creature(CPoint(104, 102));
    ASSERT_NE(p, nullptr);
    const CPoint goal(300, 102);
    CAIAction move(23);
    move.m_dest = goal;
    p->SetCurrAction(move);
    EXPECT_EQ(p->MoveToPoint(), CGameAIBase::ACTION_INTERRUPTABLE);
    const auto code = [](const CPoint& pt) {
        return static_cast<DWORD>((CSearchBitmap::GRID_ACTUALY - 1 - pt.y / 12) * CSearchBitmap::GRID_ACTUALX + pt.x / 16);
    };
    p->SetPath(new DWORD[2] { code(p->m_pos), code(goal) }, 2);
    p->m_nPathIndex = 2;
    p->m_actionCount = 1;
    ASSERT_EQ(p->GetPos().x / 16, goal.x / 16) << "the walk heads for the goal's node";
    EXPECT_EQ(p->MoveToPoint(), CGameAIBase::ACTION_INTERRUPTABLE);
    EXPECT_EQ(p->WalkToPoint(goal), CGameAIBase::ACTION_INTERRUPTABLE);
    p->m_pos = goal;
    EXPECT_EQ(p->MoveToPoint(), CGameAIBase::ACTION_DONE);
    EXPECT_EQ(p->m_homePoint, goal);
}

// The same for a walk to an object: a straight path to a far creature heads for its node from the
// first step, yet the speaker has not arrived and a conversation must not open across the area.
TEST_F(CGameSpriteMoveTest, AStraightWalkToAnObjectArrivesOnlyWhenTheCreatureIsNear)
{
    CGameSprite* p = Creature(CPoint(104, 102));
    CGameSprite* pTarget = Creature(CPoint(300, 102));
    ASSERT_NE(p, nullptr);
    ASSERT_NE(pTarget, nullptr);
    p->SetCurrAction(CAIAction(139));
    const auto code = [](const CPoint& pt) {
        return static_cast<DWORD>((CSearchBitmap::GRID_ACTUALY - 1 - pt.y / 12) * CSearchBitmap::GRID_ACTUALX + pt.x / 16);
    };
    p->SetPath(new DWORD[2] { code(p->m_pos), code(CPoint(284, 102)) }, 2);
    p->m_nPathIndex = 2;
    ASSERT_EQ(p->GetPos().x / 16, 284 / 16) << "the walk heads for the node beside the target";
    EXPECT_NE(p->MoveToObject(pTarget), CGameAIBase::ACTION_DONE);
    p->m_pos = CPoint(284, 102);
    EXPECT_EQ(p->MoveToObject(pTarget), CGameAIBase::ACTION_DONE);
    EXPECT_EQ(p->m_homePoint, CPoint(284, 102));
}
