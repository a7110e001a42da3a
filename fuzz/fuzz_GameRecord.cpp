// Fuzzes the saved-game record: the input is a GAM record read by COmnGame::Unmarshal into a fresh
// game object. When the game accepts it, the game is written (Marshal), the written record read
// into a second fresh game and written again: the second reading must accept and both writings
// must be the same bytes, but for a game phase of 3, which the second reading turns into 4. The
// data set holds one creature resource, "DMCOMP", for records that name a creature instead of
// embedding one.
//
// The record's weather word (header offset 0x1E) also goes to the world screen's weather
// (SetFromWord), which then restores it against a fixture area whose type allows weather, shown
// and the master area of the game, with a view of 640 x 480 (RestoreWeather: storms, tint, stage
// and the viewport's weather), and stops it again before the next input.
//
// Checked on every input: nothing crashes, hangs, reads or writes out of bounds or overflows
// (AddressSanitizer, UndefinedBehaviorSanitizer), the round trip holds and the restored weather
// keeps its values in range.
//
// When the first argument is a corpus folder, LLVMFuzzerInitialize adds seeds written by the game
// record writer: an empty game, a game with party, global creatures, variables, journal,
// familiars and locations, two games in rain and snow, and a few damaged layouts.
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "CCreWriter.h"
#include "CGameArea.h"
#include "CGamePartyLocation.h"
#include "CGameRecordWriter.h"
#include "COmnGame.h"
#include "CScreenWorld.h"
#include "CTavrelTessel.h"
#include "CWeather.h"
#include "FuzzRuleSet.h"
#include "FuzzSeeds.h"
#include "stream/ByteOrder.h"

