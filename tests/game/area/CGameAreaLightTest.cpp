// The area's height and tint queries, its songs and music, day and night, activation and
// lightning.
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "AreaQueriesSupport.h"
#include "BmpBuilder.h"
#include "CMessageAddAction.h"
#include "CMessageAreaStateSync.h"
#include "CMessageHandler.h"
#include "CResBitmap.h"
#include "CScreenWorld.h"
#include "CTestCallLog.h"
#include "CTavrelTessel.h"
#include "MixerCallLog.h"
#include "win32/Random.h"
#include "VisibleAreaSlot.h"

namespace {

// A bitmap resource holding bytes placed by the test (no key entry), parsed as loaded.
class CPlacedBitmap : public CResBitmap {
public:
    explicit CPlacedBitmap(const std::vector<BYTE>& aBytes)
    {
        m_pData = new BYTE[aBytes.size()];
        memcpy(m_pData, aBytes.data(), aBytes.size());
        m_nResSizeFile = static_cast<DWORD>(aBytes.size());
        m_nResSizeActual = static_cast<DWORD>(aBytes.size());
        Reparse();
    }
};

// An 8-bit picture: the indexes, top row first, and palette entries (index, r, g, b).
std::vector<BYTE> Bitmap8(int w, int h, const std::vector<uint8_t>& aIndexes,
    const std::vector<std::vector<uint8_t>>& aColours)
{
    BmpSpec spec;
    spec.nBits = 8;
    spec.nWidth = w;
    spec.nHeight = h;
    spec.aPalette.assign(256 * 3, 0);
    for (const auto& c : aColours) {
        spec.aPalette[c[0] * 3 + 0] = c[1];
        spec.aPalette[c[0] * 3 + 1] = c[2];
        spec.aPalette[c[0] * 3 + 2] = c[3];
    }
    spec.aPixels = aIndexes;
    return spec.Bytes();
}

DWORD Song(int n) { return static_cast<DWORD>(n) & 0xFF; }

class CGameAreaLightTest : public AreaQueriesFixture {
protected:
    void SetUp() override
    {
        AreaQueriesFixture::SetUp();
        // The world screen (with its weather and pause flag) as the started application has it.
        if (g_pTavrelTessel->m_pEngineWorld == nullptr) {
            m_pWorld = std::make_unique<CScreenWorld>();
            g_pTavrelTessel->m_pEngineWorld = m_pWorld.get();
        }
    }

    void TearDown() override
    {
        if (m_pWorld != nullptr) {
            g_pTavrelTessel->m_pEngineWorld = nullptr;
            m_pWorld.reset();
        }
        StopLoggingMixerCalls();
        if (m_pArea) {
            m_pArea->m_pbmLumNight = nullptr;
        }
        AreaQueriesFixture::TearDown();
        m_pNight.reset();
        m_aBitmaps.clear();
    }

    CResBitmap* Placed(const std::vector<BYTE>& aBytes)
    {
        m_aBitmaps.push_back(std::make_unique<CPlacedBitmap>(aBytes));
        return m_aBitmaps.back().get();
    }

    void SetTime(DWORD t) { m_pGame->m_worldTime.m_gameTime = t; }

    std::vector<std::string> MixerCalls(const char* szPrefix = "CSoundMixer::StartSong")
    {
        return CTestCallLog::EntriesStartingWith(szPrefix);
    }

