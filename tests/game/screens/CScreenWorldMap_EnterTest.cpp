// CScreenWorldMap::EnterArea on the demo data set's own areas, built by tkpack from data/demo: a
// new game's party in DMAR01 travels to DMAR02 (1024 x 768, a walled room whose east wall holds
// the entry point "Entry2"): where the party stands and faces, the dead member on the back list,
// the area left written back once, the clock and the party's fatigue, and the meeting of a
// session's machines. The transition runs on a thread of its own that plays the game loop; the
// test's thread serves its frames.
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <strings.h>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "CAIGroup.h"
#include "CAnimationBase.h"
#include "CAreaFile.h"
#include "CDerivedStats.h"
#include "CGameArea.h"
#include "CGameObjectArray.h"
#include "CGameSprite.h"
#include "CGameTestTessel.h"
#include "COmnGame.h"
#include "CResCreature.h"
#include "CResHelper.h"
#include "CScreenWorld.h"
#include "CScreenWorldMap.h"
#include "CSessionNetworkDouble.h"
#include "CTavrelTessel.h"
#include "CTestTessel.h"
#include "DemoGameFixture.h"
#include "DemoSetFolder.h"
#include "SaveFolderBuilder.h"
#include "win32/TestHooks.h"

namespace {

constexpr DWORD ENTER_HOUR = 4500;

class CScreenWorldMapEnterTest : public DemoGameFixture<CScreenWorldMapEnterTest> {
protected:
    void SetUp() override
    {
        OpenDemoSet(false);
        if (HasFatalFailure()) {
            return;
        }
        m_pWorld = std::make_unique<CScreenWorld>();
        m_pWorldMap = std::make_unique<CScreenWorldMap>();
        m_pApp->m_pEngineWorld = m_pWorld.get();
        m_pApp->m_pEngineWorldMap = m_pWorldMap.get();
        m_pApp->AddEngine(m_pWorld.get());
    }

    void TearDown() override
    {
        if (m_pGame != nullptr && m_pGame->m_bGameLoaded) {
            OffMain([&] { m_pGame->DestroyGame(FALSE, FALSE); });
        }
        if (m_pApp != nullptr) {
            m_pApp->m_pEngineWorld = nullptr;
            m_pApp->m_pEngineWorldMap = nullptr;
            m_pApp->m_lEngines.RemoveAll();
        }
        ReleaseGame();
        m_pWorldMap.reset();
        m_pWorld.reset();
        CloseDemoSet();
    }

    // A new game with a party of three in the start area DMAR01.
    void NewDemoGame()
    {
        const BOOL bOk = DemoGameFixture::NewDemoGame({ "DMHERO", "DMMAGE", "DMHERO" });
        ASSERT_TRUE(bOk);
        ASSERT_EQ(m_pGame->m_nCharacters, 3);
    }

    CGameSprite* Member(INT n)
    {
        CGameObject* pObject = nullptr;
        const LONG id = m_pGame->m_characters[n];
        if (m_pGame->m_cObjectArray.GetShare(id, CGameObjectArray::THREAD_ASYNCH, &pObject, INFINITE)
            != CGameObjectArray::SUCCESS) {
            return nullptr;
        }
        m_pGame->m_cObjectArray.ReleaseShare(id, CGameObjectArray::THREAD_ASYNCH, INFINITE);
        return static_cast<CGameSprite*>(pObject);
    }

    void Enter(const char* szArea, const char* szEntry, WORD nHeading, BOOL bEncounter, DWORD nTime)
    {
        OffMain(
            [&] { m_pWorldMap->EnterArea(CResRef(szArea), CString(szEntry), nHeading, bEncounter, nTime); });
    }

    // The area files written into the temporary save folder.
    static int CountWritten(const char* szFile)
    {
        int n = 0;
        for (const auto& entry : std::filesystem::directory_iterator(s_pSet->Path() + "/temp")) {
            n += strcasecmp(entry.path().filename().c_str(), szFile) == 0 ? 1 : 0;
        }
        return n;
    }

