// Fuzzes the creature file and the paths a creature walks.
//
// File mode (any first byte but 'P'): the input's bytes build a creature through its constructor,
// on a data set with a "RandColr" table (also hostile: its text is the input's tail when the first
// byte is odd) and a few items. When the creature is made, it is written both ways (save game and
// export), each written file builds a second creature (it must be made, with the same kept
// header). Then the creature is used as the game uses one: its equipment taken off and put on,
// every button list built, the quick slots shown, used (without acting) and refreshed, spells
// memorised, cast, restored and sorted, the class abilities of its levels gained and lost, its
// statistics finished, its worn items checked for expiry at hours 0 and 10,000, every slot and
// ability tried as the wielded weapon; what it writes then (save game) must build a creature that
// writes the same bytes. Last, a temporary creature reads the input through Reinitialize.
//
// Path mode (first byte 'P'): a creature standing in a 40 x 40 cell area with a wall is given a
// path as another machine or the search thread would hand it over: SetPath with the input's node
// count (signed 16 bits, so up to 32,767 nodes), its cell codes (any 32-bit value; nodes past the
// input's end repeat it) and the index to go on from, then 50 walking updates (step and turn).
// Layout after 'P': movement rate, start x and y (16 bits each), count (16 bits), index (16 bits),
// then 4 bytes per code.
//
// Checked on every input: nothing crashes, hangs, reads or writes out of bounds or overflows
// (AddressSanitizer, UndefinedBehaviorSanitizer), the read-back holds, and the walker never
// stands outside the area's map.
//
// When the first argument is a corpus folder, LLVMFuzzerInitialize adds the demo's creatures (made
// from their recipes), seeds written by the creature file writer (an empty creature, one with
// every section, a paper-doll character with its equipment, its sections moved, and a few damaged
// layouts) and a few paths (a walk round the wall, an empty one, one with codes past the map, one
// whose index is past its end).
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "CAnimationBase.h"
#include "CButtonData.h"
#include "CCreWriter.h"
#include "CEffWriter.h"
#include "CGameArea.h"
#include "CGameSprite.h"
#include "CItem.h"
#include "CMessage.h"
#include "CMessageHandler.h"
#include "CRecordRecipe.h"
#include "COmnGame.h"
#include "CSearchBitmap.h"
#include "CSearchRequest.h"
#include "CSpell.h"
#include "CTavrelTessel.h"
#include "FuzzCreatureItems.h"
#include "FuzzRuleSet.h"
#include "FuzzSeeds.h"
#include "stream/CWriteStream.h"

#include <dirent.h>

