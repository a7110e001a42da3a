// The game's save, load and game record, each beside a reference in the same run. The ratios are
// printed at the end.
//
//   BM_SaveGame/{demo,full}          COmnGame::SaveGame (no progress screen, no pictures) replacing
//                                    the existing save of the same game
//   BM_SaveGameFilesLowerBound/{...} the same files with the same sizes written (write + fsync)
//                                    into a new folder, the folder fsync'd and renamed into place,
//                                    plus compress2 at level 1 of every archived file
//   BM_LoadGame/{demo,full}          COmnGame::LoadGame of that save (the game it replaces is taken
//                                    down outside the timing)
//   BM_LoadGameFilesLowerBound/{...} every file of the save folder read, every archive entry
//                                    uncompressed, the results written into a new folder
//   BM_GameMarshal                   COmnGame::Marshal of the full game's record
//   BM_GameMarshalMemcpyLowerBound   memcpy of a record of the same size
//   BM_GameUnmarshal                 COmnGame::Unmarshal of that record into a fresh game (which
//                                    builds its 26 creatures and loads its master area)
//   BM_GameUnmarshalPlainLowerBound  the same bytes read field by field into plain structs
//   BM_SessionTick/6, BM_SessionTickReference/6  one host tick of a six-player session (below)
//
// The demo game is the demo's starting record with its world map and one area loaded; the full
// game has 6 party members, 20 global creatures and 12 areas in memory. Both live in one session
// fixture (a game folder with 12 areas); this program's thread plays the game loop, and the
// frames the save waits for are taken as drawn at once.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <zlib.h>

#include <cstdio>
#include <cstring>
#include <deque>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "BenchRatios.h"
#include "CGameRecordWriter.h"
#include "CGameRemoteObjectArray.h"
#include "CMessage.h"
#include "CMessageHandler.h"
#include "CMultiplayerSettings.h"
#include "COmnGame.h"
#include "CRecordRecipe.h"
#include "CSaveArchiveWriter.h"
#include "CSessionNetworkDouble.h"
#include "CTavrelMessage.h"
#include "CTavrelTessel.h"
#include "GameRecordSupport.h"
#include "SessionFixture.h"
#include "TisBuilder.h"
#include "stream/CReadStream.h"
#include "stream/CWriteStream.h"

namespace fs = std::filesystem;

