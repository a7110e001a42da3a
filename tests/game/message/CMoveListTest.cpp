// CMoveList: the game's two lists of creatures on their way into another area, finished by the
// world tick (the delayed list) and by the area loader (the waiting list).
#include <gtest/gtest.h>

#include "../creature/TravelBed.h"
#include "CGameArea.h"
#include "CGameObjectArray.h"
#include "CGameSprite.h"
#include "CMoveList.h"
#include "COmnGame.h"
#include "CScreenWorld.h"
#include "CWorldFixture.h"
#include "CreatureTestBed.h"
#include "SessionFixture.h"

namespace {

TEST(CMoveListEntryTest, AddReplacesTheEntryOfTheSameCreatureAndClearFreesAll)
{
    CMoveList list;
    list.Add(new CMoveListEntry(7, CResRef("ZZONE"), CPoint(10, 20), 3, 5));
    list.Add(new CMoveListEntry(8, CResRef("ZZONE"), CPoint(30, 40), 4, 0));
    list.Add(new CMoveListEntry(7, CResRef("ZZTWO"), CPoint(50, 60), 5, 9));
    ASSERT_EQ(list.GetCount(), 2);
    const CMoveListEntry* p = list.Find(7);
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->m_areaResRef, CResRef("ZZTWO"));
    EXPECT_EQ(p->m_position, CPoint(50, 60));
    EXPECT_EQ(p->m_facing, 5);
    EXPECT_EQ(p->m_delay, 9);
    EXPECT_EQ(list.Find(9), nullptr);
    list.Clear();
    EXPECT_EQ(list.GetCount(), 0);
    // A new entry's defaults.
    const CMoveListEntry entry;
    EXPECT_EQ(entry.m_objectId, CGameObjectArray::INVALID_INDEX);
    EXPECT_EQ(entry.m_position, CPoint(0, 0));
    EXPECT_EQ(entry.m_delay, 0);
}

class CMoveListTest : public ::testing::Test {
protected:
    CMoveListTest()
    {
        TravelBed::AddArea(m_bed.Set());
        m_bed.Build();
    }

    // A creature registered in no area.
    CGameSprite* Traveller()
    {
        CGameSprite* p = m_bed.NewCreature(CreatureTestBed::Creature(0x5100), CPoint(-1, -1));
        if (p != nullptr) {
            p->SetAnimation(new WalkTestAnimation(9));
        }
        return p;
    }
    COmnGame& Game() { return m_bed.Game(); }
    CMoveList& Waiting() { return Game().m_cMoveList; }
    CMoveList& Delayed() { return Game().m_cMoveListSaved; }

    CreatureTestBed m_bed;
};

TEST_F(CMoveListTest, ADelayedEntryEntersAtTheTickItsDelayRunsOut)
{
    CGameArea* pB = TravelBed::Load(m_bed);
    ASSERT_NE(pB, nullptr);
    struct Case {
        LONG nDelay;
        int nTick; // the tick at which the creature enters
        CPoint dest; // apart from the others' cells
    };
    const Case aCases[] = { { 0, 1, CPoint(300, 200) }, { 1, 1, CPoint(400, 200) }, { 3, 3, CPoint(500, 200) } };
    for (const Case& c : aCases) {
        CGameSprite* p = Traveller();
        ASSERT_NE(p, nullptr);
        Delayed().Add(new CMoveListEntry(p->m_id, CResRef(TravelBed::AREA_B), c.dest, 6, c.nDelay));
        for (int nTick = 1; nTick <= c.nTick; nTick++) {
            EXPECT_EQ(p->GetArea(), nullptr) << c.nDelay << " before tick " << nTick;
            Delayed().Update(&Game());
        }
        EXPECT_EQ(p->GetArea(), pB) << c.nDelay;
        EXPECT_EQ(p->m_pos, CPoint(c.dest.x / 16 * 16 + 8, c.dest.y / 12 * 12 + 6)) << c.nDelay;
        EXPECT_EQ(Delayed().GetCount(), 0) << c.nDelay;
    }
}

