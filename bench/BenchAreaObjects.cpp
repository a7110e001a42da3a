// The area-objects entries of the objects-and-areas benchmark program: the trap regions' check of
// one area tick beside a plain loop testing both points of each creature against each polygon
// (its bounding box first, then the polygon test the regions use, CVidPoly's IsPointInPoly), and
// the building of doors, regions and containers from their records beside the carried load of the
// same bytes.
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <memory>
#include <vector>

#include "BenchRatios.h"
#include "CAreaFile.h"
#include "CAreaFileContainer.h"
#include "CAreaFileTrigger.h"
#include "CAreaFixture.h"
#include "CGameArea.h"
#include "CGameContainer.h"
#include "CGameDoor.h"
#include "CGameObjectArray.h"
#include "CGameSprite.h"
#include "CGameTrigger.h"
#include "COmnGame.h"
#include "CVidPoly.h"
#include "stream/ByteOrder.h"

namespace {

constexpr int kRegions = 50;
constexpr int kWalkers = 30;
constexpr int kObjectsEach = 100;
constexpr int kOutlinePoints = 20;
constexpr int kItemsEach = 3;

// A 20-point outline round (cx, cy): a polygon of 20 corners on an ellipse of radii 40 x 30,
// in integer steps (no three corners on a line).
std::vector<CPoint16> Outline(int cx, int cy)
{
    static const int aDx[kOutlinePoints]
        = { 40, 38, 32, 23, 12, 0, -12, -23, -32, -38, -40, -38, -32, -23, -12, 0, 12, 23, 32, 38 };
    static const int aDy[kOutlinePoints]
        = { 0, 9, 18, 24, 28, 30, 28, 24, 18, 9, 0, -9, -18, -24, -28, -30, -28, -24, -18, -9 };
    std::vector<CPoint16> a;
    for (int i = 0; i < kOutlinePoints; i++) {
        a.push_back({ static_cast<WORD>(cx + aDx[i]), static_cast<WORD>(cy + aDy[i]) });
    }
    return a;
}

// The object's centre on a 10-column grid of 96 x 72 cells.
CPoint Centre(int i)
{
    return CPoint(60 + 96 * (i % 10), 50 + 72 * (i / 10));
}

// ---- the trap regions' tick ----------------------------------------------------------------

// An area with 50 armed proximity regions (any creature sets them off; they reset) and 30
// creatures walking: half of them inside a region, half between regions, each one pixel a tick
// back and forth so that no one enters or leaves.
class CRegionScene {
public:
    CRegionScene()
        : m_fx("ZZBNCHRG", 16, 12)
    {
        m_fx.Build();
        m_pArea = m_fx.Load();
        m_pGame = &m_fx.Game();
        for (int i = 0; i < kRegions; i++) {
            const CPoint c = Centre(i);
            const std::vector<CPoint16> outline = Outline(c.x, c.y);
            std::vector<BYTE> aVertices;
            for (const CPoint16& pt : outline) {
                BYTE a[4];
                WriteUint16LE(a, pt.x);
                WriteUint16LE(a + 2, pt.y);
                aVertices.insert(aVertices.end(), a, a + 4);
            }
            CAreaFileTrigger record;
            snprintf(record.m_scriptName, sizeof(record.m_scriptName), "Trap%d", i);
            record.m_triggerType = CGameTrigger::PROXIMITY;
            record.m_boundingLeft = static_cast<WORD>(c.x - 40);
            record.m_boundingTop = static_cast<WORD>(c.y - 30);
            record.m_boundingRight = static_cast<WORD>(c.x + 40);
            record.m_boundingBottom = static_cast<WORD>(c.y + 30);
            record.m_pickPointCount = kOutlinePoints;
            record.m_pickPointStart = 0;
            record.m_dwFlags = CGameTrigger::FLAG_ANY_CREATURE | CGameTrigger::FLAG_RESET_TRAP;
            record.m_trapped = 1;
            CGameTrigger* pTrigger
                = CGameTrigger::CreateTrigger(m_pArea, record, aVertices.data(), kOutlinePoints);
            if (pTrigger != nullptr) {
                pTrigger->m_nUpdateMask = 0;
                m_aRegions.push_back(pTrigger);
                m_aPolygons.emplace_back();
                for (const CPoint16& pt : outline) {
                    m_aPolygons.back().push_back(CPoint(pt.x, pt.y));
                }
            }
        }
        for (int i = 0; i < kWalkers; i++) {
            const CPoint c = Centre(i * kRegions / kWalkers);
            // Even walkers inside their region, odd ones in the gap to its right.
            const CPoint pt = i % 2 == 0 ? CPoint(c.x, c.y) : CPoint(c.x + 48, c.y);
            auto* pSprite = new CGameSprite();
            m_pGame->m_cObjectArray.Add(&pSprite->m_id, pSprite, -1);
            pSprite->AddToArea(m_pArea, pt, 0, CGameObject::LIST_FRONT);
            pSprite->m_posLastTriggerCheck = pt;
            m_aWalkers.push_back(pSprite);
        }
        // Regions and walkers on the front list in depth order, as the area's tick keeps it.
        m_pArea->UpdateVertLists();
    }

