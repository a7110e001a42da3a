// World-map travel in a session: the host's opening of the map, the traveller's choice taken only
// while the map is open, the auto-save before the journey, and the records a peer may not send.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "CGameSave.h"
#include "COmnGame.h"
#include "CScreenWorld.h"
#include "CScreenWorldMap.h"
#include "CSessionNetworkDouble.h"
#include "CTavrelMessage.h"
#include "CTavrelTessel.h"
#include "SessionFixture.h"
#include "win32/TestHooks.h"

// A namespace of its own: the suites are compiled together in batches.
namespace world_map_messages_test {
namespace {

    constexpr DWORD ID_HOST = 10;
    constexpr DWORD ID_ANA = 20;
    constexpr DWORD ID_BOB = 30;

    using Bytes = std::vector<BYTE>;

    // The world-map screen with its area transition recorded instead of run.
    class CJourneyWorldMap : public CScreenWorldMap {
    public:
        void EnterArea(
            const CResRef& area, CString sEntry, WORD nHeading, BOOL bEncounter, DWORD nTravelTime) override
        {
            m_aEntered.push_back(std::string(area.GetResRefStr()) + " " + static_cast<const char*>(sEntry) + " "
                + std::to_string(nHeading) + " " + std::to_string(bEncounter ? 1 : 0) + " "
                + std::to_string(nTravelTime));
        }
        std::vector<std::string> m_aEntered;
    };

    Bytes Travel(BYTE nSubtype, const std::string& sArea, const std::string& sEntry, BYTE bInterrupted = 0)
    {
        Bytes m { 0xFF, 'm', nSubtype, static_cast<BYTE>(sArea.size()) };
        m.insert(m.end(), sArea.begin(), sArea.end());
        m.insert(m.end(), { 2, 0, 0, 0, static_cast<BYTE>(sEntry.size()) });
        m.insert(m.end(), sEntry.begin(), sEntry.end());
        m.insert(m.end(), { 8, 0, bInterrupted, 0x10, 0x0E, 0, 0 });
        return m;
    }

    class CTavrelMessageWorldMapTest : public ::testing::Test {
    protected:
        void SetUp() override
        {
            m_pGame = &m_fx.Build();
            m_fx.ServeFrames(TRUE);
            m_pOldMap = g_pTavrelTessel->m_pEngineWorldMap;
            m_pMap = std::make_unique<CJourneyWorldMap>();
        }
        void TearDown() override
        {
            g_pTavrelTessel->m_pEngineWorldMap = m_pOldMap;
            g_pTavrelTessel->m_pActiveEngine = nullptr;
            m_pMap.reset();
            PlResetTestHooks();
        }
        void Host()
        {
            m_net = CSessionNetworkDouble();
            m_net.Host(ID_HOST, "Host");
            m_net.SetPlayer(1, ID_ANA, "Ana");
            m_net.SetPlayer(2, ID_BOB, "Bob");
            m_net.Install();
        }
        void Client()
        {
            m_net = CSessionNetworkDouble();
            m_net.Client(1, ID_ANA, "Ana", 0, ID_HOST, "Host");
            m_net.SetPlayer(2, ID_BOB, "Bob");
            m_net.Install();
        }
        // The map open on this machine for Ana.
        void MapOpenForAna()
        {
            g_pTavrelTessel->m_pEngineWorldMap = m_pMap.get();
            g_pTavrelTessel->m_pActiveEngine = m_pMap.get();
            World().m_nWorldMapPlayerId = ID_ANA;
        }
        CTavrelMessage& Layer() { return *g_pTavrelTessel->GetTavrelMessage(); }
        CScreenWorld& World() { return m_fx.World(); }
        BOOL Dispatch(INT nSlot, const Bytes& message)
        {
            return Layer().DispatchMessage(nSlot, message.data(), static_cast<DWORD>(message.size()));
        }

