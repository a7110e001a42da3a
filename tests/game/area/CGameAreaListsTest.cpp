// The area's add lists, removal queues and vertical lists: how objects join, are ordered, leave,
// and leave before they ever joined.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "AreaListsFixture.h"
#include "CDeathLogFolder.h"
#include "ForkDeathTests.h"
#include "CGameObjectArray.h"
#include "CGameSprite.h"
#include "COmnGame.h"
#include "CTavrelTessel.h"
#include "win32/MessageBox.h"
#include "VisibleAreaSlot.h"

namespace {

using GameAreaListsNames = std::vector<std::string>;

int GameAreaListsQuietBox(void*, LPCSTR, LPCSTR, UINT)
{
    return IDOK;
}

} // namespace

// Newcomers are ordered by y and go before old objects of equal y; the old objects keep the order
// of equal y through re-sorts; a moved object is re-sorted only on the visible area's every fifth
// tick (or when objects join).
TEST(CGameAreaListsTest, FrontListSortsByYWithStableTies)
{
    AreaListsFixture fix;
    CGameArea& area = fix.Area();
    CTestAreaObject* pA = fix.Object("A", 0, 50, CGameObject::LIST_FRONT);
    fix.Object("B", 0, 50, CGameObject::LIST_FRONT);
    fix.Object("C", 0, 30, CGameObject::LIST_FRONT);
    EXPECT_EQ(pA->m_posVertList, nullptr);
    area.UpdateVertLists();
    EXPECT_EQ(fix.Names(area.m_lVertSort), (GameAreaListsNames { "C", "B", "A" }));
    EXPECT_TRUE(area.m_lVertSortAdd.IsEmpty());
    EXPECT_TRUE(fix.NodesMatch(area.m_lVertSort));

    fix.Game().m_worldTime.m_gameTime = 1;
    fix.Object("D", 0, 50, CGameObject::LIST_FRONT);
    area.UpdateVertLists();
    EXPECT_EQ(fix.Names(area.m_lVertSort), (GameAreaListsNames { "C", "D", "B", "A" }));

    pA->m_pos.y = 10;
    struct {
        DWORD nTime;
        BYTE nStartDelay;
        BOOL bVisible;
        GameAreaListsNames expected;
    } const aCases[] = {
        { 7, 0, TRUE, { "C", "D", "B", "A" } }, // not a multiple of 5
        { 10, 1, TRUE, { "C", "D", "B", "A" } }, // start delay
        { 10, 0, FALSE, { "C", "D", "B", "A" } }, // hidden area
        { 10, 0, TRUE, { "A", "C", "D", "B" } },
    };
    for (const auto& c : aCases) {
        fix.Game().m_worldTime.m_gameTime = c.nTime;
        area.m_nStartDelay = c.nStartDelay;
        ShowArea(fix.Game(), c.bVisible ? &area : nullptr);
        area.UpdateVertLists();
        EXPECT_EQ(fix.Names(area.m_lVertSort), c.expected) << "time " << c.nTime;
        EXPECT_TRUE(fix.NodesMatch(area.m_lVertSort));
    }
}