    ~CRegionScene()
    {
        for (CGameSprite* pSprite : m_aWalkers) {
            if (pSprite->m_posVertList != nullptr) {
                m_pArea->m_lVertSort.RemoveAt(pSprite->m_posVertList);
            }
            pSprite->m_pArea = nullptr;
            pSprite->m_posVertList = nullptr;
            CGameObject* pOut = nullptr;
            m_pGame->m_cObjectArray.Delete(pSprite->m_id, CGameObjectArray::THREAD_ASYNCH, &pOut, -1);
            delete pSprite;
        }
    }

    // Each walker one pixel to the right on even ticks, back on odd ones.
    void Walk(DWORD nTick)
    {
        const LONG dx = nTick % 2 == 0 ? 1 : -1;
        for (CGameSprite* pSprite : m_aWalkers) {
            pSprite->m_pos.x += dx;
        }
    }

    CAreaFixture m_fx;
    CGameArea* m_pArea = nullptr;
    COmnGame* m_pGame = nullptr;
    std::vector<CGameTrigger*> m_aRegions;
    std::vector<std::vector<CPoint>> m_aPolygons;
    std::vector<CGameSprite*> m_aWalkers;
};

// Built once and kept to the program's end (its game object goes down with the process).
CRegionScene& RegionScene()
{
    static CRegionScene* s_pScene = new CRegionScene;
    return *s_pScene;
}

// One tick of the regions: each armed region checks the creatures near it.
void BM_RegionTick(benchmark::State& state)
{
    CRegionScene& scene = RegionScene();
    DWORD nTick = 0;
    for (auto _ : state) {
        scene.Walk(nTick);
        for (CGameTrigger* pRegion : scene.m_aRegions) {
            benchmark::DoNotOptimize(pRegion->IsProcessed(TRUE, nTick));
        }
        nTick++;
    }
}
BENCHMARK(BM_RegionTick);

// Both points of every creature against every region's polygon, each point first against the
// polygon's bounding box (kept with the region, as the record gives it) and only inside the box
// through the polygon test.
void BM_RegionTickPolygonLoop(benchmark::State& state)
{
    CRegionScene& scene = RegionScene();
    std::vector<CRect> aBoxes;
    for (const std::vector<CPoint>& polygon : scene.m_aPolygons) {
        CRect box(polygon[0].x, polygon[0].y, polygon[0].x, polygon[0].y);
        for (const CPoint& pt : polygon) {
            box.left = std::min(box.left, pt.x);
            box.top = std::min(box.top, pt.y);
            box.right = std::max(box.right, pt.x);
            box.bottom = std::max(box.bottom, pt.y);
        }
        aBoxes.push_back(box);
    }
    auto inside = [](const std::vector<CPoint>& polygon, const CRect& box, const CPoint& pt) {
        return pt.x >= box.left && pt.x <= box.right && pt.y >= box.top && pt.y <= box.bottom
            && IsPointInPoly(polygon.data(), static_cast<short>(polygon.size()), pt);
    };
    DWORD nTick = 0;
    for (auto _ : state) {
        scene.Walk(nTick);
        int nEntered = 0;
        for (size_t n = 0; n < scene.m_aPolygons.size(); n++) {
            const std::vector<CPoint>& polygon = scene.m_aPolygons[n];
            for (CGameSprite* pSprite : scene.m_aWalkers) {
                const BOOL bInside = inside(polygon, aBoxes[n], pSprite->m_pos);
                const BOOL bWasInside = inside(polygon, aBoxes[n], pSprite->m_posLastTriggerCheck);
                nEntered += bInside && !bWasInside;
            }
        }
        benchmark::DoNotOptimize(nEntered);
        nTick++;
    }
}
BENCHMARK(BM_RegionTickPolygonLoop);
const CBenchRatio s_regionTick("BM_RegionTick", "BM_RegionTickPolygonLoop");

// ---- building the objects from their records -------------------------------------------------

// The live entries of the object table.
int LiveObjects(const CGameObjectArray& table)
{
    int n = 0;
    for (SHORT i = 0; i <= table.m_nArrayLast; i++) {
        n += table.m_pArray[i].m_nCheckId != -1 && table.m_pArray[i].m_pObject.load() != nullptr;
    }
    return n;
}

// 100 door, 100 region and 100 container records with 20-point outlines (a door's four lists, a
// region's outline, a container's outline and 3 items), their vertex table and items.
class CLoadScene {
public:
    CLoadScene()
        : m_fx("ZZBNCHLD", 16, 12)
    {
        m_fx.Build();
        m_pArea = m_fx.Load();
        m_pGame = &m_fx.Game();
        for (int i = 0; i < kObjectsEach; i++) {
            const CPoint c = Centre(i);
            const DWORD nFirst = static_cast<DWORD>(m_aVertices.size() / 4);
            for (const CPoint16& pt : Outline(c.x, c.y)) {
                BYTE a[4];
                WriteUint16LE(a, pt.x);
                WriteUint16LE(a + 2, pt.y);
                m_aVertices.insert(m_aVertices.end(), a, a + 4);
            }
            // A door: both outlines the same points, one cell open, one closed (after the outline).
            std::vector<BYTE> door(AREA_FILE_DOOR_SIZE, 0);
            snprintf(reinterpret_cast<char*>(door.data()), 32, "Door%d", i);
            WriteUint32LE(&door[0x2C], nFirst);
            WriteUint16LE(&door[0x30], kOutlinePoints);
            WriteUint16LE(&door[0x32], kOutlinePoints);
            WriteUint32LE(&door[0x34], nFirst);
            WriteUint16LE(&door[0x38], static_cast<WORD>(c.x - 40));
            WriteUint16LE(&door[0x3A], static_cast<WORD>(c.y - 30));
            WriteUint16LE(&door[0x3C], static_cast<WORD>(c.x + 40));
            WriteUint16LE(&door[0x3E], static_cast<WORD>(c.y + 30));
            memcpy(&door[0x40], &door[0x38], 8);
            WriteUint16LE(&door[0x54], 20);
            m_aDoors.push_back(door);
            CAreaFileTrigger region;
            snprintf(region.m_scriptName, sizeof(region.m_scriptName), "Region%d", i);
            region.m_triggerType = CGameTrigger::INFO;
            region.m_pickPointStart = nFirst;
            region.m_pickPointCount = kOutlinePoints;
            region.m_boundingLeft = static_cast<WORD>(c.x - 40);
            region.m_boundingTop = static_cast<WORD>(c.y - 30);
            region.m_boundingRight = static_cast<WORD>(c.x + 40);
            region.m_boundingBottom = static_cast<WORD>(c.y + 30);
            std::vector<BYTE> regionBytes(AREA_FILE_TRIGGER_SIZE, 0);
            region.Write(regionBytes.data());
            m_aRegions.push_back(regionBytes);
            std::vector<BYTE> container(CAreaFileContainer::SIZE, 0);
            snprintf(reinterpret_cast<char*>(container.data()), 32, "Chest%d", i);
            WriteUint16LE(&container[0x20], static_cast<WORD>(c.x));
            WriteUint16LE(&container[0x22], static_cast<WORD>(c.y + 32));
            WriteUint16LE(&container[0x24], CGameContainer::TYPE_CHEST);
            WriteUint16LE(&container[0x38], static_cast<WORD>(c.x - 40));
            WriteUint16LE(&container[0x3A], static_cast<WORD>(c.y - 30));
            WriteUint16LE(&container[0x3C], static_cast<WORD>(c.x + 40));
            WriteUint16LE(&container[0x3E], static_cast<WORD>(c.y + 30));
            WriteUint32LE(&container[0x40], static_cast<DWORD>(3 * i));
            WriteUint32LE(&container[0x44], kItemsEach);
            WriteUint32LE(&container[0x50], nFirst);
            WriteUint16LE(&container[0x54], kOutlinePoints);
            m_aContainers.push_back(container);
            for (int k = 0; k < kItemsEach; k++) {
                BYTE item[AREA_FILE_ITEM_SIZE] = {};
                memcpy(item, k == 0 ? "ZZGEM" : k == 1 ? "ZZROCK" : "ZZCOIN", k == 1 ? 6 : 5);
                WriteUint16LE(item + 0x0A, 1);
                m_aItems.insert(m_aItems.end(), item, item + AREA_FILE_ITEM_SIZE);
            }
        }
        m_nSceneObjects = LiveObjects(m_pGame->m_cObjectArray);
        m_nFirstCheckId = m_pGame->m_cObjectArray.m_nNextCheckId;
    }

