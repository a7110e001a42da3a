// What the area fuzz targets share: a small data set with one area (ZZFUZZ: 20 × 15 tiles of tile
// map, the light, height and search bitmaps, the night tile map, and the day and night tile sets
// the two tile maps name: a data set without them is broken, and the viewport stops the program on
// it by design), the game object the areas belong to, the loading of a record written by the area
// writer, and the removal of every object an input made.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "CAreaWriter.h"
#include "CBitmapWriter.h"
#include "CGameArea.h"
#include "CGameObject.h"
#include "CGameObjectArray.h"
#include "CMessage.h"
#include "COmnGame.h"
#include "CTavrelTessel.h"
#include "CWedWriter.h"
#include "FuzzRuleSet.h"
#include "TisBuilder.h"
#include "stream/CWriteStream.h"

inline const char* FuzzAreaName()
{
    return "ZZFUZZ";
}

inline std::vector<BYTE> FuzzFlatBitmap(DWORD w, DWORD h, BYTE n)
{
    std::vector<BYTE> palette(768, 0x40);
    std::vector<BYTE> pixels(static_cast<size_t>(w) * h, n);
    CWriteStream out;
    std::string sError;
    FuzzCheck(CBitmapWriter::Write8(w, h, palette.data(), pixels.data(), out, sError));
    return std::vector<BYTE>(out.Data(), out.Data() + out.Size());
}

inline std::vector<BYTE> FuzzWed(const std::string& sTileSet)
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
inline std::vector<BYTE> FuzzTileSet(uint32_t nSeed)
{
    TisBuilder tis;
    tis.Add(TisBuilder::Seeded(nSeed));
    return tis.File();
}

// The set (with the area's resources and the further files given at the first call), started
// once per process, and the game object.
inline CFuzzRuleSet& FuzzAreaSet(const std::vector<std::pair<std::string, std::vector<BYTE>>>& aFurther = {})
{
    static CFuzzRuleSet* s_pSet = nullptr;
    if (s_pSet != nullptr) {
        return *s_pSet;
    }
    const std::string s(FuzzAreaName());
    std::vector<std::pair<std::string, std::vector<BYTE>>> aFiles
        = { { s + ".ARE", { 'A', 'R', 'E', 'A', 'V', '1', '.', '0' } }, { s + ".WED", FuzzWed(s) },
              { s + "N.WED", FuzzWed(s + "N") }, { s + "LM.BMP", FuzzFlatBitmap(40, 30, 0xA0) },
              { s + "LN.BMP", FuzzFlatBitmap(40, 30, 0x40) }, { s + "HT.BMP", FuzzFlatBitmap(80, 80, 0x80) },
              { s + "SR.BMP", FuzzFlatBitmap(80, 80, 1) }, { s + ".TIS", FuzzTileSet(1) },
              { s + "N.TIS", FuzzTileSet(2) } };
    aFiles.insert(aFiles.end(), aFurther.begin(), aFurther.end());
    s_pSet = new CFuzzRuleSet({ "MastArea" }, {}, aFiles);
    g_pTavrelTessel->m_pObjectGame = new COmnGame();
    return *s_pSet;
}

// The record the area writer builds from a description (empty when it refuses).
inline std::vector<BYTE> FuzzAreaRecord(const ARE_DESC& desc)
{
    std::vector<BYTE> a;
    std::string sError;
    if (!CAreaWriter::Build(desc, a, sError)) {
        a.clear();
    }
    return a;
}

// A new area of the set read from a record, standing loaded in the game's slot nSlot; NULL when the
// record is refused (nothing is left behind then).
inline CGameArea* FuzzLoadArea(BYTE nSlot, const std::vector<BYTE>& aRecord)
{
    COmnGame* pGame = g_pTavrelTessel->GetObjectGame();
    CGameArea* pArea = new CGameArea(nSlot);
    pArea->m_resRef = CResRef(FuzzAreaName());
    if (aRecord.empty() || !pArea->Unmarshal(aRecord.data(), static_cast<LONG>(aRecord.size()), FALSE)) {
        delete pArea;
        return nullptr;
    }
    pArea->m_bAreaLoaded = 1;
    pGame->m_gameAreas[nSlot] = pArea;
    return pArea;
}

// Deletes every object of the table (each handed back by Delete, then deleted; a creature's own
// leaving of the table then finds its entry gone).
inline void FuzzDeleteObjects(CGameObjectArray& table)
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

// Deletes the objects and the area of a slot, then empties the table: its ids never wrap (at
// most 32,767 objects between two Cleans), so without it later inputs' objects would be refused.
inline void FuzzUnloadArea(BYTE nSlot)
{
    COmnGame* pGame = g_pTavrelTessel->GetObjectGame();
    FuzzDeleteObjects(pGame->m_cObjectArray);
    delete pGame->m_gameAreas[nSlot];
    pGame->m_gameAreas[nSlot] = nullptr;
    pGame->m_cObjectArray.Clean();
    // The table gives the same ids again after its Clean: the game's lists of ids are emptied
    // with it, as the game empties them when it ends a game, so that a creature of a later input
    // is never taken for one an earlier input left on a list.
    pGame->m_lstAllies.RemoveAll();
    pGame->m_lstFamiliars.RemoveAll();
    pGame->m_lstGlobalCreatures.RemoveAll();
}
