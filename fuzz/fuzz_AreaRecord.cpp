// Fuzzes the area record: the input is the ARE record of a fixed small data set (area ZZFUZZ:
// 20 × 15 tiles of tile map, the light, height and search bitmaps, the night tile map, and the
// day and night tile sets the two tile maps name: a data set without them is broken, and the
// viewport stops the program on it by design). It is read by CGameArea::Unmarshal; when the area
// accepts it, the area runs 30 ticks, every door and tiled object is toggled once, every door,
// container and region is pointed at, given its cursor and clicked in each targeting mode that
// passes clicks on (0, 2, 3) with each pending cursor (those of the tables and one outside them),
// the area is written (Marshal), the written record read into a second area and written again:
// the second reading must accept and both writings must be the same bytes.
// Ambient sounds and static animations are carried too: after the ticks every static of the area
// is drawn once on a 16-bit back surface (the set holds the BAM ZZSTATIC, three sequences of 5, 2
// and 1 frames, and the palette bitmap ZZSPAL), and the hostile records seeded (a sound with no
// sound in use or twelve, waits of four billion seconds; a translucent blended static, one that
// starts past the end of its sequences, a palette flag with an empty name) are taken cleanly.
// The area's notes are then laid out on a hand-made map screen (panel 2 with the map control),
// and a note is added, changed, given a talk-table text and taken out again at a few points.
// GetEntryPointFromRecord reads the same bytes as the area's resource, and DebugDump describes
// the area.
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

#include "BamBuilder.h"
#include "CGameDoor.h"
#include "CGameStatic.h"
#include "CGameTiledObject.h"
#include "CMessageHandler.h"
#include "CScreenMap.h"
#include "CUIManager.h"
#include "CUIPanel.h"
#include "COmnButtonArray.h"
#include "FuzzAreaSet.h"
#include "FuzzSeeds.h"
#include "FuzzSurface.h"
#include "stream/ByteOrder.h"

namespace {

const char* const kArea = "ZZFUZZ";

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
            pDoor->SetDoorStatus(!pDoor->IsOpen(), dwFlags, pDoor->m_trapped, pDoor->m_trapDetected);
        } else if (pObject->GetObjectType() == CGameObject::TYPE_TILED_OBJECT) {
            static_cast<CGameTiledObject*>(pObject)->Toggle();
        }
    }
}

// Every door, container and region of the area is pointed at, given its cursor and clicked in
// each targeting mode with each pending cursor; the messages the clicks queue are dropped.
void ClickObjects(COmnGame& game, CGameArea* pArea)
{
    // The targeting modes in which the game passes clicks to objects (the modes are the game's
    // own; the pending cursor comes from item and spell data, so any number is tried).
    static const SHORT s_aModes[] = { 0, 2, 3 };
    static const BYTE s_aCursors[] = { 12, 18, 20, 36, 40, 255, 99 };
    CGameObjectArray& table = game.m_cObjectArray;
    game.m_cButtonArray.m_nState = 1;
    for (SHORT i = 0; i <= table.m_nArrayLast; i++) {
        CGameObject* pObject
            = table.m_pArray[i].m_nCheckId != -1 ? table.m_pArray[i].m_pObject.load() : nullptr;
        if (pObject == nullptr || pObject->GetArea() != pArea) {
            continue;
        }
        const BYTE nType = pObject->GetObjectType();
        if (nType != CGameObject::TYPE_DOOR && nType != CGameObject::TYPE_CONTAINER
            && nType != CGameObject::TYPE_TRIGGER) {
            continue;
        }
        const CPoint pt = pObject->GetPos();
        for (SHORT nMode : s_aModes) {
            for (BYTE nCursor : s_aCursors) {
                game.m_nState = nMode;
                game.m_nActionButtonMode = nCursor;
                pObject->IsOver(pt);
                pObject->SetCursor(0);
                pObject->OnLeftClick(pt);
            }
        }
    }
    game.m_nState = 0;
    game.m_nActionButtonMode = 0;
    game.m_cButtonArray.m_nState = 0;
    g_pTavrelTessel->m_cMessageHandler.m_lMessages.clear();
}

// The map screen the notes are laid out on: panel 2 with the map control (200 x 150), made again
// for every input so that no marker of an earlier input stays.
void MakeMapScreen()
{
    static CScreenMap* s_pScreen = nullptr;
    if (s_pScreen == nullptr) {
        s_pScreen = new CScreenMap();
    }
    g_pTavrelTessel->m_pEngineMap = s_pScreen;
    CUIManager& manager = s_pScreen->m_cUIManager;
    manager.UnInit();
    manager.m_bLoaded = TRUE;
    CHU_PANEL info;
    info.nId = CScreenMap::PANEL_MAIN;
    info.nWidth = 640;
    info.nHeight = 480;
    CUIPanel* pPanel = new CUIPanel(&manager, &info);
    manager.AddPanel(pPanel);
    CHU_CONTROL_BUTTON record {};
    record.nId = CScreenMap::CONTROL_AREA_MAP;
    record.x = 20;
    record.y = 10;
    record.nWidth = 200;
    record.nHeight = 150;
    pPanel->AddControl(new CUIControlButtonMapAreaMap(pPanel, &record));
}

