// Fuzzes the area record: the input is the ARE record of a fixed small data set (area ZZFUZZ:
// 20 × 15 tiles of tile map, the light, height and search bitmaps, the night tile map, and the
// day and night tile sets the two tile maps name: a data set without them is broken, and the
// viewport stops the program on it by design). It is read
// by CGameArea::Unmarshal; when the area accepts it, every door and tiled object is toggled once,
// the area is written (Marshal), the written
// record read into a second area and written again: the second reading must accept and both
// writings must be the same bytes. GetEntryPointFromRecord reads the same bytes as the area's
// resource, and DebugDump describes the area.
//
// Checked on every input: nothing crashes, hangs, reads or writes out of bounds or overflows
// (AddressSanitizer, UndefinedBehaviorSanitizer), and the round trip holds. The objects an input
// builds are deleted before the next input.
//
// When the first argument is a corpus folder, LLVMFuzzerInitialize adds seeds written by the area
// writer: an empty area, one with actors, entry points and variables, one with every carried kind,
// and a few damaged layouts.
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "CAreaWriter.h"
#include "CBitmapWriter.h"
#include "CGameArea.h"
#include "CGameDoor.h"
#include "CGameObject.h"
#include "CGameObjectArray.h"
#include "CGameTiledObject.h"
#include "COmnGame.h"
#include "CTavrelTessel.h"
#include "CWedWriter.h"
#include "FuzzRuleSet.h"
#include "FuzzSeeds.h"
#include "TisBuilder.h"
#include "stream/CWriteStream.h"

