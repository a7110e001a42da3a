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

// An entry whose creature is gone is deleted at the next tick of the delayed list (due or not) and
// at the next area load (for that area or another), since the object table may give its id again.
// Given again to a new creature, the id then moves nothing.
TEST_F(CMoveListTest, AnEntryWhoseCreatureIsGoneIsDeletedAndItsIdMovesNothingLater)
{
    // An id that names no object.
    const LONG idGone = 0x7FFF0000;
    Waiting().Add(new CMoveListEntry(idGone, CResRef(TravelBed::AREA_B), CPoint(300, 200), 6, 0));
    CGameArea* pB = TravelBed::Load(m_bed);
    ASSERT_NE(pB, nullptr);
    EXPECT_EQ(Waiting().GetCount(), 0);
    Delayed().Add(new CMoveListEntry(idGone, CResRef(TravelBed::AREA_B), CPoint(300, 200), 6, 5));
    Delayed().Update(&Game());
    EXPECT_EQ(Delayed().GetCount(), 0);
    EXPECT_EQ(Waiting().GetCount(), 0);

    // A creature that waits for an area not loaded, and one with a long delay, both gone.
    CGameSprite* pFirst = Traveller();
    CGameSprite* pSecond = Traveller();
    ASSERT_NE(pFirst, nullptr);
    ASSERT_NE(pSecond, nullptr);
    const LONG idFirst = pFirst->m_id;
    const LONG idSecond = pSecond->m_id;
    Waiting().Add(new CMoveListEntry(idFirst, CResRef(TravelBed::AREA_B), CPoint(300, 200), 6, 0));
    Delayed().Add(new CMoveListEntry(idSecond, CResRef(TravelBed::AREA_B), CPoint(320, 200), 6, 9));
    CGameObjectArray& objects = Game().m_cObjectArray;
    for (LONG id : { idSecond, idFirst }) {
        CGameObject* pObject = nullptr;
        ASSERT_EQ(objects.Delete(id, CGameObjectArray::THREAD_ASYNCH, &pObject, -1), CGameObjectArray::SUCCESS);
        delete pObject;
    }
    Delayed().Update(&Game());
    EXPECT_EQ(Delayed().GetCount(), 0) << "deleted before its delay ran out";
    Waiting().MoveObjectsToArea(&m_bed.Area());
    EXPECT_EQ(Waiting().GetCount(), 0) << "deleted by the load of another area";

    // The table gives the first id again (the freed entry and its check id come back).
    objects.m_nNextCheckId = static_cast<SHORT>(idFirst & 0xFFFF);
    CGameSprite* pNew = Traveller();
    ASSERT_NE(pNew, nullptr);
    ASSERT_EQ(pNew->m_id, idFirst);
    Waiting().MoveObjectsToArea(pB);
    Delayed().Update(&Game());
    EXPECT_EQ(pNew->GetArea(), nullptr) << "the new creature stays where it is";
}