// The back list places a newcomer by its kind; the top list before its last node.
TEST(CGameAreaListsTest, BackAndTopListsPlaceByKind)
{
    enum Kind { OTHER, CONTAINER, LIVING, DEAD };
    struct {
        const char* szCase;
        std::vector<std::pair<const char*, Kind>> aJoins; // in order, each with its own update
        GameAreaListsNames expected;
    } const aCases[] = {
        { "living before the last", { { "L", LIVING }, { "X", OTHER } }, { "X", "L" } },
        { "dead after the plain object", { { "L", LIVING }, { "X", OTHER }, { "K", DEAD } }, { "X", "K", "L" } },
        { "living between two", { { "Q", OTHER }, { "P", OTHER }, { "N", LIVING } }, { "P", "N", "Q" } },
        { "other at the head", { { "Q", OTHER }, { "P", OTHER }, { "N", OTHER } }, { "N", "P", "Q" } },
        { "container of one", { { "P", OTHER }, { "C", CONTAINER } }, { "C", "P" } },
        { "container alone", { { "C", CONTAINER } }, { "C" } },
        { "container passes living creatures",
            { { "L2", LIVING }, { "X", OTHER }, { "L1", LIVING }, { "C", CONTAINER } }, { "X", "C", "L1", "L2" } },
        { "container after a dead creature",
            { { "L", LIVING }, { "X", OTHER }, { "K", DEAD }, { "C", CONTAINER } }, { "X", "K", "C", "L" } },
        { "dead creature passes containers and living ones",
            { { "L2", LIVING }, { "C", CONTAINER }, { "L1", LIVING }, { "K", DEAD } }, { "K", "C", "L1", "L2" } },
    };
    for (const auto& c : aCases) {
        AreaListsFixture fix;
        for (const auto& join : c.aJoins) {
            if (join.second == LIVING || join.second == DEAD) {
                fix.Creature(join.first, 0, 0, CGameObject::LIST_BACK, join.second == DEAD);
            } else {
                fix.Object(join.first, 0, 0, CGameObject::LIST_BACK,
                    join.second == CONTAINER ? CGameObject::TYPE_CONTAINER : CGameObject::TYPE_SOUND);
            }
            fix.Area().UpdateVertLists();
        }
        EXPECT_EQ(fix.Names(fix.Area().m_lVertSortBack), c.expected) << c.szCase;
        EXPECT_TRUE(fix.NodesMatch(fix.Area().m_lVertSortBack)) << c.szCase;
    }

    AreaListsFixture fix;
    for (const char* szName : { "T1", "T2", "T3" }) {
        fix.Object(szName, 0, 0, CGameObject::LIST_TOP);
        fix.Area().UpdateVertLists();
    }
    EXPECT_EQ(fix.Names(fix.Area().m_lVertSortTop), (GameAreaListsNames { "T2", "T3", "T1" }));
    EXPECT_TRUE(fix.NodesMatch(fix.Area().m_lVertSortTop));
}

// Leaving queues the node, which the next update removes; an object that leaves while it waits
// on the add list never reaches a vertical list and can join another area at once, in and out of
// a session. Ids of objects deleted while they wait are dropped.
TEST(CGameAreaListsTest, LeavingBeforeAndAfterJoining)
{
    for (BOOL bSession : { FALSE, TRUE }) {
        AreaListsFixture fix;
        g_pTessel->cNetwork.m_bSessionOpen = bSession;
        CGameArea& area = fix.Area();
        CGameArea other(1);
        other.m_pGame = &fix.Game();
        for (BYTE listType : { CGameObject::LIST_FRONT, CGameObject::LIST_BACK, CGameObject::LIST_TOP }) {
            CTestAreaObject* pStay = fix.Object("S", 0, 40, listType);
            CTestAreaObject* pEarly = fix.Object("E", 0, 20, listType);
            CTestAreaObject* pGone = fix.Object("G", 0, 30, listType);
            pEarly->RemoveFromArea();
            EXPECT_EQ(pEarly->m_pArea, nullptr);
            fix.Game().m_cObjectArray.Delete(pGone->m_id, CGameObjectArray::THREAD_ASYNCH, nullptr, INFINITE);
            pEarly->AddToArea(&other, CPoint(5, 5), 0, listType);
            area.UpdateVertLists();
            other.UpdateVertLists();
            const CPtrList* apLists[] = { &area.m_lVertSort, &area.m_lVertSortBack, &area.m_lVertSortTop };
            const CPtrList* apOther[] = { &other.m_lVertSort, &other.m_lVertSortBack, &other.m_lVertSortTop };
            EXPECT_EQ(fix.Names(*apLists[listType]), (GameAreaListsNames { "S" }))
                << int(listType) << " session " << bSession;
            EXPECT_EQ(fix.Names(*apOther[listType]), (GameAreaListsNames { "E" })) << int(listType);
            EXPECT_EQ(pEarly->m_pArea, &other);

            pStay->RemoveFromArea();
            pEarly->RemoveFromArea();
            EXPECT_EQ(pStay->m_posVertList, nullptr);
            EXPECT_EQ(fix.Names(*apLists[listType]), (GameAreaListsNames { "S" }))
                << "queued until the update";
            area.UpdateVertLists();
            other.UpdateVertLists();
            EXPECT_TRUE(apLists[listType]->IsEmpty());
            EXPECT_TRUE(apOther[listType]->IsEmpty());
        }
        g_pTessel->cNetwork.m_bSessionOpen = FALSE;
    }
}