namespace {

CFuzzRuleSet& Set()
{
    static CFuzzRuleSet* s_pSet = nullptr;
    if (s_pSet == nullptr) {
        s_pSet = new CFuzzRuleSet({ "RandColr" }, {},
            { { "FIST.ITM", FuzzItemFile(0, 1) }, { "DMSWORD.ITM", FuzzItemFile(20, 2) },
                { "DMBAG.ITM", FuzzItemFile(36, 0) }, { "FIREELEM.ITM", FuzzItemFile(10, 0) } });
        g_pTavrelTessel->m_pObjectGame = new COmnGame();
    }
    return *s_pSet;
}

std::vector<BYTE> Write(CGameSprite& sprite, BOOL bSaveGame)
{
    BYTE* p = nullptr;
    DWORD n = 0;
    WORD nFacing = 0;
    sprite.Marshal(&p, &n, &nFacing, bSaveGame);
    std::vector<BYTE> a(p, p + n);
    delete[] p;
    return a;
}

constexpr size_t FILE_HIT_POINTS = 0x24;
constexpr size_t FILE_INSTANCE = 0x27C;

// The current hit points a written creature file holds.
SHORT FileHitPoints(const std::vector<BYTE>& a)
{
    return static_cast<SHORT>(a[FILE_HIT_POINTS] | (a[FILE_HIT_POINTS + 1] << 8));
}

// Hit points below -200 on a creature that is not dead wrap back each time its statistics are
// finished, so at every read: such a written value does not come back.
BOOL HitPointsWrap(const std::vector<BYTE>& a)
{
    return a.size() >= FILE_HIT_POINTS + 2 && FileHitPoints(a) < -200;
}

// A creature file written, read and written again: the same bytes but for the instance number
// (the writer's object id: each creature read takes its own) and, when the first file's hit
// points wrap back, the hit points.
BOOL SameCreatureFile(std::vector<BYTE> aFirst, std::vector<BYTE> aAgain)
{
    if (aFirst.size() != aAgain.size() || aFirst.size() < FILE_INSTANCE + 4) {
        return aFirst == aAgain;
    }
    std::copy(aFirst.begin() + FILE_INSTANCE, aFirst.begin() + FILE_INSTANCE + 4, aAgain.begin() + FILE_INSTANCE);
    if (HitPointsWrap(aFirst)) {
        std::copy(aFirst.begin() + FILE_HIT_POINTS, aFirst.begin() + FILE_HIT_POINTS + 2, aAgain.begin() + FILE_HIT_POINTS);
    }
    return aFirst == aAgain;
}

// What the game does with an accepted creature (see the file's comment). Lists the builders make
// belong to the caller.
void Exercise(CGameSprite& sprite)
{
    sprite.UnequipAll(FALSE);
    sprite.EquipAll(FALSE);
    for (SHORT nType = 0; nType <= 6; nType++) {
        for (BOOL bFirstOnly : { FALSE, TRUE }) {
            delete sprite.GetButtonDataList(nType, bFirstOnly);
        }
    }
    delete sprite.GetSelectSpellList();
    for (SHORT nSlot = -1; nSlot <= CGameSprite::SLOT_COUNT; nSlot++) {
        for (SHORT nLocation : { 1, 3 }) {
            delete sprite.GetItemAbilityList(nSlot, nLocation, -1);
            delete sprite.GetItemAbilityList(nSlot, nLocation, 1);
        }
    }
    for (BYTE n = 0; n < CGameSprite::NUM_QUICK_WEAPONS; n++) {
        CButtonData button;
        sprite.GetQuickWeapon(n, &button);
        sprite.UseQuickWeapon(n, TRUE);
    }
    CButtonData last;
    sprite.FillLastWeaponButtonData(&last);
    for (BYTE n = 0; n < CGameSprite::NUM_QUICK_SPELLS; n++) {
        sprite.UseQuickSpell(n, TRUE);
        const CAbilityId id = sprite.m_quickSpells[n].m_abilityId;
        sprite.RefreshQuickSlots(&id, -1, FALSE, FALSE);
        sprite.RefreshQuickSlots(id.m_spellResRef, 1, FALSE, TRUE);
    }
    for (BYTE n = 0; n < CGameSprite::NUM_QUICK_ITEMS; n++) {
        sprite.UseQuickItem(n, TRUE);
        sprite.UpdateQuickItemName(n);
        const CAbilityId id = sprite.m_quickItems[n].m_abilityId;
        sprite.RefreshQuickSlots(static_cast<BYTE>(id.m_kind), id.m_slot, id.m_ability, -1, FALSE);
    }

    // Spells: the first known spell of every level memorised, the first memorised copy cast and
    // restored, every mage level depleted and restored, the lists sorted.
    INT nIndex = 0;
    for (INT nLevel = 0; nLevel < CGameSprite::MAGE_LEVELS; nLevel++) {
        (void)sprite.MemorizeSpellMage(nLevel, 0, &nIndex);
    }
    for (INT nLevel = 0; nLevel < CGameSprite::PRIEST_LEVELS; nLevel++) {
        (void)sprite.MemorizeSpellPriest(nLevel, 0, &nIndex);
    }
    (void)sprite.MemorizeSpellInnate(0, 0, &nIndex);
    for (CPtrList* pLists : { sprite.m_memorizedSpellsMage, sprite.m_memorizedSpellsPriest, sprite.m_memorizedSpellsInnate }) {
        CCreatureFileMemorizedSpell* pFirst = CGameSprite::GetMemorizedSpell(pLists[0], 0);
        if (pFirst != nullptr) {
            CSpell spell(pFirst->m_spellId);
            sprite.UseMemorizedSpell(&spell, FALSE);
            sprite.UseMemorizedSpell(&spell, TRUE);
        }
    }
    for (SHORT nLevel = 0; nLevel <= CGameSprite::MAGE_LEVELS + 1; nLevel++) {
        sprite.DepleteMemorizedSpells(nLevel, CResRef(), FALSE);
        sprite.RestoreMemorizedSpells(nLevel, CResRef(), FALSE);
        (void)sprite.GetMemorizedSpellCountMage(nLevel, CResRef());
    }
    sprite.SortMemorizedSpells();

    // Levels: the class abilities of every level up to the present ones gained, then lost.
    CDerivedStats none;
    sprite.AddLevelAbilities(none, FALSE);
    sprite.RemoveLevelAbilities(none);
    sprite.FinishStatistics();

    // The hourly item check at the first hour and far later: items whose wear names an hour by
    // then expire (replaced or gone); a wear of 1 to 254 names none and stays.
    COmnGame* pGame = g_pTavrelTessel->GetObjectGame();
    const DWORD nTimeBefore = pGame->m_worldTime.m_gameTime.load();
    for (DWORD nHour : { 0u, 10000u }) {
        pGame->m_worldTime.m_gameTime = nHour * 4500u;
        sprite.m_nItemCheckCountdown = 0;
        sprite.CheckItemExpiry();
    }
    pGame->m_worldTime.m_gameTime = nTimeBefore;

    // The wielded weapon: every slot (and two past the equipment) with each of its item's
    // abilities (and one past them), with and without the curse check and the return to the
    // previous choice. Every chain ends, and on a slot of the equipment.
    for (INT nSlot = 0; nSlot <= CGameSprite::SLOT_COUNT + 1; nSlot++) {
        CItem* pItem = nSlot < CGameSprite::SLOT_COUNT ? sprite.m_equipment.m_items[nSlot] : nullptr;
        const INT nAbilities = std::min(pItem != nullptr ? pItem->GetAbilityCount() : 0, 8);
        for (INT nAbility = 0; nAbility <= nAbilities; nAbility++) {
            for (BOOL bFlags : { FALSE, TRUE }) {
                sprite.SelectWeaponAbility(static_cast<BYTE>(nSlot), static_cast<BYTE>(nAbility), bFlags, bFlags);
                FuzzCheck(sprite.m_equipment.m_selectedWeapon < CGameSprite::SLOT_COUNT);
            }
        }
    }
}

// ---- path mode ----

constexpr uint8_t PATH_MODE = 'P';
constexpr LONG MAP_CELLS = 40;
constexpr LONG WALL_COLUMN = 20;
constexpr int WALKING_UPDATES = 50;

// The walker: a creature of a family that draws nothing, standing in an area of its own (not in
// the area's lists) whose search map is 40 x 40 cells of code 1 with a wall (code 0) in column 20
// over rows 0 to 29.
struct SWalk {
    CGameArea* pArea = nullptr;
    CGameSprite* pWalker = nullptr;
};

SWalk* s_pWalk = nullptr;

SWalk& Walk()
{
    if (s_pWalk == nullptr) {
        Set();
        s_pWalk = new SWalk();
        s_pWalk->pArea = new CGameArea(0);
        s_pWalk->pArea->m_pGame = g_pTavrelTessel->m_pObjectGame;
        std::vector<BYTE> aCells(static_cast<size_t>(MAP_CELLS * MAP_CELLS), 1);
        for (LONG y = 0; y < 30; y++) {
            aCells[static_cast<size_t>(y * MAP_CELLS + WALL_COLUMN)] = 0;
        }
        FuzzCheck(s_pWalk->pArea->m_search.InitFromValues(s_pWalk->pArea, aCells.data(), MAP_CELLS, MAP_CELLS, 4));
    }
    if (s_pWalk->pWalker == nullptr) {
        CCreWriter::SCreature cre;
        cre.nAnimationId = 0x7F01;
        cre.nHitPoints = 10;
        cre.nMaxHitPoints = 10;
        cre.nEnemyAlly = 128;
        std::vector<BYTE> a;
        std::string sError;
        FuzzCheck(CCreWriter::WriteToBuffer(cre, a, sError));
        s_pWalk->pWalker = new CGameSprite(a.data(), static_cast<LONG>(a.size()));
        FuzzCheck(s_pWalk->pWalker->IsValid() != FALSE);
        s_pWalk->pWalker->m_pArea = s_pWalk->pArea;
    }
    return *s_pWalk;
}

class CReader {
public:
    CReader(const uint8_t* p, size_t n)
        : m_p(p)
        , m_n(n)
    {
    }
    BYTE Byte() { return m_i < m_n ? m_p[m_i++] : 0; }
    WORD Word()
    {
        const WORD lo = Byte();
        return static_cast<WORD>(lo | (Byte() << 8));
    }
    size_t Offset() const { return m_i; }

private:
    const uint8_t* m_p;
    size_t m_n;
    size_t m_i = 0;
};

// Places the walker at a pixel point with its marks, as an area entry does.
void Place(CGameSprite& c, const CPoint& pos)
{
    c.RemoveFromSearchMap();
    c.m_pos = pos;
    c.m_posExact = CPoint(pos.x * 1024, static_cast<LONG>(static_cast<LONGLONG>(pos.y) * 4096 / 3));
    c.m_posOld = pos;
    c.m_posLastSight = pos;
    c.m_posNodeTarget = pos;
    c.m_bStationary = c.IsStationary();
    c.AddToSearchMap();
}

void RunPath(const uint8_t* pData, size_t nSize)
{
    SWalk& w = Walk();
    CGameSprite& c = *w.pWalker;
    CReader r(pData + 1, nSize - 1);
    const BYTE nRate = r.Byte();
    const LONG x = r.Word() % (MAP_CELLS * 16);
    const LONG y = r.Word() % (MAP_CELLS * 12);
    const SHORT nCount = static_cast<SHORT>(r.Word());
    const SHORT nIndex = static_cast<SHORT>(r.Word());
    const size_t nFirstCode = 1 + r.Offset();

    c.GetAnimation()->SetPersonalSpace(nRate);
    Place(c, CPoint(x, y));
    c.SetFacing(0);
    DWORD* pPath = nullptr;
    if (nCount > 0) {
        pPath = new DWORD[static_cast<size_t>(nCount)];
        const size_t nCodes = nSize > nFirstCode ? (nSize - nFirstCode) / 4 : 0;
        for (SHORT i = 0; i < nCount; i++) {
            DWORD code = 0;
            if (nCodes > 0) {
                const uint8_t* p = pData + nFirstCode + 4 * (static_cast<size_t>(i) % nCodes);
                code = static_cast<DWORD>(p[0]) | static_cast<DWORD>(p[1]) << 8 | static_cast<DWORD>(p[2]) << 16
                    | static_cast<DWORD>(p[3]) << 24;
            }
            pPath[i] = code;
        }
    }
    // As the walk message hands a path over: the path, the index to go on from, the terrain sound.
    c.SetPath(pPath, nCount);
    if (c.m_pPath != nullptr) {
        c.m_nPathIndex = nIndex;
    }
    c.UpdateTerrainSound();
    CSearchBitmap& map = w.pArea->m_search;
    for (int n = 0; n < WALKING_UPDATES; n++) {
        c.TurnTowardTarget();
        c.WalkPath();
        const CPoint cell(c.m_pos.x / 16, c.m_pos.y / 12);
        FuzzCheck(map.IsInside(cell.x, cell.y));
        (void)c.GetPos();
    }

    // Back to standing: no path, no request, no marks; the messages sent and the requests queued
    // (a blocked walker searches again) go.
    c.ClearPath();
    c.DropSearchRequest();
    c.RemoveFromSearchMap();
    COmnGame* pGame = g_pTavrelTessel->m_pObjectGame;
    pGame->m_searchLock.Lock();
    for (CPtrList* pList : { &pGame->m_lstSearchRequestsFront, &pGame->m_lstSearchRequests }) {
        while (!pList->IsEmpty()) {
            CSearchRequest* pRequest = static_cast<CSearchRequest*>(pList->RemoveHead());
            FuzzCheck(pRequest->m_serviceState == CSearchRequest::STATE_STALE);
            delete pRequest;
        }
    }
    pGame->m_searchLock.Unlock();
    g_pTavrelTessel->m_cMessageHandler.m_lMessages.clear();
}

// A path-mode input: rate, start, count, index and the codes.
std::vector<BYTE> PathInput(BYTE nRate, WORD x, WORD y, SHORT nCount, SHORT nIndex, const std::vector<DWORD>& aCodes)
{
    std::vector<BYTE> a = { PATH_MODE, nRate };
    for (WORD w : { x, y, static_cast<WORD>(nCount), static_cast<WORD>(nIndex) }) {
        a.push_back(static_cast<BYTE>(w));
        a.push_back(static_cast<BYTE>(w >> 8));
    }
    for (DWORD code : aCodes) {
        for (int b = 0; b < 4; b++) {
            a.push_back(static_cast<BYTE>(code >> (8 * b)));
        }
    }
    return a;
}

DWORD Code(LONG cx, LONG cy) { return static_cast<DWORD>((319 - cy) * 320 + cx); }

// Empties the object table, as every new game does: its check ids run out after 32,767 objects
// between two emptyings, and each creature file input registers up to three creatures. The walker
// goes with the rest (the table deletes it) and is made again when a path needs it; it stands on
// no search map between two path inputs.
void EmptyObjectTable()
{
    if (s_pWalk != nullptr && s_pWalk->pWalker != nullptr) {
        // In no list of its area: nothing to take it out of.
        s_pWalk->pWalker->m_pArea = nullptr;
        s_pWalk->pWalker = nullptr;
    }
    g_pTavrelTessel->m_pObjectGame->m_cObjectArray.Clean();
}

// ---- end path mode ----

void AddSeeds(const std::string& sCorpus)
{
    if (sCorpus.empty()) {
        return;
    }
    std::string sError;
    std::vector<BYTE> a;
    // The demo's creatures, made from their recipes.
    const std::string sDemo = std::string(TAVREL_SOURCE_DIR) + "/data/demo/creatures";
    if (DIR* pDir = opendir(sDemo.c_str())) {
        while (const dirent* pEntry = readdir(pDir)) {
            const std::string sName = pEntry->d_name;
            if (sName.size() <= 5 || sName.compare(sName.size() - 5, 5, ".json") != 0) {
                continue;
            }
            std::ifstream in(sDemo + "/" + sName, std::ios::binary);
            const std::vector<BYTE> aRecipe((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
            if (CRecordRecipe::Make(1009, aRecipe, a, sError)) {
                WriteFuzzSeed(sCorpus, "demo-" + sName.substr(0, sName.size() - 5), a);
            }
        }
        closedir(pDir);
    }
    CCreWriter::SCreature empty;
    empty.nAnimationId = 0x6000;
    empty.nHitPoints = 10;
    if (CCreWriter::WriteToBuffer(empty, a, sError)) {
        WriteFuzzSeed(sCorpus, "empty", a);
    }
    CCreWriter::SCreature full = empty;
    full.aColors[0] = 200;
    full.aColors[1] = 201;
    full.aColors[2] = 255;
    full.nEffectVersion = 1;
    full.aKnownSpells = { CCreWriter::KnownSpell("SPWI101", 0, 1), CCreWriter::KnownSpell("SPPR101", 0, 0) };
    full.aMemorizationLevels = { CCreWriter::Memorization(0, 2, 2, 1, 0, 2) };
    full.aMemorizedSpells = { CCreWriter::MemorizedSpell("SPWI101", 1), CCreWriter::MemorizedSpell("SPWI101", 0) };
    full.aItems = { { "DMSWORD", 0, { 1, 0, 0 }, 1 }, { "DMBAG", 0, { 0, 0, 0 }, 0 }, { "FIREELEM", 0, { 0, 0, 0 }, 0 } };
    full.aSlots[10] = 0;
    full.aSlots[18] = 1;
    full.aSlots[19] = 2;
    full.aSlots[38] = 1;
    full.aSlots[39] = 1;
    CEffWriter::SEffectBlock block;
    block.effectId = 1;
    CWriteStream out;
    if (CEffWriter::WriteBlock(block, out, sError)) {
        full.aEffects = { std::vector<BYTE>(out.Data(), out.Data() + out.Size()) };
    }
    if (CCreWriter::WriteToBuffer(full, a, sError)) {
        WriteFuzzSeed(sCorpus, "full", a);
    }
    CCreWriter::SCreature moved = full;
    moved.aPlacement[CCreWriter::SECTION_SLOT_TABLE].nOffset = 724;
    moved.aPlacement[CCreWriter::SECTION_ITEMS].nOffset = 2000;
    if (CCreWriter::WriteToBuffer(moved, a, sError)) {
        WriteFuzzSeed(sCorpus, "moved", a);
    }
    CCreWriter::SCreature bad = full;
    bad.aPlacement[CCreWriter::SECTION_MEMORIZED_SPELLS].nCountField = 0xFFFFFFFF;
    if (CCreWriter::WriteToBuffer(bad, a, sError)) {
        WriteFuzzSeed(sCorpus, "bad-count", a);
    }
    bad = full;
    bad.aPlacement[CCreWriter::SECTION_EFFECTS].nOffsetField = 0xFFFFFF00u;
    if (CCreWriter::WriteToBuffer(bad, a, sError)) {
        WriteFuzzSeed(sCorpus, "bad-offset", a);
    }
    // A paper-doll character in armour with a weapon in hand.
    CCreWriter::SCreature doll = empty;
    doll.nAnimationId = 0x5100;
    for (BYTE n = 0; n < 7; n++) {
        doll.aColors[n] = static_cast<BYTE>(20 + n);
    }
    doll.nRace = 1;
    doll.nClass = 2;
    doll.nGender = 1;
    doll.aItems = { { "DMSWORD", 0, { 1, 0, 0 }, 1 } };
    doll.aSlots[9] = 0; // the first weapon slot
    doll.aSlots[38] = 0;
    doll.aSlots[39] = 0;
    if (CCreWriter::WriteToBuffer(doll, a, sError)) {
        WriteFuzzSeed(sCorpus, "paper-doll", a);
    }

    // Paths: round the wall's end (from cell (5, 5) down to row 32 and up to cell (30, 5)), none,
    // codes past the map, an index past the end.
    std::vector<DWORD> aRound;
    for (LONG cy = 5; cy <= 32; cy++) {
        aRound.push_back(Code(5, cy));
    }
    for (LONG cx = 6; cx <= 30; cx++) {
        aRound.push_back(Code(cx, 32));
    }
    for (LONG cy = 31; cy >= 5; cy--) {
        aRound.push_back(Code(30, cy));
    }
    WriteFuzzSeed(sCorpus, "path-round",
        PathInput(9, 5 * 16 + 8, 5 * 12 + 6, static_cast<SHORT>(aRound.size()), 1, aRound));
    WriteFuzzSeed(sCorpus, "path-fast", PathInput(40, 88, 66, 3, 1, { Code(5, 5), Code(5, 20), Code(15, 20) }));
    WriteFuzzSeed(sCorpus, "path-empty", PathInput(9, 88, 66, 0, 1, {}));
    WriteFuzzSeed(sCorpus, "path-outside", PathInput(9, 88, 66, 2, 1, { Code(5, 5), 102400 }));
    WriteFuzzSeed(sCorpus, "path-index", PathInput(9, 88, 66, 2, 7, { Code(5, 5), Code(8, 5) }));
    WriteFuzzSeed(sCorpus, "path-long", PathInput(9, 88, 66, 32767, 1, { Code(5, 5), Code(6, 5) }));
}

} // namespace

FUZZ_SEEDS_FROM(AddSeeds)

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pData, size_t nSize)
{
    if (nSize > FUZZ_MAX_INPUT) {
        return 0;
    }
    if (nSize > 0 && pData[0] == PATH_MODE) {
        RunPath(pData, nSize);
        return 0;
    }
    const CFuzzRuleSet& set = Set();
    EmptyObjectTable();
    // A hostile colour table from the bytes past a creature file's header when the first byte is
    // odd; the plain one otherwise.
    if (nSize > 724 && (pData[0] & 1) != 0) {
        set.WriteTable("RandColr", pData + 724, nSize - 724);
    } else {
        set.WriteTable("RandColr", reinterpret_cast<const BYTE*>(FUZZ_RANDCOLR), sizeof(FUZZ_RANDCOLR) - 1);
    }
    g_pTavrelTessel->m_pObjectGame->m_ruleTables.m_tRandColr.Load(CResRef("RandColr"));

    CGameSprite* pSprite = new CGameSprite(pData, static_cast<LONG>(nSize));
    if (pSprite->IsValid()) {
        for (BOOL bSaveGame : { TRUE, FALSE }) {
            const std::vector<BYTE> a = Write(*pSprite, bSaveGame);
            CGameSprite* pBack = new CGameSprite(a.data(), static_cast<LONG>(a.size()));
            FuzzCheck(pBack->IsValid() != FALSE);
            // The same kept header, but for colours the reader resolves again (200 and above) and
            // hit points that wrap back.
            std::vector<BYTE> aBack(pBack->m_baseStats.GetBytes(), pBack->m_baseStats.GetBytes() + CCreatureFileHeader::SIZE);
            std::vector<BYTE> aWritten(a.begin() + 8, a.begin() + 8 + CCreatureFileHeader::SIZE);
            for (size_t c = 0x2C - 8; c < 0x33 - 8; c++) {
                if (aWritten[c] >= 200) {
                    aBack[c] = aWritten[c];
                }
            }
            if (HitPointsWrap(a)) {
                aBack[FILE_HIT_POINTS - 8] = aWritten[FILE_HIT_POINTS - 8];
                aBack[FILE_HIT_POINTS - 7] = aWritten[FILE_HIT_POINTS - 7];
            }
            FuzzCheck(aBack == aWritten);
            delete pBack;
        }
        Exercise(*pSprite);
        const std::vector<BYTE> aUsed = Write(*pSprite, TRUE);
        CGameSprite* pBack = new CGameSprite(aUsed.data(), static_cast<LONG>(aUsed.size()));
        FuzzCheck(pBack->IsValid() != FALSE);
        FuzzCheck(SameCreatureFile(aUsed, Write(*pBack, TRUE)));
        delete pBack;
    }
    delete pSprite;

    CGameSprite* pTemporary = new CGameSprite();
    pTemporary->Reinitialize(pData, static_cast<LONG>(nSize));
    delete pTemporary;
    return 0;
}