    std::vector<std::unique_ptr<CPlacedBitmap>> m_aBitmaps;
    std::unique_ptr<CVidBitmap> m_pNight;
    std::unique_ptr<CScreenWorld> m_pWorld;
};

// Height: index 8 gives 0, 0 gives 7, 14 gives -6, 200 gives -7; a front-list point on a marked
// cell pair with index 3 gives -2, a back-list one 5; the top list and points outside give 0.
TEST_F(CGameAreaLightTest, HeightOffset)
{
    m_pArea->m_bmHeight.SetRes(Placed(Bitmap8(5, 1, { 8, 0, 14, 200, 3 }, {})));
    m_pArea->m_cOmnara.nAreaX = 80;
    m_pArea->m_cOmnara.nAreaY = 12;
    m_pArea->m_search.m_gridSquareDimensions = CSize(5, 1);
    m_pArea->m_pCellOccupancy = new BYTE[5]();
    m_pArea->m_pCellOccupancy[2] = 0x10; // cells 4 and 5 of row 0

    struct Case {
        LONG x;
        BYTE list;
        LONG want;
    };
    const Case cases[] = {
        { 1, CGameObject::LIST_FRONT, 0 },
        { 17, CGameObject::LIST_FRONT, 7 },
        { 33, CGameObject::LIST_FRONT, -6 },
        { 49, CGameObject::LIST_FRONT, -7 },
        { 65, CGameObject::LIST_FRONT, -2 },
        { 65, CGameObject::LIST_BACK, 5 },
        { 65, CGameObject::LIST_TOP, 0 },
        { 81, CGameObject::LIST_FRONT, 0 },
        { -1, CGameObject::LIST_FRONT, 0 },
    };
    for (const Case& k : cases) {
        EXPECT_EQ(m_pArea->GetHeightOffset(CPoint(k.x, 5), k.list), k.want) << k.x << " list " << int(k.list);
    }
}

// Tint: exact cell colours at fx = fy = 0; bilinear blending inside; right samples beyond the
// last column take palette entry 0; extended night with mask 3 at level 255 blends 255/256 of
// the day colour; mask 0 and the top list give white.
TEST_F(CGameAreaLightTest, TintColor)
{
    const std::vector<std::vector<uint8_t>> aColours = {
        { 0, 0, 0, 200 },
        { 1, 0, 0, 0 },
        { 2, 160, 0, 0 },
        { 3, 0, 120, 0 },
        { 4, 160, 120, 0 },
        { 5, 200, 100, 50 },
    };
    EXPECT_EQ(m_pArea->GetTintColor(CPoint(8, 6), CGameObject::LIST_FRONT), 0xFFFFFFu) << "no light map";
    m_pArea->m_bmLum.SetRes(Placed(Bitmap8(3, 2, { 1, 2, 5, 3, 4, 5 }, aColours)));
    struct Case {
        LONG x;
        LONG y;
        DWORD want;
    };
    const Case cases[] = {
        { 8, 6, 0x003C50 },
        { 0, 0, 0x000000 },
        { 16, 0, 0x0000A0 },
        { 32, 0, 0x3264C8 }, // colour 5
        { 40, 0, 0x7D3264 }, // right samples: palette entry 0 (0, 0, 200)
    };
    for (const Case& k : cases) {
        EXPECT_EQ(m_pArea->GetTintColor(CPoint(k.x, k.y), CGameObject::LIST_FRONT), k.want) << k.x << "," << k.y;
    }
    EXPECT_EQ(m_pArea->GetTintColor(CPoint(8, 6), CGameObject::LIST_TOP), 0xFFFFFFu);

    m_pNight = std::make_unique<CVidBitmap>();
    m_pNight->SetRes(Placed(Bitmap8(3, 2, { 1, 1, 1, 1, 1, 1 }, aColours)));
    m_pArea->m_pbmLumNight = m_pNight.get();
    m_pArea->m_cOmnara.wAreaFlags = AREA_TYPE_EXTENDED_NIGHT;
    m_pArea->m_cOmnara.nTileVariants = 3;
    m_pArea->m_cOmnara.nDayNightLevel = 255;
    EXPECT_EQ(m_pArea->GetTintColor(CPoint(32, 0), CGameObject::LIST_FRONT), 0x3163C7u); // (199, 99, 49)
    m_pArea->m_cOmnara.nTileVariants = 2;
    EXPECT_EQ(m_pArea->GetTintColor(CPoint(32, 0), CGameObject::LIST_FRONT), 0x000000u);
    m_pArea->m_cOmnara.nTileVariants = 0;
    EXPECT_EQ(m_pArea->GetTintColor(CPoint(32, 0), CGameObject::LIST_FRONT), 0xFFFFFFu);
}

// Songs: kinds 0 = 7, 1 = 9, 3 = -2 (day or night song by the clock, -2 at dawn and dusk); a -1
// entry answers the master area's (or -1 without one); 0 gives -1; 256 is the day song from
// 31,500 to 98,999; kinds outside 0-9 and 256 give -1.
TEST_F(CGameAreaLightTest, GetSong)
{
    CAreaFileMusic& songs = m_pArea->m_songs;
    songs.m_songs[0] = Song(7);
    songs.m_songs[1] = Song(9);
    songs.m_songs[3] = 0xFFFFFFFE;
    songs.m_songs[4] = 0xFFFFFFFF;
    songs.m_songs[5] = 0;
    struct Case {
        SHORT kind;
        DWORD time;
        SHORT want;
    };
    const Case cases[] = {
        { 3, 50000, 7 },
        { 3, 100000, 9 },
        { 3, 96000, -2 },
        { 3, 28000, -2 },
        { 4, 50000, -1 },
        { 5, 50000, -1 },
        { 256, 95000, 7 },
        { 256, 99000, 9 },
        { 256, 108000 + 40000, 7 },
        { 12, 50000, -1 },
        { -1, 50000, -1 },
    };
    for (const Case& k : cases) {
        SetTime(k.time);
        EXPECT_EQ(m_pArea->GetSong(k.kind), k.want) << k.kind << " at " << k.time;
    }
    CGameArea master(1);
    master.m_songs.m_songs[4] = Song(11);
    m_pGame->m_pGameAreaMaster = &master;
    SetTime(50000);
    EXPECT_EQ(m_pArea->GetSong(4), 11);
    m_pGame->m_pGameAreaMaster = nullptr;
}

// SetSong: kind 3 announces the battle music once per countdown (at 30 or less it sets 150 and
// queues one message); during battle music any transition becomes 2; a hidden area changes only
// its fields.
TEST_F(CGameAreaLightTest, SetSongBattleAndVisibility)
{
    m_pArea->m_songs.m_songs[0] = Song(7);
    m_pArea->m_songs.m_songs[3] = Song(12);
    m_pArea->m_iAreaAI = 55;
    SetTime(50000);
    CMessageHandler& handler = g_pTavrelTessel->m_cMessageHandler;
    handler.m_lMessages.clear();
    CTestCallLog::Clear();
    LogMixerCalls();

    m_pArea->m_nBattleCountdown = 31;
    m_pArea->SetSong(3, 1, TRUE);
    EXPECT_EQ(m_pArea->m_nBattleCountdown, 31);
    EXPECT_TRUE(handler.m_lMessages.empty());
    EXPECT_EQ(m_pArea->m_nSongType, 3);
    EXPECT_TRUE(MixerCalls().empty()) << "hidden area";

    ShowArea(*m_pGame, m_pArea.get());
    m_pArea->m_nBattleCountdown = 30;
    m_pArea->SetSong(3, 1, TRUE);
    EXPECT_EQ(m_pArea->m_nBattleCountdown, 150);
    ASSERT_EQ(handler.m_lMessages.size(), 1u);
    auto* pSync = dynamic_cast<CMessageAreaStateSync*>(handler.m_lMessages[0].get());
    ASSERT_NE(pSync, nullptr);
    EXPECT_EQ(pSync->m_sourceId, 55);
    EXPECT_EQ(pSync->m_targetId, 55);
    m_pArea->SetSong(0, 6, TRUE);
    EXPECT_EQ(MixerCalls(), (std::vector<std::string> { "CSoundMixer::StartSong(12, 2, 1)", "CSoundMixer::StartSong(7, 2, 0)" }));
    EXPECT_EQ(handler.m_lMessages.size(), 1u);
    handler.m_lMessages.clear();
    ShowArea(*m_pGame, nullptr);
}

// Dawn and dusk: the ambient volumes cross-fade with the level; level 128 switches the song once
// (dawn to day, dusk to night); SetTimeOfDay maps the clock onto the levels.
TEST_F(CGameAreaLightTest, DawnDuskAndTimeOfDay)
{
    m_pArea->m_songs.m_songs[0] = Song(7);
    m_pArea->m_songs.m_songs[1] = Song(9);
    m_pArea->m_songs.m_dayAmbientVolume = 80;
    m_pArea->m_songs.m_nightAmbientVolume = 60;
    m_pArea->m_header.m_areaType = AREA_TYPE_DAYNIGHT;
    ShowArea(*m_pGame, m_pArea.get());
    SetTime(28000);
    CTestCallLog::Clear();
    LogMixerCalls();

    m_pArea->UpdateDawn(0, FALSE);
    EXPECT_EQ(m_pArea->m_nDayAmbientVolume, 0);
    EXPECT_EQ(m_pArea->m_nNightAmbientVolume, 60);
    m_pArea->UpdateDawn(128, FALSE);
    EXPECT_EQ(m_pArea->m_nDayAmbientVolume, 40);
    EXPECT_EQ(m_pArea->m_nNightAmbientVolume, 30);
    EXPECT_EQ(m_pArea->m_nSongType, 0);
    m_pArea->UpdateDusk(128, TRUE);
    EXPECT_EQ(m_pArea->m_nSongType, 1);
    EXPECT_EQ(MixerCalls(), (std::vector<std::string> { "CSoundMixer::StartSong(7, 6, 0)", "CSoundMixer::StartSong(9, 6, 0)" }));

    struct Case {
        DWORD time;
        const char* szViewport;
    };
    const Case cases[] = {
        { 94500, "COmnara::UpdateDusk 255 0" },
        { 98999, "COmnara::UpdateDusk 0 0" },
        { 27000, "COmnara::UpdateDawn 0 0" },
        { 31499, "COmnara::UpdateDawn 255 0" },
        { 50000, "COmnara::SetDay" },
        { 100000, "COmnara::SetNight" },
    };
    for (const Case& k : cases) {
        CTestCallLog::Clear();
        m_pArea->SetTimeOfDay(k.time, FALSE);
        EXPECT_EQ(CTestCallLog::EntriesStartingWith("COmnara::"), std::vector<std::string> { k.szViewport }) << k.time;
    }
    // The rain's second sound at level 16, 18 ticks in, leaves the area 100 - 18 * 500 / 150 = 40
    // percent of its ambient volume.
    CWeather& weather = g_pTavrelTessel->GetScreenWorld()->m_weather;
    weather.m_bSecondSoundPlaying = TRUE;
    weather.m_nSecondSoundLevel = 16;
    weather.m_nSecondSoundElapsed = 18;
    m_pArea->SetTimeOfDay(50000, FALSE);
    EXPECT_EQ(m_pArea->m_nAmbientVolume, 40);
    EXPECT_EQ(m_pArea->m_nDayAmbientVolume, 80);
    weather.m_bSecondSoundPlaying = FALSE;
    ShowArea(*m_pGame, nullptr);
}

// The environment: the mixer's area reverb first (none without a device), then the preset of the
// area type, tested in the order dungeon, forest, city, outdoor.
TEST_F(CGameAreaLightTest, AudioEnvironment)
{
    m_pArea->m_resRef = CResRef("DMAR01");
    LogMixerCalls();
    struct Case {
        WORD type;
        const char* szPreset;
    };
    const Case cases[] = {
        { AREA_TYPE_DUNGEON | AREA_TYPE_FOREST, "CSoundMixer::SetPreset(6)" },
        { AREA_TYPE_FOREST | AREA_TYPE_CITY, "CSoundMixer::SetPreset(0)" },
        { AREA_TYPE_CITY | AREA_TYPE_OUTDOOR, "CSoundMixer::SetPreset(17)" },
        { AREA_TYPE_OUTDOOR, "CSoundMixer::SetPreset(0)" },
        { AREA_TYPE_WEATHER, "CSoundMixer::SetPreset(5)" },
    };
    for (const Case& k : cases) {
        CTestCallLog::Clear();
        m_pArea->m_header.m_areaType = k.type;
        m_pArea->SetAudioEnvironment();
        EXPECT_EQ(CTestCallLog::EntriesStartingWith("CSoundMixer::"),
            (std::vector<std::string> { "CSoundMixer::ApplyAreaReverb(DMAR01)", k.szPreset }));
    }
}

// Activation keeps a song that already plays; otherwise it fades the music out (starting song 0
// first when nothing plays) and has the tick start the new song 80 ticks later. It stops the clock
// unless the game is paused and holds the tick for 8 updates. Deactivation resets the pointer
// state and silences the area.
TEST_F(CGameAreaLightTest, ActivateAndDeactivate)
{
    m_pArea->m_songs.m_songs[0] = Song(7);
    CSoundMixer& mixer = g_pTessel->cSoundMixer;
    CScreenWorld* pWorld = g_pTavrelTessel->GetScreenWorld();
    SetTime(108000 * 2 + 50000);
    LogMixerCalls();

    struct Case {
        INT current;
        BYTE paused;
        std::vector<std::string> songs;
        BOOL bStopsClock;
    };
    const Case cases[] = {
        { 7, 0, {}, TRUE },
        { -1, 1, { "CSoundMixer::StartSong(0, 1, 0)", "CSoundMixer::StartSong(-1, 5, 0)" }, FALSE },
        { 3, 0, { "CSoundMixer::StartSong(-1, 5, 0)" }, TRUE },
    };
    for (const Case& k : cases) {
        CTestCallLog::Clear();
        mixer.m_nCurrentSong = k.current;
        pWorld->m_bPaused = k.paused;
        m_pGame->m_worldTime.m_active = TRUE;
        m_pArea->m_nSongDelay = 5;
        m_pArea->m_bSongStarted = 1;
        m_pArea->m_nSongType = -1;
        m_pArea->OnActivate();
        EXPECT_EQ(MixerCalls(), k.songs) << k.current;
        EXPECT_EQ(m_pArea->m_nSongType, 0);
        EXPECT_EQ(m_pArea->m_nStartDelay, 8);
        EXPECT_EQ(m_pArea->m_nSongDelay, k.songs.empty() ? 5 : 80);
        EXPECT_EQ(m_pArea->m_bSongStarted, k.songs.empty() ? 1 : 0);
        EXPECT_EQ(m_pGame->m_worldTime.m_active, k.bStopsClock ? FALSE : TRUE);
        EXPECT_EQ(mixer.GetCurrentArea(), m_pArea.get());
        EXPECT_EQ(m_pArea->m_cOmnara.nScrollSlowdown, 15);
    }
    pWorld->m_bPaused = 0;
    mixer.m_nCurrentSong = -1;

    m_pArea->m_bFormationDrag = 1;
    m_pArea->m_rSelectionBox = CRect(1, 2, 3, 4);
    m_pGame->m_nIconIndex.store(0, std::memory_order_relaxed);
    m_pArea->OnDeactivate();
    EXPECT_EQ(m_pArea->m_rSelectionBox, CRect(-1, -1, -1, -1));
    EXPECT_EQ(m_pArea->m_bFormationDrag, 0);
    EXPECT_EQ(m_pGame->m_nIconIndex.load(std::memory_order_relaxed), 4);
    EXPECT_EQ(m_pArea->m_nStartDelay, 0);
    EXPECT_EQ(mixer.GetCurrentArea(), CSoundMixer::NO_AREA_SHOWN);
}

// Lightning picks the front-list object at (r × count) >> 15 of the next random number; the
// picked creature (in view, no armour) is struck when the roll after it is below 30 percent, by a
// strike action from the area's script object.
TEST_F(CGameAreaLightTest, LightningStrike)
{
    m_pArea->m_cOmnara.rViewPort = CRect(0, 0, 320, 240);
    m_pArea->m_cOmnara.SetViewPosition(0, 0, TRUE);
    std::vector<CGameSprite*> aCreatures;
    for (LONG i = 0; i < 7; i++) {
        aCreatures.push_back(Creature(10 * i, 10 * i));
    }
    int nStruck = 0;
    for (unsigned seed = 1; seed <= 20; seed++) {
        srand(seed);
        const int index = (rand() * 7) >> 15;
        const BOOL bStruck = ((rand() * 100) >> 15) < 30;
        srand(seed);
        auto& messages = g_pTavrelTessel->m_cMessageHandler.m_lMessages;
        messages.clear();
        m_pArea->LightningStrike();
        std::vector<LONG> aStruck;
        for (auto& pMessage : messages) {
            if (auto* pAdd = dynamic_cast<CMessageAddAction*>(pMessage.get())) {
                aStruck.push_back(pAdd->m_targetId);
                EXPECT_EQ(pAdd->m_sourceId, m_pArea->m_iAreaAI) << seed;
            }
        }
        EXPECT_EQ(aStruck, bStruck ? std::vector<LONG> { aCreatures[index]->m_id } : std::vector<LONG> {}) << seed;
        nStruck += bStruck ? 1 : 0;
    }
    EXPECT_GT(nStruck, 0);
}

} // namespace