// The notes of the area on the map, then changes at points inside, at the edge and beyond it.
void ShowNotes(CGameArea& area)
{
    MakeMapScreen();
    CGameAreaNotes& notes = area.m_notes;
    notes.m_areaResRef = kArea;
    notes.Initialize();
    for (const CAreaFileNote& r : notes.m_lNotes) {
        LONG cell[2];
        notes.CellOf(r.m_x, r.m_y, cell, TRUE);
        FuzzCheck(notes.Find(cell) != nullptr);
    }
    static const WORD s_aPoints[][2] = { { 0, 0 }, { 300, 200 }, { 2133, 1600 }, { 65535, 65535 } };
    for (const auto& pt : s_aPoints) {
        notes.SetNote(kArea, pt[0], pt[1], "A", 9u << 16, static_cast<STRREF>(-1));
        notes.AddNoteStrRef(1, pt[0], pt[1]);
        notes.RemoveNoteStrRef(1, pt[0], pt[1]);
        notes.SetNote(kArea, pt[0], pt[1], "", 0, static_cast<STRREF>(-1));
    }
    if (!notes.m_lNotes.empty()) {
        FuzzCheck(notes.RemoveNote(static_cast<LONG>(notes.m_lNotes.front().m_markerId)) != FALSE);
    }
}

// The resources the carried statics name: a BAM of three sequences and a palette bitmap.
std::vector<std::pair<std::string, std::vector<BYTE>>> StaticResources()
{
    BamBuilder bam = BamBuilder::Sprite();
    bam.AddSequence({ 0 });
    return { { "ZZSTATIC.BAM", bam.Bam() }, { "ZZSPAL.BMP", FuzzFlatBitmap(16, 16, 3) } };
}

// Every static of the area drawn once on a 16-bit back surface of 640 x 480 (made once).
void DrawStatics(CGameObjectArray& table, CGameArea* pArea)
{
    static CVidOmn* s_pMode = nullptr;
    static SFuzzDepth s_depth;
    if (s_pMode == nullptr) {
        s_pMode = new CVidOmn();
        s_depth = FuzzMakeDepth(16, 640, 480);
        FuzzUseSurfaces(g_pTavrelTessel, s_pMode, s_depth, 16);
    }
    for (SHORT i = 0; i <= table.m_nArrayLast; i++) {
        CGameObject* pObject = table.m_pArray[i].m_nCheckId != -1 ? table.m_pArray[i].m_pObject.load() : nullptr;
        if (pObject != nullptr && pObject->GetArea() == pArea && pObject->GetObjectType() == CGameObject::TYPE_STATIC) {
            pObject->Render(pArea, s_pMode, CVIDOMN_SURFACE_BACK);
        }
    }
}

// An ambient-sound record: nSounds sounds in use of ZZAMB, the waits and the flags.
ARE_RAW SoundRecord(WORD nSounds, DWORD nInterval, DWORD nDeviation, DWORD dwFlags)
{
    ARE_RAW raw;
    raw.aRecord.assign(212, 0);
    BYTE* p = raw.aRecord.data();
    memcpy(p, "Sound", 5);
    WriteUint16LE(p + 0x20, 100);
    WriteUint16LE(p + 0x22, 100);
    WriteUint16LE(p + 0x24, 200);
    WriteUint16LE(p + 0x2E, 120); // above 100: corrected
    for (int i = 0; i < 10; i++) {
        memcpy(p + 0x30 + 8 * i, "ZZAMB", 5);
    }
    WriteUint16LE(p + 0x80, nSounds);
    WriteUint32LE(p + 0x84, nInterval);
    WriteUint32LE(p + 0x88, nDeviation);
    WriteUint32LE(p + 0x8C, 0xFFFFFFFFu);
    WriteUint32LE(p + 0x90, dwFlags);
    return raw;
}

