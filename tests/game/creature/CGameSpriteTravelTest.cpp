// CGameSprite: moving a creature between areas (JumpToArea, PlaceInArea, UseAreaExit and the exit
// search of TravelToAreaDelayed).
#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "CAIAction.h"
#include "CGameArea.h"
#include "CGameObjectArray.h"
#include "CGameSprite.h"
#include "CGameTrigger.h"
#include "CMessageHandler.h"
#include "CMessageMoveGlobal.h"
#include "CMessageSpriteUpdate.h"
#include "CMoveList.h"
#include "COmnGame.h"
#include "CTavrelTessel.h"
#include "CVariable.h"
#include "CVariableHash.h"
#include "CreatureTestBed.h"
#include "TravelBed.h"

namespace {

// A done status means the request was accepted, not that the creature has arrived: JumpToArea also
// returns it when the move is only parked in a list or sent as a message. The tests therefore
// check the area and both lists as well.
constexpr LONG TRAVEL_DONE = CGameAIBase::ACTION_DONE;
constexpr LONG TRAVEL_FAILED = CGameAIBase::ACTION_FAILED;

// A point in the middle of ZZTRVB's blocked square.
const CPoint TRAVEL_BLOCKED(12 * 16 + 8, 12 * 12 + 6);

// Each test gets its own bed with one travel region in the home area. ZZTRVB is known to the bed
// but not loaded, so a test that needs it in memory calls TravelBed::Load itself.
class CGameSpriteTravelTest : public ::testing::Test {
protected:
    // The order matters: the region and the second area are added to the records before Build, and
    // the live trigger can be looked up only after it.
    CGameSpriteTravelTest()
    {
        // A travel region of the bed's area that leads to ZZTRVB's entrance "Gate".
        ARE_RAW& region = m_bed.World().Session().Area().Record().AddRegion();
        // Only the letters are copied, without a terminator, so the rest of the field keeps what
        // AddRegion left there. The entrance name below is written the same way.
        memcpy(region.aRecord.data() + 0x38, TravelBed::AREA_B, strlen(TravelBed::AREA_B));
        memcpy(region.aRecord.data() + 0x40, "Gate", 4);
        region.aRecord[0x20] = 2; // an exit: on the back list
        TravelBed::AddArea(m_bed.Set());
        m_bed.Build();
        // The search below walks m_lVertSortBack, so the lists are brought up to date first.
        m_bed.Area().UpdateVertLists();
        POSITION pos = m_bed.Area().m_lVertSortBack.GetHeadPosition();
        while (pos != nullptr) {
            // The list holds object ids stored as pointers, not addresses, so each must be
            // resolved through the object table. GetNext also advances pos, which is what ends the
            // loop.
            const LONG id = static_cast<LONG>(reinterpret_cast<intptr_t>(m_bed.Area().m_lVertSortBack.GetNext(pos)));
            CGameObject* pObject = nullptr;
            // A share is given back only if it was obtained. m_pExit is kept beyond the release,
            // so it is valid only while the trigger itself exists.
            if (Objects().GetShare(id, CGameObjectArray::THREAD_ASYNCH, &pObject, INFINITE) == CGameObjectArray::SUCCESS) {
                if (pObject->GetObjectType() == CGameObject::TYPE_TRIGGER) {
                    m_pExit = static_cast<CGameTrigger*>(pObject);
                }
                Objects().ReleaseShare(id, CGameObjectArray::THREAD_ASYNCH, INFINITE);
            }
        }
        // Type and destination are set on the live trigger too, while the entrance name still
        // comes from the record. If no trigger was found, m_pExit stays null and the exit test
        // stops at its first assertion.
        if (m_pExit != nullptr) {
            m_pExit->m_triggerType = 2;
            m_pExit->m_destArea = CResRef(TravelBed::AREA_B);
        }
    }

