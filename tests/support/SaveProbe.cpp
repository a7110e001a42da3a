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
//   time 31680
//   reputation 12
//   price DMSTORE DMPOTN 28
//   worldmap DMAR01 flags 13
//   worldmap DMAR02 flags 5
//
// (slot lines: member, equipment slot 0 to 38, item resource, first usage count; time: the game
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
// characters folder and builds its creature; one line
//
//   character version 0x20 name "Ada" script DMRECRUIT
//
// (the file's version byte, the creature's shown name and script name). Exit code 1 when the
// import refuses the file.
//
//   SaveProbe --area SAVEFOLDER AREA
// Area mode: the save's archive is unpacked into a folder of its own (the save folder stays as it
// is), the area's record AREA.ARE from it is built by the game's area reader, then one line per
// door, region and container of the area, and one per party member standing in it:
//
//   door DMDoor1 open 1
//   region DMTrap1 type 0 trapped 0 flags 0x8
//   container DMChest1 type 2 at 556 500 items DMPOTN
//   container - type 4 at 420 380 items DMWAND
//   member 0 at 424 386
//
// (a container's items in slot order, "-" for a blank slot; a pile has no name: "-"). Exit code 1
// when the save has no such area or the game refused the game record or the area record.
#include "CDimm.h"
#include "CGameArea.h"
#include "CGameContainer.h"
#include "CGameDoor.h"
#include "CGameObjectArray.h"
#include "CGameTrigger.h"
#include "CGameSprite.h"
#include "CGameSpriteEquipment.h"
#include "CItem.h"
#include "CStore.h"
#include "CWorldMap.h"
#include "COmnGame.h"
#include "CTavrelTessel.h"
#include "GameRecordSupport.h"

#include <cstdio>
#include <cstdlib>
#include <strings.h>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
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

// The area's objects (see the top), read from the area built from the record.
void PrintAreaObjects(COmnGame& game, CGameArea& area)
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
            }
            objects.ReleaseShare(id, CGameObjectArray::THREAD_ASYNCH, INFINITE);
        }
    }
}

// Area mode (see the top). The game object holds the save's game record already.
int ProbeArea(COmnGame& game, const std::filesystem::path& save, const char* szArea)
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
    PrintAreaObjects(game, *pArea);
    ForEachMember(game, [szArea](INT n, CGameSprite& sprite) {
        if (CResRef(sprite.GetCurrentAreaName()) == CResRef(szArea)) {
            std::printf("member %d at %ld %ld\n", static_cast<int>(n), static_cast<long>(sprite.m_pos.x),
                static_cast<long>(sprite.m_pos.y));
        }
    });
    pArea.reset();
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc == 4 && std::string(argv[1]) == "--character") {
        return ProbeCharacter(argv[2], argv[3]);
    }
    const BOOL bArea = argc == 4 && std::string(argv[1]) == "--area";
    if (argc != 2 && !bArea) {
        std::fprintf(stderr,
            "usage: SaveProbe SAVEFOLDER | SaveProbe --character GAMEFOLDER NAME | SaveProbe --area SAVEFOLDER AREA\n");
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
        const int nResult = ProbeArea(game, save, argv[3]);
        GameRecordSupport::ClearGame(game);
        return nResult;
    }
    std::printf("area %s\n", Terminated(game.m_gameSave.m_saveStateArea).c_str());
    std::printf("gold %u\n", static_cast<unsigned>(game.m_gameSave.m_nPartyGold));
    std::printf("party %d\n", static_cast<int>(game.m_nCharacters));
    ForEachMember(game, [](INT n, CGameSprite& sprite) {
        std::printf("member %d name \"%s\" script %s\n", static_cast<int>(n),
            static_cast<const char*>(sprite.GetName()), static_cast<const char*>(sprite.GetScriptName()));
        for (INT nSlot = 0; nSlot < CGameSpriteEquipment::NUM_SLOTS; nSlot++) {
            CItem* pItem = sprite.m_equipment.m_items[nSlot];
            if (pItem == nullptr || nSlot == CGameSpriteEquipment::SLOT_FIST) {
                continue;
            }
            std::printf("slot %d %d %s %u\n", static_cast<int>(n), static_cast<int>(nSlot),
                Terminated(pItem->GetResRef()).c_str(), static_cast<unsigned>(pItem->GetUsageCount(0)));
        }
    });
    std::printf("time %u\n", static_cast<unsigned>(game.m_worldTime.m_gameTime.load()));
    const SHORT nReputation = static_cast<SHORT>(game.m_nReputation / 10);
    std::printf("reputation %d\n", static_cast<int>(nReputation));
    PrintPotionPrice(game, nReputation);
    PrintWorldMap(save);
    GameRecordSupport::ClearGame(game);
    return 0;
}