        SessionFixture m_fx;
        COmnGame* m_pGame = nullptr;
        CSessionNetworkDouble m_net;
        std::unique_ptr<CJourneyWorldMap> m_pMap;
        CScreenWorldMap* m_pOldMap = nullptr;
    };

} // namespace

// The traveller's choice: the host saves under the expansion campaign's auto-save name (3) or the
// game's (0) before it travels, and travels to the chosen entry point.
TEST_F(CTavrelMessageWorldMapTest, TheHostSavesUnderItsAutoSaveNameBeforeItTravels)
{
    struct Case {
        DWORD bExpansion;
        BYTE nSaveName;
    };
    for (const Case k : { Case { 1, 3 }, Case { 0, 0 } }) {
        Host();
        MapOpenForAna();
        m_pMap->m_aEntered.clear();
        m_pGame->m_bExpansionCampaign = k.bExpansion;
        m_pGame->m_sSaveGame = "";
        // The save runs on the game loop's thread, never on the main one.
        BOOL bHandled = FALSE;
        std::thread loop([&] {
            m_fx.ServeFrames(TRUE);
            bHandled = Dispatch(1, Travel('Q', "ZZWEST", "Gate"));
            m_fx.ServeFrames(FALSE);
        });
        loop.join();
        EXPECT_TRUE(bHandled);
        EXPECT_EQ(m_pGame->m_sSaveGame, m_pGame->GetReservedSaveName(k.nSaveName)) << k.nSaveName;
        EXPECT_EQ(m_pMap->m_aEntered, std::vector<std::string> { "ZZWEST Gate 8 0 3600" });
        EXPECT_EQ(m_pGame->GetGameSave().m_saveStateArea, CResRef("ZZWEST"));
        EXPECT_EQ(m_pGame->GetGameSave().m_nSaveStateValue, 2u);
    }
}

// A record with an empty entry point is la + 16 bytes; the host's journey goes to every player
// and a client travels the same way, from the host's word only.
TEST_F(CTavrelMessageWorldMapTest, JourneysTravelAsOneRecord)
{
    Host();
    CTavrelMessage::SWorldMapTravel t;
    t.sArea = "ZZWEST";
    t.nLink = 2;
    t.nHeading = 8;
    t.nTravelTime = 3600;
    EXPECT_TRUE(Layer().SendWorldMapTravel(t));
    ASSERT_EQ(m_net.m_aSends.size(), 1u);
    EXPECT_EQ(m_net.m_aSends[0].message.size(), 6u + 16u);
    EXPECT_EQ(m_net.m_aSends[0].message, Travel('a', "ZZWEST", ""));
    EXPECT_EQ(m_net.m_aSends[0].dwFlags, 0x300u);

    Client();
    MapOpenForAna();
    EXPECT_FALSE(Dispatch(2, Travel('a', "ZZWEST", "")));
    EXPECT_TRUE(m_pMap->m_aEntered.empty());
    EXPECT_TRUE(Dispatch(0, Travel('a', "ZZWEST", "")));
    EXPECT_EQ(m_pMap->m_aEntered, std::vector<std::string> { "ZZWEST  8 0 3600" });
    // A client's own choice goes to the host and waits.
    m_net.m_aSends.clear();
    t.sEntry = "Gate";
    EXPECT_TRUE(Layer().SendWorldMapTravelRequest(t));
    ASSERT_EQ(m_net.m_aSends.size(), 1u);
    EXPECT_EQ(m_net.m_aSends[0].message, Travel('Q', "ZZWEST", "Gate"));
}

// A client's request to open the map waits while the host is in a conversation.
TEST_F(CTavrelMessageWorldMapTest, AnOpeningRequestWaitsWhileTheHostIsBusy)
{
    Host();
    m_pGame->GetGameSave().SetInputMode(CGameSave::INPUT_MODE_DIALOG_WATCH);
    World().m_bWorldMapPending = 0;
    EXPECT_TRUE(Dispatch(2, Bytes { 0xFF, 'm', 'r', 5, 0, 1, 0 }));
    EXPECT_EQ(World().m_bWorldMapPending, 1);
    EXPECT_EQ(World().m_nWorldMapPlayerId, static_cast<LONG>(ID_BOB));
    EXPECT_EQ(World().m_nWorldMapParam, 5);
    EXPECT_TRUE(m_net.m_aSends.empty());

    Client();
    EXPECT_TRUE(Layer().RequestWorldMap(5));
    ASSERT_EQ(m_net.m_aSends.size(), 1u);
    EXPECT_EQ(m_net.m_aSends[0].message, (Bytes { 0xFF, 'm', 'r', 5, 0, 0, 0 }));
    EXPECT_EQ(m_net.m_aSends[0].sName, "Host");
}

// The choice is taken only from the traveller while the map is open; records whose lengths do
// not add up or whose names are out of bounds are dropped; the host's kinds come from the host.
TEST_F(CTavrelMessageWorldMapTest, RecordsAPeerMayNotSendAreDropped)
{
    struct Case {
        const char* szWhat;
        BOOL bHost;
        BOOL bMapOpen;
        INT nSlot;
        Bytes message;
    };
    Bytes trailing = Travel('Q', "ZZWEST", "Gate");
    trailing.push_back(0);
    Bytes shortBody = Travel('Q', "ZZWEST", "Gate");
    shortBody.pop_back();
    const Case cases[] = {
        { "from Bob, not the traveller", TRUE, TRUE, 2, Travel('Q', "ZZWEST", "Gate") },
        { "while the map is closed", TRUE, FALSE, 1, Travel('Q', "ZZWEST", "Gate") },
        { "on a client", FALSE, TRUE, 0, Travel('Q', "ZZWEST", "Gate") },
        { "an area name of 9", TRUE, TRUE, 1, Travel('Q', "ZZWESTERN", "Gate") },
        { "an empty area name", TRUE, TRUE, 1, Travel('Q', "", "Gate") },
        { "an entry point of 33", TRUE, TRUE, 1, Travel('Q', "ZZWEST", std::string(33, 'e')) },
        { "a byte left over", TRUE, TRUE, 1, trailing },
        { "a byte short", TRUE, TRUE, 1, shortBody },
        { "a status from Bob", FALSE, TRUE, 2, Bytes { 0xFF, 'm', 's', 0, 0, 0, 0, 0, 0, 0, 0, 0 } },
        { "a status, short", FALSE, TRUE, 0, Bytes { 0xFF, 'm', 's', 0, 0, 0, 0, 0, 0, 0, 0 } },
        { "a cancel while the map is closed", TRUE, FALSE, 1, Bytes { 0xFF, 'm', 'c' } },
        { "an area flag of 9", TRUE, TRUE, 1, Bytes { 0xFF, 'm', 'R', 9, 'Z', 'Z', 'W', 'E', 'S', 'T', 'E', 'R', 'N', 1 } },
    };
    for (const Case& k : cases) {
        if (k.bHost) {
            Host();
        } else {
            Client();
        }
        m_pMap->m_aEntered.clear();
        World().m_nWorldMapPlayerId = 0;
        if (k.bMapOpen) {
            MapOpenForAna();
        } else {
            g_pTavrelTessel->m_pEngineWorldMap = m_pMap.get();
            g_pTavrelTessel->m_pActiveEngine = &World();
            World().m_nWorldMapPlayerId = ID_ANA;
        }
        m_pGame->m_sSaveGame = "ZZKEEP";
        EXPECT_FALSE(Dispatch(k.nSlot, k.message)) << k.szWhat;
        EXPECT_TRUE(m_pMap->m_aEntered.empty()) << k.szWhat;
        EXPECT_EQ(m_pGame->m_sSaveGame, CString("ZZKEEP")) << k.szWhat;
        EXPECT_TRUE(m_net.m_aSends.empty()) << k.szWhat;
    }
}

} // namespace world_map_messages_test
