// Fuzzes the load of a saved game: the input becomes a save folder, which COmnGame::LoadGame reads
// (without a progress screen) on a thread of its own, as the game loop does. The bytes are
//   [0]       flags: 1 no TAVREL.GAM, 2 no world map, 4 no TAVREL.SAV, 8 the map named
//             WORLDM25.WMP instead of WORLDMAP.WMP
//   [1..4]    n: the length of TAVREL.GAM (little-endian)
//   [5..8]    m: the length of the world map
//   [9..]     n bytes of TAVREL.GAM, m bytes of the world map, and the rest is TAVREL.SAV.
// Inputs whose lengths exceed the bytes present are not run.
//
// Checked on every input: nothing crashes, hangs, leaks, reads or writes out of bounds or
// overflows (AddressSanitizer, UndefinedBehaviorSanitizer); a refused load leaves no game and
// empty temporary folders; an accepted one is taken down again (DestroyGame) before the next.
//
// When the first argument is a corpus folder, LLVMFuzzerInitialize adds seeds: the demo's
// starting game (its game record, world map and first area from the demo recipes), a game with a
// party and global creatures, the save the game itself writes of that game (SaveGame), a phase-5
// game that reads WORLDM25, and damaged archives.
#include <sys/stat.h>

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

#include "CGameRecordWriter.h"
#include "COmnGame.h"
#include "CRecordRecipe.h"
#include "CSaveArchiveWriter.h"
#include "CTavrelTessel.h"
#include "FuzzRuleSet.h"
#include "FuzzSeeds.h"
#include "stream/CWriteStream.h"
#include "win32/TestHooks.h"

namespace fs = std::filesystem;