    CGameObjectArray& Objects() { return m_bed.Game().GetObjectArray(); }
    // Moves with no delay left whose target area is not loaded; loading that area empties them
    // from here.
    CMoveList& Waiting() { return m_bed.Game().m_cMoveList; }
    // Moves parked with a positive delay, whether or not the target area is loaded.
    CMoveList& Delayed() { return m_bed.Game().m_cMoveListSaved; }
    // The messages of the type queued for the creature.
    template <class T> int Queued(LONG id)
    {
        // Counting leaves the messages in the queue, and the cast also accepts types derived from
        // T.
        int n = 0;
        for (auto& p : g_pTavrelTessel->m_cMessageHandler.m_lMessages) {
            if (dynamic_cast<T*>(p.get()) != nullptr && p->m_targetId == id) {
                n++;
            }
        }
        return n;
    }

    CreatureTestBed m_bed;
    CGameTrigger* m_pExit = nullptr;
};

TEST_F(CGameSpriteTravelTest, AJumpToItsOwnAreaMovesWithinItWhateverTheDelay)
{
    // Each creature lands on a free point of its own (the first one stands on the other's point).
    for (SHORT nDelay : { 0, 5 }) {
        CGameSprite* p = TravelBed::Add(m_bed, CPoint(100, 90));
        ASSERT_NE(p, nullptr);
        // Delay 0 gives (200, 150) and delay 5 gives (300, 150), so the second creature does not
        // find the first one on its cell.
        const CPoint dest(200 + nDelay * 20, 150);
        EXPECT_EQ(p->JumpToArea(CreatureTestBed::AREA, dest, 3, nDelay, FALSE), TRAVEL_DONE) << nDelay;
        EXPECT_EQ(p->GetArea(), &m_bed.Area()) << nDelay;
        EXPECT_EQ(p->m_pos, dest) << nDelay;
        EXPECT_EQ(Delayed().GetCount() + Waiting().GetCount(), 0) << nDelay;
    }
}

TEST_F(CGameSpriteTravelTest, AGlobalCreatureOnlyAsksTheMachineThatControlsIt)
{
    CGameSprite* p = TravelBed::Add(m_bed, CPoint(100, 90));
    ASSERT_NE(p, nullptr);
    p->m_bGlobal = 1;
    // The flag is on for this call only. The call reports done although the creature stays put,
    // because the move now rests with the one queued CMessageMoveGlobal.
    EXPECT_EQ(p->JumpToArea(TravelBed::AREA_B, CPoint(300, 200), 0, 0, FALSE), TRAVEL_DONE);
    p->m_bGlobal = 0;
    EXPECT_EQ(p->GetArea(), &m_bed.Area());
    EXPECT_EQ(Queued<CMessageMoveGlobal>(p->m_id), 1);
    EXPECT_EQ(Delayed().GetCount() + Waiting().GetCount(), 0);
}

// A creature in no area: placed from nowhere only when its record says it is not placed yet or
// the caller allows it.
TEST_F(CGameSpriteTravelTest, ACreatureInNoAreaIsPlacedOnlyFromNowhere)
{
    // bNotPlaced sets the flag in the creature's record, while bOutsideArea is passed as the last
    // argument of JumpToArea; either one is enough. The fields from nStatus on are the expected
    // results.
    struct Case {
        const char* szName;
        BOOL bNotPlaced;
        BOOL bOutsideArea;
        SHORT nDelay;
        BOOL bLoadFirst;
        LONG nStatus;
        BOOL bInAreaB;
        INT nWaiting;
        INT nDelayed;
    };
    // Row order matters: ZZTRVB stays loaded once a row loads it, so the rows that need it absent
    // come first. The third row shows that the delay decides before loading does: with delay 4 the
    // move goes to the delayed list, not the waiting one.
    const Case aCases[] = {
        { "neither", FALSE, FALSE, 0, FALSE, TRAVEL_FAILED, FALSE, 0, 0 },
        { "outside, not loaded", FALSE, TRUE, 0, FALSE, TRAVEL_DONE, FALSE, 1, 0 },
        { "outside, delayed", FALSE, TRUE, 4, FALSE, TRAVEL_DONE, FALSE, 0, 1 },
        { "not placed, loaded", TRUE, FALSE, 0, TRUE, TRAVEL_DONE, TRUE, 0, 0 },
    };
    for (const Case& c : aCases) {
        if (c.bLoadFirst && m_bed.Game().GetArea(TravelBed::AREA_B) == nullptr) {
            ASSERT_NE(TravelBed::Load(m_bed), nullptr);
        }
        // Entries left by the previous row would otherwise be counted in this one.
        Waiting().Clear();
        Delayed().Clear();
        CGameSprite* p = m_bed.NewCreature(CreatureTestBed::Creature(0x5100), CPoint(-1, -1));
        ASSERT_NE(p, nullptr);
        if (c.bNotPlaced) {
            p->m_baseStats.m_flags |= CGameSprite::CREATURE_FLAG_NOT_PLACED;
        }
        EXPECT_EQ(p->JumpToArea(TravelBed::AREA_B, CPoint(300, 200), 2, c.nDelay, c.bOutsideArea), c.nStatus) << c.szName;
        CGameArea* pB = m_bed.Game().GetArea(TravelBed::AREA_B);
        // While ZZTRVB is not loaded both pointers are null, so comparing them alone would report
        // an unplaced creature as being in it.
        EXPECT_EQ(p->GetArea() != nullptr && p->GetArea() == pB, c.bInAreaB != FALSE) << c.szName;
        EXPECT_EQ(Waiting().GetCount(), c.nWaiting) << c.szName;
        EXPECT_EQ(Delayed().GetCount(), c.nDelayed) << c.szName;
        if (c.nDelayed != 0) {
            EXPECT_EQ(Delayed().Find(p->m_id)->m_delay, c.nDelay) << c.szName;
        }
    }
}

// The second call passes TRUE because the first has left the creature in no area, from where a
// jump would otherwise fail.
TEST_F(CGameSpriteTravelTest, APositiveDelayAlwaysParksTheMoveAndASecondReplacesTheFirst)
{
    // With the area loaded an undelayed jump would land at once, so only the delay can explain the
    // parking.
    ASSERT_NE(TravelBed::Load(m_bed), nullptr);
    CGameSprite* p = TravelBed::Add(m_bed, CPoint(100, 90));
    ASSERT_NE(p, nullptr);
    // The id is kept so that the object table can confirm the creature still exists before p is
    // read again.
    const LONG id = p->m_id;
    EXPECT_EQ(p->JumpToArea(TravelBed::AREA_B, CPoint(300, 200), 2, 5, FALSE), TRAVEL_DONE);
    // Out of every area, alive in the object table.
    ASSERT_EQ(m_bed.Find(id), p);
    EXPECT_EQ(p->GetArea(), nullptr);
    ASSERT_EQ(Delayed().GetCount(), 1);
    EXPECT_EQ(Delayed().Find(id)->m_delay, 5);
    // Parked again from nowhere: one entry, the new one.
    EXPECT_EQ(p->JumpToArea(TravelBed::AREA_B, CPoint(400, 100), 7, 9, TRUE), TRAVEL_DONE);
    ASSERT_EQ(Delayed().GetCount(), 1);
    // Delay, position and facing all differ from the first call (5, (300, 200) and 2), so a value
    // left over from the old entry would show.
    const CMoveListEntry* pEntry = Delayed().Find(id);
    EXPECT_EQ(pEntry->m_delay, 9);
    EXPECT_EQ(pEntry->m_position, CPoint(400, 100));
    EXPECT_EQ(pEntry->m_facing, 7);
    EXPECT_EQ(pEntry->m_areaResRef, CResRef(TravelBed::AREA_B));
}

TEST_F(CGameSpriteTravelTest, AJumpIntoALoadedAreaLandsOnAFreeCellAtOnceAndKeepsItsActions)
{
    CGameArea* pB = TravelBed::Load(m_bed);
    ASSERT_NE(pB, nullptr);
    CGameSprite* p = TravelBed::Add(m_bed, CPoint(100, 90));
    ASSERT_NE(p, nullptr);
    // The name is set before the jump because entering the area is what registers it in
    // m_namedObjects, with the creature's id as the value.
    p->m_typeAI.m_name = "ZZWANDER";
    CAIAction wait;
    wait.m_actionID = 63;
    p->AddAction(wait);
    const INT nQueued = p->GetQueuedActionCount();
    // With an empty queue the later comparison would hold even if the jump had cleared the
    // actions.
    ASSERT_GT(nQueued, 0);
    EXPECT_EQ(p->JumpToArea(TravelBed::AREA_B, TRAVEL_BLOCKED, 6, 0, FALSE), TRAVEL_DONE);
    ASSERT_EQ(p->GetArea(), pB);
    // The nearest open cell's centre, outside the blocked square.
    EXPECT_FALSE(TravelBed::InBlock(p->m_pos)) << p->m_pos.x << "," << p->m_pos.y;
    // Cells are 16 by 12, so a centre leaves remainders 8 and 6. The blocked point (200, 150) does
    // too, which is why the test for the square is needed as well.
    EXPECT_EQ(p->m_pos.x % 16, 8);
    EXPECT_EQ(p->m_pos.y % 12, 6);
    EXPECT_EQ(p->m_nDirection, 6);
    EXPECT_EQ(p->m_posDest, p->m_pos);
    EXPECT_EQ(p->GetQueuedActionCount(), nQueued);
    EXPECT_FALSE(p->m_bClearActionsOnRemove);
    CVariable* pNamed = pB->m_namedObjects.FindKey(CString("ZZWANDER"));
    ASSERT_NE(pNamed, nullptr);
    EXPECT_EQ(pNamed->m_nValue, p->m_id);
    EXPECT_EQ(Delayed().GetCount() + Waiting().GetCount(), 0);
}

TEST_F(CGameSpriteTravelTest, AJumpIntoAnAreaNotLoadedWaitsUntilThatAreaIsLoaded)
{
    CGameSprite* p = TravelBed::Add(m_bed, CPoint(100, 90));
    ASSERT_NE(p, nullptr);
    const LONG id = p->m_id;
    EXPECT_EQ(p->JumpToArea(TravelBed::AREA_B, TRAVEL_BLOCKED, 4, 0, FALSE), TRAVEL_DONE);
    ASSERT_EQ(m_bed.Find(id), p);
    EXPECT_EQ(p->GetArea(), nullptr);
    EXPECT_EQ(Waiting().GetCount(), 1);
    EXPECT_EQ(Queued<CMessageSpriteUpdate>(id), 1);
    // The area loader places it.
    CGameArea* pB = TravelBed::Load(m_bed);
    ASSERT_NE(pB, nullptr);
    EXPECT_EQ(p->GetArea(), pB);
    // The jump asked for the blocked point, so the search for a free cell applies to a late
    // placement too.
    EXPECT_FALSE(TravelBed::InBlock(p->m_pos));
    EXPECT_EQ(Waiting().GetCount(), 0);
}

// Where a creature placed from nowhere lands and on which list.
TEST_F(CGameSpriteTravelTest, PlacingTakesTheFreeCellOrTheExactOneAndTheListOfTheDead)
{
    CGameArea* pB = TravelBed::Load(m_bed);
    ASSERT_NE(pB, nullptr);
    struct Case {
        const char* szName;
        BOOL bDead;
        BOOL bExact;
        BOOL bInBlock;
        BYTE nList;
    };
    const Case aCases[] = {
        { "living", FALSE, FALSE, FALSE, CGameObject::LIST_FRONT },
        { "dead", TRUE, FALSE, FALSE, CGameObject::LIST_BACK },
        { "stat 75", FALSE, TRUE, TRUE, CGameObject::LIST_FRONT },
    };
    for (const Case& c : aCases) {
        CGameSprite* p = m_bed.NewCreature(CreatureTestBed::Creature(0x5100), CPoint(-1, -1));
        ASSERT_NE(p, nullptr);
        p->SetAnimation(new WalkTestAnimation(9));
        if (c.bDead) {
            p->m_baseStats.m_generalState |= CGameSprite::STATE_DEAD;
        }
        // Both copies get the same value, so the outcome does not depend on which of them
        // PlaceInArea reads.
        p->m_derivedStats.m_nStat75 = c.bExact ? 1 : 0;
        p->m_tempStats.m_nStat75 = c.bExact ? 1 : 0;
        p->PlaceInArea(pB, TRAVEL_BLOCKED, 2);
        ASSERT_EQ(p->GetArea(), pB) << c.szName;
        EXPECT_EQ(TravelBed::InBlock(p->m_pos), c.bInBlock != FALSE) << c.szName;
        EXPECT_EQ(p->GetVertListType(), c.nList) << c.szName;
        // Any point of the square passes the check above; only this one proves that the position
        // was not moved at all.
        if (c.bExact) {
            EXPECT_EQ(p->m_pos, TRAVEL_BLOCKED) << c.szName;
        }
    }
}

TEST_F(CGameSpriteTravelTest, TakingAnExitAfterTheWalkingTimeParksTheMoveAtItsEntrance)
{
    ASSERT_NE(m_pExit, nullptr);
    // An animation that cannot move fails and stays.
    CGameSprite* pStill = TravelBed::Add(m_bed, CPoint(100, 90), 0);
    ASSERT_NE(pStill, nullptr);
    EXPECT_EQ(pStill->TravelToAreaDelayed(TravelBed::AREA_B), TRAVEL_FAILED);
    EXPECT_EQ(pStill->GetArea(), &m_bed.Area());
    // The exit was found and remembered although the travel failed, so the failure comes from the
    // animation and not from the search.
    EXPECT_EQ(pStill->m_travelExitId, m_pExit->GetId());
    // Rate 9: the box distance in cells times 16, divided by the rate.
    CGameSprite* p = TravelBed::Add(m_bed, CPoint(100, 90), 9);
    ASSERT_NE(p, nullptr);
    const CPoint exit = m_pExit->GetPos();
    // Each coordinate is turned into a cell before subtracting, so the start is cell (6, 7). An
    // exit in cell (16, 9) would give max(10, 2) = 10 cells and a delay of 160 / 9 = 17, rounded
    // down.
    const LONG nCells = std::max(std::labs(100 / 16 - exit.x / 16), std::labs(90 / 12 - exit.y / 12));
    EXPECT_EQ(p->TravelToAreaDelayed(TravelBed::AREA_B), TRAVEL_DONE);
    EXPECT_EQ(p->GetArea(), nullptr);
    const CMoveListEntry* pEntry = Delayed().Find(p->m_id);
    ASSERT_NE(pEntry, nullptr);
    EXPECT_EQ(pEntry->m_delay, nCells * 16 / 9);
    EXPECT_EQ(pEntry->m_position, CPoint(200, 150));
    EXPECT_EQ(pEntry->m_facing, 4);
    // A region that names no entrance of the area is refused.
    memcpy(m_pExit->m_destEntryPoint, "Nowhere", 8);
    CGameSprite* pLost = TravelBed::Add(m_bed, CPoint(100, 90), 9);
    ASSERT_NE(pLost, nullptr);
    // The region is passed directly, so no exit search is involved, and rate 9 rules out the
    // animation as the cause. The refusal must come before the creature is taken out of its area.
    EXPECT_EQ(pLost->UseAreaExit(m_pExit, 0), TRAVEL_FAILED);
    EXPECT_EQ(pLost->GetArea(), &m_bed.Area());
}

} // namespace