// Saving while creatures wait: each gets one move-to-area effect with its entry's area, point,
// facing and remaining delay, its save mark, and its id once on the area's save list; the entries
// stay; ClearSaveFlags takes the marks off. Written by the master area, the waiting creatures are
// in its record (marked), and their marks are off again afterwards; read back, they are not placed.
TEST_F(CMoveListTest, ToEffectsAndClearSaveFlagsAroundASave)
{
    CGameSprite* pWaits = Traveller();
    CGameSprite* pDelayed = Traveller();
    ASSERT_NE(pWaits, nullptr);
    ASSERT_NE(pDelayed, nullptr);
    const LONG idGone = 0x7FFF0000;
    Waiting().Add(new CMoveListEntry(pWaits->m_id, CResRef("ZZNOWHER"), CPoint(300, 200), 6, 0));
    Delayed().Add(new CMoveListEntry(pDelayed->m_id, CResRef(TravelBed::AREA_B), CPoint(350, 210), 3, 4));
    Delayed().Add(new CMoveListEntry(idGone, CResRef(TravelBed::AREA_B), CPoint(10, 10), 1, 2));
    CGameArea& area = m_bed.Area();
    pWaits->m_aAddEffectCalls.clear();
    pDelayed->m_aAddEffectCalls.clear();
    Waiting().ToEffects(&area);
    Delayed().ToEffects(&area);
    Waiting().ToEffects(&area); // a second pass adds effects but not the id again

    const struct {
        const char* szCase;
        CGameSprite* p;
        size_t nEffects;
        const char* szArea;
        CPoint pt;
        LONG nFacing;
        LONG nDelay;
    } aCases[] = {
        { "waiting for its area", pWaits, 2, "ZZNOWHER", CPoint(300, 200), 6, 0 },
        { "delayed", pDelayed, 1, TravelBed::AREA_B, CPoint(350, 210), 3, 4 },
    };
    for (const auto& c : aCases) {
        SCOPED_TRACE(c.szCase);
        ASSERT_EQ(c.p->m_aAddEffectCalls.size(), c.nEffects);
        const auto& call = c.p->m_aAddEffectCalls.back();
        EXPECT_EQ(call.block.m_effectId, CMoveList::MOVE_TO_AREA_EFFECT);
        EXPECT_EQ(call.block.m_resource, CResRef(c.szArea));
        EXPECT_EQ(CPoint(call.block.m_sourceX, call.block.m_sourceY), c.pt);
        EXPECT_EQ(call.block.m_param2, c.nFacing);
        EXPECT_EQ(call.block.m_param1, c.nDelay);
        EXPECT_EQ(call.block.m_timing, 1u);
        EXPECT_EQ(call.sourceId, c.p->m_id);
        EXPECT_EQ(call.list, 1);
        EXPECT_TRUE(call.bFlag);
        EXPECT_FALSE(call.bImmediate);
        EXPECT_NE(c.p->m_baseStats.m_flags & CGameSprite::CREATURE_FLAG_NOT_PLACED, 0u);
    }
    EXPECT_EQ(area.m_lSaveCreatures.GetCount(), 2);
    EXPECT_EQ(Waiting().GetCount(), 1);
    EXPECT_EQ(Delayed().GetCount(), 2) << "ToEffects removes nothing";
    Waiting().ClearSaveFlags();
    Delayed().ClearSaveFlags();
    for (CGameSprite* p : { pWaits, pDelayed }) {
        EXPECT_EQ(p->m_baseStats.m_flags & CGameSprite::CREATURE_FLAG_NOT_PLACED, 0u);
    }

    // Written by the master area: both waiting creatures are actors of the record, marked.
    Game().m_pGameAreaMaster = &area;
    BYTE* pRecord = nullptr;
    DWORD nRecord = 0;
    ASSERT_TRUE(area.Marshal(&pRecord, &nRecord, FALSE));
    std::vector<BYTE> record(pRecord, pRecord + nRecord);
    delete[] pRecord;
    const WORD nActors = static_cast<WORD>(record[0x58] | (record[0x59] << 8));
    EXPECT_EQ(nActors, 2);
    for (CGameSprite* p : { pWaits, pDelayed }) {
        EXPECT_EQ(p->m_baseStats.m_flags & CGameSprite::CREATURE_FLAG_NOT_PLACED, 0u) << "cleared after the write";
    }
    EXPECT_EQ(Waiting().GetCount(), 1);

    // Read back: the marked actors stay out of the area's lists.
    CGameArea second(1);
    second.m_resRef = area.m_resRef;
    ASSERT_TRUE(second.Unmarshal(record.data(), static_cast<LONG>(record.size()), FALSE));
    second.UpdateVertLists();
    INT nSprites = 0;
    for (CPtrList* pList : { &second.m_lVertSort, &second.m_lVertSortBack, &second.m_lVertSortTop }) {
        for (POSITION pos = pList->GetHeadPosition(); pos != nullptr;) {
            const LONG id = static_cast<LONG>(reinterpret_cast<intptr_t>(pList->GetNext(pos)));
            CGameObject* pObject = nullptr;
            if (Game().m_cObjectArray.GetShare(id, CGameObjectArray::THREAD_ASYNCH, &pObject, -1)
                == CGameObjectArray::SUCCESS) {
                nSprites += pObject->GetObjectType() == CGameObject::TYPE_SPRITE ? 1 : 0;
                Game().m_cObjectArray.ReleaseShare(id, CGameObjectArray::THREAD_ASYNCH, -1);
            }
        }
    }
    EXPECT_EQ(nSprites, 0);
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
