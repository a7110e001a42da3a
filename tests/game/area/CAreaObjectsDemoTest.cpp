// The area objects of the demo's start area DMAR01, built by tkpack's own code from data/demo: the
// door, regions, chest, spawn point, ambient sounds and statics read and write back as the bytes tkpack made; the door's
// closed cells block a walk through the room's doorway and free it again when it opens; and the
// spawn point, checked by hand at its moments with a seeded rand, brings out its villager once the
// party stands near it and unseen.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "CAIObjectType.h"
#include "CAreaFile.h"
#include "CDimm.h"
#include "CGameArea.h"
#include "CGameContainer.h"
#include "CGameDoor.h"
#include "CGameObjectArray.h"
#include "CGameSpawning.h"
#include "CGameSprite.h"
#include "CGameTestTessel.h"
#include "CGameTrigger.h"
#include "COmnGame.h"
#include "CRecordRecipe.h"
#include "CResWED.h"
#include "CSearchBitmap.h"
#include "CSearchRequest.h"
#include "CTavrelTessel.h"
#include "CTestTessel.h"
#include "CTiledObject.h"
#include "CVariable.h"
#include "CVariableHash.h"
#include "CVisibilityMap.h"
#include "CreBuilder.h"
#include "DemoGameRun.h"
#include "DemoSetFolder.h"
#include "PathSearchMaps.h"
#include "PathSearchThread.h"
#include "RandSeed.h"
#include "TestSourcePaths.h"
#include "WalkTestAnimation.h"
#include "stream/ByteOrder.h"

