// SaveProbe: prints what a save folder holds, read through the game's own readers. The game's
// application object is started over the game folder the save belongs to (the folder two levels
// up, GAME/save/NAME: its key table, items and talk table), the game record TAVREL.GAM of the save
// is given to its game object's COmnGame::Unmarshal (which builds each party member from the
// creature record inside it with the game's creature reader), then for the party, in portrait
// order, one line per member and one line per filled item slot:
//
//   area DMAR01
//   gold 180
//   party 1
//   member 0 name "Ada" script DMRECRUIT
//   slot 0 19 DMSWORD 0
//   slot 0 22 DMPOTN 1
//   wielded 0 slot 19 ability 0
//   kit 0 0x0000 0x4001
//   abilities 0 str 18 strex 40 dex 15 con 16 int 10 wis 11 cha 12
//   experience 0 89000
//   class 0 2 levels 1 0 0 flags 0x0
//   colors 0 30 37 57 12 23 28 2
//   custom 0 sound - script - portraits DMPORT1 DMPORT1
//   proficiency 0 89 2
//   thiefskills 0 pick 0 locks 0 traps 0 silent 0 hide 0 illusion 0 set 0
//   known 1 mage 1 DMGLOW
//   memorized 1 mage 1 DMGLOW available
//   memorized 4 priest 1 DMBLESS cast
//   contingency 1 effect 232 condition 1 target 0 spells DMSPELL DMGLOW -
//   quickspell 1 0 DMGLOW count 1
//   quickweapon 0 0 slot 35 ability 0
//   quickitem 0 0 slot 15 ability 0
//   favourite 1 spell DMGLOW
//   time 31680
//   weather 0x0105 type 1 stage 4 rising 1
//   reputation 12
//   price DMSTORE DMPOTN 28
//   worldmap DMAR01 flags 13
//   worldmap DMAR02 flags 5
//
// (kit: member, the two kit words of its creature record, high then low; abilities: its base
// scores; experience: its experience points; class: its class, its three class levels and the
// flags of its record (the dual-class bits among them); colors: the colours of its seven colour
// ranges, range 0 first; custom: its sound set, its own script and its small and large portraits
// ("-" for none); proficiency: one line per weapon proficiency row of
// the rule tables with points, its proficiency id and points; thiefskills: the seven base thief
// skills of its record; slot lines: member, equipment slot 0 to 38, item resource, first usage
// count; wielded: member,
// the slot in hand and its ability (the quiver's slot for a launcher's ammunition); known and
// memorized lines: member, the mage spells by level, a memorised one available or cast (the
// priest spells' memorized lines likewise); contingency: member, each stored contingency (effect
// 232) or sequence (effect 256) the member's effects keep, its condition and target rows and its
// three spells ("-" an empty one); quickspell: member, quick-spell slot, spell and the count its
// button shows; quickweapon and quickitem: member, button, and the equipment slot and ability the
// button uses; favourite: member and the spell
// it has cast most, "-" when none; time: the game
// time in ticks; reputation: the party's, as the stores read it; price: what the demo store asks
// of this party for one potion, with the first member's charisma, as the store screen prices its
// rows; worldmap: the flags of each area of the save's own world map, map 0). The end-to-end
// scripts compare these lines with what a run should have saved.
//
//   SaveProbe SAVEFOLDER
// Exit code 0 when the record was read, 1 when the folder has no readable TAVREL.GAM, the game
// folder cannot be started or the game refused the record, 2 on a wrong command line.
//
//   SaveProbe --character GAMEFOLDER NAME
// Character mode: the game's import reads the character file NAME.CHR of the game folder's
// characters folder and builds its creature; two lines
//
//   character version 0x20 name "Ada" script DMRECRUIT
//   levels 2 0 0 hitpoints 27 27
//
// (the file's version byte, the creature's shown name and script name; the three class levels and
// the current and maximum hit points of its base statistics), then its kit, abilities, experience,
// class, colors, proficiency, thiefskills and known lines as a party member's, with member number 0. Exit code 1
// when the import refuses the file.
//
//   SaveProbe --area SAVEFOLDER AREA
// Area mode: the save's archive is unpacked into a folder of its own (the save folder stays as it
// is), the area's record AREA.ARE from it is built by the game's area reader, then one line per
// door, region and container of the area, one per party member standing in it and one per armed
// area projectile the area file holds (its PRO, explosions left and place):
//
//   door DMDoor1 open 1
//   region DMTrap1 type 0 trapped 0 flags 0x8
//   container DMChest1 type 2 at 556 500 items DMPOTN
//   container - type 4 at 420 380 items DMWAND
//   member 0 at 424 386
//   areaprojectile DMSNARE count 1 at 700 330
//
// (a container's items in slot order, "-" for a blank slot; a pile has no name: "-"). Exit code 1
// when the save has no such area or the game refused the game record or the area record.
//
// Then one line per ambient sound and per static of the saved record: "packed" when its bytes are
// those of the record of the same name in the data set's own area resource, else "changed":
//
//   sound DMBirds packed
//   static DMTorch1 packed
//
// Then, in a block of their own, one line per note of the area (its point, colour, flags word and
// text: the save's talk-table override first, "\n" for a line break):
//
//   note at 310 220 colour 2 flags 0x0 text Old well
//
//   SaveProbe --area SAVEFOLDER AREA --creatures
// The same, and also one line per lock of a door or container, per creature of the area record
// and per area variable (sorted by name):
//
//   lock DMGate2 locked 0 difficulty 100
//   lock DMChest2 locked 1 difficulty 40
//   creature DMWANDER ea 128 script6 WTASIGHT at 380 600
//   variable DM_WARDEN_PASS 2
//
// (a creature: its script name, its enemy-ally value, its script of level 6, "-" when none, and its
// position; the area record's creatures, then those of the game record standing in the area
// outside the party, such as a former member).
//
//   SaveProbe --compare SAVEFOLDER1 SAVEFOLDER2 [AREA NAME...]
// Compare mode: the party's records in the two saves' TAVREL.GAM (each member's 352-byte record,
// its creature data offset left aside, and the creature data itself), then, for each NAME given,
// the AREA's creature record of that name (its script name) in the two saves' archives (its 272
// bytes, the data offset left aside, and its creature data). In creature data the instance number
// (0x27C: the object id in the game that wrote it, new after every load) is left aside too. One
// line per thing compared:
//
//   same member 0
//   differs member 1 creature at byte 412 (0x3A against 0x3B)
//   same creature DMAR01 DMBANDIT
//
// Exit code 0 when everything compared is the same, 1 when something differs or cannot be read.
#include "CCreatureFileKnownSpell.h"
#include "CCreatureFileMemorizedSpell.h"
#include "CAIScript.h"
#include "CDimm.h"
#include "CGameArea.h"
#include "CGameAreaNotes.h"
#include "CTlkTable.h"
#include "CGameContainer.h"
#include "CGameDoor.h"
#include "CGameEffect.h"
#include "CGameEffectList.h"
#include "CGameObjectArray.h"
#include "CGameSaveHeader.h"
#include "CGameTrigger.h"
#include "CResArea.h"
#include "CResHelper.h"
#include "CGameSprite.h"
#include "CGameSpriteEquipment.h"
#include "CItem.h"
#include "CStore.h"
#include "CWorldMap.h"
#include "COmnGame.h"
#include "CTavrelTessel.h"
#include "CVariable.h"
#include "CWeather.h"
#include "GameRecordSupport.h"
#include "stream/ByteOrder.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <strings.h>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

