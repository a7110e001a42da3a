// The area objects under two threads: the game loop toggles doors and a tiled object under their
// deny, fills and empties ground piles, makes and removes piles and ticks the area, while the main
// thread draws frames of the area: the tiled-object pass applies the requested tile states under
// the area's lock, and each door and pile is read as its drawing reads it, under a main-thread
// share.
#include <gtest/gtest.h>

#include <atomic>
#include <cstring>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "CAIObjectType.h"
#include "CAreaFixture.h"
#include "CGameArea.h"
#include "CGameContainer.h"
#include "CGameDoor.h"
#include "CGameObjectArray.h"
#include "CGameTiledObject.h"
#include "CItem.h"
#include "COmnGame.h"
#include "CTestCallLog.h"
#include "CTessel.h"
#include "CWedWriter.h"
#include "TisBuilder.h"
#include "afx/CSingleLock.h"
#include "stream/ByteOrder.h"
#include "stream/CWriteStream.h"

namespace {

constexpr WORD AREA_OBJECTS_THREAD_TILES_X = 20;
constexpr WORD AREA_OBJECTS_THREAD_TILES_Y = 15;
// Rounds of the game loop; enough to interleave with many frames, short under the thread checker.
constexpr int AREA_OBJECTS_THREAD_ROUNDS = 200;

// The tile map: one overlay whose tiles 1 and 2 have alternate tiles, and the door-table entries
// "ZZDOOR" (tile 1) and "ZZTILE" (tile 2), each with a polygon in both lists.
std::vector<BYTE> AreaObjectsThreadWed(const std::string& sTileSet)
{
    WED_DESC desc;
    WED_OVERLAY overlay;
    overlay.nWidth = AREA_OBJECTS_THREAD_TILES_X;
    overlay.nHeight = AREA_OBJECTS_THREAD_TILES_Y;
    overlay.sTileSet = sTileSet;
    overlay.aTiles.resize(static_cast<size_t>(overlay.nWidth) * overlay.nHeight);
    overlay.aTiles[1].nAlternativeTile = 2;
    overlay.aTiles[2].nAlternativeTile = 3;
    overlay.aTileIndices.assign(overlay.aTiles.size(), 0);
    desc.aOverlays.push_back(overlay);
    WED_POLYGON polygon;
    polygon.nFlags = 1;
    polygon.aVertices = { { 64, 0 }, { 128, 0 }, { 128, 64 }, { 64, 64 } };
    for (const char* szName : { "ZZDOOR", "ZZTILE" }) {
        WED_DOOR entry;
        entry.sName = szName;
        entry.aCells = { static_cast<WORD>(szName[2] == 'D' ? 1 : 2) };
        entry.aPolygons[0] = { polygon };
        entry.aPolygons[1] = { polygon };
        desc.aDoors.push_back(entry);
    }
    CWriteStream out;
    std::string sError;
    EXPECT_TRUE(CWedWriter::Write(desc, out, sError)) << sError;
    return out.Buffer();
}

// A door switching "ZZDOOR": open outline and cell (6, 4), closed outline and cell (7, 5).
void AreaObjectsThreadDoor(AreaRecordBuilder& are, const char* szName, DWORD dwFlags)
{
    ARE_RAW& door = are.AddDoor();
    BYTE* r = door.aRecord.data();
    memcpy(r, szName, strlen(szName));
    memcpy(r + 0x20, "ZZDOOR", 6);
    WriteUint32LE(r + 0x28, dwFlags);
    const WORD aBoxes[] = { 100, 50, 131, 90, 140, 60, 171, 100 };
    for (int i = 0; i < 8; i++) {
        WriteUint16LE(r + 0x38 + 2 * i, aBoxes[i]);
    }
    WriteUint16LE(r + 0x54, 20);
    door.aVertexLists = { { { 100, 50 }, { 131, 50 }, { 131, 90 }, { 100, 90 } },
        { { 140, 60 }, { 171, 60 }, { 171, 100 }, { 140, 100 } }, { { 6, 4 } }, { { 7, 5 } } };
}

template <class T> std::vector<T*> AreaObjectsThreadOfType(COmnGame& game, CGameArea* pArea, BYTE type)
{
    std::vector<T*> a;
    CGameObjectArray& table = game.m_cObjectArray;
    for (SHORT i = 0; i <= table.m_nArrayLast; i++) {
        CGameObject* p = table.m_pArray[i].m_nCheckId != -1 ? table.m_pArray[i].m_pObject.load() : nullptr;
        if (p != nullptr && p->GetArea() == pArea && p->GetObjectType() == type) {
            a.push_back(static_cast<T*>(p));
        }
    }
    return a;
}

// Runs f on the object under its deny on the game loop's side; FALSE when the table refused.
template <class F> BOOL AreaObjectsThreadDenied(COmnGame& game, LONG id, F f)
{
    // A frame's share answers SHARED (after a short sleep): the game loop tries again, as its own
    // code does.
    CGameObject* pObject = nullptr;
    BYTE nResult;
    do {
        nResult = game.m_cObjectArray.GetDeny(id, CGameObjectArray::THREAD_ASYNCH, &pObject, INFINITE);
    } while (nResult == CGameObjectArray::SHARED || nResult == CGameObjectArray::DENIED);
    if (nResult != CGameObjectArray::SUCCESS) {
        return FALSE;
    }
    f(pObject);
    game.m_cObjectArray.ReleaseDeny(id, CGameObjectArray::THREAD_ASYNCH, INFINITE);
    return TRUE;
}

} // namespace

