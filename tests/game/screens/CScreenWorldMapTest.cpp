// CScreenWorldMap: opening and closing by mode, reveals, hit tests, dragging, edge scrolling,
// journey times and encounters, and the arrival rules of the area transition. The world map is
// written by the map writer and read into the game; the map control and the panels are made by
// the test; the area transition is recorded instead of run.
#include <atomic>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "CAIAction.h"
#include "CGameAIBase.h"
#include "CGameSprite.h"
#include "CGameTestTessel.h"
#include "COmnCursor.h"
#include "COmnGame.h"
#include "CScreenMap.h"
#include "CScreenWorld.h"
#include "CScreenWorldMap.h"
#include "CScreenWorldMapControls.h"
#include "CSessionNetworkDouble.h"
#include "CTestCallLog.h"
#include "CTavrelTessel.h"
#include "CTlkTable.h"
#include "CTlkWriter.h"
#include "CUIManager.h"
#include "CUIPanel.h"
#include "CWorldMap.h"
#include "CWorldMapWriter.h"
#include "PartyFixture.h"
#include "UiFonts.h"
#include "stream/CWriteStream.h"
#include "win32/VirtualKeys.h"

namespace {

using W = CWorldMapWriter;
constexpr DWORD OPEN = W::VISIBLE | W::REACHABLE;

// A screen whose area transition is only recorded.
class CRecordingWorldMap : public CScreenWorldMap {
public:
    void EnterArea(
        const CResRef& area, CString sEntry, WORD nHeading, BOOL bEncounter, DWORD nTravelTime) override
    {
        m_aEntered.push_back(
            { std::string(area.GetResRefStr()), std::string(sEntry), nHeading, bEncounter, nTravelTime });
    }
    struct SEntry {
        std::string sArea;
        std::string sEntry;
        WORD nHeading;
        BOOL bEncounter;
        DWORD nTime;
    };
    std::vector<SEntry> m_aEntered;
};

std::vector<INT> s_aRolls;
size_t s_nRoll = 0;
INT NextRoll()
{
    return s_nRoll < s_aRolls.size() ? s_aRolls[s_nRoll++] : 0;
}

W::SLink Link(DWORD nTo, DWORD nDistance, DWORD nEntryFlags = 1)
{
    W::SLink link;
    link.nArea = nTo;
    link.nDistance = nDistance;
    link.nEntryFlags = nEntryFlags;
    return link;
}

W::SArea Area(const std::string& sName, DWORD nFlags, LONG nX, LONG nY)
{
    W::SArea area;
    area.sArea = sName;
    area.nFlags = nFlags;
    area.nX = nX;
    area.nY = nY;
    return area;
}

class CScreenWorldMapTest : public testing::Test {
protected:
    void SetUp() override
    {
        // The caption font, found by the data set's scan of the override folder.
        const std::vector<BYTE> aFont = UiFonts::Mono13().Bam();
        std::filesystem::create_directories(m_fx.Set().Folder() + "/hd0/override");
        std::ofstream(m_fx.Set().Folder() + "/hd0/override/FLOATTXT.BAM", std::ios::binary)
            .write(reinterpret_cast<const char*>(aFont.data()), static_cast<std::streamsize>(aFont.size()));
        m_pGame = &m_fx.Build();
        m_pApp = g_pTavrelTessel;
        // The caption font's logical name reads that font (the ini is not read).
        for (int n = 0; n < TESSEL_NUM_FONT_NAMES; n++) {
            if (m_pApp->m_sFontNames[n].IsEmpty()) {
                m_pApp->m_sFontNames[n] = "FLOATTXT";
            }
        }
        m_pWorld = std::make_unique<CScreenWorld>();
        m_pMap = std::make_unique<CScreenMap>();
        m_pScreen = std::make_unique<CRecordingWorldMap>();
        m_pApp->m_pEngineWorld = m_pWorld.get();
        m_pApp->m_pEngineMap = m_pMap.get();
        m_pApp->m_pEngineWorldMap = m_pScreen.get();
        m_pApp->m_pObjectCursor = &m_cursor;
        m_pApp->m_pActiveEngine = m_pScreen.get();
        m_pMember = m_fx.Creature();
        m_pGame->AddCharacterToParty(m_pMember->m_id, -1);
        MakePanels();
        CTestCallLog::Clear();
        s_aRolls.clear();
        s_nRoll = 0;
        CScreenWorldMap::s_pfnRandHook = &NextRoll;
    }