    std::unique_ptr<CScreenWorld> m_pWorld;
    std::unique_ptr<CScreenWorldMap> m_pWorldMap;
};

} // namespace

// Arrivals in DMAR02: at the bottom edge (heading 8: around (W / 2, H - 121), facing 8); at the
// entry point "Entry2" on the room's east wall (its orientation 12 wins over heading 0, and every
// member stands next to the member placed before it, none across the wall); in an encounter
// (around the centre). The living members are selected and face the heading; the dead member
// whose animation lies down goes on the back list, unselected. DMAR01, left by all three, is
// written back once.
TEST_F(CScreenWorldMapEnterTest, PlacesThePartyOnTheDemoArea)
{
    NewDemoGame();
    ASSERT_EQ(Member(0)->GetArea()->m_resRef, CResRef("DMAR01"));
    CGameSprite* pDead = Member(2);
    ASSERT_TRUE(pDead->GetAnimation() != nullptr && pDead->GetAnimation()->CanLieDown());
    pDead->GetActiveStats()->m_generalState |= CDerivedStats::STATE_DEAD;
    const SHORT nDeadFacing = pDead->m_nDirection;

    struct SCase {
        const char* szName;
        const char* szEntry;
        WORD nHeading;
        BOOL bEncounter;
        CPoint ptStart;
        SHORT nFacing;
    };
    const SCase aCases[] = {
        { "bottom edge", "", 8, FALSE, CPoint(512, 768 - 121), 8 },
        { "entry point on the wall", "Entry2", 0, FALSE, CPoint(820, 384), 12 },
        { "encounter", "", 10, TRUE, CPoint(512, 384), 10 },
    };
    for (const SCase& c : aCases) {
        SCOPED_TRACE(c.szName);
        OffMain([&] { m_pGame->UnselectAll(); });
        Enter("DMAR02", c.szEntry, c.nHeading, c.bEncounter, 0);
        CGameArea* pArea = m_pGame->GetArea(CString("DMAR02"));
        ASSERT_NE(pArea, nullptr);
        CPoint ptPrevious(-1, -1);
        for (INT n = 0; n < 3; n++) {
            CGameSprite* pSprite = Member(n);
            ASSERT_EQ(pSprite->GetArea(), pArea) << n;
            const CPoint pt = pSprite->GetPos();
            // Within the formation's reach of the start point, on a cell's centre.
            EXPECT_LE(std::abs(pt.x - c.ptStart.x), 6 * 16) << n;
            EXPECT_LE(std::abs(pt.y - c.ptStart.y), 6 * 12) << n;
            EXPECT_EQ(pt.x % 16, 8) << n;
            EXPECT_EQ(pt.y % 12, 6) << n;
            if (ptPrevious != CPoint(-1, -1)) {
                // Next to the member placed before it.
                EXPECT_LE(std::abs(pt.x - ptPrevious.x), 6 * 16) << n;
                EXPECT_LE(std::abs(pt.y - ptPrevious.y), 6 * 12) << n;
            }
            ptPrevious = pt;
            const BOOL bDead = pSprite == pDead;
            EXPECT_EQ(pSprite->m_listType, bDead ? CGameObject::LIST_BACK : CGameObject::LIST_FRONT) << n;
            EXPECT_EQ(m_pGame->m_group.InList(pSprite->m_id), !bDead) << n;
            EXPECT_EQ(pSprite->m_nDirection, bDead ? nDeadFacing : c.nFacing) << n;
        }
        if (c.szEntry[0] != '\0') {
            // The east wall stands at x = 51 cells: the whole party on one side of it.
            const BOOL bEast = Member(0)->GetPos().x / 16 > 51;
            for (INT n = 1; n < 3; n++) {
                EXPECT_EQ(Member(n)->GetPos().x / 16 > 51, bEast) << n;
            }
        }
    }
    EXPECT_EQ(CountWritten("DMAR01.ARE"), 1);
    EXPECT_EQ(CountWritten("DMAR02.ARE"), 0) << "an area the party stays in is not written";
}