namespace {

std::vector<BYTE> Creature(const std::string& sScript)
{
    CCreWriter::SCreature cre;
    cre.sScriptName = sScript;
    cre.nXP = 5000;
    std::vector<BYTE> a;
    std::string sError;
    FuzzCheck(CCreWriter::WriteToBuffer(cre, a, sError));
    return a;
}

CFuzzRuleSet& Set()
{
    static CFuzzRuleSet* s_pSet = nullptr;
    if (s_pSet == nullptr) {
        s_pSet = new CFuzzRuleSet({}, {}, { { "DMCOMP.CRE", Creature("DMCOMP") } });
    }
    return *s_pSet;
}

// The slot of the weather's fixture area (the last one, as the visible area of the tests).
constexpr BYTE WEATHER_SLOT = COMNGAME_MAX_AREAS - 1;

// The world screen whose weather the record's word goes to (made once when the application has
// none) and the fixture area it restores the weather against.
CWeather& Weather()
{
    if (g_pTavrelTessel->m_pEngineWorld == nullptr) {
        g_pTavrelTessel->m_pEngineWorld = new CScreenWorld();
    }
    return g_pTavrelTessel->m_pEngineWorld->m_weather;
}

CGameArea& WeatherArea()
{
    static CGameArea* s_pArea = nullptr;
    if (s_pArea == nullptr) {
        s_pArea = new CGameArea(WEATHER_SLOT);
        s_pArea->m_header.m_areaType = CWeather::AREA_HAS_WEATHER;
        s_pArea->m_cOmnara.rViewPort = CRect(0, 0, 640, 480);
        s_pArea->m_cOmnara.nNewX = 0;
        s_pArea->m_cOmnara.nNewY = 0;
    }
    return *s_pArea;
}

// Takes the fixture area out of the game before the game goes (the game deletes its slots).
void DetachWeatherArea(COmnGame* pGame)
{
    Weather().StopWeather(nullptr, 0);
    if (pGame->m_gameAreas[WEATHER_SLOT] == &WeatherArea()) {
        pGame->m_gameAreas[WEATHER_SLOT] = nullptr;
    }
    if (pGame->m_pGameAreaMaster == &WeatherArea()) {
        pGame->m_pGameAreaMaster = nullptr;
    }
}

// The record's weather word restored against the fixture area of the current game.
void RestoreWeatherWord(COmnGame* pGame, WORD wWord)
{
    CGameArea& area = WeatherArea();
    area.m_pGame = pGame;
    pGame->m_gameAreas[WEATHER_SLOT] = &area;
    pGame->SetVisibleArea(WEATHER_SLOT);
    pGame->m_pGameAreaMaster = &area;
    pGame->GetOptions().m_bWeatherEnabled = 1;
    CWeather& weather = Weather();
    weather.SetFromWord(wWord);
    weather.RestoreWeather(&area);
    FuzzCheck(weather.m_cRainStorm.GetDensity() <= CWeatherStorm<CRainDrop>::MAX_DENSITY);
    FuzzCheck(weather.m_cSnowStorm.GetDensity() <= CWeatherStorm<CSnowFlake>::MAX_DENSITY);
    FuzzCheck((weather.m_rgbTint & 0xFF) >= (CWeather::DARK_TINT & 0xFF));
    FuzzCheck((weather.GetWeatherWord() & 0x3) != 0x3);
    weather.AIUpdate();
    DetachWeatherArea(pGame);
}

// A fresh game object in place of the application's current one. The lists the game record
// fills and the game owns are emptied first.
COmnGame* FreshGame()
{
    COmnGame* pOld = g_pTavrelTessel->m_pObjectGame;
    if (pOld != nullptr) {
        DetachWeatherArea(pOld);
        for (auto& alignment : pOld->m_lstFamiliarResRefs) {
            for (CPtrList& list : alignment) {
                while (!list.IsEmpty()) {
                    delete static_cast<CResRef*>(list.RemoveHead());
                }
            }
        }
        for (CPtrList* pList : { &pOld->m_lstPartyLocations, &pOld->m_lstCutScenePartyLocations }) {
            while (!pList->IsEmpty()) {
                delete static_cast<CGamePartyLocation*>(pList->RemoveHead());
            }
        }
        g_pTavrelTessel->m_pObjectGame = nullptr;
        delete pOld;
    }
    g_pTavrelTessel->m_pObjectGame = new COmnGame();
    return g_pTavrelTessel->m_pObjectGame;
}

// The game-phase and weather-word fields of the record's header.
constexpr size_t GAME_PHASE = 0x64;
constexpr size_t WEATHER_WORD = 0x1E;

std::vector<BYTE> Write(COmnGame& game)
{
    BYTE* p = nullptr;
    DWORD n = 0;
    game.Marshal(&p, &n, FALSE);
    std::vector<BYTE> a(p, p + n);
    delete[] p;
    return a;
}

void AddSeed(const std::string& sCorpus, const std::string& sName, const CGameRecordWriter::SGame& game)
{
    std::vector<BYTE> a;
    std::string sError;
    if (CGameRecordWriter::WriteToBuffer(game, a, sError)) {
        WriteFuzzSeed(sCorpus, sName, a);
    }
}

void AddSeeds(const std::string& sCorpus)
{
    if (sCorpus.empty()) {
        return;
    }
    CGameRecordWriter::SGame empty;
    empty.sVersion = "V2.0";
    empty.nGamePhase = 4;
    AddSeed(sCorpus, "empty", empty);

    CGameRecordWriter::SGame full = empty;
    for (int i = 0; i < 2; i++) {
        CGameRecordWriter::SPartyMember m;
        m.sResRef = i == 0 ? "*MHERO" : "*MMAGE";
        m.nFirstChar = 'D';
        m.nPartyPosition = static_cast<WORD>(i);
        m.sArea = "NO_AREA";
        m.aCreature = Creature(i == 0 ? "DMHERO" : "DMMAGE");
        full.aParty.push_back(m);
    }
    CGameRecordWriter::SPartyMember global;
    global.sResRef = "*MFRIEND";
    global.aCreature = Creature("DMFRIEND");
    CGameRecordWriter::SPartyMember named;
    named.sResRef = "DMCOMP";
    full.aGlobalCreatures = { global, named, CGameRecordWriter::SPartyMember() };
    full.aGlobals.resize(2);
    full.aGlobals[0].sName = "DMONE";
    full.aGlobals[1].sName = "DMTWO";
    full.aJournal = { { 1, 2, 0, 3, 4, 0 }, { 5, 6, 10, 7, 8, 9 } };
    full.aFamiliarNames[2][3] = { "DMFAM1", "DMFAM2" };
    full.aPartyLocations = { { "DMAR01", 1, 2 } };
    full.aCutSceneLocations = { { "", -1, -1 } };
    AddSeed(sCorpus, "full", full);

    // Rain rising at stage 4 with lightning, and snow at full strength.
    CGameRecordWriter::SGame weather = full;
    weather.nWeatherState = 0x0105 | 0x80;
    AddSeed(sCorpus, "rain", weather);
    weather.nWeatherState = 0x000E;
    AddSeed(sCorpus, "snow", weather);

    CGameRecordWriter::SGame bad = full;
    bad.nJournalCount = 0x40000000;
    AddSeed(sCorpus, "bad-journal", bad);
    bad = full;
    bad.aParty[1].nPartyPosition = 0;
    AddSeed(sCorpus, "bad-positions", bad);
    bad = full;
    bad.nFamiliarNamesOffset = 0xFFFFFFF8u;
    AddSeed(sCorpus, "bad-familiars", bad);
}

} // namespace

FUZZ_SEEDS_FROM(AddSeeds)

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pData, size_t nSize)
{
    if (nSize > FUZZ_MAX_INPUT) {
        return 0;
    }
    Set();
    COmnGame* pGame = FreshGame();
    if (pGame->Unmarshal(pData, static_cast<LONG>(nSize), FALSE)) {
        const std::vector<BYTE> first = Write(*pGame);
        pGame = FreshGame();
        FuzzCheck(pGame->Unmarshal(first.data(), static_cast<LONG>(first.size()), FALSE) != FALSE);
        std::vector<BYTE> again = Write(*pGame);
        // A game of phase 3 (what an older or unknown phase is written as) reads with the
        // expansion's map merge and is written as phase 4 from then on.
        if (first.size() >= GAME_PHASE + 4 && again.size() == first.size()
            && ReadUint32LE(first.data() + GAME_PHASE) == 3 && ReadUint32LE(again.data() + GAME_PHASE) == 4) {
            WriteUint32LE(again.data() + GAME_PHASE, 3);
        }
        FuzzCheck(again == first);
    }
    if (nSize >= WEATHER_WORD + 2) {
        RestoreWeatherWord(pGame, ReadUint16LE(pData + WEATHER_WORD));
    }
    return 0;
}