namespace {

using Bytes = std::vector<BYTE>;
constexpr int AREAS = 12;
constexpr int MEMBERS = 6;
constexpr int GLOBALS = 20;
const char* const SAVE_NAMES[2] = { "000000006-Demo", "000000007-Full" };

Bytes Recipe(const std::string& sRelative, WORD nType, std::string& sError)
{
    std::ifstream in(std::string(TAVREL_DEMO_DATA) + "/" + sRelative, std::ios::binary);
    const Bytes aRecipe((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    Bytes aOut;
    if (!CRecordRecipe::Make(nType, aRecipe, aOut, sError)) {
        sError = sRelative + ": " + sError;
    }
    return aOut;
}

std::string AreaName(int n)
{
    char sz[9];
    snprintf(sz, sizeof(sz), "DMAR%02d", n + 1);
    return sz;
}

void WriteHost(const std::string& sPath, const Bytes& a)
{
    std::ofstream out(sPath, std::ios::binary);
    out.write(reinterpret_cast<const char*>(a.data()), static_cast<std::streamsize>(a.size()));
}

Bytes ReadHost(const std::string& sPath)
{
    std::ifstream in(sPath, std::ios::binary);
    return Bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// One entry of a save archive.
struct SEntry {
    std::string sName;
    Bytes aData; // uncompressed
    Bytes aStream; // compressed, as stored
};

// The entries of a "SAV V1.0" archive (empty on any fault).
std::vector<SEntry> ReadArchive(const Bytes& a)
{
    std::vector<SEntry> aEntries;
    size_t n = 8;
    auto u32 = [&](size_t at) {
        return DWORD(a[at]) | DWORD(a[at + 1]) << 8 | DWORD(a[at + 2]) << 16 | DWORD(a[at + 3]) << 24;
    };
    if (a.size() < 8 || memcmp(a.data(), "SAV V1.0", 8) != 0) {
        return aEntries;
    }
    while (n + 4 <= a.size()) {
        const DWORD nName = u32(n);
        if (nName == 0 || n + 4 + nName + 8 > a.size()) {
            return {};
        }
        SEntry e;
        e.sName.assign(reinterpret_cast<const char*>(&a[n + 4]), nName - 1);
        n += 4 + nName;
        const DWORD nData = u32(n);
        const DWORD nStream = u32(n + 4);
        n += 8;
        if (n + nStream > a.size()) {
            return {};
        }
        e.aStream.assign(a.begin() + static_cast<std::ptrdiff_t>(n), a.begin() + static_cast<std::ptrdiff_t>(n + nStream));
        e.aData.resize(nData);
        uLongf nOut = nData;
        if (uncompress(e.aData.data(), &nOut, e.aStream.data(), nStream) != Z_OK || nOut != nData) {
            return {};
        }
        n += nStream;
        aEntries.push_back(std::move(e));
    }
    return aEntries;
}

// The session fixture with its two saves, made once.
struct SScene {
    std::unique_ptr<SessionFixture> pFx;
    COmnGame* pGame = nullptr;
    std::string sError;
    Bytes aFullRecord; // the full game's record as Marshal writes it

    std::string SaveFolder(int nKind) const { return pFx->Path(std::string("save/") + SAVE_NAMES[nKind]); }

    // Loads save nKind into the game (taking down the game before) and the areas of that kind.
    BOOL Load(int nKind)
    {
        if (pGame->m_bGameLoaded) {
            pGame->DestroyGame(FALSE, FALSE);
        }
        pGame->m_sSaveGame = SAVE_NAMES[nKind];
        if (!pGame->LoadGame(FALSE, FALSE)) {
            return FALSE;
        }
        const int nAreas = nKind == 0 ? 1 : AREAS;
        for (int n = 0; n < nAreas; n++) {
            if (pGame->LoadArea(AreaName(n).c_str()) == nullptr) {
                return FALSE;
            }
        }
        return TRUE;
    }
};

SScene& Scene()
{
    static SScene* s_pScene = nullptr;
    if (s_pScene != nullptr) {
        return *s_pScene;
    }
    s_pScene = new SScene();
    SScene& s = *s_pScene;
    s.pFx = std::make_unique<SessionFixture>(AreaName(0));
    SessionFixture& fx = *s.pFx;
    // Areas 2 to 12 beside the fixture's first, each with its tile map, the tile set the map
    // names (one tile) and bitmaps.
    constexpr WORD TILES_X = 20;
    constexpr WORD TILES_Y = 15;
    TisBuilder tis;
    tis.Add(TisBuilder::Seeded(1));
    for (int n = 1; n < AREAS; n++) {
        const std::string sName = AreaName(n);
        fx.Set().Record(sName, "ARE", AreaRecordBuilder(sName).Build());
        fx.Set().Record(sName, "WED", CAreaFixture::Wed(TILES_X, TILES_Y, sName));
        fx.Set().Record(sName, "TIS", tis.File());
        fx.Set().Record(sName + "LM", "BMP", CAreaFixture::FlatBitmap(TILES_X * 2, TILES_Y * 2, 0xA0));
        fx.Set().Record(sName + "LN", "BMP", CAreaFixture::FlatBitmap(TILES_X * 2, TILES_Y * 2, 0x40));
        fx.Set().Record(sName + "HT", "BMP", CAreaFixture::FlatBitmap(TILES_X * 4, TILES_Y * 16 / 3, 0x80));
        fx.Set().Record(sName + "SR", "BMP", CAreaFixture::FlatBitmap(TILES_X * 4, TILES_Y * 16 / 3, 1));
    }
    s.pGame = &fx.Build();
    fx.ServeFrames(TRUE);
    // This thread plays the game loop.
    g_pTessel->m_nMainThreadId = 0;
    for (const char* szFolder : { "temp", "tempsave", "save", "mpsave", "arenas", "ref" }) {
        fs::create_directories(fx.Path(szFolder));
    }

    // The demo: its starting record and world map.
    const Bytes aMap = Recipe("records/worldmap.json", 1015, s.sError);
    const Bytes aStart = Recipe("records/tavrel.json", 1013, s.sError);
    if (!s.sError.empty()) {
        return s;
    }
    CSaveArchiveWriter empty;
    CWriteStream emptyOut;
    std::string sError;
    empty.Write(emptyOut, sError);
    const Bytes aEmpty(emptyOut.Data(), emptyOut.Data() + emptyOut.Size());
    fs::create_directories(s.SaveFolder(0));
    WriteHost(s.SaveFolder(0) + "/TAVREL.GAM", aStart);
    WriteHost(s.SaveFolder(0) + "/WORLDMAP.WMP", aMap);
    WriteHost(s.SaveFolder(0) + "/TAVREL.SAV", aEmpty);

    // The full game: 6 party members and 20 global creatures in the first area, its master area.
    CGameRecordWriter::SGame game;
    game.sVersion = "V2.0";
    game.nGamePhase = 4;
    game.nWorldTimeSeconds = 90000;
    game.sMasterArea = AreaName(0);
    for (int i = 0; i < MEMBERS + GLOBALS; i++) {
        CGameRecordWriter::SPartyMember m;
        m.sResRef = "*M" + std::to_string(i);
        m.nFirstChar = 'D';
        m.sArea = AreaName(0);
        m.nX = static_cast<WORD>(100 + 20 * i);
        m.nY = 200;
        m.aCreature = GameRecordSupport::CreatureBytes(GameRecordSupport::Creature("DMC" + std::to_string(i), 1000 + i));
        if (i < MEMBERS) {
            m.nPartyPosition = static_cast<WORD>(i);
            game.aParty.push_back(m);
        } else {
            game.aGlobalCreatures.push_back(m);
        }
    }
    for (int i = 0; i < 200; i++) {
        CGameRecordWriter::SVariable v;
        v.sName = "DMVAR" + std::to_string(i);
        v.nValue = i;
        game.aGlobals.push_back(v);
    }
    Bytes aFull;
    if (!CGameRecordWriter::WriteToBuffer(game, aFull, s.sError)) {
        return s;
    }
    fs::create_directories(s.SaveFolder(1));
    WriteHost(s.SaveFolder(1) + "/TAVREL.GAM", aFull);
    WriteHost(s.SaveFolder(1) + "/WORLDMAP.WMP", aMap);
    WriteHost(s.SaveFolder(1) + "/TAVREL.SAV", aEmpty);

    // Each game loaded and saved once by the game itself: the saves the benchmarks replace.
    for (int nKind = 0; nKind < 2; nKind++) {
        if (!s.Load(nKind)) {
            s.sError = std::string(SAVE_NAMES[nKind]) + ": the first load failed";
            return s;
        }
        if (!s.pGame->SaveGame(FALSE, FALSE, FALSE)) {
            s.sError = std::string(SAVE_NAMES[nKind]) + ": the first save failed";
            return s;
        }
    }
    s.aFullRecord = GameRecordSupport::Marshal(*s.pGame);
    return s;
}

// ---- save -----------------------------------------------------------------------------------

void BM_SaveGame(benchmark::State& state, int nKind)
{
    SScene& s = Scene();
    if (!s.sError.empty() || !s.Load(nKind)) {
        state.SkipWithError(s.sError.empty() ? "load failed" : s.sError.c_str());
        return;
    }
    for (auto _ : state) {
        if (!s.pGame->SaveGame(FALSE, FALSE, FALSE)) {
            state.SkipWithError("SaveGame failed");
            break;
        }
    }
}
BENCHMARK_CAPTURE(BM_SaveGame, demo, 0)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_SaveGame, full, 1)->Unit(benchmark::kMillisecond);

BOOL WriteSynced(int fdFolder, const std::string& sName, const Bytes& a)
{
    const int fd = openat(fdFolder, sName.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) {
        return FALSE;
    }
    const BOOL bOk = write(fd, a.data(), a.size()) == static_cast<ssize_t>(a.size()) && fsync(fd) == 0;
    return close(fd) == 0 && bOk;
}

void BM_SaveGameFilesLowerBound(benchmark::State& state, int nKind)
{
    SScene& s = Scene();
    if (!s.sError.empty()) {
        state.SkipWithError(s.sError.c_str());
        return;
    }
    // The files of the game's save and the files its archive holds.
    std::vector<std::pair<std::string, Bytes>> aFiles;
    for (const auto& entry : fs::directory_iterator(s.SaveFolder(nKind))) {
        aFiles.emplace_back(entry.path().filename().string(), ReadHost(entry.path().string()));
    }
    std::vector<SEntry> aArchived;
    for (const auto& file : aFiles) {
        if (file.first == "TAVREL.SAV") {
            aArchived = ReadArchive(file.second);
        }
    }
    const std::string sRoot = s.pFx->Path("ref");
    const int fdRoot = open(sRoot.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    std::vector<Bytes> aStreams(aArchived.size());
    int nRun = 0;
    for (auto _ : state) {
        for (size_t i = 0; i < aArchived.size(); i++) {
            const Bytes& a = aArchived[i].aData;
            aStreams[i].resize(compressBound(a.size()));
            uLongf nOut = aStreams[i].size();
            compress2(aStreams[i].data(), &nOut, a.data(), a.size(), 1);
            aStreams[i].resize(nOut);
        }
        const std::string sNew = "save.new" + std::to_string(nRun);
        const std::string sFinal = "save" + std::to_string(nRun++);
        mkdirat(fdRoot, sNew.c_str(), 0755);
        const int fdNew = openat(fdRoot, sNew.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        for (const auto& file : aFiles) {
            WriteSynced(fdNew, file.first, file.second);
        }
        fsync(fdNew);
        close(fdNew);
        renameat(fdRoot, sNew.c_str(), fdRoot, sFinal.c_str());
        benchmark::DoNotOptimize(aStreams.data());
    }
    close(fdRoot);
    std::error_code ec;
    fs::remove_all(sRoot, ec);
    fs::create_directories(sRoot, ec);
}
BENCHMARK_CAPTURE(BM_SaveGameFilesLowerBound, demo, 0)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_SaveGameFilesLowerBound, full, 1)->Unit(benchmark::kMillisecond);

// ---- load -----------------------------------------------------------------------------------

void BM_LoadGame(benchmark::State& state, int nKind)
{
    SScene& s = Scene();
    if (!s.sError.empty()) {
        state.SkipWithError(s.sError.c_str());
        return;
    }
    s.pGame->m_sSaveGame = SAVE_NAMES[nKind];
    for (auto _ : state) {
        state.PauseTiming();
        if (s.pGame->m_bGameLoaded) {
            s.pGame->DestroyGame(FALSE, FALSE);
        }
        state.ResumeTiming();
        if (!s.pGame->LoadGame(FALSE, FALSE)) {
            state.SkipWithError("LoadGame failed");
            break;
        }
    }
}
BENCHMARK_CAPTURE(BM_LoadGame, demo, 0)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_LoadGame, full, 1)->Unit(benchmark::kMillisecond);

void BM_LoadGameFilesLowerBound(benchmark::State& state, int nKind)
{
    SScene& s = Scene();
    if (!s.sError.empty()) {
        state.SkipWithError(s.sError.c_str());
        return;
    }
    const std::string sFolder = s.SaveFolder(nKind);
    const std::string sRoot = s.pFx->Path("ref");
    int nRun = 0;
    for (auto _ : state) {
        const std::string sOut = sRoot + "/load" + std::to_string(nRun++);
        mkdir(sOut.c_str(), 0755);
        for (const auto& entry : fs::directory_iterator(sFolder)) {
            const std::string sName = entry.path().filename().string();
            const Bytes a = ReadHost(entry.path().string());
            if (sName == "TAVREL.SAV") {
                for (const SEntry& e : ReadArchive(a)) {
                    WriteHost(sOut + "/" + e.sName, e.aData);
                }
            } else {
                WriteHost(sOut + "/" + sName, a);
            }
        }
        if (nRun % 64 == 0) {
            state.PauseTiming();
            std::error_code ec;
            fs::remove_all(sRoot, ec);
            fs::create_directories(sRoot, ec);
            state.ResumeTiming();
        }
    }
    std::error_code ec;
    fs::remove_all(sRoot, ec);
    fs::create_directories(sRoot, ec);
}
BENCHMARK_CAPTURE(BM_LoadGameFilesLowerBound, demo, 0)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_LoadGameFilesLowerBound, full, 1)->Unit(benchmark::kMillisecond);

// ---- game record ----------------------------------------------------------------------------

void BM_GameMarshal(benchmark::State& state)
{
    SScene& s = Scene();
    if (!s.sError.empty() || !s.Load(1)) {
        state.SkipWithError(s.sError.empty() ? "load failed" : s.sError.c_str());
        return;
    }
    for (auto _ : state) {
        BYTE* p = nullptr;
        DWORD n = 0;
        s.pGame->Marshal(&p, &n, FALSE);
        benchmark::DoNotOptimize(p);
        delete[] p;
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(s.aFullRecord.size()));
}
BENCHMARK(BM_GameMarshal)->Unit(benchmark::kMicrosecond);

void BM_GameMarshalMemcpyLowerBound(benchmark::State& state)
{
    SScene& s = Scene();
    const Bytes& a = s.aFullRecord;
    for (auto _ : state) {
        BYTE* p = new BYTE[a.size()];
        memcpy(p, a.data(), a.size());
        benchmark::DoNotOptimize(p);
        delete[] p;
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(a.size()));
}
BENCHMARK(BM_GameMarshalMemcpyLowerBound)->Unit(benchmark::kMicrosecond);

void BM_GameUnmarshal(benchmark::State& state)
{
    SScene& s = Scene();
    if (!s.sError.empty()) {
        state.SkipWithError(s.sError.c_str());
        return;
    }
    const Bytes& a = s.aFullRecord;
    for (auto _ : state) {
        state.PauseTiming();
        if (s.pGame->m_bGameLoaded) {
            s.pGame->DestroyGame(FALSE, FALSE);
        }
        s.pGame->InitGame();
        state.ResumeTiming();
        if (!s.pGame->Unmarshal(a.data(), static_cast<LONG>(a.size()), FALSE)) {
            state.SkipWithError("Unmarshal failed");
            break;
        }
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(a.size()));
}
BENCHMARK(BM_GameUnmarshal)->Unit(benchmark::kMicrosecond);

// The plain reading: the header's fields, then every creature record's fields and its creature
// bytes copied, every variable's fields.
struct SPlainCreature {
    DWORD aFields[88];
    Bytes aCreature;
};
struct SPlainVariable {
    char szName[33];
    DWORD aFields[13];
};

void BM_GameUnmarshalPlainLowerBound(benchmark::State& state)
{
    SScene& s = Scene();
    const Bytes& a = s.aFullRecord;
    if (a.size() < CGameRecordWriter::HEADER_SIZE) {
        state.SkipWithError("no record");
        return;
    }
    for (auto _ : state) {
        CReadStream in(a.data(), static_cast<DWORD>(a.size()));
        DWORD aHeader[CGameRecordWriter::HEADER_SIZE / 4];
        for (DWORD& v : aHeader) {
            v = in.ReadUint32LE();
        }
        std::vector<SPlainCreature> aCreatures;
        const std::pair<DWORD, DWORD> lists[2] = { { aHeader[0x20 / 4], aHeader[0x24 / 4] },
            { aHeader[0x30 / 4], aHeader[0x34 / 4] } };
        for (const auto& list : lists) {
            for (DWORD k = 0; k < list.second; k++) {
                SPlainCreature c;
                in.Seek(list.first + k * CGameRecordWriter::PARTY_RECORD_SIZE);
                for (DWORD& v : c.aFields) {
                    v = in.ReadUint32LE();
                }
                const DWORD nOffset = c.aFields[1];
                const DWORD nSize = c.aFields[2];
                if (nOffset < a.size() && nSize <= a.size() - nOffset) {
                    c.aCreature.assign(a.begin() + nOffset, a.begin() + nOffset + nSize);
                }
                aCreatures.push_back(std::move(c));
            }
        }
        std::vector<SPlainVariable> aVariables(aHeader[0x3C / 4]);
        in.Seek(aHeader[0x38 / 4]);
        for (SPlainVariable& v : aVariables) {
            in.ReadBytes(v.szName, 32);
            v.szName[32] = '\0';
            for (DWORD& f : v.aFields) {
                f = in.ReadUint32LE();
            }
        }
        benchmark::DoNotOptimize(aCreatures.data());
        benchmark::DoNotOptimize(aVariables.data());
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(a.size()));
}
BENCHMARK(BM_GameUnmarshalPlainLowerBound)->Unit(benchmark::kMicrosecond);

// ---- one host tick of a six-player session ---------------------------------------------------
//
//   BM_SessionTick/6           one host tick over the in-memory port: the five clients' traffic
//                              of a tick (a 'B','S' each, two 'O','c', one 'S','S', a 'D','R'),
//                              each queued under its sender's slot as the network layer knows
//                              its peers, through the message handler's pass and the session
//                              layer (the port hands each message's buffer over), the end
//                              of the pass (the departed test, SendObjectUpdates with 10 control
//                              changes and 5 deletions, the dialog expiry), one CheckSignal over
//                              the six slots, the lock watch and the pause counter
//   BM_SessionTickReference/6  plain code reading the same bytes with the same checks, applying
//                              the same changes to arrays (the mappings hashed by object id) and
//                              writing the same bodies into messages of their size; a control
//                              change also hands the creature over as the game does (its remote
//                              ids, its last-update record cleared for a full update, its last
//                              miscellaneous slot looked at, its dialog state), in a plain record
//                              of each creature
//
// The host runs the full game (6 party members, 20 global creatures, 12 areas). Between ticks,
// outside the timing, the tick's changes are undone: the control changes' new mappings, the
// signal queue and the port's records, every 16 ticks (so that the pause costs little); the first
// tick's conversation takes the dialog lock, the later ones are refused as the game refuses them.

constexpr DWORD SESSION_HOST = 10;
constexpr int SESSION_CHANGES = 10;
constexpr int SESSION_DELETIONS = 5;
constexpr BYTE SESSION_SIGNAL = '1';
// Ticks between two undoings of their changes (the signal queue holds 23 entries).
constexpr size_t SESSION_BATCH = 16;

DWORD SessionPlayer(int nSlot) { return SESSION_HOST * static_cast<DWORD>(nSlot + 1); }

void PutLong(Bytes& v, DWORD n)
{
    for (int i = 0; i < 4; i++) {
        v.push_back(static_cast<BYTE>(n >> (8 * i)));
    }
}

// The tick's traffic: (sender's slot, message) in arrival order.
struct STickTraffic {
    std::vector<std::pair<int, Bytes>> aMessages;
};

// The session over the full game: the port hosts slot 0, the five clients hold slots 1 to 5;
// the globals are the host's, mapped under its id.
struct SSessionScene {
    CSessionNetworkDouble net;
    std::vector<LONG> aGlobals; // local ids
    STickTraffic traffic;
    std::string sError;
};

SSessionScene& SessionScene(int nPlayers)
{
    static SSessionScene* s_pScene = nullptr;
    if (s_pScene != nullptr) {
        return *s_pScene;
    }
    s_pScene = new SSessionScene();
    SSessionScene& s = *s_pScene;
    SScene& scene = Scene();
    if (!scene.sError.empty() || !scene.Load(1)) {
        s.sError = scene.sError.empty() ? "the full game did not load" : scene.sError;
        return s;
    }
    COmnGame& game = *scene.pGame;
    s.net.Host(SESSION_HOST, "P0");
    for (int n = 1; n < nPlayers; n++) {
        s.net.SetPlayer(n, SessionPlayer(n), "P" + std::to_string(n));
    }
    s.net.Install();
    s.net.InstallHandler();
    CNetwork& network = g_pTessel->cNetwork;
    network.SetLocalPlayerForTest(SESSION_HOST, 0);
    network.SetHostSlotForTest(0);
    network.m_bSessionOpen = TRUE;
    network.m_bSessionHosting = TRUE;
    CMultiplayerSettings& settings = game.GetMultiplayerSettings();
    for (int n = 0; n < nPlayers; n++) {
        settings.SetPlayerReady(SessionPlayer(n), TRUE, FALSE);
        settings.SetPermission(n, FALSE);
        settings.SetCharacterControlledByPlayer(n, n, FALSE, FALSE);
    }
    for (POSITION pos = game.m_lstGlobalCreatures.GetHeadPosition(); pos != nullptr;) {
        const LONG id = static_cast<LONG>(reinterpret_cast<intptr_t>(game.m_lstGlobalCreatures.GetNext(pos)));
        s.aGlobals.push_back(id);
        game.m_cRemoteObjectArray.Add(static_cast<LONG>(SESSION_HOST), id, id, TRUE);
    }
    if (s.aGlobals.size() < static_cast<size_t>(SESSION_CHANGES + SESSION_DELETIONS)) {
        s.sError = "too few global creatures";
        return s;
    }
    // A progress record from each client, two clients take a creature each, one signals, one
    // asks for a conversation.
    for (int n = 1; n < nPlayers; n++) {
        Bytes m { 0xFF, 'B', 'S' };
        PutLong(m, static_cast<DWORD>(10 * n));
        PutLong(m, 100);
        m.push_back(1);
        PutLong(m, 16510);
        m.push_back(0);
        PutLong(m, 0);
        s.traffic.aMessages.emplace_back(n, m);
    }
    for (int n = 1; n <= 2; n++) {
        Bytes m { 0xFF, 'O', 'c' };
        PutLong(m, SESSION_HOST);
        PutLong(m, static_cast<DWORD>(s.aGlobals[static_cast<size_t>(n - 1)]));
        PutLong(m, SessionPlayer(n));
        PutLong(m, static_cast<DWORD>(500 + n));
        s.traffic.aMessages.emplace_back(n, m);
    }
    s.traffic.aMessages.emplace_back(3, Bytes { 0xFF, 'S', 'S', CTavrelMessage::SIGNAL_SERVER, SESSION_SIGNAL });
    s.traffic.aMessages.emplace_back(4, Bytes { 0xFF, 'D', 'R', 0 });
    return s;
}

// The same work in plain code: the records it changes.
struct SPlainProgress {
    LONG nProgress = 0;
    LONG nTarget = 0;
    BYTE bShown = 0;
    LONG nText = 0;
};
struct SPlainChange {
    DWORD nOldPlayer, nOldObject, nNewPlayer, nNewObject;
    BYTE bLocal;
};
struct SPlainMapping {
    DWORD nPlayer, nObject;
    LONG nLocal;
};
// What a creature keeps of its last update, cleared for a full one at a hand-over.
struct SPlainLastUpdate {
    DWORD* pPath = nullptr;
    DWORD* pIcons = nullptr;
    WORD nPath = 0, nPathIndex = 0;
    LONG nDestX = 0, nDestY = 0;
    BYTE nMoveRate = 0, nSequence = 0;
    LONG nX = 0, nY = 0;
    SHORT nDirection = 0;
    DWORD dwState = 0;
    SHORT nHitPoints = 0, nStat1 = 0;
    WORD aStats[5] = {};
    WORD nIcons = 0;
    BYTE aAllegiance[5] = {};
    std::string sAreaName;
    BYTE nLevelUpNotice = 0, nConHPBonus = 0;
    BYTE aBytes[6] = {};
    BOOL bForceFull = FALSE;
};
// A creature as a hand-over changes it.
struct SPlainHandedCreature {
    DWORD nRemotePlayer = 0, nRemoteObject = 0;
    SPlainLastUpdate last;
    const void* pLastMiscItem = nullptr;
    LONG nDialogB = 0, nDialogC = 0;
    BOOL bPortraitRedraw = FALSE;
};
struct SPlainSession {
    DWORD aPlayers[CTavrelMessage::MAX_PLAYERS] = {};
    std::string aNames[CTavrelMessage::MAX_PLAYERS];
    SPlainProgress aProgress[CTavrelMessage::MAX_PLAYERS];
    // The mappings hashed by the remote object id; the latest of a pair is the last in its bucket.
    static constexpr size_t MAPPING_BUCKETS = 64;
    std::vector<SPlainMapping> aMappings[MAPPING_BUCKETS];
    std::vector<SPlainHandedCreature> aCreatures; // by the mappings' local numbers
    std::vector<SPlainChange> aChanges;
    std::vector<std::pair<DWORD, DWORD>> aDeletions;
    BYTE aSignalSlot[CTavrelMessage::SIGNAL_QUEUE_SIZE] = {};
    BYTE aSignalType[CTavrelMessage::SIGNAL_QUEUE_SIZE] = {};
    BYTE aSignalValue[CTavrelMessage::SIGNAL_QUEUE_SIZE] = {};
    BYTE nSignalStart = 0;
    BYTE nSignalEnd = 0;
    BOOL bDialogLock = FALSE;
    DWORD idDialogOwner = 0;
    DWORD nLockIdle = 0;
    LONG nPauseDelay = 0;
    LONG nDialogCountdown = 0;
    std::vector<DWORD> aDeparted;
    std::vector<std::pair<std::string, Bytes>> aSends;
};

void WriteLong(BYTE* p, DWORD n)
{
    for (int i = 0; i < 4; i++) {
        p[i] = static_cast<BYTE>(n >> (8 * i));
    }
}

DWORD ReadLong(const BYTE* p) { return DWORD(p[0]) | DWORD(p[1]) << 8 | DWORD(p[2]) << 16 | DWORD(p[3]) << 24; }

void PlainAddMapping(SPlainSession& s, DWORD nPlayer, DWORD nObject, LONG nLocal)
{
    s.aMappings[nObject % SPlainSession::MAPPING_BUCKETS].push_back({ nPlayer, nObject, nLocal });
}

BOOL PlainFindMapping(const SPlainSession& s, DWORD nPlayer, DWORD nObject, LONG* pLocal)
{
    const std::vector<SPlainMapping>& bucket = s.aMappings[nObject % SPlainSession::MAPPING_BUCKETS];
    for (auto it = bucket.rbegin(); it != bucket.rend(); ++it) {
        if (it->nPlayer == nPlayer && it->nObject == nObject) {
            *pLocal = it->nLocal;
            return TRUE;
        }
    }
    return FALSE;
}

// The creature's hand-over to (nPlayer, nObject): its ids, a full update next, its last
// miscellaneous slot (empty here, so that it keeps nothing to take) and its dialog state.
void PlainHandOver(SPlainSession& s, LONG nLocal, DWORD nPlayer, DWORD nObject)
{
    if (nLocal < 0 || static_cast<size_t>(nLocal) >= s.aCreatures.size()) {
        return;
    }
    SPlainHandedCreature& c = s.aCreatures[static_cast<size_t>(nLocal)];
    c.nRemotePlayer = nPlayer;
    c.nRemoteObject = nObject;
    delete[] c.last.pPath;
    delete[] c.last.pIcons;
    c.last = SPlainLastUpdate {};
    c.last.bForceFull = TRUE;
    if (c.pLastMiscItem != nullptr) {
        c.pLastMiscItem = nullptr;
    }
    c.nDialogB = 0;
    c.nDialogC = 1;
    c.bPortraitRedraw = TRUE;
}

void PlainDispatch(SPlainSession& s, int nSlot, const Bytes& m)
{
    if (m.size() < 3 || m[0] != 0xFF || nSlot < 0 || nSlot >= CTavrelMessage::MAX_PLAYERS) {
        return;
    }
    if (m[1] == 'B' && m[2] == 'S') {
        if (m.size() != 3 + 18) {
            return;
        }
        SPlainProgress& p = s.aProgress[nSlot];
        LONG nProgress = static_cast<LONG>(ReadLong(&m[3]));
        LONG nTarget = static_cast<LONG>(ReadLong(&m[7]));
        if (nTarget <= 0 || nProgress < 0 || nProgress > nTarget) {
            nProgress = 0;
            nTarget = 0;
        }
        p.nProgress = nProgress;
        p.nTarget = nTarget;
        p.bShown = m[11];
        p.nText = static_cast<LONG>(ReadLong(&m[12]));
    } else if (m[1] == 'O' && m[2] == 'c') {
        if (m.size() != 19 || s.aPlayers[nSlot] == 0 || ReadLong(&m[11]) != s.aPlayers[nSlot]) {
            return;
        }
        LONG nLocal = -1;
        if (!PlainFindMapping(s, ReadLong(&m[3]), ReadLong(&m[7]), &nLocal)) {
            return;
        }
        PlainAddMapping(s, ReadLong(&m[11]), ReadLong(&m[15]), nLocal);
        PlainHandOver(s, nLocal, ReadLong(&m[11]), ReadLong(&m[15]));
        s.aChanges.push_back({ ReadLong(&m[3]), ReadLong(&m[7]), ReadLong(&m[11]), ReadLong(&m[15]), 0 });
    } else if (m[1] == 'S' && m[2] == 'S') {
        if (m.size() != 5 || m[3] != CTavrelMessage::SIGNAL_SERVER
            || (s.nSignalEnd + 1) % CTavrelMessage::SIGNAL_QUEUE_SIZE == s.nSignalStart) {
            return;
        }
        s.aSignalSlot[s.nSignalEnd] = static_cast<BYTE>(nSlot);
        s.aSignalType[s.nSignalEnd] = m[3];
        s.aSignalValue[s.nSignalEnd] = m[4];
        s.nSignalEnd = static_cast<BYTE>((s.nSignalEnd + 1) % CTavrelMessage::SIGNAL_QUEUE_SIZE);
    } else if (m[1] == 'D' && m[2] == 'R') {
        if (m.size() != 4 || s.aNames[nSlot].empty()) {
            return;
        }
        BYTE nResult = 1;
        if (s.bDialogLock) {
            nResult = 0;
        }
        if (nResult == 1) {
            s.bDialogLock = TRUE;
            s.idDialogOwner = s.aPlayers[nSlot];
        }
        s.aSends.emplace_back(s.aNames[nSlot], Bytes { 0xFF, 'D', 'r', nResult });
    }
}

void PlainTick(SPlainSession& s, std::deque<std::pair<int, Bytes>>& aWaiting)
{
    while (!aWaiting.empty()) {
        const std::pair<int, Bytes> m = std::move(aWaiting.front());
        aWaiting.pop_front();
        PlainDispatch(s, m.first, m.second);
    }
    // The end of the pass: the departed, the control changes and deletions, the dialog expiry.
    for (const DWORD id : s.aDeparted) {
        (void)id;
    }
    s.aDeparted.clear();
    // Each body is written into a message of its size.
    if (!s.aChanges.empty()) {
        Bytes m(3 + 4 + 17 * s.aChanges.size());
        BYTE* p = m.data();
        *p++ = 0xFF;
        *p++ = 'O';
        *p++ = 'C';
        *p++ = 0;
        *p++ = 0;
        *p++ = static_cast<BYTE>(s.aChanges.size());
        *p++ = static_cast<BYTE>(s.aChanges.size() >> 8);
        for (const SPlainChange& c : s.aChanges) {
            WriteLong(p, c.nOldPlayer);
            WriteLong(p + 4, c.nOldObject);
            WriteLong(p + 8, c.nNewPlayer);
            WriteLong(p + 12, c.nNewObject);
            p[16] = c.bLocal;
            p += 17;
        }
        s.aSends.emplace_back(std::string(), std::move(m));
        s.aChanges.clear();
    }
    if (!s.aDeletions.empty()) {
        Bytes m(5 + 8 * s.aDeletions.size());
        BYTE* p = m.data();
        *p++ = 0xFF;
        *p++ = 'O';
        *p++ = 'D';
        *p++ = static_cast<BYTE>(s.aDeletions.size());
        *p++ = static_cast<BYTE>(s.aDeletions.size() >> 8);
        for (const auto& d : s.aDeletions) {
            WriteLong(p, d.first);
            WriteLong(p + 4, d.second);
            p += 8;
        }
        s.aSends.emplace_back(std::string(), std::move(m));
        s.aDeletions.clear();
    }
    if (s.nDialogCountdown > 0) {
        s.nDialogCountdown--;
    }
    // One check of the signal over the six slots: the first client without it.
    int nMissing = -1;
    for (int n = 1; n < CTavrelMessage::MAX_PLAYERS && nMissing < 0; n++) {
        if (s.aPlayers[n] == 0) {
            continue;
        }
        BOOL bFound = FALSE;
        for (BYTE i = s.nSignalStart; i != s.nSignalEnd && !bFound;
             i = static_cast<BYTE>((i + 1) % CTavrelMessage::SIGNAL_QUEUE_SIZE)) {
            bFound = s.aSignalSlot[i] == n && s.aSignalType[i] == CTavrelMessage::SIGNAL_SERVER
                && s.aSignalValue[i] == SESSION_SIGNAL;
        }
        if (!bFound) {
            nMissing = n;
        }
    }
    benchmark::DoNotOptimize(nMissing);
    // The lock watch and the pause counter.
    if (s.bDialogLock && ++s.nLockIdle > 29) {
        s.nLockIdle = 0;
    }
    if (s.nPauseDelay > 0) {
        s.nPauseDelay--;
    }
}

// The host's queued changes of the tick beside the two the clients' messages bring.
void QueueHostChanges(CGameRemoteObjectArray& remote, const std::vector<LONG>& aGlobals)
{
    for (int n = 2; n < SESSION_CHANGES; n++) {
        const LONG id = aGlobals[static_cast<size_t>(n)];
        remote.ChangeControl(static_cast<LONG>(SESSION_HOST), id, static_cast<LONG>(SessionPlayer(1 + n % 5)), 600 + n, FALSE);
    }
    for (int n = 0; n < SESSION_DELETIONS; n++) {
        remote.AddDeletion(static_cast<LONG>(SESSION_HOST), aGlobals[static_cast<size_t>(SESSION_CHANGES + n)]);
    }
}

void BM_SessionTick(benchmark::State& state)
{
    SSessionScene& s = SessionScene(static_cast<int>(state.range(0)));
    if (!s.sError.empty()) {
        state.SkipWithError(s.sError.c_str());
        return;
    }
    COmnGame& game = *Scene().pGame;
    CTavrelMessage& layer = *g_pTavrelTessel->GetTavrelMessage();
    CMessageHandler& handler = g_pTavrelTessel->m_cMessageHandler;
    CGameRemoteObjectArray& remote = game.m_cRemoteObjectArray;
    CMultiplayerSettings& settings = game.GetMultiplayerSettings();
    LONG nPauseDelay = 0;
    size_t nSends = 0;
    size_t nTicks = 0;
    // What the set-up queued (the creatures' first updates, the slots' offers) goes out first.
    handler.AsynchronousUpdate();
    s.net.m_aSends.clear();
    for (auto _ : state) {
        for (size_t n = 0; n < s.traffic.aMessages.size(); n++) {
            s.net.Queue(s.traffic.aMessages[n].first, s.traffic.aMessages[n].second);
        }
        QueueHostChanges(remote, s.aGlobals);
        handler.AsynchronousUpdate();
        benchmark::DoNotOptimize(layer.CheckSignal(CTavrelMessage::SIGNAL_SERVER, SESSION_SIGNAL));
        if (settings.m_bDialogLockTaken && ++settings.m_nDialogLockIdleTicks > 29) {
            settings.m_nDialogLockIdleTicks = 0;
        }
        if (nPauseDelay > 0) {
            nPauseDelay--;
        }
        // Every SESSION_BATCH ticks, outside the timing, the changes are undone.
        if (++nTicks % SESSION_BATCH != 0) {
            continue;
        }
        state.PauseTiming();
        nSends = s.net.m_aSends.size();
        s.net.m_aSends.clear();
        for (int n = 0; n < SESSION_CHANGES; n++) {
            const LONG id = s.aGlobals[static_cast<size_t>(n)];
            remote.RemoveLocal(id);
            remote.Add(static_cast<LONG>(SESSION_HOST), id, id, FALSE);
        }
        layer.RemoveSignals(CTavrelMessage::SIGNAL_SERVER, SESSION_SIGNAL);
        handler.m_lMessages.clear();
        state.ResumeTiming();
    }
    // The replies and announcements of a tick: the dialog reply, 'O','C' and 'O','D'.
    if (nSends != 3 * SESSION_BATCH && nTicks >= SESSION_BATCH) {
        state.SkipWithError(("a tick sent " + std::to_string(nSends) + " messages in a batch, not 3 each").c_str());
    }
}
BENCHMARK(BM_SessionTick)->Arg(6)->Unit(benchmark::kMicrosecond);

void BM_SessionTickReference(benchmark::State& state)
{
    SSessionScene& scene = SessionScene(static_cast<int>(state.range(0)));
    if (!scene.sError.empty()) {
        state.SkipWithError(scene.sError.c_str());
        return;
    }
    SPlainSession s;
    for (int n = 0; n < state.range(0); n++) {
        s.aPlayers[n] = SessionPlayer(n);
        s.aNames[n] = "P" + std::to_string(n);
    }
    for (const LONG id : scene.aGlobals) {
        // The plain records number their creatures from 0.
        PlainAddMapping(s, SESSION_HOST, static_cast<DWORD>(id), static_cast<LONG>(s.aCreatures.size()));
        s.aCreatures.emplace_back();
    }
    size_t aMappingCounts[SPlainSession::MAPPING_BUCKETS];
    for (size_t n = 0; n < SPlainSession::MAPPING_BUCKETS; n++) {
        aMappingCounts[n] = s.aMappings[n].size();
    }
    size_t nTicks = 0;
    std::deque<std::pair<int, Bytes>> aWaiting;
    for (auto _ : state) {
        for (const auto& m : scene.traffic.aMessages) {
            aWaiting.emplace_back(m.first, m.second);
        }
        for (int n = 2; n < SESSION_CHANGES; n++) {
            const DWORD id = static_cast<DWORD>(scene.aGlobals[static_cast<size_t>(n)]);
            LONG nLocal = -1;
            if (PlainFindMapping(s, SESSION_HOST, id, &nLocal)) {
                PlainAddMapping(s, SessionPlayer(1 + n % 5), static_cast<DWORD>(600 + n), nLocal);
                PlainHandOver(s, nLocal, SessionPlayer(1 + n % 5), static_cast<DWORD>(600 + n));
                s.aChanges.push_back({ SESSION_HOST, id, SessionPlayer(1 + n % 5), static_cast<DWORD>(600 + n), 0 });
            }
        }
        for (int n = 0; n < SESSION_DELETIONS; n++) {
            s.aDeletions.emplace_back(SESSION_HOST, static_cast<DWORD>(scene.aGlobals[static_cast<size_t>(SESSION_CHANGES + n)]));
        }
        PlainTick(s, aWaiting);
        if (++nTicks % SESSION_BATCH != 0) {
            continue;
        }
        state.PauseTiming();
        if (s.aSends.size() != 3 * SESSION_BATCH) {
            state.SkipWithError("a plain tick did not send 3 messages");
        }
        s.aSends.clear();
        for (size_t n = 0; n < SPlainSession::MAPPING_BUCKETS; n++) {
            s.aMappings[n].resize(aMappingCounts[n]);
        }
        s.nSignalStart = s.nSignalEnd = 0;
        state.ResumeTiming();
    }
}
BENCHMARK(BM_SessionTickReference)->Arg(6)->Unit(benchmark::kMicrosecond);

const CBenchRatio s_ratios[] = {
    { "BM_SaveGame/demo", "BM_SaveGameFilesLowerBound/demo" },
    { "BM_SaveGame/full", "BM_SaveGameFilesLowerBound/full" },
    { "BM_LoadGame/demo", "BM_LoadGameFilesLowerBound/demo" },
    { "BM_LoadGame/full", "BM_LoadGameFilesLowerBound/full" },
    { "BM_GameMarshal", "BM_GameMarshalMemcpyLowerBound" },
    { "BM_GameUnmarshal", "BM_GameUnmarshalPlainLowerBound" },
    { "BM_SessionTick/6", "BM_SessionTickReference/6" },
};

} // namespace

int main(int argc, char** argv) { return RunBenchmarksWithRatios(argc, argv, RegisteredBenchRatios()); }