    void TearDown() override
    {
        CScreenWorldMap::s_pfnRandHook = nullptr;
        m_pApp->cNetwork.m_bSessionOpen = FALSE;
        m_pApp->cNetwork.m_bSessionHosting = FALSE;
        m_pScreen->m_cUIManager.UnInit();
        m_pApp->m_pActiveEngine = nullptr;
        m_pApp->m_pEngineWorld = nullptr;
        m_pApp->m_pEngineMap = nullptr;
        m_pApp->m_pEngineWorldMap = nullptr;
        m_pApp->m_pObjectCursor = nullptr;
        m_pScreen.reset();
        m_pMap.reset();
        m_pWorld.reset();
    }

    // Panels 0 and 1 with Done (0) and the map control (4) at (100, 50), 400 x 300.
    void MakePanels()
    {
        CUIManager& manager = m_pScreen->m_cUIManager;
        manager.m_bLoaded = TRUE;
        for (DWORD nId : { 0u, 1u }) {
            CHU_PANEL info;
            info.nId = nId;
            info.x = 0;
            info.y = 0;
            info.nWidth = 640;
            info.nHeight = 480;
            CUIPanel* pPanel = new CUIPanel(&manager, &info);
            manager.AddPanel(pPanel);
            CHU_CONTROL_BUTTON done {};
            done.nId = 0;
            done.x = 10;
            done.y = 10;
            done.nWidth = 40;
            done.nHeight = 20;
            pPanel->AddControl(new CUIControlButtonWorldMapDone(pPanel, &done));
            CHU_CONTROL_BUTTON map {};
            map.nId = 4;
            map.x = 100;
            map.y = 50;
            map.nWidth = 400;
            map.nHeight = 300;
            pPanel->AddControl(new CUIControlButtonWorldMapMap(pPanel, &map));
        }
    }

    void ReadMap(const W::SWorldMap& wmap)
    {
        std::vector<BYTE> aBytes;
        std::string sError;
        ASSERT_TRUE(W::Build(wmap, aBytes, sError)) << sError;
        ASSERT_TRUE(m_pGame->GetWorldMap().UnmarshalData(aBytes.data(), static_cast<DWORD>(aBytes.size())));
    }

    // A map of four areas: A links north to B (1 unit) and B north to C (2 units); A's east group
    // leads to D (flag 2: revealable), E (flags 2 and 8: visited) and F (no flag 2); C leads back
    // south to B (2 units); G is open but no road leads there. Links are numbered area by area, north, east,
    // south, west: A north 0, A east 1-3, B north 4, B south 5, C south 6.
    void ReadStandardMap()
    {
        W::SWorldMap wmap;
        wmap.aMaps.resize(1);
        std::vector<W::SArea>& a = wmap.aMaps[0].aAreas;
        a.push_back(Area("ZZA", OPEN, 100, 300));
        a.push_back(Area("ZZB", OPEN, 100, 200));
        a.push_back(Area("ZZC", OPEN, 100, 100));
        a.push_back(Area("ZZD", W::REVEALABLE, 300, 300));
        a.push_back(Area("ZZE", W::REVEALABLE | W::VISITED, 300, 350));
        a.push_back(Area("ZZF", 0, 300, 250));
        a.push_back(Area("ZZG", OPEN, 200, 100));
        a[0].aLinks[W::NORTH].push_back(Link(1, 1, 4));
        a[0].aLinks[W::EAST].push_back(Link(3, 1));
        a[0].aLinks[W::EAST].push_back(Link(4, 1));
        a[0].aLinks[W::EAST].push_back(Link(5, 1));
        a[1].aLinks[W::NORTH].push_back(Link(2, 2, 4));
        a[1].aLinks[W::SOUTH].push_back(Link(0, 1, 1));
        a[2].aLinks[W::SOUTH].push_back(Link(1, 2, 1));
        ReadMap(wmap);
    }

    void StandIn(const char* szArea, LONG nLink)
    {
        m_pGame->GetGameSave().m_saveStateArea = CResRef(szArea);
        m_pGame->GetGameSave().m_nSaveStateValue = static_cast<DWORD>(nLink);
    }

    DWORD Flags(DWORD nArea) { return m_pGame->GetWorldMap().GetArea(0, nArea)->m_dwFlags; }