TEST_F(CMoveListTest, ADueEntryForAnAreaNotLoadedWaitsForTheAreaLoader)
{
    CGameSprite* p = Traveller();
    CGameSprite* pElsewhere = Traveller();
    ASSERT_NE(p, nullptr);
    ASSERT_NE(pElsewhere, nullptr);
    Delayed().Add(new CMoveListEntry(p->m_id, CResRef(TravelBed::AREA_B), CPoint(300, 200), 6, 1));
    Waiting().Add(new CMoveListEntry(pElsewhere->m_id, CResRef("ZZNOWHER"), CPoint(300, 200), 6, 0));
    Delayed().Update(&Game());
    EXPECT_EQ(Delayed().GetCount(), 0);
    ASSERT_EQ(Waiting().GetCount(), 2);
    EXPECT_EQ(p->GetArea(), nullptr);
    // Loading the area places the creature that waits for it; the other entry stays.
    CGameArea* pB = TravelBed::Load(m_bed);
    ASSERT_NE(pB, nullptr);
    EXPECT_EQ(p->GetArea(), pB);
    EXPECT_EQ(pElsewhere->GetArea(), nullptr);
    ASSERT_EQ(Waiting().GetCount(), 1);
    EXPECT_NE(Waiting().Find(pElsewhere->m_id), nullptr);
}

TEST_F(CMoveListTest, AnEntryWhoseCreatureIsGoneIsDroppedWhenDueAndWaitsOnAtALoad)
{
    // An id that names no object.
    const LONG idGone = 0x7FFF0000;
    Waiting().Add(new CMoveListEntry(idGone, CResRef(TravelBed::AREA_B), CPoint(300, 200), 6, 0));
    ASSERT_NE(TravelBed::Load(m_bed), nullptr);
    EXPECT_EQ(Waiting().GetCount(), 1);
    Delayed().Add(new CMoveListEntry(idGone, CResRef(TravelBed::AREA_B), CPoint(300, 200), 6, 0));
    Delayed().Update(&Game());
    EXPECT_EQ(Delayed().GetCount(), 0);
    EXPECT_EQ(Waiting().GetCount(), 1);
}

TEST_F(CMoveListTest, TheWorldTickStepsTheDelayedListWhileTheClockRuns)
{
    CGameArea* pB = TravelBed::Load(m_bed);
    ASSERT_NE(pB, nullptr);
    Game().m_bGameLoaded = TRUE;
    // The tick releases an area without the party unless it is the master area.
    Game().m_pGameAreaMaster = pB;
    Game().m_gameSave.m_mode = 0x1000; // no death sequence for the empty party
    CScreenWorld& world = m_bed.World().Session().World();
    CGameSprite* p = Traveller();
    ASSERT_NE(p, nullptr);
    Delayed().Add(new CMoveListEntry(p->m_id, CResRef(TravelBed::AREA_B), CPoint(300, 200), 6, 2));
    // A stopped clock holds the countdown.
    m_bed.SetClock(FALSE);
    world.AsynchronousUpdate(FALSE);
    world.AsynchronousUpdate(FALSE);
    ASSERT_EQ(Delayed().GetCount(), 1);
    EXPECT_EQ(Delayed().Find(p->m_id)->m_delay, 2);
    m_bed.SetClock(TRUE);
    world.AsynchronousUpdate(FALSE);
    EXPECT_EQ(p->GetArea(), nullptr);
    ASSERT_EQ(Delayed().GetCount(), 1);
    EXPECT_EQ(Delayed().Find(p->m_id)->m_delay, 1);
    world.AsynchronousUpdate(FALSE);
    EXPECT_EQ(Delayed().GetCount(), 0);
    EXPECT_EQ(Waiting().GetCount(), 0);
    EXPECT_EQ(Game().GetArea(TravelBed::AREA_B), pB);
    EXPECT_EQ(p->GetArea(), pB);
}

} // namespace