// A journey's time: 9 hours after 25, 31 and 10 hours awake leave 30, 31 and 19 hours since the
// last rest (5, 0 and 9 hours count) and move the clock by 9 hours; 900 ticks tire the party the
// same way but leave the clock alone. The first arrival makes DMAR02 the visible area, whose
// activation stops the world clock, which steps it back one tick: that journey counts from the
// clock as it stands then (the capped member's 30 hours end one tick later).
TEST_F(CScreenWorldMapEnterTest, JourneysTireThePartyAndPassTime)
{
    NewDemoGame();
    struct SCase {
        DWORD nTime;
        DWORD aAwake[3];
        DWORD aAwakeAfter[3];
        DWORD nClockMove;
        DWORD nStepBack;
    };
    const SCase aCases[] = {
        { 9 * ENTER_HOUR, { 25 * ENTER_HOUR, 31 * ENTER_HOUR, 10 * ENTER_HOUR },
            { 30 * ENTER_HOUR + 1, 31 * ENTER_HOUR, 19 * ENTER_HOUR }, 9 * ENTER_HOUR, 1 },
        { 900, { 25 * ENTER_HOUR, 135000 - 100, 0 }, { 25 * ENTER_HOUR + 900, 135000, 900 }, 0, 0 },
    };
    for (const SCase& c : aCases) {
        SCOPED_TRACE(c.nTime);
        m_pGame->m_worldTime.m_gameTime = 400 * ENTER_HOUR;
        const DWORD nNow = m_pGame->m_worldTime.m_gameTime.load();
        for (INT n = 0; n < 3; n++) {
            Member(n)->m_lastRestTime = nNow - c.aAwake[n];
        }
        Enter("DMAR02", "", 8, FALSE, c.nTime);
        EXPECT_EQ(m_pGame->m_worldTime.m_gameTime.load(), nNow - c.nStepBack + c.nClockMove);
        for (INT n = 0; n < 3; n++) {
            EXPECT_EQ(nNow + c.nTime - Member(n)->m_lastRestTime, c.aAwakeAfter[n]) << n;
        }
    }
}

// The game loop runs the transition while the main thread draws the loading screen: each frame it
// is asked for shows the progress bar's state, which the transition changes meanwhile.
TEST_F(CScreenWorldMapEnterTest, EnterAreaWhileTheLoadingScreenDrawsThread)
{
    NewDemoGame();
    std::atomic<bool> bDone { false };
    std::thread loop([&] {
        m_pWorldMap->EnterArea(CResRef("DMAR02"), CString(""), 8, FALSE, 2 * ENTER_HOUR);
        bDone = true;
    });
    CProgressBar& bar = m_pApp->m_cProgressBar;
    int nFrames = 0;
    LONG nLastProgress = -1;
    LONG nLastTarget = 0;
    while (!bDone.load()) {
        if (m_pApp->m_bFrameRequested) {
            m_pApp->m_bRendering = TRUE;
            m_pApp->m_bFrameRequested = FALSE;
            if (bar.m_bShowing.load() != 0) {
                nLastProgress = bar.m_nActionProgress.load();
                nLastTarget = bar.m_nActionTarget.load();
                EXPECT_LE(nLastProgress, nLastTarget);
            }
            nFrames++;
            m_pApp->m_bRendering = FALSE;
        }
        std::this_thread::yield();
    }
    loop.join();
    EXPECT_GE(nFrames, 2);
    EXPECT_EQ(nLastProgress, nLastTarget) << "the last frame drawn shows the full bar";
    EXPECT_EQ(bar.m_bShowing.load(), 0);
    EXPECT_EQ(Member(0)->GetArea(), m_pGame->GetArea(CString("DMAR02")));
}