    PartyFixture m_fx;
    COmnGame* m_pGame = nullptr;
    CGameSprite* m_pMember = nullptr;
    CTavrelTessel* m_pApp = nullptr;
    COmnCursor m_cursor;
    std::unique_ptr<CScreenWorld> m_pWorld;
    std::unique_ptr<CScreenMap> m_pMap;
    std::unique_ptr<CRecordingWorldMap> m_pScreen;
};

// The pure rules: the edge-scroll table, the heading of an arrival by entry flags, the edge
// points, the formation's orientation, fatigue of a journey and the scroll buttons' keys.
TEST(CScreenWorldMapRules, TablesOfThePart)
{
    const LONG W_ = 800;
    const LONG H_ = 600;
    struct SEdge {
        LONG x, y;
        BYTE nCode;
    } aEdges[] = {
        { 0, 0, 7 },
        { 0, 50, 7 },
        { 0, 51, 6 },
        { 0, 548, 6 },
        { 0, 549, 5 },
        { W_ - 1, H_ / 2, 2 },
        { W_ - 1, 0, 1 },
        { W_ - 1, 599, 3 },
        { 50, 0, 7 },
        { 51, 0, 0 },
        { 748, 0, 0 },
        { 749, 0, 1 },
        { 400, 599, 4 },
        { 10, 599, 5 },
        { 790, 599, 3 },
        { 400, 300, 8 },
        { 1, 1, 8 },
    };
    for (const SEdge& e : aEdges) {
        EXPECT_EQ(CScreenWorldMap::GetEdgeScrollCode(CPoint(e.x, e.y), W_, H_), e.nCode) << e.x << "," << e.y;
    }

    struct SFlags {
        DWORD dwFlags;
        WORD nHeading;
        BOOL bOk;
    } aFlags[] = { { 1, 0, TRUE }, { 4, 8, TRUE }, { 8, 12, TRUE }, { 2, 4, TRUE }, { 0, 10, FALSE },
        { 1 | 4, 0, TRUE }, { 2 | 8, 12, TRUE } };
    for (const SFlags& f : aFlags) {
        WORD nHeading = 99;
        EXPECT_EQ(CScreenWorldMap::GetHeadingFromEntryFlags(f.dwFlags, nHeading), f.bOk) << f.dwFlags;
        EXPECT_EQ(nHeading, f.nHeading) << f.dwFlags;
    }

    struct SEdgePoint {
        WORD nHeading;
        CPoint pt;
        BOOL bOk;
    } aPoints[] = { { 0, CPoint(512, 120), TRUE }, { 4, CPoint(1024 - 161, 384), TRUE },
        { 8, CPoint(512, 768 - 121), TRUE }, { 12, CPoint(160, 384), TRUE }, { 10, CPoint(512, 384), FALSE },
        { 3, CPoint(512, 384), FALSE } };
    for (const SEdgePoint& p : aPoints) {
        CPoint pt;
        EXPECT_EQ(CScreenWorldMap::GetEdgePoint(p.nHeading, 1024, 768, pt), p.bOk) << p.nHeading;
        EXPECT_EQ(pt, p.pt) << p.nHeading;
    }

    EXPECT_EQ(CScreenWorldMap::GetFormationOrientation(10), 45);
    EXPECT_EQ(CScreenWorldMap::GetFormationOrientation(8), 0);
    EXPECT_EQ(CScreenWorldMap::GetFormationOrientation(0), 180);
    EXPECT_EQ(CScreenWorldMap::GetFormationOrientation(4), 270);

    // Nine hours of travel after 25, 31 and 10 hours awake: 5, 0 and 9 hours count, so the
    // last-rest time moves by 4, 9 and 0 hours.
    const DWORD HOUR = 4500;
    const DWORD nNow = 200 * HOUR;
    struct SRest {
        DWORD nAwake;
        DWORD nAdvance;
    } aRests[] = { { 25, 4 }, { 31, 9 }, { 10, 0 }, { 30, 9 }, { 21, 0 } };
    for (const SRest& r : aRests) {
        EXPECT_EQ(CScreenWorldMap::GetRestAdvance(nNow, 9 * HOUR, nNow - r.nAwake * HOUR), r.nAdvance * HOUR)
            << r.nAwake;
    }

    struct SScroll {
        DWORD nId;
        BYTE nKey;
    } aScrolls[]
        = { { 1, VK_NUMPAD8 }, { 2, VK_NUMPAD2 }, { 8, VK_NUMPAD7 }, { 9, VK_NUMPAD9 }, { 10, VK_NUMPAD4 },
              { 11, VK_NUMPAD5 }, { 12, VK_NUMPAD6 }, { 13, VK_NUMPAD1 }, { 14, VK_NUMPAD3 }, { 3, 0 } };
    for (const SScroll& s : aScrolls) {
        EXPECT_EQ(CUIControlButtonWorldMapScroll::GetScrollKey(s.nId), s.nKey) << s.nId;
    }
}

// Opening reveals by heading only from an area; Done and Escape leave by mode; a watching player
// cannot leave; a journey does not announce the closing.
TEST_F(CScreenWorldMapTest, OpeningRevealsAndLeaving)
{
    ReadStandardMap();
    struct SCase {
        const char* szName;
        WORD nHeading;
        LONG nLink;
        DWORD aExpected[3]; // flags of D, E, F after opening
    } aCases[] = {
        { "east from an area", 12, -1, { OPEN | W::REVEALABLE, W::REVEALABLE | W::VISITED, 0 } },
        { "north from an area", 8, -1, { W::REVEALABLE, W::REVEALABLE | W::VISITED, 0 } },
        { "east on a link", 12, 0, { W::REVEALABLE, W::REVEALABLE | W::VISITED, 0 } },
    };
    // The session layer's network: the closed map's status goes to every player.
    CSessionNetworkDouble net;
    net.Host(1, "Host");
    net.Install();
    auto closedStatuses = [&net]() {
        size_t n = 0;
        for (const CSessionNetworkDouble::SSend& s : net.m_aSends) {
            n += s.message.size() == 12 && s.message[1] == 'm' && s.message[2] == 's' && s.message[3] == 0 ? 1 : 0;
        }
        return n;
    };
    for (const SCase& c : aCases) {
        ReadStandardMap();
        StandIn("ZZA", c.nLink);
        m_pScreen->StartWorldMap(CScreenWorldMap::MODE_TRAVEL, c.nHeading, TRUE);
        for (DWORD n = 0; n < 3; n++) {
            EXPECT_EQ(Flags(3 + n), c.aExpected[n]) << c.szName << " area " << 3 + n;
        }
        EXPECT_EQ(m_pScreen->m_aAreaRects.size(), 7u) << c.szName;
        m_pScreen->StopWorldMap(TRUE);
        EXPECT_TRUE(m_pScreen->m_aAreaRects.empty()) << c.szName;
    }
    EXPECT_TRUE(net.m_aSends.empty());

    struct SLeave {
        const char* szName;
        DWORD nMode;
        BOOL bCanTravel;
        BYTE nKey;
        CEngine* pExpected;
        BOOL bAnnounced;
    } aLeaves[] = {
        { "browsing, Enter", CScreenWorldMap::MODE_BROWSE, FALSE, VK_RETURN, m_pMap.get(), FALSE },
        { "browsing, Escape", CScreenWorldMap::MODE_BROWSE, FALSE, VK_ESCAPE, m_pMap.get(), FALSE },
        { "travel, Enter", CScreenWorldMap::MODE_TRAVEL, TRUE, VK_RETURN, m_pWorld.get(), TRUE },
        { "travel, Escape", CScreenWorldMap::MODE_TRAVEL, TRUE, VK_ESCAPE, m_pWorld.get(), TRUE },
        { "watching, Escape", CScreenWorldMap::MODE_TRAVEL, FALSE, VK_ESCAPE, m_pScreen.get(), FALSE },
    };
    for (const SLeave& l : aLeaves) {
        StandIn("ZZA", -1);
        net.m_aSends.clear();
        m_pApp->m_pActiveEngine = m_pScreen.get();
        m_pScreen->StartWorldMap(l.nMode, 8, l.bCanTravel);
        m_pScreen->m_pVirtualKeysFlags[0] = l.nKey;
        m_pScreen->OnKeyDown(1);
        EXPECT_EQ(m_pApp->m_pActiveEngine, l.pExpected) << l.szName;
        EXPECT_EQ(closedStatuses(), l.bAnnounced ? 1u : 0u)
            << l.szName;
    }
    // In single player the chat status is empty.
    CString sText("x");
    LONG nFocus = TRUE;
    m_pScreen->GetChatEditBoxStatus(sText, nFocus);
    EXPECT_TRUE(sText.IsEmpty());
    EXPECT_FALSE(nFocus);
}

// Hit tests (the later travellable rectangle wins), presses that start no journey, and the drag
// thresholds of 5 horizontal and 4 vertical pixels.
TEST_F(CScreenWorldMapTest, HitTestsPressesAndDragging)
{
    ReadStandardMap();
    StandIn("ZZA", -1);
    m_pScreen->StartWorldMap(CScreenWorldMap::MODE_TRAVEL, 8, TRUE);
    m_pScreen->m_ptMapViewX = 0;
    m_pScreen->m_ptMapViewY = 0;
    // Areas 0 (open), 5 (not travellable) and 1 (open) overlap at (20, 20); 5 alone at (70, 70).
    m_pScreen->m_aAreaRects.assign(6, CRect(1000, 1000, 1001, 1001));
    m_pScreen->m_aAreaRects[0] = CRect(0, 0, 40, 40);
    m_pScreen->m_aAreaRects[5] = CRect(10, 10, 80, 80);
    m_pScreen->m_aAreaRects[1] = CRect(15, 15, 30, 30);
    struct SHit {
        CPoint pt;
        LONG nArea;
    } aHits[] = { { CPoint(20, 20), 1 }, { CPoint(5, 5), 0 }, { CPoint(35, 35), 0 }, { CPoint(70, 70), 5 },
        { CPoint(300, 200), -1 } };
    for (const SHit& h : aHits) {
        EXPECT_EQ(m_pScreen->HitTestArea(h.pt), h.nArea) << h.pt.x << "," << h.pt.y;
    }

    // A press on an untravellable area is no press; a release elsewhere starts nothing.
    const CPoint ptControl(100, 50);
    m_pScreen->OnMapMouseDown(ptControl + CSize(70, 70));
    EXPECT_EQ(m_pScreen->m_nPressedArea.load(), -1);
    m_pScreen->OnMapMouseUp(ptControl + CSize(70, 70));
    m_pScreen->OnMapMouseDown(ptControl + CSize(20, 20));
    EXPECT_EQ(m_pScreen->m_nPressedArea.load(), 1);
    EXPECT_TRUE(m_pScreen->m_bPressedHighlight.load());
    m_pScreen->OnMapMouseUp(ptControl + CSize(5, 5));
    EXPECT_EQ(m_pScreen->m_nPressedArea.load(), -1);
    EXPECT_FALSE(m_pScreen->m_bPressedHighlight.load());
    EXPECT_TRUE(m_pScreen->m_aEntered.empty());

    // Drags start beyond 5 pixels across or 4 down, never from a press on an area.
    struct SDrag {
        LONG dx, dy;
        BOOL bDragging;
    } aDrags[] = { { 5, 0, FALSE }, { 6, 0, TRUE }, { -5, 0, FALSE }, { -6, 0, TRUE }, { 0, 4, FALSE },
        { 0, 5, TRUE }, { 0, -4, FALSE }, { 0, -5, TRUE } };
    for (const SDrag& d : aDrags) {
        const CPoint ptDown = ptControl + CSize(200, 200);
        m_pScreen->OnMapMouseDown(ptDown);
        m_pScreen->OnMapMouseMove(ptDown + CSize(d.dx, d.dy));
        EXPECT_EQ(m_pScreen->m_bDragging.load(), d.bDragging) << d.dx << "," << d.dy;
        m_pScreen->OnMapMouseUp(ptDown);
        EXPECT_FALSE(m_pScreen->m_bDragging.load());
    }
    m_pScreen->OnMapMouseDown(ptControl + CSize(20, 20));
    m_pScreen->OnMapMouseMove(ptControl + CSize(60, 60));
    EXPECT_FALSE(m_pScreen->m_bDragging.load());
    m_pScreen->OnMapMouseUp(ptControl + CSize(300, 250));
    m_pScreen->StopWorldMap(TRUE);
}

// Journey times: from an area, standing on a link, no route, the start area itself.
TEST_F(CScreenWorldMapTest, TravelTimes)
{
    ReadStandardMap();
    struct SCase {
        const char* szName;
        const char* szArea;
        LONG nLink;
        DWORD nTarget;
        DWORD nTime;
    } aCases[] = {
        { "two links of 1 and 2 units", "ZZA", -1, 2, 54000 },
        { "one link", "ZZA", -1, 1, 18000 },
        { "the start area", "ZZA", -1, 0, 0 },
        { "no route", "ZZA", -1, 6, 0xFFFFFFFF },
        { "a hidden area", "ZZA", -1, 5, 0xFFFFFFFF },
        // On link B -> C (2 units, link 4), back to B: half the link; the way back (link 6) is free.
        { "back to the link's source", "ZZA", 4, 1, 18000 },
        // On link A -> B (1 unit, link 0), choosing A: 9000; choosing C: 9000 + 36000.
        { "on a link, to its source", "ZZA", 0, 0, 9000 },
        { "on a link, onwards", "ZZA", 0, 2, 45000 },
    };
    for (const SCase& c : aCases) {
        StandIn(c.szArea, c.nLink);
        m_pScreen->StartWorldMap(CScreenWorldMap::MODE_BROWSE, 8, FALSE);
        EXPECT_EQ(m_pScreen->GetTravelTime(c.nTarget), c.nTime) << c.szName;
        EXPECT_EQ(m_pScreen->m_pPath, nullptr) << c.szName;
        m_pScreen->StopWorldMap(TRUE);
    }
}

// Journeys: the arrival heading and entry of the last link, encounters (a certain chance lowered
// by 100, the bounty suffix, heading 10, half the link's time), the current area that closes the
// map, and the save state written for the next opening.
TEST_F(CScreenWorldMapTest, JourneysAndEncounters)
{
    W::SWorldMap wmap;
    wmap.aMaps.resize(1);
    std::vector<W::SArea>& a = wmap.aMaps[0].aAreas;
    a.push_back(Area("ZZA", OPEN, 100, 300));
    a.push_back(Area("ZZB", OPEN, 100, 200));
    a.push_back(Area("ZZC", OPEN, 100, 100));
    W::SLink ab = Link(1, 1, 4);
    ab.sEntryPoint = "South";
    W::SLink bc = Link(2, 2, 2);
    bc.aEncounters[1] = "ZZAMBU";
    bc.nEncounterChance = 150;
    a[0].aLinks[W::NORTH].push_back(ab);
    a[1].aLinks[W::NORTH].push_back(bc);

    struct SCase {
        const char* szName;
        DWORD nTarget;
        std::vector<INT> aRolls;
        SHORT nReputation; // x 10
        std::string sArea;
        std::string sEntry;
        WORD nHeading;
        BOOL bEncounter;
        DWORD nTime;
        LONG nSavedLink;
        DWORD nChanceAfter;
    } aCases[] = {
        { "no encounter candidate on the first link", 1, {}, 100, "ZZB", "South", 8, FALSE, 18000, -1, 150 },
        // Roll 100 < 150: certain; candidate 0; bounty roll 99 never below the table's chance.
        { "certain encounter", 2, { 100, 0, 99 }, 100, "ZZAMBU", "", 10, TRUE, 18000 + 18000, 1, 50 },
    };
    for (const SCase& c : aCases) {
        ReadMap(wmap);
        StandIn("ZZA", -1);
        m_pGame->m_nReputation = c.nReputation;
        s_aRolls = c.aRolls;
        s_nRoll = 0;
        m_pScreen->m_aEntered.clear();
        m_pApp->m_pActiveEngine = m_pScreen.get();
        m_pScreen->StartWorldMap(CScreenWorldMap::MODE_TRAVEL, 8, TRUE);
        m_pScreen->TravelTo(c.nTarget);
        ASSERT_EQ(m_pScreen->m_aEntered.size(), 1u) << c.szName;
        const CRecordingWorldMap::SEntry& e = m_pScreen->m_aEntered[0];
        EXPECT_EQ(e.sArea, c.sArea) << c.szName;
        EXPECT_EQ(e.sEntry, c.sEntry) << c.szName;
        EXPECT_EQ(e.nHeading, c.nHeading) << c.szName;
        EXPECT_EQ(e.bEncounter, c.bEncounter) << c.szName;
        EXPECT_EQ(e.nTime, c.nTime) << c.szName;
        EXPECT_EQ(static_cast<LONG>(m_pGame->GetGameSave().m_nSaveStateValue), c.nSavedLink) << c.szName;
        EXPECT_EQ(m_pGame->GetWorldMap().GetLink(0, 1)->m_nEncounterChance, c.nChanceAfter) << c.szName;
        EXPECT_EQ(m_pApp->m_pActiveEngine, m_pWorld.get()) << c.szName;
        EXPECT_TRUE(m_pScreen->m_aAreaRects.empty()) << c.szName;
    }

    // Choosing the area the party stands in closes the map without a journey.
    ReadMap(wmap);
    StandIn("ZZA", -1);
    m_pScreen->m_aEntered.clear();
    m_pApp->m_pActiveEngine = m_pScreen.get();
    m_pScreen->StartWorldMap(CScreenWorldMap::MODE_TRAVEL, 8, TRUE);
    m_pScreen->TravelTo(0);
    EXPECT_TRUE(m_pScreen->m_aEntered.empty());
    EXPECT_EQ(m_pApp->m_pActiveEngine, m_pWorld.get());
    EXPECT_EQ(m_pGame->GetGameSave().m_saveStateArea, CResRef("ZZA"));

    // A watching player's click does nothing.
    m_pApp->m_pActiveEngine = m_pScreen.get();
    m_pScreen->StartWorldMap(CScreenWorldMap::MODE_TRAVEL, 8, FALSE);
    m_pScreen->TravelTo(1);
    EXPECT_TRUE(m_pScreen->m_aEntered.empty());
    EXPECT_EQ(m_pApp->m_pActiveEngine, m_pScreen.get());
    m_pScreen->StopWorldMap(TRUE);
}

// Action 91 at an area edge: a party member within 192 pixels of the exit point (the vertical
// distance scaled by 4/3) opens the map in travel mode with the exit's heading; one within 256
// has not gathered there (an error); one farther away, or a creature outside the party, leaves
// it closed quietly.
TEST_F(CScreenWorldMapTest, EdgeTravelOpensTheMap)
{
    ReadStandardMap();
    StandIn("ZZA", -1);
    CGameSprite* pStranger = m_fx.Creature();
    struct SCase {
        const char* szName;
        BOOL bMember;
        CPoint ptExit;
        LONG nSpecific;
        BOOL bOpens;
        SHORT nResult;
    } aCases[] = {
        { "at the exit", TRUE, CPoint(120, 100), 8 | (1 << 16), TRUE, CGameAIBase::ACTION_DONE },
        { "192 pixels across", TRUE, CPoint(292, 100), 8, TRUE, CGameAIBase::ACTION_DONE },
        { "256 pixels across: not gathered", TRUE, CPoint(356, 100), 8, FALSE, CGameAIBase::ACTION_ERROR },
        { "257 pixels across", TRUE, CPoint(357, 100), 8, FALSE, CGameAIBase::ACTION_DONE },
        { "144 pixels down (192 scaled)", TRUE, CPoint(100, 244), 8, TRUE, CGameAIBase::ACTION_DONE },
        { "192 pixels down (256 scaled): not gathered", TRUE, CPoint(100, 292), 8, FALSE,
            CGameAIBase::ACTION_ERROR },
        { "193 pixels down", TRUE, CPoint(100, 293), 8, FALSE, CGameAIBase::ACTION_DONE },
        { "not of the party", FALSE, CPoint(100, 100), 8, FALSE, CGameAIBase::ACTION_DONE },
    };
    for (const SCase& c : aCases) {
        CGameSprite* pSprite = c.bMember ? m_pMember : pStranger;
        pSprite->m_pos = CPoint(100, 100);
        CAIAction travel(CAIAction::LEAVEAREA_EDGE);
        travel.m_dest = c.ptExit;
        travel.m_specificID = c.nSpecific;
        pSprite->m_curAction = travel;
        m_pApp->m_pActiveEngine = m_pWorld.get();
        m_pScreen->m_nMode = CScreenWorldMap::MODE_BROWSE;
        EXPECT_EQ(pSprite->LeaveArea(), c.nResult) << c.szName;
        EXPECT_EQ(m_pApp->m_pActiveEngine == m_pScreen.get(), c.bOpens) << c.szName;
        if (c.bOpens) {
            EXPECT_EQ(m_pScreen->m_nMode, CScreenWorldMap::MODE_TRAVEL) << c.szName;
            EXPECT_EQ(m_pScreen->m_nHeading, 8u) << c.szName;
            EXPECT_TRUE(m_pScreen->IsTravelPossible()) << c.szName;
            m_pScreen->StopWorldMap(TRUE);
        }
    }
}

// The area captions are fetched with the rectangles when the map opens and kept beside them; the
// drawing fetches them again only when the talk table's variant or an area's caption changed.
TEST_F(CScreenWorldMapTest, CaptionsFollowTheTalkTable)
{
    // Two talk tables: entry 1 names the first area, entry 2 the second, in both variants.
    CTlkTable& tlk = m_pApp->m_cTlkTable;
    const struct {
        BYTE nVariant;
        const char* szFile;
        std::vector<std::string> aTexts;
    } aTables[] = { { g_nTlkVariantMale, "/zzmale.tlk", { "-", "Hill", "Ford" } },
        { g_nTlkVariantFemale, "/zzfemale.tlk", { "-", "Hilltop", "Fording" } } };
    for (const auto& t : aTables) {
        CTlkWriter writer;
        std::string sError;
        for (const std::string& sText : t.aTexts) {
            ASSERT_TRUE(writer.AddEntry(CTlkWriter::FLAG_TEXT, sText, "", 0, 0, nullptr, sError)) << sError;
        }
        CWriteStream out;
        ASSERT_TRUE(writer.Write(out, sError)) << sError;
        const std::string sPath = m_fx.Set().Folder() + t.szFile;
        std::ofstream(sPath, std::ios::binary)
            .write(reinterpret_cast<const char*>(out.Data()), static_cast<std::streamsize>(out.Size()));
        tlk.CloseTlkFile(0, t.nVariant);
        ASSERT_TRUE(tlk.AddTlkFile(CString(sPath.c_str()), 0, t.nVariant, TRUE));
    }
    W::SWorldMap wmap;
    wmap.aMaps.resize(1);
    wmap.aMaps[0].aAreas = { Area("ZZA", OPEN, 100, 300), Area("ZZB", OPEN, 100, 200) };
    wmap.aMaps[0].aAreas[0].nCaption = 1;
    wmap.aMaps[0].aAreas[1].nCaption = 2;
    ReadMap(wmap);
    StandIn("ZZA", -1);
    tlk.m_nCurrentVariant = g_nTlkVariantMale;
    m_pScreen->StartWorldMap(CScreenWorldMap::MODE_BROWSE, 8, FALSE);
    auto Captions = [&]() {
        std::vector<std::string> a;
        for (const CScreenWorldMap::SAreaCaption& c : m_pScreen->m_aAreaCaptions) {
            a.push_back(static_cast<const char*>(c.sText));
        }
        return a;
    };
    struct SStep {
        const char* szName;
        BYTE nVariant;
        STRREF nSecondCaption;
        std::vector<std::string> aExpected;
    } aSteps[] = {
        { "opened", g_nTlkVariantMale, 2, { "Hill", "Ford" } },
        { "drawn, nothing changed", g_nTlkVariantMale, 2, { "Hill", "Ford" } },
        { "the other variant", g_nTlkVariantFemale, 2, { "Hilltop", "Fording" } },
        { "a caption changed", g_nTlkVariantFemale, 1, { "Hilltop", "Hilltop" } },
    };
    for (const SStep& step : aSteps) {
        tlk.m_nCurrentVariant = step.nVariant;
        m_pGame->GetWorldMap().GetArea(0, 1)->m_strrefCaption = step.nSecondCaption;
        m_pScreen->DrawMap(CRect(0, 0, 400, 300));
        EXPECT_EQ(Captions(), step.aExpected) << step.szName;
        EXPECT_EQ(m_pScreen->m_aAreaRects.size(), 2u) << step.szName;
    }
    tlk.m_nCurrentVariant = g_nTlkVariantMale;
    m_pScreen->StopWorldMap(TRUE);
    EXPECT_TRUE(m_pScreen->m_aAreaCaptions.empty());
    for (const auto& t : aTables) {
        tlk.CloseTlkFile(0, t.nVariant);
    }
}

// The drawing (main thread) holds the screen's lock while the game loop opens and closes the map,
// which fill and empty the area rectangles under it, and moves the hover and press.
TEST_F(CScreenWorldMapTest, ThreadDrawMapWhileOpeningAndClosing)
{
    ReadStandardMap();
    StandIn("ZZA", -1);
    std::atomic<BOOL> bStop { FALSE };
    std::atomic<int> nDrawn { 0 };
    std::thread drawer([&]() {
        while (!bStop.load()) {
            m_pScreen->DrawMap(CRect(0, 0, 400, 300));
            nDrawn++;
        }
    });
    for (int n = 0; n < 200; n++) {
        m_pScreen->StartWorldMap(CScreenWorldMap::MODE_TRAVEL, 8, TRUE);
        m_pScreen->m_nHoverArea = n % 3;
        m_pScreen->OnMapMouseDown(CPoint(100 + n % 50, 50 + n % 40));
        m_pScreen->OnMapMouseUp(CPoint(600, 400));
        m_pScreen->StopWorldMap(TRUE);
    }
    while (nDrawn.load() == 0) {
        std::this_thread::yield();
    }
    bStop = TRUE;
    drawer.join();
    EXPECT_TRUE(m_pScreen->m_aAreaRects.empty());
}

} // namespace