namespace {

constexpr size_t HEADER = 9;
constexpr BYTE NO_GAME = 1;
constexpr BYTE NO_MAP = 2;
constexpr BYTE NO_ARCHIVE = 4;
constexpr BYTE MAP_25 = 8;
const char* const SAVE_NAME = "000000001-Quick-Save";

using Bytes = std::vector<BYTE>;

// The data set, the game object and its folders (the save root, temp and tempsave below the set's
// folder), made once.
struct SScene {
    CFuzzRuleSet set { {}, {} };
    std::string sSaveFolder;
    std::string sTemp;
    COmnGame* pGame = nullptr;
};

SScene& Scene()
{
    static SScene* s_pScene = nullptr;
    if (s_pScene == nullptr) {
        s_pScene = new SScene();
        const std::string sRoot = s_pScene->set.Folder();
        for (const char* szSub : { "/temp", "/tempsave", "/save", "/mpsave", "/arenas" }) {
            FuzzCheck(mkdir((sRoot + szSub).c_str(), 0700) == 0);
        }
        s_pScene->sSaveFolder = sRoot + "/save/" + SAVE_NAME;
        s_pScene->sTemp = sRoot + "/temp";
        COmnGame* pGame = new COmnGame();
        g_pTavrelTessel->m_pObjectGame = pGame;
        pGame->m_sTempDir = (sRoot + "/temp/").c_str();
        pGame->m_sTempSaveDir = (sRoot + "/tempsave/").c_str();
        pGame->m_sSaveDir = (sRoot + "/save/").c_str();
        pGame->m_sMPSaveDir = (sRoot + "/mpsave/").c_str();
        pGame->m_sArenasDir = (sRoot + "/arenas/").c_str();
        s_pScene->pGame = pGame;
    }
    return *s_pScene;
}

void WriteHost(const std::string& sPath, const BYTE* pData, size_t nSize)
{
    FILE* pFile = fopen(sPath.c_str(), "wb");
    FuzzCheck(pFile != nullptr);
    FuzzCheck(nSize == 0 || fwrite(pData, 1, nSize, pFile) == nSize);
    FuzzCheck(fclose(pFile) == 0);
}

// The save folder holds exactly the given files.
void WriteSave(const std::vector<std::pair<std::string, Bytes>>& aFiles)
{
    const SScene& scene = Scene();
    std::error_code ec;
    fs::remove_all(scene.sSaveFolder, ec);
    FuzzCheck(mkdir(scene.sSaveFolder.c_str(), 0700) == 0);
    for (const auto& file : aFiles) {
        WriteHost(scene.sSaveFolder + "/" + file.first, file.second.data(), file.second.size());
    }
}

// Runs the load (and, when it is accepted, the game's teardown) off the main thread.
BOOL Load()
{
    COmnGame& game = *Scene().pGame;
    game.m_sSaveGame = SAVE_NAME;
    BOOL bLoaded = FALSE;
    std::thread t([&] {
        bLoaded = game.LoadGame(FALSE, FALSE);
        if (!bLoaded) {
            // A refused load leaves no game and empty temporary folders.
            FuzzCheck(!game.m_bGameLoaded);
            FuzzCheck(fs::is_empty(Scene().sTemp));
        }
    });
    t.join();
    return bLoaded;
}

void TakeDown()
{
    COmnGame& game = *Scene().pGame;
    std::thread t([&] {
        if (game.m_bGameLoaded) {
            game.DestroyGame(FALSE, FALSE);
        }
    });
    t.join();
}

// ---- seeds ----------------------------------------------------------------------------------

Bytes Recipe(const std::string& sRelative, WORD nType)
{
    std::ifstream in(std::string(TAVREL_SOURCE_DIR) + "/data/demo/" + sRelative, std::ios::binary);
    const Bytes aRecipe((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    Bytes aOut;
    std::string sError;
    if (!CRecordRecipe::Make(nType, aRecipe, aOut, sError)) {
        fprintf(stderr, "fuzz_LoadGame: %s: %s\n", sRelative.c_str(), sError.c_str());
        FuzzCheck(false);
    }
    return aOut;
}

Bytes Archive(const std::vector<std::pair<std::string, Bytes>>& aFiles)
{
    CSaveArchiveWriter writer;
    std::string sError;
    for (const auto& file : aFiles) {
        FuzzCheck(writer.AddFile(file.first, file.second.data(), static_cast<DWORD>(file.second.size()), sError));
    }
    CWriteStream out;
    FuzzCheck(writer.Write(out, sError));
    return Bytes(out.Data(), out.Data() + out.Size());
}

Bytes Input(BYTE nFlags, const Bytes& aGame, const Bytes& aMap, const Bytes& aArchive)
{
    Bytes a { nFlags };
    for (DWORD v : { static_cast<DWORD>(aGame.size()), static_cast<DWORD>(aMap.size()) }) {
        for (int i = 0; i < 4; i++) {
            a.push_back(static_cast<BYTE>(v >> (8 * i)));
        }
    }
    a.insert(a.end(), aGame.begin(), aGame.end());
    a.insert(a.end(), aMap.begin(), aMap.end());
    a.insert(a.end(), aArchive.begin(), aArchive.end());
    return a;
}

Bytes Record(const CGameRecordWriter::SGame& game)
{
    Bytes a;
    std::string sError;
    FuzzCheck(CGameRecordWriter::WriteToBuffer(game, a, sError));
    return a;
}

// Reads every regular file of the save folder the game wrote.
std::vector<std::pair<std::string, Bytes>> ReadSave()
{
    std::vector<std::pair<std::string, Bytes>> aFiles;
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator(Scene().sSaveFolder, ec)) {
        if (entry.is_regular_file()) {
            std::ifstream in(entry.path(), std::ios::binary);
            aFiles.emplace_back(entry.path().filename().string(),
                Bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>()));
        }
    }
    return aFiles;
}

void AddSeeds(const std::string& sCorpus)
{
    const Bytes aStart = Recipe("records/tavrel.json", 1013);
    const Bytes aMap = Recipe("records/worldmap.json", 1015);
    const Bytes aArea = Recipe("areas/dmar01.json", 1010);
    const Bytes aHero = Recipe("creatures/dmhero.json", 1009);
    const Bytes aMage = Recipe("creatures/dmmage.json", 1009);
    const Bytes aArchive = Archive({ { "DMAR01.ARE", aArea } });
    WriteFuzzSeed(sCorpus, "demo-start", Input(0, aStart, aMap, aArchive));

    // A game under way: two party members and two global creatures embedded, one global creature
    // named by its resource (in the archive), variables, a journal and party locations.
    CGameRecordWriter::SGame game;
    game.sVersion = "V2.0";
    game.nGamePhase = 4;
    game.nWorldTimeSeconds = 5000;
    game.nPartyGold = 120;
    for (int i = 0; i < 2; i++) {
        CGameRecordWriter::SPartyMember m;
        m.sResRef = i == 0 ? "*MHERO" : "*MMAGE";
        m.nFirstChar = 'D';
        m.nPartyPosition = static_cast<WORD>(i);
        // In no area, as the game writes a member without one (flag 0x8000 with "NO_AREA").
        m.nFlags = 0x8000;
        m.sArea = "NO_AREA";
        m.aCreature = i == 0 ? aHero : aMage;
        game.aParty.push_back(m);
    }
    CGameRecordWriter::SPartyMember global;
    global.sResRef = "*MNPC";
    global.aCreature = aHero;
    CGameRecordWriter::SPartyMember named;
    named.sResRef = "DMCOMP";
    game.aGlobalCreatures = { global, named };
    game.aGlobals.resize(2);
    game.aGlobals[0].sName = "DMSTARTED";
    game.aGlobals[0].nValue = 1;
    game.aGlobals[1].sName = "DMBELLRUNG";
    game.aJournal = { { 1, 2, 0, 3, 4, 0 } };
    game.aPartyLocations = { { "DMAR01", 1, 2 } };
    const Bytes aParty = Record(game);
    const Bytes aPartyArchive = Archive({ { "DMAR01.ARE", aArea }, { "DMCOMP.CRE", aMage } });
    const Bytes aPartyInput = Input(0, aParty, aMap, aPartyArchive);
    WriteFuzzSeed(sCorpus, "party", aPartyInput);

    // The same game loaded and saved by the game itself.
    WriteSave({ { "TAVREL.GAM", aParty }, { "WORLDMAP.WMP", aMap }, { "TAVREL.SAV", aPartyArchive } });
    if (Load()) {
        COmnGame& game_ = *Scene().pGame;
        BOOL bSaved = FALSE;
        // No main thread draws here: this thread's sleeps take a requested frame as drawn.
        std::thread t([&] {
            PlHookSleep(TRUE, [](DWORD) {
                g_pTessel->m_bFrameRequested = FALSE;
                g_pTessel->m_bRendering = FALSE;
            });
            bSaved = game_.SaveGame(FALSE, FALSE, FALSE);
            PlHookSleep(FALSE);
        });
        t.join();
        TakeDown();
        Bytes aGame;
        Bytes aWorld;
        Bytes aSaved;
        for (const auto& file : ReadSave()) {
            if (file.first == "TAVREL.GAM") {
                aGame = file.second;
            } else if (file.first == "WORLDMAP.WMP") {
                aWorld = file.second;
            } else if (file.first == "TAVREL.SAV") {
                aSaved = file.second;
            }
        }
        if (bSaved && !aGame.empty()) {
            WriteFuzzSeed(sCorpus, "game-saved", Input(0, aGame, aWorld, aSaved));
        } else {
            fprintf(stderr, "fuzz_LoadGame: the game's own save of the party seed failed\n");
        }
    } else {
        fprintf(stderr, "fuzz_LoadGame: the party seed was refused\n");
    }

    game.nGamePhase = 5;
    WriteFuzzSeed(sCorpus, "phase5", Input(MAP_25, Record(game), aMap, aPartyArchive));
    // Archives cut short and without their signature, and a folder without its archive.
    Bytes aCut(aPartyArchive.begin(), aPartyArchive.begin() + static_cast<std::ptrdiff_t>(aPartyArchive.size() / 2));
    WriteFuzzSeed(sCorpus, "archive-cut", Input(0, aParty, aMap, aCut));
    Bytes aUnsigned = aPartyArchive;
    aUnsigned[0] = 'X';
    WriteFuzzSeed(sCorpus, "archive-unsigned", Input(0, aParty, aMap, aUnsigned));
    WriteFuzzSeed(sCorpus, "no-archive", Input(NO_ARCHIVE, aStart, aMap, {}));
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int* pArgc, char*** pArgv)
{
    Scene();
    AddSeeds(FuzzCorpusFolder(*pArgc, *pArgv));
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pData, size_t nSize)
{
    if (nSize < HEADER || nSize > (1 << 20)) {
        return 0;
    }
    const BYTE nFlags = pData[0];
    const uint64_t nGame = pData[1] | pData[2] << 8 | pData[3] << 16 | static_cast<uint64_t>(pData[4]) << 24;
    const uint64_t nMap = pData[5] | pData[6] << 8 | pData[7] << 16 | static_cast<uint64_t>(pData[8]) << 24;
    if (nGame + nMap > nSize - HEADER) {
        return 0;
    }
    const BYTE* pGame = pData + HEADER;
    const BYTE* pMap = pGame + nGame;
    const BYTE* pArchive = pMap + nMap;
    std::vector<std::pair<std::string, Bytes>> aFiles;
    if ((nFlags & NO_GAME) == 0) {
        aFiles.emplace_back("TAVREL.GAM", Bytes(pGame, pMap));
    }
    if ((nFlags & NO_MAP) == 0) {
        aFiles.emplace_back((nFlags & MAP_25) != 0 ? "WORLDM25.WMP" : "WORLDMAP.WMP", Bytes(pMap, pArchive));
    }
    if ((nFlags & NO_ARCHIVE) == 0) {
        aFiles.emplace_back("TAVREL.SAV", Bytes(pArchive, pData + nSize));
    }
    WriteSave(aFiles);
    if (Load()) {
        TakeDown();
    }
    return 0;
}