// Unloading empties every add list and vertical list: each object that still names the area
// leaves it (no pointer to the area survives); an object that already moved on keeps its area.
TEST(CGameAreaListsTest, ClearObjectListsTakesEveryObjectOut)
{
    AreaListsFixture fix;
    CGameArea& area = fix.Area();
    CGameArea other(1);
    CTestAreaObject* pFront = fix.Object("F", 0, 10, CGameObject::LIST_FRONT);
    CTestAreaObject* pBack = fix.Object("B", 0, 10, CGameObject::LIST_BACK);
    CTestAreaObject* pTop = fix.Object("T", 0, 10, CGameObject::LIST_TOP);
    CTestAreaObject* pMoved = fix.Object("M", 0, 10, CGameObject::LIST_FRONT);
    area.UpdateVertLists();
    CTestAreaObject* pWaiting = fix.Object("W", 0, 10, CGameObject::LIST_BACK);
    CTestAreaObject* pLeaving = fix.Object("L", 0, 10, CGameObject::LIST_TOP);
    pLeaving->RemoveFromArea(); // nothing queued for an object without a node
    pFront->RemoveFromArea();
    pFront->AddToArea(&area, CPoint(0, 10), 0, CGameObject::LIST_FRONT); // queued and added again
    pMoved->m_pArea = &other; // as if it had been moved without its node

    area.ClearObjectLists();
    for (CTestAreaObject* pObject : { pFront, pBack, pTop, pWaiting }) {
        EXPECT_EQ(pObject->m_pArea, nullptr) << pObject->m_sName;
        EXPECT_EQ(pObject->m_posVertList, nullptr) << pObject->m_sName;
    }
    EXPECT_EQ(pMoved->m_pArea, &other);
    pMoved->m_pArea = nullptr;
    pMoved->m_posVertList = nullptr;
    const CPtrList* apLists[] = { &area.m_lVertSort, &area.m_lVertSortBack, &area.m_lVertSortTop, &area.m_lVertSortAdd,
        &area.m_lVertSortBackAdd, &area.m_lVertSortTopAdd, &area.m_lVertSortRemove, &area.m_lVertSortBackRemove,
        &area.m_lVertSortTopRemove };
    for (const CPtrList* pList : apLists) {
        EXPECT_TRUE(pList->IsEmpty());
    }
    // Every deny was released: the main thread can share the objects again.
    for (CTestAreaObject* pObject : { pFront, pBack, pTop, pWaiting }) {
        CGameObject* pShared = nullptr;
        EXPECT_EQ(fix.Game().m_cObjectArray.GetShare(pObject->m_id, CGameObjectArray::THREAD_SYNCH, &pShared, INFINITE),
            CGameObjectArray::SUCCESS);
        fix.Game().m_cObjectArray.ReleaseShare(pObject->m_id, CGameObjectArray::THREAD_SYNCH, INFINITE);
    }
}

class CGameAreaListsDeathTest : public ::testing::Test {
    CForkDeathTests m_forkDeathTests;
};

// A list type other than front, back and top is a broken invariant.
TEST_F(CGameAreaListsDeathTest, UnknownListType)
{
    for (int nCall : { 0, 1 }) {
        CDeathLogFolder logs("TAVREL_AREALISTS_DEATH_DIR");
        EXPECT_DEATH(
            {
                logs.OpenLogs();
                PlSetMessageBoxHook(GameAreaListsQuietBox, nullptr);
                CGameArea area(0);
                if (nCall == 0) {
                    area.AddObject(5, 3);
                } else {
                    area.RemoveFromVertList(nullptr, 7, 5);
                }
            },
            "");
        if (logs.IsParent()) {
            EXPECT_NE(logs.ErrorLog().find("Invalid list type"), std::string::npos) << logs.ErrorLog();
        }
    }
}