// Line of sight between neighbours: with DMAR02 explored and in sight, and its entry point "Entry2"
// (facing 12) moved to where the second member's formation place lies across a wall of the room
// from the leader, that member is placed again next to the leader, so that each member sees the
// one placed before it.
TEST_F(CScreenWorldMapEnterTest, MembersWalledOffFromTheOneBeforeArePlacedAgain)
{
    NewDemoGame();
    Enter("DMAR02", "", 8, FALSE, 0);
    CGameArea* pArea = m_pGame->GetArea(CString("DMAR02"));
    ASSERT_NE(pArea, nullptr);
    CVisibilityMap& sight = pArea->m_visibility;
    ASSERT_NE(sight.m_pMap, nullptr);
    for (LONG n = 0; n < static_cast<LONG>(sight.m_nWidth) * sight.m_nHeight; n++) {
        sight.m_pMap[n] = 0x8001;
    }
    auto Centre = [](const CPoint& cell) { return CPoint(cell.x * 16 + 8, cell.y * 12 + 6); };
    auto Cell = [](const CPoint& pt) { return CPoint(pt.x / 16, pt.y / 12); };
    const BYTE* pTerrain = Member(0)->GetTerrainTable();
    const BYTE* pVisible = Member(0)->GetVisibleTerrainTable();
    const BYTE nSize = Member(0)->GetFootprintSize();
    // The fixture: the first start cell around the room from which the second member's place (its
    // nearest open cell) is out of the leader's sight.
    CPoint* pOffsets
        = m_pGame->GetGroup()->GetOffsets(static_cast<SHORT>(m_pGame->GetGameSave().m_curFormation),
            CScreenWorldMap::GetFormationOrientation(12), TRUE);
    ASSERT_NE(pOffsets, nullptr);
    CPoint cellStart(-1, -1);
    for (LONG y = 16; y <= 40 && cellStart.x < 0; y++) {
        for (LONG x = 26; x <= 56 && cellStart.x < 0; x++) {
            const CPoint cell(x, y);
            const CPoint cellLeader = pArea->m_search.GetNearestOpenSquare(cell, pVisible, nSize, -1);
            const CPoint cellSlot = pArea->m_search.GetNearestOpenSquare(
                CPoint(x + pOffsets[1].x / 1000, y + pOffsets[1].y / 1000), pVisible, nSize, -1);
            if (!pArea->CheckLOS(Centre(cellLeader), Centre(cellSlot), pTerrain, TRUE, 0)) {
                cellStart = cell;
            }
        }
    }
    delete[] pOffsets;
    ASSERT_GE(cellStart.x, 0) << "no start cell puts a formation place across the wall";
    BOOL bMoved = FALSE;
    for (POSITION p = pArea->m_lEntryPoints.GetHeadPosition(); p != nullptr;) {
        CAreaFileEntryPoint* pEntry = static_cast<CAreaFileEntryPoint*>(pArea->m_lEntryPoints.GetNext(p));
        if (strncasecmp(pEntry->m_name, "Entry2", 6) == 0) {
            pEntry->m_posX = static_cast<WORD>(Centre(cellStart).x);
            pEntry->m_posY = static_cast<WORD>(Centre(cellStart).y);
            bMoved = TRUE;
        }
    }
    ASSERT_TRUE(bMoved);

    Enter("DMAR02", "Entry2", 0, FALSE, 0);
    for (INT n = 1; n < 3; n++) {
        const CPoint cellBefore = Cell(Member(n - 1)->GetPos());
        const CPoint cellHere = Cell(Member(n)->GetPos());
        EXPECT_TRUE(pArea->CheckLOS(Centre(cellBefore), Centre(cellHere), pTerrain, TRUE, 0)) << n;
    }
}