namespace {

const char* const kArea = "ZZFUZZ";

std::vector<BYTE> Flat(DWORD w, DWORD h, BYTE n)
{
    std::vector<BYTE> palette(768, 0x40);
    std::vector<BYTE> pixels(static_cast<size_t>(w) * h, n);
    CWriteStream out;
    std::string sError;
    FuzzCheck(CBitmapWriter::Write8(w, h, palette.data(), pixels.data(), out, sError));
    return std::vector<BYTE>(out.Data(), out.Data() + out.Size());
}

std::vector<BYTE> Wed(const std::string& sTileSet)
{
    WED_DESC desc;
    WED_OVERLAY overlay;
    overlay.nWidth = 20;
    overlay.nHeight = 15;
    overlay.sTileSet = sTileSet;
    overlay.aTiles.resize(300);
    overlay.aTileIndices.assign(300, 0);
    desc.aOverlays.push_back(overlay);
    CWriteStream out;
    std::string sError;
    FuzzCheck(CWedWriter::Write(desc, out, sError));
    return std::vector<BYTE>(out.Data(), out.Data() + out.Size());
}

// A tile set of one tile: every tile of the tile maps is tile 0.
std::vector<BYTE> TileSet(uint32_t nSeed)
{
    TisBuilder tis;
    tis.Add(TisBuilder::Seeded(nSeed));
    return tis.File();
}

CFuzzRuleSet& Set()
{
    static CFuzzRuleSet* s_pSet = nullptr;
    if (s_pSet != nullptr) {
        return *s_pSet;
    }
    const std::string s(kArea);
    s_pSet = new CFuzzRuleSet({ "MastArea" }, {},
        { { s + ".ARE", { 'A', 'R', 'E', 'A', 'V', '1', '.', '0' } }, { s + ".WED", Wed(s) },
            { s + "N.WED", Wed(s + "N") }, { s + "LM.BMP", Flat(40, 30, 0xA0) },
            { s + "LN.BMP", Flat(40, 30, 0x40) }, { s + "HT.BMP", Flat(80, 80, 0x80) },
            { s + "SR.BMP", Flat(80, 80, 1) }, { s + ".TIS", TileSet(1) }, { s + "N.TIS", TileSet(2) } });
    g_pTavrelTessel->m_pObjectGame = new COmnGame();
    return *s_pSet;
}

// Deletes every object of the table (each handed back by Delete, then deleted; a creature's own
// leaving of the table then finds its entry gone).
void DeleteObjects(CGameObjectArray& table)
{
    for (SHORT i = 0; i <= table.m_nArrayLast; i++) {
        if (table.m_pArray[i].m_nCheckId == -1 || table.m_pArray[i].m_pObject == nullptr) {
            continue;
        }
        CGameObject* pObject = nullptr;
        const LONG id = table.m_pArray[i].m_pObject.load()->GetId();
        if (table.Delete(id, CGameObjectArray::THREAD_ASYNCH, &pObject, -1) == CGameObjectArray::SUCCESS) {
            delete pObject;
        }
    }
}

// Doors and tiled objects: each door of the area is switched to its other shape the silent way (as
// a received status does: no sound, no messages to run), each tiled object switched once; the
// written record then holds their new states.
void ToggleDoors(CGameObjectArray& table, CGameArea* pArea)
{
    for (SHORT i = 0; i <= table.m_nArrayLast; i++) {
        CGameObject* pObject = table.m_pArray[i].m_nCheckId != -1 ? table.m_pArray[i].m_pObject.load() : nullptr;
        if (pObject == nullptr || pObject->GetArea() != pArea) {
            continue;
        }
        if (pObject->GetObjectType() == CGameObject::TYPE_DOOR) {
            CGameDoor* pDoor = static_cast<CGameDoor*>(pObject);
            const DWORD dwFlags = pDoor->m_dwFlags ^ CGameDoor::FLAG_OPEN;
            pDoor->ApplyStatus(!pDoor->IsOpen(), dwFlags, pDoor->m_trapped, pDoor->m_trapDetected);
        } else if (pObject->GetObjectType() == CGameObject::TYPE_TILED_OBJECT) {
            static_cast<CGameTiledObject*>(pObject)->Toggle();
        }
    }
}

std::vector<BYTE> WriteArea(CGameArea& area, BOOL& bWritten)
{
    BYTE* p = nullptr;
    DWORD n = 0;
    bWritten = area.Marshal(&p, &n, FALSE);
    std::vector<BYTE> a(p, p + (p != nullptr ? n : 0));
    delete[] p;
    return a;
}

void AddSeed(const std::string& sCorpus, const std::string& sName, const ARE_DESC& desc)
{
    std::vector<BYTE> a;
    std::string sError;
    if (CAreaWriter::Build(desc, a, sError)) {
        WriteFuzzSeed(sCorpus, sName, a);
    }
}

void AddSeeds(const std::string& sCorpus)
{
    if (sCorpus.empty()) {
        return;
    }
    ARE_DESC empty;
    empty.header.sWED = kArea;
    AddSeed(sCorpus, "empty", empty);

    ARE_DESC full = empty;
    full.header.nAreaType = 0x43;
    full.aExplored.assign(159, 0x55);
    for (int i = 0; i < 2; i++) {
        ARE_ACTOR a;
        a.sName = "Walker";
        a.x = static_cast<WORD>(100 + 50 * i);
        a.y = 200;
        a.sCreature = "*ZCREAT";
        a.aCreature.assign(64, static_cast<BYTE>(i));
        memcpy(a.aCreature.data(), "CRE V1.0", 8);
        full.aActors.push_back(a);
    }
    ARE_ENTRY_POINT e;
    e.sName = "Gate";
    full.aEntryPoints.push_back(e);
    ARE_VARIABLE v;
    v.sName = "Count";
    full.aVariables.push_back(v);
    AddSeed(sCorpus, "actors", full);

    ARE_DESC kinds = empty;
    ARE_RAW container;
    container.aRecord.assign(192, 0x11);
    container.aVertexLists = { { { 1, 2 }, { 3, 4 } } };
    container.aItems = { std::vector<BYTE>(20, 7) };
    kinds.aContainers.push_back(container);
    ARE_RAW door;
    door.aVertexLists = { { { 5, 5 } }, {}, { { 6, 6 } }, {} };
    kinds.aDoors.push_back(door);
    ARE_RAW region;
    region.aVertexLists = { { { 7, 7 }, { 8, 8 } } };
    kinds.aRegions.push_back(region);
    ARE_RAW tiled;
    tiled.aVertexLists = { { { 9, 9 } }, { { 10, 10 } } };
    kinds.aTiledObjects.push_back(tiled);
    kinds.aSpawnPoints.resize(1);
    kinds.aSounds.resize(1);
    kinds.aStatics.resize(1);
    kinds.aNotes.resize(1);
    ARE_RAW projectile;
    projectile.aEffectData.assign(16, 3);
    kinds.aProjectiles.push_back(projectile);
    AddSeed(sCorpus, "kinds", kinds);

    ARE_DESC bad = kinds;
    bad.aPatches.push_back(PatchUint32(0x7C, 0xFFFFFF00u));
    AddSeed(sCorpus, "bad-vertices", bad);
    ARE_DESC budget = full;
    budget.aPatches.push_back(PatchUint16(0x58, 40));
    AddSeed(sCorpus, "bad-actors", budget);
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int* pArgc, char*** pArgv)
{
    AddSeeds(FuzzCorpusFolder(*pArgc, *pArgv));
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pData, size_t nSize)
{
    if (nSize > 1 << 20) {
        return 0;
    }
    CFuzzRuleSet& set = Set();
    COmnGame* pGame = g_pTavrelTessel->GetObjectGame();
    {
        CGameArea* pArea = new CGameArea(0);
        pArea->m_resRef = CResRef(kArea);
        if (pArea->Unmarshal(pData, static_cast<LONG>(nSize), FALSE)) {
            pArea->DebugDump("fuzz", FALSE);
            ToggleDoors(pGame->m_cObjectArray, pArea);
            BOOL bWritten = FALSE;
            const std::vector<BYTE> first = WriteArea(*pArea, bWritten);
            if (bWritten) {
                CGameArea* pSecond = new CGameArea(1);
                pSecond->m_resRef = CResRef(kArea);
                FuzzCheck(pSecond->Unmarshal(first.data(), static_cast<LONG>(first.size()), FALSE) != FALSE);
                BOOL bAgain = FALSE;
                const std::vector<BYTE> second = WriteArea(*pSecond, bAgain);
                FuzzCheck(bAgain != FALSE && second == first);
                DeleteObjects(pGame->m_cObjectArray);
                delete pSecond;
            }
        }
        DeleteObjects(pGame->m_cObjectArray);
        delete pArea;
    }
    // The same bytes as the area's resource.
    set.WriteFile(std::string(kArea) + ".ARE", pData, nSize);
    CPoint pos(0, 0);
    SHORT orientation = 0;
    CGameArea::GetEntryPointFromRecord(CResRef(kArea), "Gate", &pos, &orientation);
    return 0;
}