    DWORD VertexCount() const { return static_cast<DWORD>(m_aVertices.size() / 4); }

    // The object table's check ids never wrap: at most 32,767 objects are registered between two
    // Cleans, and each round of the load entries registers 300. Between rounds (outside the
    // timing), once the round's objects have left the table, the next check id goes back to where
    // it stood after the scene was built, so that every round registers its objects as an area
    // load does (the scene's own objects keep their ids). FALSE when objects of the round remain.
    BOOL RewindObjectTable()
    {
        CGameObjectArray& table = m_pGame->m_cObjectArray;
        if (LiveObjects(table) != m_nSceneObjects) {
            return FALSE;
        }
        table.m_nNextCheckId = m_nFirstCheckId;
        return TRUE;
    }

    CAreaFixture m_fx;
    CGameArea* m_pArea = nullptr;
    COmnGame* m_pGame = nullptr;
    std::vector<BYTE> m_aVertices;
    std::vector<BYTE> m_aItems;
    std::vector<std::vector<BYTE>> m_aDoors, m_aRegions, m_aContainers;
    int m_nSceneObjects = 0;
    SHORT m_nFirstCheckId = 0;
};

// Built once and kept to the program's end.
CLoadScene& LoadScene()
{
    static CLoadScene* s_pScene = new CLoadScene;
    return *s_pScene;
}

// Where the carried load found each kind's lists.
const SCarriedListField kDoorFields[4] = { { 0x2C, 0x30 }, { 0x34, 0x32 }, { 0x48, 0x4C }, { 0x50, 0x4E } };
const SCarriedListField kRegionFields[1] = { { 0x2C, 0x2A } };
const SCarriedListField kContainerFields[1] = { { 0x50, 0x54 } };

// The 300 objects built from their records; removed again outside the timing.
void BM_AreaLoadObjects(benchmark::State& state)
{
    CLoadScene& scene = LoadScene();
    std::vector<CGameObject*> aMade;
    aMade.reserve(3 * kObjectsEach);
    int64_t nRefused = 0;
    for (auto _ : state) {
        for (int i = 0; i < kObjectsEach; i++) {
            CAreaFileDoor door;
            door.Read(scene.m_aDoors[static_cast<size_t>(i)].data());
            aMade.push_back(
                CGameDoor::CreateDoor(scene.m_pArea, &door, scene.m_aVertices.data(), scene.VertexCount()));
            CAreaFileTrigger region;
            region.Read(scene.m_aRegions[static_cast<size_t>(i)].data());
            aMade.push_back(CGameTrigger::CreateTrigger(
                scene.m_pArea, region, scene.m_aVertices.data(), scene.VertexCount()));
            CAreaFileContainer container;
            container.Read(scene.m_aContainers[static_cast<size_t>(i)].data());
            aMade.push_back(CGameContainer::Create(scene.m_pArea, container, scene.m_aVertices.data(),
                scene.VertexCount(), scene.m_aItems.data(),
                static_cast<DWORD>(scene.m_aItems.size() / AREA_FILE_ITEM_SIZE)));
        }
        state.PauseTiming();
        for (CGameObject* p : aMade) {
            if (p != nullptr) {
                p->RemoveFromArea();
            } else {
                nRefused++;
            }
        }
        aMade.clear();
        scene.m_pArea->UpdateVertLists();
        if (!scene.RewindObjectTable()) {
            state.SkipWithError("objects of the round stayed in the object table");
            break;
        }
        state.ResumeTiming();
    }
    // A refused object would time the refusal, not the building.
    if (nRefused != 0) {
        state.SkipWithError("objects were refused");
    }
}
BENCHMARK(BM_AreaLoadObjects);

// The baseline's object: a plain object of the table that keeps a copy of its sub-record and of
// its lists out of the shared vertex table (a list that leaves the table is dropped).
class CCopiedRecordObject : public CGameObject {
public:
    CCopiedRecordObject(BYTE objectType, const BYTE* pRecord, DWORD nSize, const SCarriedListField* pFields,
        INT nFields, const BYTE* pVertices, DWORD nVertices, COmnGame& game)
        : m_record(pRecord, pRecord + nSize)
    {
        m_objectType = objectType;
        m_vertexLists.resize(static_cast<size_t>(nFields));
        for (INT i = 0; i < nFields; i++) {
            const DWORD nFirst = ReadUint32LE(pRecord + pFields[i].nFirst);
            const DWORD nCount = ReadUint16LE(pRecord + pFields[i].nCount);
            if (nCount == 0 || static_cast<ULONGLONG>(nFirst) + nCount > static_cast<ULONGLONG>(nVertices)) {
                continue;
            }
            for (DWORD n = 0; n < nCount; n++) {
                const BYTE* p = pVertices + static_cast<size_t>(nFirst + n) * AREA_FILE_VERTEX_SIZE;
                m_vertexLists[static_cast<size_t>(i)].push_back({ ReadUint16LE(p), ReadUint16LE(p + 2) });
            }
        }
        m_bRegistered
            = game.m_cObjectArray.Add(&m_id, this, static_cast<INT>(INFINITE)) == CGameObjectArray::SUCCESS;
    }
    std::vector<BYTE> m_record;
    std::vector<std::vector<CPoint16>> m_vertexLists;
    BOOL m_bRegistered = FALSE;
};

// The same 300 records carried as read: each sub-record and its lists copied into an object of
// the table.
void BM_AreaLoadObjectsCarried(benchmark::State& state)
{
    CLoadScene& scene = LoadScene();
    std::vector<CCopiedRecordObject*> aMade;
    aMade.reserve(3 * kObjectsEach);
    int64_t nRefused = 0;
    for (auto _ : state) {
        for (int i = 0; i < kObjectsEach; i++) {
            aMade.push_back(
                new CCopiedRecordObject(CGameObject::TYPE_DOOR, scene.m_aDoors[static_cast<size_t>(i)].data(),
                    AREA_FILE_DOOR_SIZE, kDoorFields, 4, scene.m_aVertices.data(), scene.VertexCount(), *scene.m_pGame));
            aMade.push_back(new CCopiedRecordObject(CGameObject::TYPE_TRIGGER,
                scene.m_aRegions[static_cast<size_t>(i)].data(), AREA_FILE_TRIGGER_SIZE, kRegionFields, 1,
                scene.m_aVertices.data(), scene.VertexCount(), *scene.m_pGame));
            aMade.push_back(new CCopiedRecordObject(CGameObject::TYPE_CONTAINER,
                scene.m_aContainers[static_cast<size_t>(i)].data(), CAreaFileContainer::SIZE,
                kContainerFields, 1, scene.m_aVertices.data(), scene.VertexCount(), *scene.m_pGame));
        }
        state.PauseTiming();
        for (CCopiedRecordObject* p : aMade) {
            if (p->m_bRegistered) {
                CGameObject* pOut = nullptr;
                scene.m_pGame->m_cObjectArray.Delete(p->m_id, CGameObjectArray::THREAD_ASYNCH, &pOut, -1);
            } else {
                nRefused++;
            }
            delete p;
        }
        aMade.clear();
        if (!scene.RewindObjectTable()) {
            state.SkipWithError("objects of the round stayed in the object table");
            break;
        }
        state.ResumeTiming();
    }
    if (nRefused != 0) {
        state.SkipWithError("objects were refused");
    }
}
BENCHMARK(BM_AreaLoadObjectsCarried);
const CBenchRatio s_areaLoadObjects("BM_AreaLoadObjects", "BM_AreaLoadObjectsCarried");

} // namespace
