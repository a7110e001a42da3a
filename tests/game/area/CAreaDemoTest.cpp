// The demo data set's start area DMAR01, built by tkpack's own code from data/demo: it loads with
// its maps, variables and entry points, serves a walk between its two entry points through the
// doorway of its walled room, reads back from its own record, and holds the straw dummy the
// demo's scout shoots at.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "CAnimationBase.h"
#include "CAreaFile.h"
#include "CDataSetBuilder.h"
#include "CDimm.h"
#include "CGameArea.h"
#include "CGameObjectArray.h"
#include "CGameSprite.h"
#include "CGameTestTessel.h"
#include "COmnGame.h"
#include "CResWED.h"
#include "CRuleTables.h"
#include "CSearchBitmap.h"
#include "CSearchRequest.h"
#include "CTestIni.h"
#include "CTestTessel.h"
#include "CreBuilder.h"
#include "DemoSetFolder.h"
#include "PathSearchMaps.h"
#include "PathSearchThread.h"
#include "TempDir.h"
#include "WalkTestAnimation.h"
#include "stream/ByteOrder.h"

namespace {

// Where a creature record keeps its instance number.
constexpr DWORD AREA_DEMO_CRE_INSTANCE = 0x27C;

class CAreaDemoTest : public DemoSetSuite<CAreaDemoTest> {
protected:
    void SetUp() override
    {
        CTestTessel::ResetProcessState();
        m_pApp = std::make_unique<CGameTestTessel>(s_pSet->Path().c_str());
        m_pApp->m_cAliases.ReadIniAliases(m_pApp->GetIniFileName());
        ASSERT_TRUE(m_pApp->cDimm.AddDirectory(CString("hd0:\\override\\"), FALSE));
        ASSERT_TRUE(m_pApp->cDimm.LoadKeyFile());
        m_pGame = std::make_unique<COmnGame>();
        m_pApp->m_pObjectGame = m_pGame.get();
    }

    void TearDown() override
    {
        m_pGame.reset();
        if (m_pApp != nullptr) {
            m_pApp->m_pObjectGame = nullptr;
        }
        m_pApp.reset();
    }

    // The area's entry points, in record order.
    static std::vector<const CAreaFileEntryPoint*> EntryPoints(CGameArea& area)
    {
        std::vector<const CAreaFileEntryPoint*> a;
        for (POSITION pos = area.m_lEntryPoints.GetHeadPosition(); pos != nullptr;) {
            a.push_back(static_cast<const CAreaFileEntryPoint*>(area.m_lEntryPoints.GetNext(pos)));
        }
        return a;
    }

    // A walker at the first entry point asks for the second; the queue is served on this thread as
    // one pass of the path-search thread would serve it.
    const CSearchRequest* Walk(CGameArea& area, BOOL bSmooth)
    {
        const std::vector<const CAreaFileEntryPoint*> aEntries = EntryPoints(area);
        const CPoint ptFrom(aEntries[0]->m_posX, aEntries[0]->m_posY);
        const CPoint ptTo(aEntries[1]->m_posX, aEntries[1]->m_posY);
        const std::vector<BYTE> aWalker = CreBuilder().Bytes();
        m_pWalker = new CGameSprite(aWalker.data(), static_cast<LONG>(aWalker.size()));
        EXPECT_NE(m_pWalker->m_id, -1);
        // A walking animation (a creature that cannot walk gets no path); move type 0, so the
        // request goes to the search and is not cut short by a straight line.
        WalkTestAnimation* pAnimation = new WalkTestAnimation(9);
        pAnimation->m_nMoveType = 0;
        m_pWalker->SetAnimation(pAnimation);
        m_pWalker->AddToArea(&area, ptFrom, 0, CGameObject::LIST_FRONT);
        m_pWalker->AddToSearchMap();
        CSearchRequest* pRequest = new CSearchRequest();
        pRequest->m_pSearchBitmap = &area.m_search;
        memcpy(pRequest->m_terrainTable, CSearchBitmap::DEFAULT_TERRAIN_TABLE, 16);
        pRequest->m_nEA = 128;
        pRequest->m_bSmooth = bSmooth;
        pRequest->m_sourceId = m_pWalker->m_id;
        pRequest->SetTargetPoints(&ptTo, 1);
        m_pWalker->SubmitSearchRequest(pRequest, FALSE, CSearchRequest::PRIORITY_FRONT);
        const CSize size = area.m_search.m_gridSquareDimensions;
        m_aSnapshot.assign(static_cast<size_t>(size.cx) * size.cy, 0);
        m_pGame->m_searchLock.Lock();
        PathSearchServeLists(m_pGame.get(), FALSE, m_aSnapshot.data());
        m_pGame->m_searchLock.Unlock();
        return m_pWalker->m_currentSearchRequest;
    }