// In a session the machines meet at the end of the journey. The host lets nobody join while it
// serves the other player's area demands (40 passes of 60 ms), waits for that player's ('S', '3')
// and releases it with ('C', '4'); a client (which has the area already) moves its own member only,
// signals and waits for the host's release. The host's join option comes back afterwards.
TEST_F(CScreenWorldMapEnterTest, InASessionTheMachinesMeetAtTheEnd)
{
    for (const BOOL bHost : { TRUE, FALSE }) {
        SCOPED_TRACE(bHost ? "host" : "client");
        NewDemoGame();
        OffMain([&] { ASSERT_NE(m_pGame->LoadArea(CString("DMAR02"), 0xFF, 0, 0), nullptr); });
        CSessionNetworkDouble net;
        net.Install();
        CNetwork& network = m_pApp->cNetwork;
        network.m_bSessionOpen = TRUE;
        network.m_bSessionHosting = bHost;
        const DWORD idLocal = bHost ? 10 : 20;
        network.SetLocalPlayerForTest(idLocal, bHost ? 0 : 1);
        if (bHost) {
            net.Host(10, "Host");
            net.SetPlayer(1, 20, "Ana");
            net.Queue("Ana", { 0xFF, 'S', 'S', 'S', '3' });
        } else {
            net.Client(1, 20, "Ana", 0, 10, "Host");
            net.Queue("Host", { 0xFF, 'S', 'S', 'C', '4' });
        }
        // The first member is this machine's, the others the other player's (dead on the client,
        // so that it does not wait for their arrival).
        for (INT n = 0; n < 3; n++) {
            const DWORD idController = n == 0 ? idLocal : (bHost ? 20 : 10);
            Member(n)->m_remotePlayerId = static_cast<LONG>(idController);
            m_pGame->GetMultiplayerSettings().m_pnCharacterControlledByPlayer[n] = idController;
            if (n > 0 && !bHost) {
                Member(n)->GetActiveStats()->m_generalState |= CDerivedStats::STATE_DEAD;
            }
        }
        m_pGame->GetMultiplayerSettings().m_bJoinRequests = 1;
        PlClearHookedSleeps();
        std::vector<DWORD> aSleeps;
        std::thread t([&] {
            PlHookSleep(TRUE, [](DWORD) {
                g_pTessel->m_bFrameRequested = FALSE;
                g_pTessel->m_bRendering = FALSE;
            });
            m_pWorldMap->EnterArea(CResRef("DMAR02"), CString(""), 8, FALSE, 0);
            aSleeps = PlGetHookedSleeps();
            PlHookSleep(FALSE);
        });
        t.join();
        std::vector<std::string> aSignals;
        for (const CSessionNetworkDouble::SSend& send : net.m_aSends) {
            if (send.message.size() == 5 && send.message[1] == 'S' && send.message[2] == 'S') {
                aSignals.push_back(
                    std::string(1, static_cast<char>(send.message[3])) + static_cast<char>(send.message[4]));
            }
        }
        EXPECT_EQ(aSignals, std::vector<std::string> { bHost ? "C4" : "S3" });
        const size_t nPasses = static_cast<size_t>(std::count(aSleeps.begin(), aSleeps.end(), 60u));
        EXPECT_GE(nPasses, bHost ? 40u : 0u);
        EXPECT_LE(nPasses, bHost ? 42u : 2u);
        EXPECT_EQ(m_pGame->GetMultiplayerSettings().GetJoinRequestOption(), 1);
        CGameArea* pArea = m_pGame->GetArea(CString("DMAR02"));
        EXPECT_EQ(Member(0)->GetArea(), pArea);
        EXPECT_NE(Member(1)->GetArea(), pArea);
        network.m_bSessionOpen = FALSE;
        network.m_bSessionHosting = FALSE;
        network.SetLocalPlayerForTest(0, -1);
        OffMain([&] { m_pGame->DestroyGame(FALSE, FALSE); });
    }
}