namespace {

// The area record's type.
constexpr WORD AREA_OBJECTS_DEMO_ARE_TYPE = 1010;

// A section of the area record: where its offset and count stand in the header and its record
// size.
struct SAreaObjectsDemoSection {
    const char* szName;
    DWORD nOffsetAt;
    DWORD nCountAt;
    bool bWordCount;
    DWORD nSize;
    // Written in the order of the area's lists (the statics by their list and height), not the
    // record's: compared as a set of records.
    bool bListOrder;
};

const SAreaObjectsDemoSection AREA_OBJECTS_DEMO_SECTIONS[] = {
    { "spawn points", 0x60, 0x64, false, 200, false },
    { "vertices", 0x7C, 0x80, true, 4, false },
    { "doors", 0xA8, 0xA4, false, 200, false },
    { "regions", 0x5C, 0x5A, true, 196, false },
    { "tiled objects", 0xB8, 0xB4, false, 104, false },
    { "items", 0x78, 0x76, true, 20, false },
    { "containers", 0x70, 0x74, true, 192, false },
    { "ambient sounds", 0x84, 0x82, true, 212, true },
    { "static animations", 0xB0, 0xAC, false, 76, true },
};

// The section's bytes in a record (empty when its count is 0).
std::vector<BYTE> AreaObjectsDemoSection(const std::vector<BYTE>& a, const SAreaObjectsDemoSection& s)
{
    const DWORD nOffset = ReadUint32LE(&a[s.nOffsetAt]);
    const DWORD nCount = s.bWordCount ? ReadUint16LE(&a[s.nCountAt]) : ReadUint32LE(&a[s.nCountAt]);
    const size_t nEnd = static_cast<size_t>(nOffset) + static_cast<size_t>(nCount) * s.nSize;
    if (nCount == 0 || nEnd > a.size()) {
        return {};
    }
    return std::vector<BYTE>(a.begin() + nOffset, a.begin() + static_cast<long>(nEnd));
}

// The section's records, sorted when the section is written in list order.
std::vector<std::vector<BYTE>> AreaObjectsDemoRecords(const std::vector<BYTE>& a, const SAreaObjectsDemoSection& s)
{
    std::vector<std::vector<BYTE>> aRecords;
    for (size_t n = 0; n + s.nSize <= a.size(); n += s.nSize) {
        aRecords.emplace_back(a.begin() + static_cast<long>(n), a.begin() + static_cast<long>(n + s.nSize));
    }
    if (s.bListOrder) {
        std::sort(aRecords.begin(), aRecords.end());
    }
    return aRecords;
}

// tkpack's bytes of DMAR01, made from its recipe as the data set's build makes them.
std::vector<BYTE> AreaObjectsDemoRecipeBytes()
{
    std::ifstream in(std::string(DEMO_SOURCE_DIR) + "/areas/dmar01.json", std::ios::binary);
    const std::vector<BYTE> aRecipe((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::vector<BYTE> aOut;
    std::string sError;
    EXPECT_TRUE(CRecordRecipe::Make(AREA_OBJECTS_DEMO_ARE_TYPE, aRecipe, aOut, sError)) << sError;
    return aOut;
}

// The object of that script name in the area's table of names, as type T (NULL when absent or
// of another type).
template <class T> T* AreaObjectsDemoNamed(COmnGame& game, CGameArea& area, const char* szName, BYTE nType)
{
    CVariable* pNamed = area.m_namedObjects.FindKey(CString(szName));
    if (pNamed == nullptr) {
        return nullptr;
    }
    CGameObject* pObject = nullptr;
    if (game.m_cObjectArray.GetShare(pNamed->m_nValue, CGameObjectArray::THREAD_ASYNCH, &pObject, INFINITE)
        != CGameObjectArray::SUCCESS) {
        return nullptr;
    }
    game.m_cObjectArray.ReleaseShare(pNamed->m_nValue, CGameObjectArray::THREAD_ASYNCH, INFINITE);
    return pObject != nullptr && pObject->GetObjectType() == nType ? static_cast<T*>(pObject) : nullptr;
}

// The area loaded on its own (no party), as the area tests load it.
class CAreaObjectsDemoTest : public DemoSetSuite<CAreaObjectsDemoTest> {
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

    // A walker at Entry1 asks for Entry2, beyond the room; the queue is served on this thread as
    // one pass of the path-search thread would serve it. The cells of the path found.
    std::vector<CPoint> Walk(CGameArea& area, LONG& nResult)
    {
        const CPoint ptFrom(200, 390);
        const CPoint ptTo(648, 390);
        const std::vector<BYTE> aWalker = CreBuilder().Bytes();
        CGameSprite* pWalker = new CGameSprite(aWalker.data(), static_cast<LONG>(aWalker.size()));
        EXPECT_NE(pWalker->m_id, -1);
        // A walking animation (a creature that cannot walk gets no path); move type 0, so the
        // request goes to the search and is not cut short by a straight line.
        WalkTestAnimation* pAnimation = new WalkTestAnimation(9);
        pAnimation->m_nMoveType = 0;
        pWalker->SetAnimation(pAnimation);
        pWalker->AddToArea(&area, ptFrom, 0, CGameObject::LIST_FRONT);
        pWalker->AddToSearchMap();
        CSearchRequest* pRequest = new CSearchRequest();
        pRequest->m_pSearchBitmap = &area.m_search;
        memcpy(pRequest->m_terrainTable, CSearchBitmap::DEFAULT_TERRAIN_TABLE, 16);
        pRequest->m_nEA = 128;
        pRequest->m_bSmooth = FALSE;
        pRequest->m_sourceId = pWalker->m_id;
        pRequest->SetTargetPoints(&ptTo, 1);
        pWalker->SubmitSearchRequest(pRequest, FALSE, CSearchRequest::PRIORITY_FRONT);
        const CSize size = area.m_search.m_gridSquareDimensions;
        m_aSnapshot.assign(static_cast<size_t>(size.cx) * size.cy, 0);
        m_pGame->m_searchLock.Lock();
        PathSearchServeLists(m_pGame.get(), FALSE, m_aSnapshot.data());
        m_pGame->m_searchLock.Unlock();
        const CSearchRequest* pDone = pWalker->m_currentSearchRequest;
        EXPECT_NE(pDone, nullptr);
        if (pDone == nullptr) {
            nResult = -1;
            return {};
        }
        EXPECT_EQ(pDone->m_serviceState.load(), CSearchRequest::STATE_DONE);
        nResult = pDone->m_nResult;
        std::vector<CPoint> aCells = WalkCells(pDone->m_pPath, pDone->m_nPath);
        pWalker->RemoveFromSearchMap();
        pWalker->RemoveFromArea();
        return aCells;
    }

    std::unique_ptr<CGameTestTessel> m_pApp;
    std::unique_ptr<COmnGame> m_pGame;
    std::vector<BYTE> m_aSnapshot;
};

TEST_F(CAreaObjectsDemoTest, TheObjectsReadAndWriteBackAsTkpacksBytes)
{
    CGameArea* pArea = m_pGame->LoadArea(CString("DMAR01"));
    ASSERT_NE(pArea, nullptr);
    COmnGame& game = *m_pGame;
    // Each object is there as its kind, in the state the recipe gives it.
    CGameDoor* pDoor = AreaObjectsDemoNamed<CGameDoor>(game, *pArea, "DMDoor1", CGameObject::TYPE_DOOR);
    ASSERT_NE(pDoor, nullptr);
    EXPECT_TRUE(pDoor->IsOpen());
    EXPECT_EQ(pDoor->m_tiledObject.GetState(), 1);
    EXPECT_NE(pDoor->m_tiledObject.m_nEntry, -1) << "the WED names the door's tiles";
    CGameTrigger* pTrap
        = AreaObjectsDemoNamed<CGameTrigger>(game, *pArea, "DMTrap1", CGameObject::TYPE_TRIGGER);
    ASSERT_NE(pTrap, nullptr);
    EXPECT_EQ(pTrap->m_triggerType, CGameTrigger::PROXIMITY);
    EXPECT_NE(pTrap->m_trapped, 0);
    CGameTrigger* pSign
        = AreaObjectsDemoNamed<CGameTrigger>(game, *pArea, "DMSign1", CGameObject::TYPE_TRIGGER);
    ASSERT_NE(pSign, nullptr);
    EXPECT_EQ(pSign->m_triggerType, CGameTrigger::INFO);
    CGameTrigger* pExit
        = AreaObjectsDemoNamed<CGameTrigger>(game, *pArea, "DMExit1", CGameObject::TYPE_TRIGGER);
    ASSERT_NE(pExit, nullptr);
    EXPECT_EQ(pExit->m_triggerType, CGameTrigger::TRAVEL);
    CGameContainer* pChest
        = AreaObjectsDemoNamed<CGameContainer>(game, *pArea, "DMChest1", CGameObject::TYPE_CONTAINER);
    ASSERT_NE(pChest, nullptr);
    EXPECT_EQ(pChest->m_containerType, CGameContainer::TYPE_CHEST);
    ASSERT_NE(
        AreaObjectsDemoNamed<CGameSpawning>(game, *pArea, "DMSpawn1", CGameObject::TYPE_SPAWNING), nullptr);

    // Written again, every object section is tkpack's, byte for byte.
    BYTE* p = nullptr;
    DWORD n = 0;
    ASSERT_TRUE(pArea->Marshal(&p, &n, FALSE));
    const std::vector<BYTE> aWritten(p, p + n);
    delete[] p;
    const std::vector<BYTE> aMade = AreaObjectsDemoRecipeBytes();
    ASSERT_GE(aMade.size(), AREA_FILE_FIXED_SIZE);
    for (const SAreaObjectsDemoSection& s : AREA_OBJECTS_DEMO_SECTIONS) {
        const std::vector<BYTE> aMadeSection = AreaObjectsDemoSection(aMade, s);
        EXPECT_EQ(AreaObjectsDemoRecords(AreaObjectsDemoSection(aWritten, s), s),
            AreaObjectsDemoRecords(aMadeSection, s))
            << s.szName;
        EXPECT_EQ(aMadeSection.empty(), std::string(s.szName) == "tiled objects") << s.szName;
    }
    // The rest encounters stay off: the rest block's enabled WORD is 0.
    EXPECT_EQ(ReadUint16LE(pArea->m_restEncounter.m_data + 0xA6), 0);
}

TEST_F(CAreaObjectsDemoTest, TheClosedDoorBlocksTheWalkThroughTheDoorwayAndTheOpenDoorFreesIt)
{
    CGameArea* pArea = m_pGame->LoadArea(CString("DMAR01"));
    ASSERT_NE(pArea, nullptr);
    CGameDoor* pDoor = AreaObjectsDemoNamed<CGameDoor>(*m_pGame, *pArea, "DMDoor1", CGameObject::TYPE_DOOR);
    ASSERT_NE(pDoor, nullptr);
    const CAIObjectType user;
    // Open, closed, open again: the walk to Entry2 reaches it only through the open doorway.
    for (const BOOL bOpen : { TRUE, FALSE, TRUE }) {
        SCOPED_TRACE(bOpen ? "open" : "closed");
        if (pDoor->IsOpen() != bOpen) {
            pDoor->SetOpenState(user, TRUE);
        }
        ASSERT_EQ(pDoor->IsOpen(), bOpen);
        for (LONG y = 31; y <= 33; y++) {
            SHORT nCode = 0;
            EXPECT_EQ(
                pArea->m_search.GetCost(CPoint(30, y), CSearchBitmap::DEFAULT_TERRAIN_TABLE, nCode, FALSE)
                    == 255,
                !bOpen)
                << y;
        }
        LONG nResult = 0;
        const std::vector<CPoint> aCells = Walk(*pArea, nResult);
        const bool bReached = nResult == 1 && !aCells.empty() && aCells.back() == CPoint(648 / 16, 390 / 12);
        EXPECT_EQ(bReached, bOpen != FALSE) << nResult << ": " << CellsText(aCells);
        BOOL bThroughDoorway = FALSE;
        for (const CPoint& cell : aCells) {
            bThroughDoorway = bThroughDoorway || (cell.x == 30 && cell.y >= 31 && cell.y <= 33);
        }
        EXPECT_EQ(bThroughDoorway, bOpen) << CellsText(aCells);
    }
}

// The demo game started on the set with its party in DMAR01.
class CAreaObjectsDemoGameTest : public DemoSetSuite<CAreaObjectsDemoGameTest> {
protected:
    void SetUp() override
    {
        m_run.Prepare(s_pSet->Path());
        m_pApp = m_run.Launch([] { srand(RandSeedFor(52)); });
        ASSERT_NE(m_pApp, nullptr);
        m_pArea = Game().GetVisibleArea();
        ASSERT_NE(m_pArea, nullptr);
    }

    void TearDown() override
    {
        m_run.Stop();
        m_pArea = nullptr;
        m_pApp = nullptr;
    }

    COmnGame& Game() { return *m_pApp->GetObjectGame(); }

    // The creatures of the area made from that resource.
    std::vector<CGameSprite*> CreaturesOf(const char* szResRef)
    {
        std::vector<LONG> aIds;
        for (CPtrList* pList :
            { &m_pArea->m_lVertSort, &m_pArea->m_lVertSortAdd, &m_pArea->m_lVertSortBack }) {
            for (POSITION pos = pList->GetHeadPosition(); pos != nullptr;) {
                aIds.push_back(CGameArea::NodeId(pList->GetNext(pos)));
            }
        }
        std::vector<CGameSprite*> a;
        for (LONG id : aIds) {
            CGameObject* pObject = nullptr;
            if (Game().m_cObjectArray.GetShare(id, CGameObjectArray::THREAD_ASYNCH, &pObject, INFINITE)
                != CGameObjectArray::SUCCESS) {
                continue;
            }
            Game().m_cObjectArray.ReleaseShare(id, CGameObjectArray::THREAD_ASYNCH, INFINITE);
            if (pObject->GetObjectType() == CGameObject::TYPE_SPRITE
                && static_cast<CGameSprite*>(pObject)->GetResRef() == CResRef(szResRef)) {
                a.push_back(static_cast<CGameSprite*>(pObject));
            }
        }
        return a;
    }

    // Nobody sees anything.
    void Unseen()
    {
        CVisibilityMap& map = m_pArea->m_visibility;
        for (int n = 0; n < map.m_nWidth * map.m_nHeight; n++) {
            map.m_pMap[n].store(static_cast<WORD>(0x8000));
        }
    }

    DemoGameRun m_run;
    CTavrelTessel* m_pApp = nullptr;
    CGameArea* m_pArea = nullptr;
};

TEST_F(CAreaObjectsDemoGameTest, TheSpawnPointBringsOutItsVillagerAtItsMomentOnceThePartyIsNearAndUnseen)
{
    CGameSpawning* pSpawn
        = AreaObjectsDemoNamed<CGameSpawning>(Game(), *m_pArea, "DMSpawn1", CGameObject::TYPE_SPAWNING);
    ASSERT_NE(pSpawn, nullptr);
    EXPECT_EQ(pSpawn->GetWord(CGameSpawning::OFFSET_INTERVAL), 60);
    EXPECT_NE(pSpawn->GetWord(CGameSpawning::OFFSET_ENABLED), 0);
    ASSERT_TRUE(CreaturesOf("DMFOLK").empty());
    const DWORD id = static_cast<DWORD>(pSpawn->GetId());
    const DWORD nPeriod = 60 * 15;
    // By day, at the spawn point's own moments (time ≡ id mod 900), with its tile unseen.
    const DWORD nDay = 40000 - 40000 % nPeriod + 4 * nPeriod;
    struct SMoment {
        const char* szWhat;
        DWORD nTime;
        BOOL bSeen;
        size_t nVillagers;
    };
    const SMoment aMoments[] = {
        { "a tick before its moment", nDay + id % nPeriod - 1, FALSE, 0 },
        { "its moment, the spawn point seen", nDay + id % nPeriod, TRUE, 0 },
        { "its moment, unseen", nDay + id % nPeriod, FALSE, 1 },
        { "the next moment: it spawns once only", nDay + nPeriod + id % nPeriod, FALSE, 1 },
    };
    for (const SMoment& m : aMoments) {
        SCOPED_TRACE(m.szWhat);
        Unseen();
        if (m.bSeen) {
            CVisibilityMap& map = m_pArea->m_visibility;
            map.m_pMap[(pSpawn->m_pos.y / 32) * map.m_nWidth + pSpawn->m_pos.x / 32].store(0x8001);
        }
        Game().m_worldTime.m_gameTime = m.nTime;
        // Its tick moment is its id; the spawn point takes no update of its own.
        EXPECT_FALSE(pSpawn->IsProcessed(TRUE, id));
        m_pArea->UpdateVertLists();
        EXPECT_EQ(CreaturesOf("DMFOLK").size(), m.nVillagers);
    }
    const std::vector<CGameSprite*> aVillagers = CreaturesOf("DMFOLK");
    ASSERT_EQ(aVillagers.size(), 1u);
    EXPECT_EQ(aVillagers[0]->GetAIType().GetEA(), 128) << "neutral";
    // Spawning once: it switched itself off and its villager never expires.
    EXPECT_EQ(pSpawn->GetWord(CGameSpawning::OFFSET_ENABLED), 0);
    EXPECT_NE(pSpawn->GetWord(CGameSpawning::OFFSET_FLAGS) & CGameSpawning::FLAG_SPAWNED, 0);
}

// The spawn check as the live loop drives it: the update counter counts the updates of the current
// second (back to 0 once a second has passed), the world clock moves on the even counts, and the
// area asks its objects with the counter, so a spawn point of update mask 1 is asked on every
// second update. Its moment (time ≡ id mod 900) must still come: at 30 or 25 updates a second,
// from either phase of the counter, the villager comes out within two intervals.
TEST_F(CAreaObjectsDemoGameTest, TheLiveLoopsCounterAndClockMeetTheSpawnMoment)
{
    CGameSpawning* pSpawn
        = AreaObjectsDemoNamed<CGameSpawning>(Game(), *m_pArea, "DMSpawn1", CGameObject::TYPE_SPAWNING);
    ASSERT_NE(pSpawn, nullptr);
    ASSERT_EQ(pSpawn->m_nUpdateMask, 1);
    const DWORD id = static_cast<DWORD>(pSpawn->GetId());
    const DWORD nPeriod = 60 * 15;
    const DWORD nDay = 40000 - 40000 % nPeriod + 4 * nPeriod;
    CTimerWorld& clock = Game().m_worldTime;
    const BYTE bWasActive = clock.m_active;
    clock.m_active = 1;
    const struct {
        DWORD nMsPerUpdate;
        DWORD nFirstCount;
    } aLoops[] = { { 33, 0 }, { 33, 1 }, { 40, 0 }, { 40, 1 } };
    for (const auto& k : aLoops) {
        SCOPED_TRACE(testing::Message() << k.nMsPerUpdate << " ms an update, counter from " << k.nFirstCount);
        Unseen();
        pSpawn->SetWord(CGameSpawning::OFFSET_INTERVAL, 60);
        pSpawn->SetEnabled(1);
        pSpawn->SetWord(CGameSpawning::OFFSET_FLAGS,
            static_cast<WORD>(pSpawn->GetWord(CGameSpawning::OFFSET_FLAGS) & ~CGameSpawning::FLAG_SPAWNED));
        const size_t nBefore = CreaturesOf("DMFOLK").size();
        clock.m_gameTime = nDay + id % nPeriod - 40;
        g_pTessel->m_nUpdateCount = k.nFirstCount;
        DWORD nNow = 100000;
        g_pTessel->m_nUpdateRateTime = nNow;
        DWORD nSpawnedAt = 0;
        for (DWORD nUpdate = 0; nUpdate < 4 * (2 * nPeriod + 40) && nSpawnedAt == 0; nUpdate++) {
            nNow += k.nMsPerUpdate;
            g_pTessel->CountUpdate(nNow);
            clock.UpdateTime(FALSE);
            pSpawn->IsProcessed(clock.m_active != 0, g_pTessel->m_nUpdateCount);
            if (pSpawn->GetWord(CGameSpawning::OFFSET_INTERVAL) != 60) {
                nSpawnedAt = clock.m_gameTime;
            }
        }
        m_pArea->UpdateVertLists();
        EXPECT_NE(nSpawnedAt, 0u) << "the check never met its moment";
        EXPECT_EQ(nSpawnedAt % nPeriod, id % nPeriod);
        EXPECT_EQ(CreaturesOf("DMFOLK").size(), nBefore + 1);
    }
    clock.m_active = bWasActive;
}

} // namespace

// DMDoor1 closed after the load: the door asks for its closed tiles at once, but the tiles and the
// wall polygons change only in the pass the area's render makes before it draws (state 2: every
// doorway cell of the entry marked 2, the first polygon set inactive, the second active); opening
// it again goes back the same way.
TEST_F(CAreaObjectsDemoTest, AClosedDoorsTilesChangeAtTheNextRenderPass)
{
    CGameArea* pArea = m_pGame->LoadArea(CString("DMAR01"));
    ASSERT_NE(pArea, nullptr);
    CGameDoor* pDoor = AreaObjectsDemoNamed<CGameDoor>(*m_pGame, *pArea, "DMDoor1", CGameObject::TYPE_DOOR);
    ASSERT_NE(pDoor, nullptr);
    CTiledObject& tiled = pDoor->m_tiledObject;
    ASSERT_NE(tiled.m_nEntry, -1);
    CResWED* pWed = pArea->m_pResWED;
    ASSERT_NE(pWed, nullptr);
    const CWedDoor entry = pWed->GetDoor(tiled.m_nEntry);
    ASSERT_TRUE(entry);
    ASSERT_GT(entry.GetCellCount(), 0);
    auto cellStates = [&]() {
        std::vector<WORD> a;
        const CWordSpan cells = pWed->GetDoorTileCells();
        for (WORD k = 0; k < entry.GetCellCount(); k++) {
            WORD nCell = 0;
            EXPECT_TRUE(cells.Get(static_cast<DWORD>(entry.GetFirstCell()) + k, nCell));
            a.push_back(pWed->GetTileMapEntryByIndex(0, nCell).GetStateFlags());
        }
        return a;
    };
    auto inactive = [&](int nSet) {
        const CWedPolygon polygon = pWed->GetDoorPolygon(tiled.m_nEntry, nSet, 0);
        return polygon ? (polygon.GetFlags() & 0x02) != 0 : false;
    };
    const CAIObjectType user;
    ASSERT_TRUE(pDoor->IsOpen());
    pArea->UpdateTiledObjects();
    const std::vector<WORD> aOpen = cellStates();

    pDoor->SetOpenState(user, TRUE);
    ASSERT_FALSE(pDoor->IsOpen());
    EXPECT_EQ(tiled.GetState(), CTiledObject::STATE_SECONDARY);
    EXPECT_EQ(tiled.m_nCurrentState, CTiledObject::STATE_PRIMARY) << "nothing changes before the render";
    EXPECT_EQ(cellStates(), aOpen);
    pArea->UpdateTiledObjects();
    EXPECT_EQ(tiled.m_nCurrentState, CTiledObject::STATE_SECONDARY);
    EXPECT_EQ(cellStates(), std::vector<WORD>(entry.GetCellCount(), 2));
    EXPECT_TRUE(inactive(0));
    EXPECT_FALSE(inactive(1));

    pDoor->SetOpenState(user, TRUE);
    ASSERT_TRUE(pDoor->IsOpen());
    pArea->UpdateTiledObjects();
    EXPECT_EQ(tiled.m_nCurrentState, CTiledObject::STATE_PRIMARY);
    EXPECT_EQ(cellStates(), std::vector<WORD>(entry.GetCellCount(), 1));
    EXPECT_FALSE(inactive(0));
}