    std::unique_ptr<CGameTestTessel> m_pApp;
    std::unique_ptr<COmnGame> m_pGame;
    CGameSprite* m_pWalker = nullptr; // the game's object table owns it
    std::vector<BYTE> m_aSnapshot;
};


TEST_F(CAreaDemoTest, TheStartAreaLoadsWithItsMapsVariablesAndEntryPoints)
{
    m_pGame->m_worldTime.m_gameTime = 0;
    CGameArea* pArea = m_pGame->LoadArea(CString("DMAR01"));
    ASSERT_NE(pArea, nullptr);
    EXPECT_EQ(pArea->m_cOmnara.nAreaX, 1024);
    EXPECT_EQ(pArea->m_cOmnara.nAreaY, 768);
    EXPECT_EQ(pArea->m_search.m_gridSquareDimensions.cx, 64);
    EXPECT_EQ(pArea->m_search.m_gridSquareDimensions.cy, 64);
    EXPECT_EQ(pArea->m_visibility.m_nWidth, 33);
    EXPECT_EQ(pArea->m_visibility.m_nHeight, 25);
    EXPECT_EQ(pArea->m_header.m_areaType, 0x43);
    EXPECT_EQ(pArea->m_header.m_rainProbability, 20);
    // Time 0 is night: the extended-night area uses its night tile set.
    EXPECT_EQ(pArea->m_cOmnara.nLoadedDayNight, 2);
    ASSERT_NE(pArea->m_pResWED, nullptr);
    EXPECT_EQ(pArea->m_pResWED->GetResRef(), CResRef("DMAR01N"));
    const CVariable* pLamps = pArea->m_variables.FindKey(CString("DM_LAMPS_LIT"));
    ASSERT_NE(pLamps, nullptr);
    EXPECT_EQ(pLamps->m_nValue, 3);
    EXPECT_NE(pArea->m_variables.FindKey(CString("DM_GATE_OPEN")), nullptr);
    EXPECT_NE(pArea->m_variables.FindKey(CString("DM_VISITS")), nullptr);
    const std::vector<const CAreaFileEntryPoint*> aEntries = EntryPoints(*pArea);
    ASSERT_EQ(aEntries.size(), 2u);
    EXPECT_STREQ(aEntries[0]->m_name, "Entry1");
    EXPECT_STREQ(aEntries[1]->m_name, "Entry2");
    CPoint pt;
    SHORT nOrientation = 0;
    EXPECT_TRUE(pArea->GetEntryPoint(CString("ENTRY2"), &pt, &nOrientation));
    EXPECT_EQ(pt, CPoint(648, 390));
}

TEST_F(CAreaDemoTest, TheWalkBetweenTheEntryPointsGoesThroughTheDoorway)
{
    CGameArea* pArea = m_pGame->LoadArea(CString("DMAR01"));
    ASSERT_NE(pArea, nullptr);
    const CSearchRequest* pRequest = Walk(*pArea, FALSE);
    ASSERT_NE(pRequest, nullptr);
    EXPECT_EQ(pRequest->m_serviceState.load(), CSearchRequest::STATE_DONE);
    EXPECT_EQ(pRequest->m_nResult, 1);
    const std::vector<CPoint> aCells = WalkCells(pRequest->m_pPath, pRequest->m_nPath);
    ASSERT_GE(aCells.size(), 2u);
    EXPECT_EQ(aCells.front(), CPoint(200 / 16, 390 / 12));
    EXPECT_EQ(aCells.back(), CPoint(648 / 16, 390 / 12));
    // Every raw step is passable and joins its neighbour; the wall of the room (x = 30) is
    // crossed only in the doorway (rows 31 to 33).
    BOOL bThroughDoorway = FALSE;
    for (size_t i = 0; i < aCells.size(); i++) {
        SHORT nCode = 0;
        EXPECT_NE(pArea->m_search.GetCost(aCells[i], CSearchBitmap::DEFAULT_TERRAIN_TABLE, nCode, FALSE), 255)
            << CellsText({ aCells[i] });
        if (i > 0) {
            EXPECT_LE(std::abs(aCells[i].x - aCells[i - 1].x), 1);
            EXPECT_LE(std::abs(aCells[i].y - aCells[i - 1].y), 1);
        }
        if (aCells[i].x == 30) {
            bThroughDoorway = aCells[i].y >= 31 && aCells[i].y <= 33;
        }
    }
    EXPECT_TRUE(bThroughDoorway) << CellsText(aCells);
}

TEST_F(CAreaDemoTest, TheStartAreaReadsBackFromItsOwnRecord)
{
    CGameArea* pArea = m_pGame->LoadArea(CString("DMAR01"));
    ASSERT_NE(pArea, nullptr);
    BYTE* pFirst = nullptr;
    DWORD nFirst = 0;
    ASSERT_TRUE(pArea->Marshal(&pFirst, &nFirst, FALSE));
    const std::vector<BYTE> aFirst(pFirst, pFirst + nFirst);
    delete[] pFirst;
    CGameArea second(1);
    second.m_pGame = m_pGame.get();
    second.m_resRef = pArea->m_resRef;
    ASSERT_TRUE(second.Unmarshal(aFirst.data(), static_cast<LONG>(aFirst.size()), FALSE));
    BYTE* pSecond = nullptr;
    DWORD nSecond = 0;
    ASSERT_TRUE(second.Marshal(&pSecond, &nSecond, FALSE));
    const std::vector<BYTE> aSecond(pSecond, pSecond + nSecond);
    delete[] pSecond;
    // Each placed creature's record carries its instance number, the object id it has in the
    // game that wrote the area; the second area's creatures are new objects with ids of their own.
    // Every other byte reads back unchanged.
    auto instanceAt = [](const std::vector<BYTE>& a, DWORD nActor) {
        const DWORD nActors = ReadUint32LE(&a[0x54]);
        return ReadUint32LE(&a[nActors + nActor * AREA_FILE_ACTOR_SIZE + 0x88]) + AREA_DEMO_CRE_INSTANCE;
    };
    const WORD nActors = ReadUint16LE(&aFirst[0x58]);
    EXPECT_EQ(nActors, 5) << "Idra Fenwick, the lamplighter, Rook, the hedge bandit, the two straw dummies and Orla "
                             "Quince, the stall keeper";
    ASSERT_EQ(aFirst.size(), aSecond.size());
    std::vector<BYTE> aFirstMasked = aFirst;
    std::vector<BYTE> aSecondMasked = aSecond;
    for (DWORD n = 0; n < nActors; n++) {
        const DWORD nAt = instanceAt(aFirst, n);
        ASSERT_LE(nAt + 4, aFirst.size());
        ASSERT_EQ(nAt, instanceAt(aSecond, n));
        std::fill_n(aFirstMasked.begin() + nAt, 4, 0);
        std::fill_n(aSecondMasked.begin() + nAt, 4, 0);
    }
    const auto mismatch = std::mismatch(aFirstMasked.begin(), aFirstMasked.end(), aSecondMasked.begin());
    EXPECT_TRUE(mismatch.first == aFirstMasked.end())
        << "the first difference at byte " << (mismatch.first - aFirstMasked.begin());
    EXPECT_EQ(second.m_header.m_areaType, 0x43);
    EXPECT_EQ(EntryPoints(second).size(), 2u);
}

// The archery scene's target: the straw dummy stands in the area, hostile, with its 5 hit points,
// where the scout (the demo party's third member) sees it from its start place, and away from
// Rook's. The second, stouter dummy stands 60 pixels behind it as seen from the party's start, as
// hostile and of the same kind, with more hit points.
TEST_F(CAreaDemoTest, TheStrawDummyStandsHostileInSightOfTheScoutsStart)
{
    CGameArea* pArea = m_pGame->LoadArea(CString("DMAR01"));
    ASSERT_NE(pArea, nullptr);
    std::vector<LONG> aIds;
    for (CPtrList* pList : { &pArea->m_lVertSort, &pArea->m_lVertSortAdd }) {
        for (POSITION pos = pList->GetHeadPosition(); pos != nullptr;) {
            aIds.push_back(CGameArea::NodeId(pList->GetNext(pos)));
        }
    }
    CGameSprite* pDummy = nullptr;
    CGameSprite* pDummy2 = nullptr;
    CGameSprite* pRook = nullptr;
    for (LONG id : aIds) {
        CGameObject* pObject = nullptr;
        ASSERT_EQ(m_pGame->m_cObjectArray.GetShare(id, CGameObjectArray::THREAD_ASYNCH, &pObject, INFINITE),
            CGameObjectArray::SUCCESS);
        m_pGame->m_cObjectArray.ReleaseShare(id, CGameObjectArray::THREAD_ASYNCH, INFINITE);
        if (pObject->GetObjectType() != CGameObject::TYPE_SPRITE) {
            continue;
        }
        auto* p = static_cast<CGameSprite*>(pObject);
        const std::string sName(static_cast<const char*>(p->GetScriptName()));
        if (sName == "DMDUMMY") {
            EXPECT_EQ(pDummy, nullptr) << "a second dummy";
            pDummy = p;
        } else if (sName == "DMDUMMY2") {
            EXPECT_EQ(pDummy2, nullptr) << "a third dummy";
            pDummy2 = p;
        } else if (sName == "DMBANDIT") {
            pRook = p;
        }
    }
    ASSERT_NE(pDummy, nullptr);
    ASSERT_NE(pDummy2, nullptr);
    ASSERT_NE(pRook, nullptr);
    // 60 pixels (within a pixel) from the first, farther from the mage's start (the party's second
    // member), and clear of the room's east wall, whose drawing begins at x 768.
    const LONGLONG dx = pDummy2->m_pos.x - pDummy->m_pos.x;
    const LONGLONG dy = pDummy2->m_pos.y - pDummy->m_pos.y;
    EXPECT_GE(dx * dx + dy * dy, 59 * 59);
    EXPECT_LE(dx * dx + dy * dy, 61 * 61);
    auto distanceSquared = [](const CPoint& a, const CPoint& b) {
        return static_cast<LONGLONG>(a.x - b.x) * (a.x - b.x) + static_cast<LONGLONG>(a.y - b.y) * (a.y - b.y);
    };
    const CPoint ptStart(m_pGame->GetRuleTables().GetStartPoint(1));
    EXPECT_GT(distanceSquared(pDummy2->m_pos, ptStart), distanceSquared(pDummy->m_pos, ptStart));
    ASSERT_NE(pDummy2->GetAnimation(), nullptr);
    EXPECT_LE(pDummy2->m_pos.x + pDummy2->GetAnimation()->GetBoundingRect()->right, 768);
    EXPECT_GE(pDummy2->GetAIType().GetEA(), 200) << "hostile";
    EXPECT_EQ(pDummy2->GetAIType().GetGeneral(), pDummy->GetAIType().GetGeneral());
    EXPECT_GT(pDummy2->m_baseStats.m_hitPoints, pDummy->m_baseStats.m_hitPoints);
    EXPECT_EQ(pDummy2->m_baseStats.m_hitPoints, pDummy2->m_baseStats.m_maxHitPoints);
    EXPECT_GE(pDummy->GetAIType().GetEA(), 200) << "hostile";
    EXPECT_EQ(pDummy->m_baseStats.m_hitPoints, 5);
    EXPECT_EQ(pDummy->m_baseStats.m_maxHitPoints, 5);
    EXPECT_EQ(pDummy->m_baseStats.m_generalState & 0x800u, 0u);
    // Not of Rook's kind: an attack on any creature like him never turns to the dummy.
    EXPECT_NE(pDummy->GetAIType().GetGeneral(), pRook->GetAIType().GetGeneral());
    const POINT ptScout = m_pGame->GetRuleTables().GetStartPoint(2);
    EXPECT_TRUE(pArea->CheckLOS(pDummy->m_pos, CPoint(ptScout), CSearchBitmap::DEFAULT_TERRAIN_TABLE, FALSE,
        pDummy->GetVisualRange()))
        << pDummy->m_pos.x << ", " << pDummy->m_pos.y;
}

} // namespace