// A static record of ZZSTATIC at (x, y) with its flags, sequence, translucency and start range.
ARE_RAW StaticRecord(WORD x, WORD y, DWORD dwFlags, WORD nSequence, WORD nTranslucency, WORD nStartRange,
    const char* szPalette)
{
    ARE_RAW raw;
    raw.aRecord.assign(76, 0);
    BYTE* p = raw.aRecord.data();
    memcpy(p, "Static", 6);
    WriteUint16LE(p + 0x20, x);
    WriteUint16LE(p + 0x22, y);
    WriteUint32LE(p + 0x24, 0xFFFFFFFFu);
    memcpy(p + 0x28, "ZZSTATIC", 8);
    WriteUint16LE(p + 0x30, nSequence);
    WriteUint32LE(p + 0x34, dwFlags);
    WriteUint16LE(p + 0x38, 30);
    WriteUint16LE(p + 0x3A, nTranslucency);
    WriteUint16LE(p + 0x3C, nStartRange);
    p[0x3E] = 50;
    p[0x3F] = 1;
    memcpy(p + 0x40, szPalette, strlen(szPalette));
    return raw;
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
    const std::vector<BYTE> a = FuzzAreaRecord(desc);
    if (!a.empty()) {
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

    // Notes: two at one point (the second from a script), one in the same cell without a text,
    // one beyond the map.
    ARE_DESC notes = empty;
    const WORD aNotes[][4] = { { 100, 100, 1, 0 }, { 100, 100, 2, 1 }, { 110, 90, 60000, 0 }, { 9000, 9000, 3, 9 } };
    for (const auto& n : aNotes) {
        ARE_RAW note;
        note.aRecord.assign(52, 0);
        note.aRecord[0] = static_cast<BYTE>(n[0]);
        note.aRecord[1] = static_cast<BYTE>(n[0] >> 8);
        note.aRecord[2] = static_cast<BYTE>(n[1]);
        note.aRecord[3] = static_cast<BYTE>(n[1] >> 8);
        note.aRecord[4] = static_cast<BYTE>(n[2]);
        note.aRecord[5] = static_cast<BYTE>(n[2] >> 8);
        note.aRecord[8] = static_cast<BYTE>(n[3] & 1);
        note.aRecord[10] = static_cast<BYTE>(n[3]);
        notes.aNotes.push_back(note);
    }
    AddSeed(sCorpus, "notes", notes);

    // Sounds and statics, among them the records from data that would stop the game.
    ARE_DESC carried = empty;
    carried.aSounds = { SoundRecord(3, 8, 3, 0x01), SoundRecord(0, 8, 3, 0x01), SoundRecord(12, 8, 3, 0x09),
        SoundRecord(1, 0, 0, 0x03), SoundRecord(2, 4000000000u, 2000000000u, 0x05),
        SoundRecord(2, 4000000000u, 4000000000u, 0x01) };
    carried.aStatics = { StaticRecord(200, 200, 0x0001, 0, 0, 0, ""),
        StaticRecord(210, 150, 0x0003, 1, 128, 0, ""), // translucent and blended
        StaticRecord(300, 100, 0x0211, 0, 0, 0, ""), // every sequence from the first frame
        StaticRecord(300, 100, 0x0201, 2, 0, 9, ""), // every sequence past their ends
        StaticRecord(100, 300, 0x0401, 0, 0, 0, ""), // the palette flag with no name
        StaticRecord(100, 300, 0x0401, 0, 0, 0, "ZZSPAL"),
        StaticRecord(640, 470, 0x0849, 7, 0, 65535, "NOPAL"), // mirrored, frozen, unclipped
        StaticRecord(20, 20, 0x1087, 1, 255, 3, "") };
    AddSeed(sCorpus, "carried", carried);

    ARE_DESC bad = kinds;
    bad.aPatches.push_back(PatchUint32(0x7C, 0xFFFFFF00u));
    AddSeed(sCorpus, "bad-vertices", bad);
    ARE_DESC budget = full;
    budget.aPatches.push_back(PatchUint16(0x58, 40));
    AddSeed(sCorpus, "bad-actors", budget);
}

} // namespace

FUZZ_SEEDS_FROM(AddSeeds)

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pData, size_t nSize)
{
    if (nSize > FUZZ_MAX_INPUT) {
        return 0;
    }
    CFuzzRuleSet& set = FuzzAreaSet(StaticResources());
    COmnGame* pGame = g_pTavrelTessel->GetObjectGame();
    {
        CGameArea* pArea = new CGameArea(0);
        pArea->m_resRef = CResRef(kArea);
        if (pArea->Unmarshal(pData, static_cast<LONG>(nSize), FALSE)) {
            pArea->DebugDump("fuzz", FALSE);
            pArea->m_bAreaLoaded = 1;
            for (int n = 0; n < 30; n++) {
                pArea->AIUpdate();
            }
            g_pTavrelTessel->m_cMessageHandler.m_lMessages.clear();
            DrawStatics(pGame->m_cObjectArray, pArea);
            ToggleDoors(pGame->m_cObjectArray, pArea);
            ClickObjects(*pGame, pArea);
            BOOL bWritten = FALSE;
            const std::vector<BYTE> first = WriteArea(*pArea, bWritten);
            if (bWritten) {
                CGameArea* pSecond = new CGameArea(1);
                pSecond->m_resRef = CResRef(kArea);
                FuzzCheck(pSecond->Unmarshal(first.data(), static_cast<LONG>(first.size()), FALSE) != FALSE);
                BOOL bAgain = FALSE;
                const std::vector<BYTE> second = WriteArea(*pSecond, bAgain);
                FuzzCheck(bAgain != FALSE && second == first);
                FuzzDeleteObjects(pGame->m_cObjectArray);
                delete pSecond;
            }
            ShowNotes(*pArea);
        }
        FuzzDeleteObjects(pGame->m_cObjectArray);
        delete pArea;
    }
    // The same bytes as the area's resource.
    set.WriteFile(std::string(kArea) + ".ARE", pData, nSize);
    CPoint pos(0, 0);
    SHORT orientation = 0;
    CGameArea::GetEntryPointFromRecord(CResRef(kArea), "Gate", &pos, &orientation);
    return 0;
}