TEST(CAreaObjectsThreadTest, DoorsTilesAndPilesChangeOnTheGameLoopWhileTheMainThreadDraws)
{
    CAreaFixture fx("ZZAR5T", AREA_OBJECTS_THREAD_TILES_X, AREA_OBJECTS_THREAD_TILES_Y);
    fx.m_bWithoutWED = TRUE;
    TisBuilder tis;
    for (int n = 0; n < 4; n++) {
        tis.Add(TisBuilder::Seeded(static_cast<uint32_t>(n + 1)));
    }
    fx.Set().Record("ZZAR5T", "WED", AreaObjectsThreadWed("ZZAR5T"));
    fx.Set().Record("ZZAR5T", "TIS", tis.File());
    AreaObjectsThreadDoor(fx.Record(), "Door1", CGameDoor::FLAG_OPEN);
    AreaObjectsThreadDoor(fx.Record(), "Door2", 0);
    ARE_RAW& tiled = fx.Record().AddTiledObject();
    memcpy(tiled.aRecord.data(), "Tiles1", 6);
    memcpy(tiled.aRecord.data() + 0x20, "ZZTILE", 6);
    tiled.aVertexLists = { { { 2, 2 } }, { { 3, 3 } } };
    fx.Build();
    CGameArea* pArea = fx.Load();
    ASSERT_NE(pArea, nullptr);
    COmnGame& game = fx.Game();
    CAreaFixture::JoinLists(*pArea, game);
    const std::vector<CGameDoor*> aDoors
        = AreaObjectsThreadOfType<CGameDoor>(game, pArea, CGameObject::TYPE_DOOR);
    ASSERT_EQ(aDoors.size(), 2u);
    const std::vector<CGameTiledObject*> aTiled
        = AreaObjectsThreadOfType<CGameTiledObject>(game, pArea, CGameObject::TYPE_TILED_OBJECT);
    ASSERT_EQ(aTiled.size(), 1u);
    std::vector<LONG> aToggled;
    for (CGameDoor* p : aDoors) {
        aToggled.push_back(p->GetId());
    }
    const LONG idTiled = aTiled[0]->GetId();
    const std::vector<bool> aWasOpen { aDoors[0]->IsOpen() != FALSE, aDoors[1]->IsOpen() != FALSE };

    CTestCallLog::Enable(FALSE);
    game.m_worldTime.m_active = TRUE;
    // Stands for the world screen's lock: the list changes and the frames take it, the object
    // changes do not.
    CCriticalSection worldLock;
    std::atomic<bool> bTickDone { false };
    std::atomic<int> nToggles { 0 };
    std::atomic<int> nPilesRemoved { 0 };
    // The piles' ids, for the frames to find them.
    std::mutex pilesLock;
    std::vector<LONG> aPiles;
    std::thread loop([&] {
        const CAIObjectType user;
        for (int round = 0; round < AREA_OBJECTS_THREAD_ROUNDS; round++) {
            // Doors and the tiled object change under their own deny, outside the world lock.
            const LONG idDoor = aToggled[static_cast<size_t>(round) % aToggled.size()];
            if (AreaObjectsThreadDenied(game, idDoor,
                    [&](CGameObject* p) { static_cast<CGameDoor*>(p)->SetOpenState(user, TRUE); })) {
                nToggles++;
            }
            AreaObjectsThreadDenied(
                game, idTiled, [](CGameObject* p) { static_cast<CGameTiledObject*>(p)->Toggle(); });
            // Piles: a new one every few rounds, filled and emptied under its deny, the oldest
            // removed.
            if (round % 5 == 0) {
                CSingleLock hold(&worldLock, TRUE);
                const LONG x = 200 + 40 * (round % 10);
                CGameContainer* pPile = CGameContainer::CreatePile(pArea, CRect(x, 300, x + 16, 312));
                if (pPile != nullptr) {
                    std::lock_guard<std::mutex> piles(pilesLock);
                    aPiles.push_back(pPile->GetId());
                }
            }
            std::vector<LONG> aNow;
            {
                std::lock_guard<std::mutex> piles(pilesLock);
                aNow = aPiles;
            }
            for (const LONG idPile : aNow) {
                AreaObjectsThreadDenied(game, idPile, [round](CGameObject* p) {
                    CGameContainer* pPile = static_cast<CGameContainer*>(p);
                    if (round % 2 == 0) {
                        pPile->PlaceItemInBlankSlot(
                            new CItem(CResRef(round % 4 == 0 ? "ZZGEM" : "ZZROCK"), 1, 0, 0, 0, 0), 0, 0,
                            FALSE);
                    } else if (pPile->GetSlotCount() > 0) {
                        CItem* pItem = pPile->PeekItem(0);
                        pPile->SetItem(0, nullptr);
                        delete pItem;
                        pPile->CompressContents();
                    }
                    pPile->RefreshPileIcons();
                });
            }
            {
                CSingleLock hold(&worldLock, TRUE);
                LONG idOldest = CGameObjectArray::INVALID_INDEX;
                {
                    std::lock_guard<std::mutex> piles(pilesLock);
                    if (aPiles.size() > 3) {
                        idOldest = aPiles.front();
                        aPiles.erase(aPiles.begin());
                    }
                }
                if (idOldest != CGameObjectArray::INVALID_INDEX) {
                    if (AreaObjectsThreadDenied(
                            game, idOldest, [](CGameObject* p) { p->RemoveFromArea(); })) {
                        nPilesRemoved++;
                    }
                }
                g_pTessel->m_nUpdateCount = static_cast<DWORD>(round);
                game.m_worldTime.m_gameTime = static_cast<DWORD>(1000 + round);
                pArea->AIUpdate();
            }
        }
        bTickDone = true;
    });
    // A frame: the tiled-object pass, then what drawing reads of each door and pile.
    auto frame = [&]() {
        CSingleLock hold(&worldLock, TRUE);
        {
            CSingleLock area(&pArea->m_critSect, TRUE);
            pArea->UpdateTiledObjects();
        }
        std::vector<LONG> aIds = aToggled;
        {
            std::lock_guard<std::mutex> piles(pilesLock);
            aIds.insert(aIds.end(), aPiles.begin(), aPiles.end());
        }
        LONG nRead = 0;
        for (const LONG id : aIds) {
            CGameObject* pObject = nullptr;
            if (game.m_cObjectArray.GetShare(id, CGameObjectArray::THREAD_SYNCH, &pObject, INFINITE)
                != CGameObjectArray::SUCCESS) {
                continue;
            }
            if (pObject->GetObjectType() == CGameObject::TYPE_DOOR) {
                const CGameDoor* pDoor = static_cast<const CGameDoor*>(pObject);
                nRead += pDoor->IsOpen()
                    ? static_cast<LONG>(pDoor->m_openPolygon.size()) + pDoor->m_rOpenBounding.Width()
                    : static_cast<LONG>(pDoor->m_closedPolygon.size()) + pDoor->m_rClosedBounding.Width();
            } else if (pObject->GetObjectType() == CGameObject::TYPE_CONTAINER) {
                const CGameContainer* pPile = static_cast<const CGameContainer*>(pObject);
                nRead += pPile->m_nPileIcons + pPile->m_rBounding.Width();
            }
            game.m_cObjectArray.ReleaseShare(id, CGameObjectArray::THREAD_SYNCH, INFINITE);
        }
        return nRead;
    };
    int nFrames = 0;
    LONG nRead = 0;
    while (!bTickDone || nFrames < 10) {
        nRead += frame();
        nFrames++;
    }
    loop.join();
    // One last frame applies the states the loop left.
    nRead += frame();
    EXPECT_GT(nRead, 0);
    CTestCallLog::Enable(TRUE);

    EXPECT_EQ(nToggles.load(), AREA_OBJECTS_THREAD_ROUNDS);
    EXPECT_GT(nPilesRemoved.load(), 0);
    // Each door was toggled half the rounds (an even count): it is as it was, its tiles with it.
    for (size_t i = 0; i < aDoors.size(); i++) {
        EXPECT_EQ(aDoors[i]->IsOpen() != FALSE, aWasOpen[i]) << i;
        EXPECT_EQ(aDoors[i]->m_tiledObject.GetState(), aDoors[i]->IsOpen() ? 1 : 2) << i;
        EXPECT_EQ(aDoors[i]->m_tiledObject.m_nCurrentState, aDoors[i]->m_tiledObject.GetState()) << i;
    }
    EXPECT_EQ(aTiled[0]->m_tiledObject.m_nCurrentState, aTiled[0]->m_tiledObject.GetState());
}