namespace {

std::string Terminated(const CResRef& cRes)
{
    return cRes.GetTerminated().c_str();
}

// Runs FN(n, member) for each party member in portrait order, under a share of the member.
template <typename Fn>
void ForEachMember(COmnGame& game, Fn fn)
{
    for (INT n = 0; n < COMNGAME_MAXCHARACTERS; n++) {
        const LONG id = game.m_characterPortraits[n];
        CGameObject* pObject = nullptr;
        if (id == -1
            || game.m_cObjectArray.GetShare(id, CGameObjectArray::THREAD_ASYNCH, &pObject, INFINITE)
                != CGameObjectArray::SUCCESS) {
            continue;
        }
        fn(n, *static_cast<CGameSprite*>(pObject));
        game.m_cObjectArray.ReleaseShare(id, CGameObjectArray::THREAD_ASYNCH, INFINITE);
    }
}

// What the demo store asks of the saved party for one potion: the store's sell price with the first
// member's charisma (9 without a member) and the party's reputation.
void PrintPotionPrice(COmnGame& game, SHORT nReputation)
{
    BYTE nCharisma = 9;
    const LONG id = game.m_characterPortraits[0];
    CGameObject* pObject = nullptr;
    if (id != -1
        && game.m_cObjectArray.GetShare(id, CGameObjectArray::THREAD_ASYNCH, &pObject, INFINITE)
            == CGameObjectArray::SUCCESS) {
        nCharisma = static_cast<BYTE>(static_cast<CGameSprite*>(pObject)->GetActiveStats()->m_nCHR);
        game.m_cObjectArray.ReleaseShare(id, CGameObjectArray::THREAD_ASYNCH, INFINITE);
    }
    CStore store(CResRef("DMSTORE"));
    for (INT i = 0; i < store.GetNumItemEntries(); i++) {
        CItem item;
        store.GetItem(i, item);
        if (item.GetResRef() == CResRef("DMPOTN")) {
            std::printf("price DMSTORE DMPOTN %u\n", static_cast<unsigned>(store.GetSellPrice(item, nCharisma, nReputation)));
            return;
        }
    }
}

// The flags of every area of map 0 of the save's WORLDMAP.WMP.
void PrintWorldMap(const std::filesystem::path& save)
{
    std::ifstream f(save / "WORLDMAP.WMP", std::ios::binary);
    const std::vector<BYTE> aMap((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
    CWorldMap map;
    if (aMap.empty() || !map.UnmarshalData(aMap.data(), static_cast<DWORD>(aMap.size())) || map.GetNumMaps() == 0) {
        std::printf("worldmap none\n");
        return;
    }
    for (DWORD n = 0; n < map.GetNumAreas(0); n++) {
        const CWorldMapArea* pArea = map.GetArea(0, n);
        if (pArea != nullptr) {
            std::printf("worldmap %s flags %u\n", Terminated(CResRef(pArea->m_resArea)).c_str(),
                static_cast<unsigned>(pArea->m_dwFlags));
        }
    }
}

// The character sheet lines of a member (see the top): kit words, ability scores, experience,
// proficiencies, thief skills and the known mage spells by level.
void PrintCharacterSheet(COmnGame& game, INT n, CGameSprite& sprite)
{
    const CCreatureFileHeader& base = sprite.m_baseStats;
    std::printf("kit %d 0x%04X 0x%04X\n", static_cast<int>(n), static_cast<unsigned>(base.m_kitHigh),
        static_cast<unsigned>(base.m_kitLow));
    std::printf("abilities %d str %u strex %u dex %u con %u int %u wis %u cha %u\n", static_cast<int>(n),
        static_cast<unsigned>(base.m_STRBase), static_cast<unsigned>(base.m_STRExtraBase),
        static_cast<unsigned>(base.m_DEXBase), static_cast<unsigned>(base.m_CONBase),
        static_cast<unsigned>(base.m_INTBase), static_cast<unsigned>(base.m_WISBase),
        static_cast<unsigned>(base.m_CHRBase));
    std::printf("experience %d %u\n", static_cast<int>(n), static_cast<unsigned>(base.m_xp));
    // The class (the AI type's), the three class levels and the record's flags (the dual-class bits).
    std::printf("class %d %u levels %u %u %u flags 0x%X\n", static_cast<int>(n),
        static_cast<unsigned>(sprite.m_typeAI.GetClass()), static_cast<unsigned>(base.m_level1),
        static_cast<unsigned>(base.m_level2), static_cast<unsigned>(base.m_level3), static_cast<unsigned>(base.m_flags));
    // The seven colour ranges' colours, range 0 first.
    std::printf("colors %d", static_cast<int>(n));
    for (BYTE nColor : base.m_colors) {
        std::printf(" %u", static_cast<unsigned>(nColor));
    }
    std::printf("\n");
    // What the record's customisation changes: the sound set, the character's own script and the
    // two portraits ("-" for none).
    auto name = [](const CResRef& res) {
        const std::string s = Terminated(res);
        return s.empty() ? std::string("-") : s;
    };
    CAIScript* pOwn = sprite.GetScript(4);
    std::printf("custom %d sound %s script %s portraits %s %s\n", static_cast<int>(n),
        name(sprite.m_resRefSoundPrefix).c_str(), pOwn != NULL ? name(pOwn->GetResRef()).c_str() : "-",
        name(CResRef(base.m_portraitSmall)).c_str(), name(CResRef(base.m_portraitLarge)).c_str());
    // The weapon proficiency rows the generation offers.
    constexpr INT NUM_PROFICIENCY_ROWS = 32;
    for (INT nRow = 0; nRow < NUM_PROFICIENCY_ROWS; nRow++) {
        const INT nId = game.GetRuleTables().GetWeaponProfId(nRow);
        const LONG nPoints = nId > 0 ? sprite.GetProficiency(nId) : 0;
        if (nPoints != 0) {
            std::printf("proficiency %d %d %ld\n", static_cast<int>(n), static_cast<int>(nId), static_cast<long>(nPoints));
        }
    }
    std::printf("thiefskills %d pick %u locks %u traps %u silent %u hide %u illusion %u set %u\n",
        static_cast<int>(n), static_cast<unsigned>(base.m_pickPocket), static_cast<unsigned>(base.m_lockPicking),
        static_cast<unsigned>(base.m_findTraps), static_cast<unsigned>(base.m_stealth),
        static_cast<unsigned>(base.m_hideInShadows), static_cast<unsigned>(base.m_detectIllusion),
        static_cast<unsigned>(base.m_setTraps));
}

// The mage spells the member knows, by level (1-9).
void PrintKnownMageSpells(INT n, CGameSprite& sprite)
{
    for (INT nLevel = 0; nLevel < CGameSprite::MAGE_LEVELS; nLevel++) {
        POSITION pos = sprite.m_knownSpellsMage[nLevel].GetHeadPosition();
        while (pos != nullptr) {
            const auto* pSpell = static_cast<const CCreatureFileKnownSpell*>(sprite.m_knownSpellsMage[nLevel].GetNext(pos));
            std::printf("known %d mage %d %s\n", static_cast<int>(n), static_cast<int>(nLevel + 1),
                Terminated(pSpell->m_knownSpellId).c_str());
        }
    }
}

// Character mode (see the top).
int ProbeCharacter(const char* szFolder, const char* szName)
{
    namespace fs = std::filesystem;
    std::error_code ec;
    fs::current_path(szFolder, ec);
    if (ec || !fs::exists("Tessel.key")) {
        std::fprintf(stderr, "SaveProbe: %s is not a game folder\n", szFolder);
        return 1;
    }
    std::unique_ptr<CTavrelTessel> pApp(new CTavrelTessel());
    pApp->Init();
    if (pApp->GetObjectGame() == nullptr) {
        std::fprintf(stderr, "SaveProbe: the game folder has no game object\n");
        return 1;
    }
    COmnGame& game = *pApp->GetObjectGame();
    GameRecordSupport::ClearGame(game);
    BYTE nVersion = 0;
    const LONG id = game.ImportCharacter(szName, &nVersion, 0);
    CGameObject* pObject = nullptr;
    if (id == CGameObjectArray::INVALID_INDEX
        || game.m_cObjectArray.GetShare(id, CGameObjectArray::THREAD_ASYNCH, &pObject, INFINITE)
            != CGameObjectArray::SUCCESS) {
        std::fprintf(stderr, "SaveProbe: the game refused the character file %s\n", szName);
        GameRecordSupport::ClearGame(game);
        return 1;
    }
    CGameSprite* pSprite = static_cast<CGameSprite*>(pObject);
    std::printf("character version 0x%02X name \"%s\" script %s\n", static_cast<unsigned>(nVersion),
        static_cast<const char*>(pSprite->GetName()), static_cast<const char*>(pSprite->GetScriptName()));
    const CCreatureFileHeader& base = pSprite->m_baseStats;
    std::printf("levels %u %u %u hitpoints %d %d\n", static_cast<unsigned>(base.m_level1),
        static_cast<unsigned>(base.m_level2), static_cast<unsigned>(base.m_level3),
        static_cast<int>(base.m_hitPoints), static_cast<int>(base.m_maxHitPoints));
    PrintCharacterSheet(game, 0, *pSprite);
    PrintKnownMageSpells(0, *pSprite);
    game.m_cObjectArray.ReleaseShare(id, CGameObjectArray::THREAD_ASYNCH, INFINITE);
    GameRecordSupport::ClearGame(game);
    return 0;
}

// The bytes of the file NAME of the folder, its name compared without case (empty when absent).
std::vector<BYTE> ReadFileNoCase(const std::filesystem::path& folder, const std::string& sName)
{
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(folder, ec)) {
        if (strcasecmp(entry.path().filename().c_str(), sName.c_str()) == 0) {
            std::ifstream f(entry.path(), std::ios::binary);
            return std::vector<BYTE>((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
        }
    }
    return {};
}

// The area's objects (see the top), read from the area built from the record; with bCreatures
// also the doors' locks and the creatures.
void PrintAreaObjects(COmnGame& game, CGameArea& area, BOOL bCreatures)
{
    CGameObjectArray& objects = game.m_cObjectArray;
    for (CPtrList* pList : { &area.m_lVertSortBack, &area.m_lVertSort, &area.m_lVertSortTop }) {
        POSITION pos = pList->GetHeadPosition();
        while (pos != nullptr) {
            const LONG id = CGameArea::NodeId(pList->GetNext(pos));
            CGameObject* pObject = nullptr;
            if (objects.GetShare(id, CGameObjectArray::THREAD_ASYNCH, &pObject, INFINITE) != CGameObjectArray::SUCCESS) {
                continue;
            }
            if (pObject->GetObjectType() == CGameObject::TYPE_DOOR) {
                const CGameDoor* pDoor = static_cast<const CGameDoor*>(pObject);
                std::printf("door %s open %d\n", static_cast<const char*>(pDoor->m_scriptName), pDoor->IsOpen() ? 1 : 0);
                if (bCreatures) {
                    std::printf("lock %s locked %d difficulty %u\n", static_cast<const char*>(pDoor->m_scriptName),
                        (pDoor->m_dwFlags & CGameDoor::FLAG_LOCKED) != 0 ? 1 : 0,
                        static_cast<unsigned>(pDoor->m_lockDifficulty));
                }
            } else if (bCreatures && pObject->GetObjectType() == CGameObject::TYPE_SPRITE) {
                CGameSprite* pSprite = static_cast<CGameSprite*>(pObject);
                const CAIScript* pScript = pSprite->GetScript(6);
                std::printf("creature %s ea %d script6 %s at %ld %ld\n", static_cast<const char*>(pSprite->GetScriptName()),
                    static_cast<int>(pSprite->m_typeAI.m_ea),
                    pScript != nullptr ? Terminated(pScript->GetResRef()).c_str() : "-",
                    static_cast<long>(pSprite->m_pos.x), static_cast<long>(pSprite->m_pos.y));
            } else if (pObject->GetObjectType() == CGameObject::TYPE_TRIGGER) {
                const CGameTrigger* pRegion = static_cast<const CGameTrigger*>(pObject);
                std::printf("region %s type %d trapped %d flags 0x%X\n", static_cast<const char*>(pRegion->GetScriptName()),
                    static_cast<int>(pRegion->m_triggerType), static_cast<int>(pRegion->m_trapped),
                    static_cast<unsigned>(pRegion->m_dwFlags));
            } else if (pObject->GetObjectType() == CGameObject::TYPE_CONTAINER) {
                CGameContainer* pContainer = static_cast<CGameContainer*>(pObject);
                const CString sName = pContainer->m_scriptName;
                std::string sItems;
                POSITION posItem = pContainer->m_lstItems.GetHeadPosition();
                while (posItem != nullptr) {
                    const CItem* pItem = pContainer->m_lstItems.GetNext(posItem);
                    sItems += " " + (pItem != nullptr ? Terminated(pItem->GetResRef()) : std::string("-"));
                }
                std::printf("container %s type %d at %ld %ld items%s\n", sName.IsEmpty() ? "-" : static_cast<const char*>(sName),
                    static_cast<int>(pContainer->m_containerType), static_cast<long>(pContainer->GetPos().x),
                    static_cast<long>(pContainer->GetPos().y), sItems.c_str());
                if (bCreatures) {
                    std::printf("lock %s locked %d difficulty %u\n", sName.IsEmpty() ? "-" : static_cast<const char*>(sName),
                        (pContainer->m_dwFlags & CGameContainer::FLAG_LOCKED) != 0 ? 1 : 0,
                        static_cast<unsigned>(pContainer->m_lockDifficulty));
                }
            }
            objects.ReleaseShare(id, CGameObjectArray::THREAD_ASYNCH, INFINITE);
        }
    }
}

// One line per armed area projectile record of the area file (28 bytes each, at the header's
// offset 0xCC, count 0xD0): its PRO name, explosions left and place, as the file holds them.
void PrintAreaProjectiles(const std::vector<BYTE>& aArea)
{
    constexpr size_t RECORD = 28;
    auto dword = [&](size_t n) {
        return static_cast<DWORD>(aArea[n]) | (static_cast<DWORD>(aArea[n + 1]) << 8)
            | (static_cast<DWORD>(aArea[n + 2]) << 16) | (static_cast<DWORD>(aArea[n + 3]) << 24);
    };
    auto word = [&](size_t n) { return static_cast<unsigned>(aArea[n] | (aArea[n + 1] << 8)); };
    if (aArea.size() < 0xD4) {
        return;
    }
    const uint64_t nOffset = dword(0xCC);
    const uint64_t nCount = dword(0xD0);
    if (nOffset > aArea.size() || nCount > (aArea.size() - nOffset) / RECORD) {
        return;
    }
    for (uint64_t i = 0; i < nCount; i++) {
        const size_t at = static_cast<size_t>(nOffset + i * RECORD);
        std::printf("areaprojectile %s count %u at %u %u\n",
            Terminated(CResRef(std::string(reinterpret_cast<const char*>(&aArea[at]), 8).c_str())).c_str(), word(at + 0x12),
            word(at + 0x14), word(at + 0x16));
    }
}

// Area mode (see the top). The game object holds the save's game record already.
// ---- ambient sounds and statics ----
// The records of one kind of the area file a (count and offset from the header), keyed by name.
std::vector<std::pair<std::string, std::vector<BYTE>>> AreaRecords(
    const std::vector<BYTE>& a, DWORD nCountAt, BOOL bWordCount, DWORD nOffsetAt, DWORD nSize)
{
    std::vector<std::pair<std::string, std::vector<BYTE>>> aRecords;
    if (a.size() < nOffsetAt + 4 || a.size() < nCountAt + 4) {
        return aRecords;
    }
    const DWORD nCount = bWordCount ? ReadUint16LE(&a[nCountAt]) : ReadUint32LE(&a[nCountAt]);
    const DWORD nOffset = ReadUint32LE(&a[nOffsetAt]);
    for (DWORD n = 0; n < nCount; n++) {
        const size_t nAt = static_cast<size_t>(nOffset) + static_cast<size_t>(n) * nSize;
        if (nAt + nSize > a.size()) {
            break;
        }
        const char* szName = reinterpret_cast<const char*>(&a[nAt]);
        aRecords.emplace_back(std::string(szName, strnlen(szName, 32)), std::vector<BYTE>(&a[nAt], &a[nAt] + nSize));
    }
    return aRecords;
}

// One line per ambient sound and per static of the saved area record, each told "packed" when its
// bytes are those of the record of that name in the data set's area resource, else "changed":
//
//   sound DMBirds packed
//   static DMTorch1 packed
void PrintAreaSoundsAndStatics(const std::vector<BYTE>& aSaved, const char* szArea)
{
    std::vector<BYTE> aPacked;
    {
        CResHelper<CResArea, CResArea::RES_TYPE> res { CResRef(szArea) };
        const BYTE* pData = static_cast<const BYTE*>(res.GetData());
        if (pData != nullptr) {
            aPacked.assign(pData, pData + res.GetDataSize());
        }
        if (res.GetRes() != nullptr) {
            res.ReleaseData();
        }
    }
    // Sounds: a word count at 0x82, the offset at 0x84, 212 bytes each; statics: a count at 0xAC,
    // the offset at 0xB0, 76 bytes each.
    const struct {
        const char* szKind;
        DWORD nCountAt;
        BOOL bWordCount;
        DWORD nOffsetAt;
        DWORD nSize;
    } kinds[] = { { "sound", 0x82, TRUE, 0x84, 212 }, { "static", 0xAC, FALSE, 0xB0, 76 } };
    for (const auto& kind : kinds) {
        const auto aPackedRecords = AreaRecords(aPacked, kind.nCountAt, kind.bWordCount, kind.nOffsetAt, kind.nSize);
        for (const auto& [sName, aRecord] : AreaRecords(aSaved, kind.nCountAt, kind.bWordCount, kind.nOffsetAt, kind.nSize)) {
            const BOOL bPacked = std::any_of(aPackedRecords.begin(), aPackedRecords.end(),
                [&](const auto& packed) { return packed.first == sName && packed.second == aRecord; });
            std::printf("%s %s %s\n", kind.szKind, sName.c_str(), bPacked ? "packed" : "changed");
        }
    }
}
// ---- end ambient sounds and statics ----

// ---- area notes ----
// The area's notes, their texts read with the save's override pair (the bytes of its header and
// text files, from the save's archive; copied aside: opening may write).
void PrintAreaNotes(const CGameArea& area, const std::vector<BYTE>& aHeader, const std::vector<BYTE>& aText)
{
    namespace fs = std::filesystem;
    char szTemplate[] = "/tmp/saveprobe-notes-XXXXXX";
    const BOOL bFolder = mkdtemp(szTemplate) != nullptr;
    CTlkTable* pTlk = g_pTavrelTessel->GetTlkTable();
    if (bFolder) {
        const fs::path folder(szTemplate);
        if (!aHeader.empty() && !aText.empty()) {
            std::ofstream(folder / "default.toh", std::ios::binary)
                .write(reinterpret_cast<const char*>(aHeader.data()), static_cast<std::streamsize>(aHeader.size()));
            std::ofstream(folder / "default.tot", std::ios::binary)
                .write(reinterpret_cast<const char*>(aText.data()), static_cast<std::streamsize>(aText.size()));
            pTlk->m_cOverride.Open(CString((folder / "default.toh").c_str()), CString((folder / "default.tot").c_str()));
        }
    }
    for (const CAreaFileNote& note : area.m_notes.m_lNotes) {
        STR_RES str;
        pTlk->Fetch(note.m_text, str);
        std::string sText = static_cast<const char*>(str.szText);
        for (size_t n = sText.find('\n'); n != std::string::npos; n = sText.find('\n', n + 2)) {
            sText.replace(n, 1, "\\n");
        }
        std::printf("note at %u %u colour %u flags 0x%x text %s\n", static_cast<unsigned>(note.m_x),
            static_cast<unsigned>(note.m_y), static_cast<unsigned>(note.m_color), static_cast<unsigned>(note.m_flags),
            sText.c_str());
    }
    pTlk->m_cOverride.Close();
    if (bFolder) {
        std::error_code ec;
        fs::remove_all(fs::path(szTemplate), ec);
    }
}
// ---- end area notes ----

int ProbeArea(COmnGame& game, const std::filesystem::path& save, const char* szArea, BOOL bCreatures)
{
    namespace fs = std::filesystem;
    // The archive is unpacked into a folder of its own: unpacking deletes the archive it reads.
    char szTemplate[] = "/tmp/saveprobe-XXXXXX";
    if (mkdtemp(szTemplate) == nullptr) {
        std::fprintf(stderr, "SaveProbe: no folder for the archive\n");
        return 1;
    }
    const fs::path folder(szTemplate);
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator(save, ec)) {
        const std::string sName = entry.path().filename().string();
        if (sName.size() > 4 && strcasecmp(sName.c_str() + sName.size() - 4, ".SAV") == 0) {
            fs::copy_file(entry.path(), folder / sName, ec);
        }
    }
    std::vector<BYTE> aArea;
    if (g_pTessel->cDimm.ReadSaveArchive(CString((folder.string() + "/").c_str()), CString(save.string().c_str()))) {
        aArea = ReadFileNoCase(folder, std::string(szArea) + ".ARE");
    }
    // The talk-table override pair travels in the archive with the areas (loose files of an older
    // save are taken when the archive has none).
    std::vector<BYTE> aOverrideHeader = ReadFileNoCase(folder, "default.toh");
    std::vector<BYTE> aOverrideText = ReadFileNoCase(folder, "default.tot");
    if (aOverrideHeader.empty() || aOverrideText.empty()) {
        aOverrideHeader = ReadFileNoCase(save, "default.toh");
        aOverrideText = ReadFileNoCase(save, "default.tot");
    }
    fs::remove_all(folder, ec);
    if (aArea.empty()) {
        std::fprintf(stderr, "SaveProbe: the save holds no area %s\n", szArea);
        return 1;
    }
    BYTE nSlot = 0;
    while (nSlot < COMNGAME_MAX_AREAS && game.m_gameAreas[nSlot] != nullptr) {
        nSlot++;
    }
    if (nSlot == COMNGAME_MAX_AREAS) {
        std::fprintf(stderr, "SaveProbe: no free area slot\n");
        return 1;
    }
    std::unique_ptr<CGameArea> pArea(new CGameArea(nSlot));
    pArea->m_resRef = CResRef(szArea);
    if (!pArea->Unmarshal(aArea.data(), static_cast<LONG>(aArea.size()), FALSE)) {
        std::fprintf(stderr, "SaveProbe: the game refused the area %s\n", szArea);
        return 1;
    }
    pArea->UpdateVertLists();
    PrintAreaObjects(game, *pArea, bCreatures);
    PrintAreaProjectiles(aArea);
    PrintAreaSoundsAndStatics(aArea, szArea);
    PrintAreaNotes(*pArea, aOverrideHeader, aOverrideText);
    if (bCreatures) {
        CVariable* pVariables = nullptr;
        WORD nVariables = 0;
        pArea->m_variables.Marshal(&pVariables, &nVariables);
        std::vector<std::pair<std::string, LONG>> aVariables;
        for (WORD n = 0; n < nVariables; n++) {
            aVariables.emplace_back(std::string(pVariables[n].m_name, strnlen(pVariables[n].m_name, sizeof(pVariables[n].m_name))),
                pVariables[n].m_nValue);
        }
        delete[] pVariables;
        std::sort(aVariables.begin(), aVariables.end());
        for (const auto& [sName, nValue] : aVariables) {
            std::printf("variable %s %ld\n", sName.c_str(), static_cast<long>(nValue));
        }
    }
    if (bCreatures) {
        // The game's own creatures standing in the area outside the party (a former member is kept
        // by the game record, not by the area's).
        POSITION pos = game.m_lstGlobalCreatures.GetHeadPosition();
        while (pos != nullptr) {
            const LONG id = static_cast<LONG>(reinterpret_cast<intptr_t>(game.m_lstGlobalCreatures.GetNext(pos)));
            if (std::find(std::begin(game.m_characterPortraits), std::end(game.m_characterPortraits), id)
                != std::end(game.m_characterPortraits)) {
                continue;
            }
            CGameObject* pObject = nullptr;
            if (game.m_cObjectArray.GetShare(id, CGameObjectArray::THREAD_ASYNCH, &pObject, INFINITE) != CGameObjectArray::SUCCESS) {
                continue;
            }
            if (pObject->GetObjectType() == CGameObject::TYPE_SPRITE) {
                CGameSprite* pSprite = static_cast<CGameSprite*>(pObject);
                if (CResRef(pSprite->GetCurrentAreaName()) == CResRef(szArea)) {
                    const CAIScript* pScript = pSprite->GetScript(6);
                    std::printf("creature %s ea %d script6 %s at %ld %ld\n", static_cast<const char*>(pSprite->GetScriptName()),
                        static_cast<int>(pSprite->m_typeAI.m_ea),
                        pScript != nullptr ? Terminated(pScript->GetResRef()).c_str() : "-",
                        static_cast<long>(pSprite->m_pos.x), static_cast<long>(pSprite->m_pos.y));
                }
            }
            game.m_cObjectArray.ReleaseShare(id, CGameObjectArray::THREAD_ASYNCH, INFINITE);
        }
    }
    ForEachMember(game, [szArea](INT n, CGameSprite& sprite) {
        if (CResRef(sprite.GetCurrentAreaName()) == CResRef(szArea)) {
            std::printf("member %d at %ld %ld\n", static_cast<int>(n), static_cast<long>(sprite.m_pos.x),
                static_cast<long>(sprite.m_pos.y));
        }
    });
    pArea.reset();
    return 0;
}

// The bytes of FILE (empty when it cannot be read).
std::vector<BYTE> ReadWholeFile(const std::filesystem::path& file)
{
    std::ifstream f(file, std::ios::binary);
    return std::vector<BYTE>((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
}

DWORD ReadDword(const std::vector<BYTE>& a, size_t n)
{
    return static_cast<DWORD>(a[n]) | (static_cast<DWORD>(a[n + 1]) << 8) | (static_cast<DWORD>(a[n + 2]) << 16)
        | (static_cast<DWORD>(a[n + 3]) << 24);
}

WORD ReadWord(const std::vector<BYTE>& a, size_t n)
{
    return static_cast<WORD>(a[n] | (a[n + 1] << 8));
}

// [nOffset, nOffset + nSize) lies inside the buffer.
bool Inside(const std::vector<BYTE>& a, uint64_t nOffset, uint64_t nSize)
{
    return nOffset <= a.size() && nSize <= a.size() - nOffset;
}

// One record and the creature data it points at, from a game or area file.
struct SRecordWithData {
    std::vector<BYTE> aRecord; // the data offset field zeroed
    std::vector<BYTE> aData;
};

// Creature data with its instance number zeroed.
std::vector<BYTE> CreatureData(const std::vector<BYTE>& a, size_t nOffset, size_t nSize)
{
    constexpr size_t INSTANCE = 0x27C;
    std::vector<BYTE> aData(a.begin() + nOffset, a.begin() + nOffset + nSize);
    if (aData.size() >= INSTANCE + 4) {
        std::fill(aData.begin() + INSTANCE, aData.begin() + INSTANCE + 4, 0);
    }
    return aData;
}

// Prints "same WHAT" or the first differing byte of the record, then of the data; FALSE on a
// difference.
bool CompareRecords(const std::string& sWhat, const SRecordWithData& a, const SRecordWithData& b)
{
    for (const auto& [szPart, pA, pB] : { std::tuple { "record", &a.aRecord, &b.aRecord },
             std::tuple { "creature", &a.aData, &b.aData } }) {
        if (*pA == *pB) {
            continue;
        }
        if (pA->size() != pB->size()) {
            std::printf("differs %s %s size %zu against %zu\n", sWhat.c_str(), szPart, pA->size(), pB->size());
            return false;
        }
        for (size_t n = 0; n < pA->size(); n++) {
            if ((*pA)[n] != (*pB)[n]) {
                std::printf("differs %s %s at byte %zu (0x%02X against 0x%02X)\n", sWhat.c_str(), szPart, n,
                    static_cast<unsigned>((*pA)[n]), static_cast<unsigned>((*pB)[n]));
                return false;
            }
        }
    }
    std::printf("same %s\n", sWhat.c_str());
    return true;
}

// The party's records of a game record (header: party offset at 0x20, count at 0x24; a record
// of 352 bytes gives its creature data's offset at 4 and size at 8). FALSE when they leave it.
bool ReadPartyRecords(const std::vector<BYTE>& aGame, std::vector<SRecordWithData>& aOut)
{
    constexpr size_t RECORD = 352;
    if (!Inside(aGame, 0, 0x28)) {
        return false;
    }
    const DWORD nOffset = ReadDword(aGame, 0x20);
    const DWORD nCount = ReadDword(aGame, 0x24);
    if (!Inside(aGame, nOffset, static_cast<uint64_t>(nCount) * RECORD)) {
        return false;
    }
    for (DWORD k = 0; k < nCount; k++) {
        SRecordWithData r;
        r.aRecord.assign(aGame.begin() + nOffset + RECORD * k, aGame.begin() + nOffset + RECORD * (k + 1));
        const DWORD nData = ReadDword(r.aRecord, 4);
        const DWORD nSize = ReadDword(r.aRecord, 8);
        if (!Inside(aGame, nData, nSize)) {
            return false;
        }
        r.aData = CreatureData(aGame, nData, nSize);
        std::fill(r.aRecord.begin() + 4, r.aRecord.begin() + 8, 0);
        aOut.push_back(std::move(r));
    }
    return true;
}

// The area's creature record whose name field is NAME (header: offset at 0x54, count at 0x58; a
// record of 272 bytes, its name in the first 32, its data's offset at 0x88 and size at 0x8C; no
// data when the size is 0). FALSE when there is none or it leaves the file.
bool ReadAreaCreature(const std::vector<BYTE>& aArea, const std::string& sName, SRecordWithData& out)
{
    constexpr size_t RECORD = 272;
    if (!Inside(aArea, 0, 0x5A)) {
        return false;
    }
    const DWORD nOffset = ReadDword(aArea, 0x54);
    const WORD nCount = ReadWord(aArea, 0x58);
    if (!Inside(aArea, nOffset, static_cast<uint64_t>(nCount) * RECORD)) {
        return false;
    }
    for (WORD k = 0; k < nCount; k++) {
        const BYTE* p = aArea.data() + nOffset + RECORD * k;
        const std::string sRecordName(reinterpret_cast<const char*>(p), strnlen(reinterpret_cast<const char*>(p), 32));
        if (strcasecmp(sRecordName.c_str(), sName.c_str()) != 0) {
            continue;
        }
        out.aRecord.assign(p, p + RECORD);
        const DWORD nData = ReadDword(out.aRecord, 0x88);
        const DWORD nSize = ReadDword(out.aRecord, 0x8C);
        if (nSize != 0) {
            if (!Inside(aArea, nData, nSize)) {
                return false;
            }
            out.aData = CreatureData(aArea, nData, nSize);
        }
        std::fill(out.aRecord.begin() + 0x88, out.aRecord.begin() + 0x8C, 0);
        return true;
    }
    return false;
}

// The area record AREA.ARE of the save's archive, unpacked into a folder of its own (unpacking
// deletes the archive it reads); empty when the save holds none.
std::vector<BYTE> ReadSavedArea(const std::filesystem::path& save, const std::string& sArea)
{
    namespace fs = std::filesystem;
    char szTemplate[] = "/tmp/saveprobe-XXXXXX";
    if (mkdtemp(szTemplate) == nullptr) {
        return {};
    }
    const fs::path folder(szTemplate);
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator(save, ec)) {
        const std::string sName = entry.path().filename().string();
        if (sName.size() > 4 && strcasecmp(sName.c_str() + sName.size() - 4, ".SAV") == 0) {
            fs::copy_file(entry.path(), folder / sName, ec);
        }
    }
    std::vector<BYTE> aArea;
    if (g_pTessel->cDimm.ReadSaveArchive(CString((folder.string() + "/").c_str()), CString(save.string().c_str()))) {
        aArea = ReadFileNoCase(folder, sArea + ".ARE");
    }
    fs::remove_all(folder, ec);
    return aArea;
}

// Compare mode (see the top).
int CompareSaves(int argc, char** argv)
{
    namespace fs = std::filesystem;
    std::error_code ec;
    const fs::path saves[2] = { fs::canonical(argv[2], ec), fs::canonical(argv[3], ec) };
    if (ec) {
        std::fprintf(stderr, "SaveProbe: a save folder cannot be found\n");
        return 1;
    }
    std::vector<SRecordWithData> aParty[2];
    for (int i = 0; i < 2; i++) {
        if (!ReadPartyRecords(ReadWholeFile(saves[i] / "TAVREL.GAM"), aParty[i])) {
            std::fprintf(stderr, "SaveProbe: the party of %s/TAVREL.GAM cannot be read\n", saves[i].c_str());
            return 1;
        }
    }
    bool bSame = true;
    if (aParty[0].size() != aParty[1].size()) {
        std::printf("differs party %zu against %zu\n", aParty[0].size(), aParty[1].size());
        bSame = false;
    }
    for (size_t k = 0; k < std::min(aParty[0].size(), aParty[1].size()); k++) {
        bSame = CompareRecords("member " + std::to_string(k), aParty[0][k], aParty[1][k]) && bSame;
    }
    if (argc < 6) {
        return bSame ? 0 : 1;
    }
    // The saves' archives are read through the game's resource manager, started over the game
    // folder of the first save.
    fs::current_path(saves[0].parent_path().parent_path(), ec);
    if (ec || !fs::exists("Tessel.key")) {
        std::fprintf(stderr, "SaveProbe: %s is not in the save folder of a game folder\n", argv[2]);
        return 1;
    }
    std::unique_ptr<CTavrelTessel> pApp(new CTavrelTessel());
    pApp->Init();
    const std::string sArea = argv[4];
    std::vector<BYTE> aAreas[2];
    for (int i = 0; i < 2; i++) {
        aAreas[i] = ReadSavedArea(saves[i], sArea);
        if (aAreas[i].empty()) {
            std::fprintf(stderr, "SaveProbe: %s holds no area %s\n", saves[i].c_str(), sArea.c_str());
            return 1;
        }
    }
    for (int n = 5; n < argc; n++) {
        SRecordWithData aRecords[2];
        for (int i = 0; i < 2; i++) {
            if (!ReadAreaCreature(aAreas[i], argv[n], aRecords[i])) {
                std::fprintf(stderr, "SaveProbe: %s's %s holds no creature %s\n", saves[i].c_str(), sArea.c_str(), argv[n]);
                return 1;
            }
        }
        bSame = CompareRecords("creature " + sArea + " " + argv[n], aRecords[0], aRecords[1]) && bSame;
    }
    return bSame ? 0 : 1;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc >= 4 && std::string(argv[1]) == "--compare") {
        return CompareSaves(argc, argv);
    }
    if (argc == 4 && std::string(argv[1]) == "--character") {
        return ProbeCharacter(argv[2], argv[3]);
    }
    const BOOL bCreatures = argc == 5 && std::string(argv[1]) == "--area" && std::string(argv[4]) == "--creatures";
    const BOOL bArea = (argc == 4 || bCreatures) && std::string(argv[1]) == "--area";
    if (argc != 2 && !bArea) {
        std::fprintf(stderr,
            "usage: SaveProbe SAVEFOLDER | SaveProbe --character GAMEFOLDER NAME | SaveProbe --area SAVEFOLDER AREA [--creatures]"
            " | SaveProbe --compare SAVEFOLDER1 SAVEFOLDER2 [AREA NAME...]\n");
        return 2;
    }
    const char* szSave = bArea ? argv[2] : argv[1];
    namespace fs = std::filesystem;
    std::error_code ec;
    const fs::path save = fs::canonical(szSave, ec);
    if (ec) {
        std::fprintf(stderr, "SaveProbe: %s cannot be found\n", szSave);
        return 1;
    }
    std::ifstream f(save / "TAVREL.GAM", std::ios::binary);
    const std::vector<BYTE> aGame((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
    if (aGame.empty()) {
        std::fprintf(stderr, "SaveProbe: %s/TAVREL.GAM cannot be read\n", szSave);
        return 1;
    }
    fs::current_path(save.parent_path().parent_path(), ec);
    if (ec || !fs::exists("Tessel.key")) {
        std::fprintf(stderr, "SaveProbe: %s is not in the save folder of a game folder\n", szSave);
        return 1;
    }
    std::unique_ptr<CTavrelTessel> pApp(new CTavrelTessel());
    pApp->Init();
    if (pApp->GetObjectGame() == nullptr) {
        std::fprintf(stderr, "SaveProbe: the game folder has no game object\n");
        return 1;
    }
    COmnGame& game = *pApp->GetObjectGame();
    GameRecordSupport::ClearGame(game);
    if (!game.Unmarshal(aGame.data(), static_cast<LONG>(aGame.size()), FALSE)) {
        std::fprintf(stderr, "SaveProbe: the game refused %s/TAVREL.GAM\n", szSave);
        GameRecordSupport::ClearGame(game);
        return 1;
    }
    if (bArea) {
        const int nResult = ProbeArea(game, save, argv[3], bCreatures);
        GameRecordSupport::ClearGame(game);
        return nResult;
    }
    std::printf("area %s\n", Terminated(game.m_gameSave.m_saveStateArea).c_str());
    std::printf("gold %u\n", static_cast<unsigned>(game.m_gameSave.m_nPartyGold));
    std::printf("party %d\n", static_cast<int>(game.m_nCharacters));
    ForEachMember(game, [&game](INT n, CGameSprite& sprite) {
        std::printf("member %d name \"%s\" script %s\n", static_cast<int>(n),
            static_cast<const char*>(sprite.GetName()), static_cast<const char*>(sprite.GetScriptName()));
        PrintCharacterSheet(game, n, sprite);
        for (INT nSlot = 0; nSlot < CGameSpriteEquipment::NUM_SLOTS; nSlot++) {
            CItem* pItem = sprite.m_equipment.m_items[nSlot];
            if (pItem == nullptr || nSlot == CGameSpriteEquipment::SLOT_FIST) {
                continue;
            }
            std::printf("slot %d %d %s %u\n", static_cast<int>(n), static_cast<int>(nSlot),
                Terminated(pItem->GetResRef()).c_str(), static_cast<unsigned>(pItem->GetUsageCount(0)));
        }
        std::printf("wielded %d slot %d ability %d\n", static_cast<int>(n),
            static_cast<int>(sprite.m_equipment.m_selectedWeapon), static_cast<int>(sprite.m_equipment.m_selectedWeaponAbility));
        // The mage spells the member knows and has memorised, by level (1-9).
        for (INT nLevel = 0; nLevel < CGameSprite::MAGE_LEVELS; nLevel++) {
            for (CPtrList* pList : { &sprite.m_knownSpellsMage[nLevel], &sprite.m_memorizedSpellsMage[nLevel] }) {
                const BOOL bKnown = pList == &sprite.m_knownSpellsMage[nLevel];
                POSITION pos = pList->GetHeadPosition();
                while (pos != nullptr) {
                    const void* pEntry = pList->GetNext(pos);
                    if (bKnown) {
                        std::printf("known %d mage %d %s\n", static_cast<int>(n), static_cast<int>(nLevel + 1),
                            Terminated(static_cast<const CCreatureFileKnownSpell*>(pEntry)->m_knownSpellId).c_str());
                    } else {
                        const auto* pSpell = static_cast<const CCreatureFileMemorizedSpell*>(pEntry);
                        std::printf("memorized %d mage %d %s %s\n", static_cast<int>(n), static_cast<int>(nLevel + 1),
                            Terminated(pSpell->m_spellId).c_str(),
                            (pSpell->m_flags & CCreatureFileMemorizedSpell::FLAG_MEMORIZED) != 0 ? "available" : "cast");
                    }
                }
            }
        }
        // ---- spell books ----
        // The priest spells the member has memorised, by level (1-7), ready or cast, and the
        // contingencies and sequences its effects keep.
        for (INT nLevel = 0; nLevel < CGameSprite::PRIEST_LEVELS; nLevel++) {
            POSITION pos = sprite.m_memorizedSpellsPriest[nLevel].GetHeadPosition();
            while (pos != nullptr) {
                const auto* pSpell
                    = static_cast<const CCreatureFileMemorizedSpell*>(sprite.m_memorizedSpellsPriest[nLevel].GetNext(pos));
                std::printf("memorized %d priest %d %s %s\n", static_cast<int>(n), static_cast<int>(nLevel + 1),
                    Terminated(pSpell->m_spellId).c_str(),
                    (pSpell->m_flags & CCreatureFileMemorizedSpell::FLAG_MEMORIZED) != 0 ? "available" : "cast");
            }
        }
        for (CGameEffectList* pList : { &sprite.GetEquipedEffectList(), &sprite.GetTimedEffectList() }) {
            POSITION pos = pList->GetHeadPosition();
            while (pos != nullptr) {
                const auto* pEffect = static_cast<const CGameEffect*>(pList->GetNext(pos));
                if (pEffect == nullptr || (pEffect->m_effectId != 232 && pEffect->m_effectId != 256)) {
                    continue;
                }
                auto name = [](const CResRef& cRes) {
                    const std::string sName = Terminated(cRes);
                    return sName.empty() ? std::string("-") : sName;
                };
                std::printf("contingency %d effect %u condition %ld target %ld spells %s %s %s\n", static_cast<int>(n),
                    static_cast<unsigned>(pEffect->m_effectId), static_cast<long>(pEffect->m_param2),
                    static_cast<long>(pEffect->m_param1), name(pEffect->m_resource).c_str(),
                    name(pEffect->m_resource2).c_str(), name(pEffect->m_resource3).c_str());
            }
        }
        // ---- end spell books ----
        // The member's filled quick-spell slots and the spell it has cast most (none: "-").
        for (INT k = 0; k < CGameSprite::NUM_QUICK_SPELLS; k++) {
            const CButtonData& quick = sprite.m_quickSpells[k];
            if (quick.m_abilityId.m_kind == CAbilityId::KIND_NONE) {
                continue;
            }
            std::printf("quickspell %d %d %s count %u\n", static_cast<int>(n), static_cast<int>(k),
                Terminated(quick.m_abilityId.m_spellResRef).c_str(), static_cast<unsigned>(quick.m_count));
        }
        // The filled quick-weapon and quick-item buttons: the equipment slot and ability each uses.
        for (INT k = 0; k < CGameSprite::NUM_QUICK_WEAPONS + CGameSprite::NUM_QUICK_ITEMS; k++) {
            const BOOL bWeapon = k < CGameSprite::NUM_QUICK_WEAPONS;
            const INT nButton = bWeapon ? k : k - CGameSprite::NUM_QUICK_WEAPONS;
            const CButtonData& quick = bWeapon ? sprite.m_quickWeapons[nButton] : sprite.m_quickItems[nButton];
            if (quick.m_abilityId.m_kind == CAbilityId::KIND_NONE) {
                continue;
            }
            std::printf("%s %d %d slot %d ability %d\n", bWeapon ? "quickweapon" : "quickitem", static_cast<int>(n),
                static_cast<int>(nButton), static_cast<int>(quick.m_abilityId.m_slot),
                static_cast<int>(quick.m_abilityId.m_ability));
        }
        CResRef favourite;
        sprite.GetCharacterStats()->GetFavouriteSpell(&favourite);
        const std::string sFavourite = Terminated(favourite);
        std::printf("favourite %d spell %s\n", static_cast<int>(n), sFavourite.empty() ? "-" : sFavourite.c_str());
    });
    std::printf("time %u\n", static_cast<unsigned>(game.m_worldTime.m_gameTime.load()));
    // The record's weather word and what the weather reads from it (type 0 none, 1 rain, 2 snow;
    // stage 0, 4, 8 or 12; rising).
    if (aGame.size() >= CGameSaveHeader::RECORD_SIZE) {
        CGameSaveHeader header;
        header.Read(aGame.data());
        CWeather weather;
        weather.SetFromWord(header.m_weatherState);
        std::printf("weather 0x%04X type %u stage %u rising %u\n", static_cast<unsigned>(header.m_weatherState),
            static_cast<unsigned>(weather.m_nType), static_cast<unsigned>(weather.m_nStage),
            static_cast<unsigned>(weather.m_bRising));
    }
    const SHORT nReputation = static_cast<SHORT>(game.m_nReputation / 10);
    std::printf("reputation %d\n", static_cast<int>(nReputation));
    PrintPotionPrice(game, nReputation);
    PrintWorldMap(save);
    GameRecordSupport::ClearGame(game);
    return 0;
}
