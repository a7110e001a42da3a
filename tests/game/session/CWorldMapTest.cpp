// The world map: reading and writing (byte for byte, free block offsets, refusals of damaged
// files), routes, reveals, flags, encounter chances, added areas, the resource path and the demo
// set's map.
#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "CDWordList.h"
#include "COmnGame.h"
#include "CScreenWorld.h"
#include "CTimerWorld.h"
#include "CTlkTable.h"
#include "CRecordRecipe.h"
#include "CRuleTables.h"
#include "CTavrelTessel.h"
#include "CWorldMap.h"
#include "CWorldMapWriter.h"
#include "ErrLogCapture.h"
#include "ForkDeathTests.h"
#include "RecordSetBuilder.h"
#include "win32/MessageBox.h"
#include "TestSourcePaths.h"

namespace {

using W = CWorldMapWriter;

W::SLink Link(DWORD nTo, DWORD nDistance, const std::string& sEncounter = "")
{
    W::SLink link;
    link.nArea = nTo;
    link.nDistance = nDistance;
    link.aEncounters[0] = sEncounter;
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

constexpr DWORD OPEN = W::VISIBLE | W::REACHABLE;

std::vector<BYTE> Bytes(const W::SWorldMap& wmap)
{
    std::vector<BYTE> aBytes;
    std::string sError;
    EXPECT_TRUE(W::Build(wmap, aBytes, sError)) << sError;
    return aBytes;
}

// A single map of the given areas.
W::SWorldMap OneMap(std::vector<W::SArea> aAreas)
{
    W::SWorldMap wmap;
    wmap.aMaps.resize(1);
    wmap.aMaps[0].aAreas = std::move(aAreas);
    return wmap;
}

void Read(CWorldMap& map, const W::SWorldMap& wmap)
{
    const std::vector<BYTE> aBytes = Bytes(wmap);
    ASSERT_TRUE(map.UnmarshalData(aBytes.data(), static_cast<DWORD>(aBytes.size())));
}

std::vector<DWORD> ToVector(const CDWordList* pList)
{
    std::vector<DWORD> a;
    for (int i = 0; pList != nullptr && i < pList->GetCount(); i++) {
        a.push_back(pList->GetAt(i));
    }
    return a;
}

// The routes of the table: A0→A1 (5), A0→A2 (3), A1→A3 (2), A2→A3 (5), A3→A4 (1), A0→A5 (1);
// A5 is visible but not reachable. Links in storage order: 0 A0→A1 (north), 1 A0→A5 (east),
// 2 A0→A2 (south), 3 A1→A3, 4 A2→A3, 5 A3→A4.
W::SWorldMap RouteMap()
{
    std::vector<W::SArea> a = { Area("A0", OPEN, 0, 0), Area("A1", OPEN, 1, 0), Area("A2", OPEN, 2, 0),
        Area("A3", OPEN, 3, 0), Area("A4", OPEN, 4, 0), Area("A5", W::VISIBLE, 5, 0) };
    a[0].aLinks[W::NORTH] = { Link(1, 5) };
    a[0].aLinks[W::EAST] = { Link(5, 1) };
    a[0].aLinks[W::SOUTH] = { Link(2, 3) };
    a[1].aLinks[W::EAST] = { Link(3, 2) };
    a[2].aLinks[W::NORTH] = { Link(3, 5) };
    a[3].aLinks[W::SOUTH] = { Link(4, 1) };
    return OneMap(a);
}

DWORD RouteCost(CWorldMap& map, const CDWordList* pRoute)
{
    DWORD nCost = 0;
    for (DWORD nLink : ToVector(pRoute)) {
        nCost += map.GetLink(0, nLink)->m_nDistance;
    }
    return nCost;
}

// ---- reading and writing ---------------------------------------------------------------------

// Two maps with every reserved byte set, map 1 without areas or links: the file read from blocks
// placed anywhere (map entries at 40) is written back in the game's layout, which is the writer's
// own default layout, byte for byte; reading that again changes nothing.
TEST(CWorldMapTest, ReadsAnyLayoutAndWritesTheGamesLayoutByteForByte)
{
    W::SWorldMap wmap;
    wmap.aMaps.resize(2);
    W::SMap& m0 = wmap.aMaps[0];
    m0.sMosaic = "MAPPIC";
    m0.sIcons = "MAPICO";
    m0.nWidth = 640;
    m0.nHeight = 480;
    m0.aAreas = { Area("AR01", 13, 10, 20), Area("ar02", 2, 30, 40), Area("AR03", 0, -5, 60) };
    m0.aAreas[0].sName = "First";
    m0.aAreas[0].aLinks[W::NORTH] = { Link(1, 2, "ENC1") };
    m0.aAreas[0].aLinks[W::WEST] = { Link(2, 7) };
    m0.aAreas[1].aLinks[W::EAST] = { Link(0, 2) };
    m0.aAreas[2].aLinks[W::SOUTH] = { Link(0, 7) };
    m0.aAreas[2].aLinks[W::SOUTH][0].sEntryPoint = "Gate";
    wmap.aMaps[1].sMosaic = "EMPTY";
    wmap.FillCarriedPattern(7);
    const std::vector<BYTE> aGameLayout = Bytes(wmap);
    ASSERT_EQ(aGameLayout.size(), 1968u);

    W::SWorldMap moved = wmap;
    moved.nMapsOffset = 40;
    moved.aMaps[0].nAreasOffset = 2000;
    moved.aMaps[0].nLinksOffset = 5000;
    moved.aMaps[1].nAreasOffset = 0x12345;
    const std::vector<BYTE> aMoved = Bytes(moved);

    CWorldMap map;
    ASSERT_TRUE(map.UnmarshalData(aMoved.data(), static_cast<DWORD>(aMoved.size())));
    EXPECT_EQ(map.m_cHeader.m_nMapsOffset, 40u);
    EXPECT_EQ(map.GetNumMaps(), 2u);
    EXPECT_EQ(map.m_ppAreas[1], nullptr);
    EXPECT_EQ(map.m_ppLinks[1], nullptr);
    EXPECT_EQ(map.GetNumAreas(0), 3u);
    EXPECT_EQ(map.GetMap(0)->m_nLinks, 4u);
    EXPECT_STREQ(map.GetArea(0, 0)->m_szName, "First");
    EXPECT_EQ(map.GetArea(0, 2)->m_nX, -5);

    std::vector<BYTE> aWritten;
    ASSERT_TRUE(map.MarshalData(aWritten));
    EXPECT_EQ(aWritten, aGameLayout);
    EXPECT_EQ(map.m_cHeader.m_nMapsOffset, 16u);
    EXPECT_EQ(map.GetMap(0)->m_nAreasOffset, 384u);
    EXPECT_EQ(map.GetMap(0)->m_nLinksOffset, 1104u);
    EXPECT_EQ(map.GetMap(1)->m_nAreasOffset, 1104u);
    EXPECT_EQ(map.GetMap(1)->m_nLinksOffset, 1968u);

    CWorldMap again;
    ASSERT_TRUE(again.UnmarshalData(aWritten.data(), static_cast<DWORD>(aWritten.size())));
    std::vector<BYTE> aAgain;
    ASSERT_TRUE(again.MarshalData(aAgain));
    EXPECT_EQ(aAgain, aGameLayout);
    // Names keep their bytes (the lower-case name too) and still match without regard to case.
    EXPECT_EQ(memcmp(again.GetArea(0, 1)->m_resArea, "ar02\0\0\0\0", 8), 0);
    EXPECT_EQ(again.FindAreaByName(0, "AR02"), 1);
}

// Damaged files are refused whole: the map is left empty (so no accessor can be reached with
// their numbers) and one line names the reason.
TEST(CWorldMapTest, RefusesFilesThatBreakTheFormat)
{
    W::SWorldMap good = RouteMap();
    const std::vector<BYTE> aGood = Bytes(good);
    // Field places in the default layout: map entry at 16, areas at 200, links after 6 areas.
    const DWORD nAreas = 200;
    const DWORD nLinks = nAreas + 6 * 240;
    auto patched = [&](DWORD nAt, DWORD nValue) {
        std::vector<BYTE> a = aGood;
        WriteUint32LE(a.data() + nAt, nValue);
        return a;
    };
    struct SCase {
        const char* szName;
        std::vector<BYTE> aBytes;
    };
    std::vector<BYTE> aBadSignature = aGood;
    aBadSignature[7] = '1';
    const std::vector<SCase> cases = {
        { "15 bytes", std::vector<BYTE>(aGood.begin(), aGood.begin() + 15) },
        { "signature", aBadSignature },
        { "no map", patched(8, 0) },
        { "map entries past the end", patched(12, static_cast<DWORD>(aGood.size()) - 183) },
        { "map count overflowing", patched(8, 0x40000000) },
        { "map offset overflowing", patched(12, 0xFFFFFFF0) },
        { "areas past the end", patched(16 + 36, static_cast<DWORD>(aGood.size()) - 239) },
        { "area count overflowing", patched(16 + 32, 0x20000000) },
        { "links past the end", patched(16 + 40, static_cast<DWORD>(aGood.size()) - 215) },
        { "link offset overflowing", patched(16 + 40, 0xFFFFFF00) },
        { "link target", patched(nLinks + 216 * 2, 6) },
        { "group offset", patched(nAreas + 80, 6) },
        { "group count", patched(nAreas + 240 * 3 + 108, 3) },
        { "group sum overflowing", patched(nAreas + 104, 0xFFFFFFFF) },
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.szName);
        CWorldMap map;
        Read(map, RouteMap());
        ErrLogCapture log;
        EXPECT_FALSE(map.UnmarshalData(c.aBytes.data(), static_cast<DWORD>(c.aBytes.size()), "TEST.WMP"));
        EXPECT_EQ(map.GetNumMaps(), 0u);
        EXPECT_EQ(map.m_pData, nullptr);
        EXPECT_EQ(map.m_ppAreas, nullptr);
        EXPECT_EQ(map.m_ppLinks, nullptr);
        EXPECT_EQ(log.NewLines(), 1) << log.NewText();
        EXPECT_NE(log.NewText().find("TEST.WMP"), std::string::npos) << log.NewText();
    }
    CWorldMap map;
    EXPECT_TRUE(map.UnmarshalData(aGood.data(), static_cast<DWORD>(aGood.size())));
}

// Link lists: north ascending, then south, west and east; the per-group accessors and the
// lookups answer from the same groups.
TEST(CWorldMapTest, LinkListsAndLookups)
{
    std::vector<W::SArea> a = { Area("A0", OPEN, 0, 0), Area("A1", OPEN, 1, 0) };
    a[0].aLinks[W::NORTH] = { Link(1, 1), Link(0, 1) };
    a[0].aLinks[W::EAST] = { Link(1, 2) };
    a[0].aLinks[W::SOUTH] = { Link(0, 3) };
    a[0].aLinks[W::WEST] = { Link(1, 4), Link(1, 5) };
    a[1].aLinks[W::SOUTH] = { Link(0, 6) };
    CWorldMap map;
    Read(map, OneMap(a));
    std::unique_ptr<CDWordList> pList(map.GetLinkList(0, 0));
    EXPECT_EQ(ToVector(pList.get()), (std::vector<DWORD> { 0, 1, 3, 4, 5, 2 }));
    EXPECT_EQ(map.GetNumLinksNorth(0, 0), 2u);
    EXPECT_EQ(map.GetNumLinksEast(0, 0), 1u);
    EXPECT_EQ(map.GetNumLinksSouth(0, 0), 1u);
    EXPECT_EQ(map.GetNumLinksWest(0, 0), 2u);
    EXPECT_EQ(map.GetLinkWest(0, 0, 1)->m_nDistance, 5u);
    EXPECT_EQ(map.GetLinkEast(0, 0, 0)->m_nDistance, 2u);
    EXPECT_EQ(map.GetLinkSouth(0, 1, 0)->m_nDistance, 6u);
    EXPECT_EQ(map.GetLinkBetween(0, 0, 1), 0);
    EXPECT_EQ(map.GetLinkBetween(0, 1, 1), -1);
    EXPECT_EQ(map.GetAreaOfLink(0, 5), 0);
    EXPECT_EQ(map.GetAreaOfLink(0, 6), 1);
    DWORD nArea = 99;
    EXPECT_TRUE(map.FindArea(0, CResRef("a1"), &nArea));
    EXPECT_EQ(nArea, 1u);
    EXPECT_FALSE(map.FindArea(0, CResRef("A9"), &nArea));
    EXPECT_EQ(map.FindAreaByName(0, "a0"), 0);
    EXPECT_EQ(map.FindAreaByName(0, "nothere"), -1);
}

// ---- routes ----------------------------------------------------------------------------------

TEST(CWorldMapTest, RoutesFollowTheCheapestChainOfOpenAreas)
{
    CWorldMap map;
    Read(map, RouteMap());
    std::unique_ptr<CDWordList> pRoute(map.FindPath(0, 0, 4));
    ASSERT_NE(pRoute, nullptr);
    EXPECT_EQ(ToVector(pRoute.get()), (std::vector<DWORD> { 0, 3, 5 }));
    EXPECT_EQ(RouteCost(map, pRoute.get()), 8u);
    pRoute.reset(map.FindPath(0, 0, 0));
    ASSERT_NE(pRoute, nullptr);
    EXPECT_TRUE(pRoute->IsEmpty());
    EXPECT_EQ(map.FindPath(0, 0, 5), nullptr); // visible, not reachable
    // Travel time: one unit of a link is four hours of game time.
    EXPECT_EQ(RouteCost(map, pRoute.get()), 0u);
    pRoute.reset(map.FindPath(0, 0, 4));
    EXPECT_EQ(RouteCost(map, pRoute.get()) * static_cast<DWORD>(CRuleTables::FOUR_HOURS), 144000u);
}

// The search's particulars: of two open areas at equal distance the one opened last goes first;
// of two links p → c the cheaper counts while the route names the first in link-list order; sums
// stop at the largest DWORD instead of wrapping.
TEST(CWorldMapTest, RouteTiesDuplicateLinksAndHugeCosts)
{
    {
        // A0 → B (north) and A0 → C (south) at 3, each with a link of 1 to D: C, opened later, is
        // expanded first and opens D.
        std::vector<W::SArea> a = { Area("A0", OPEN, 0, 0), Area("B", OPEN, 1, 0), Area("C", OPEN, 2, 0),
            Area("D", OPEN, 3, 0) };
        a[0].aLinks[W::NORTH] = { Link(1, 3) };
        a[0].aLinks[W::SOUTH] = { Link(2, 3) };
        a[1].aLinks[W::NORTH] = { Link(3, 1) };
        a[2].aLinks[W::NORTH] = { Link(3, 1) };
        CWorldMap map;
        Read(map, OneMap(a));
        std::unique_ptr<CDWordList> pRoute(map.FindPath(0, 0, 3));
        EXPECT_EQ(ToVector(pRoute.get()), (std::vector<DWORD> { 1, 3 }));
    }
    {
        // A0 → C of 5 (north) then of 3 (south), and A0 → B (west) of 4 with B → C of 0: C is
        // reached at 3, before B, and the route names the cost-5 link.
        std::vector<W::SArea> a = { Area("A0", OPEN, 0, 0), Area("B", OPEN, 1, 0), Area("C", OPEN, 2, 0) };
        a[0].aLinks[W::NORTH] = { Link(2, 5) };
        a[0].aLinks[W::SOUTH] = { Link(2, 3) };
        a[0].aLinks[W::WEST] = { Link(1, 4) };
        a[1].aLinks[W::NORTH] = { Link(2, 0) };
        CWorldMap map;
        Read(map, OneMap(a));
        std::unique_ptr<CDWordList> pRoute(map.FindPath(0, 0, 2));
        EXPECT_EQ(ToVector(pRoute.get()), (std::vector<DWORD> { 0 }));
        EXPECT_EQ(map.GetLink(0, 0)->m_nDistance, 5u);
    }
    {
        // A0 → A1 0xFFFFFFF0 then A1 → A2 0x20 (wrapping would make 0x10) against A0 → A3
        // 0xFFFFFFFE with A3 → A2 0.
        std::vector<W::SArea> a = { Area("A0", OPEN, 0, 0), Area("A1", OPEN, 1, 0), Area("A2", OPEN, 2, 0),
            Area("A3", OPEN, 3, 0) };
        a[0].aLinks[W::NORTH] = { Link(1, 0xFFFFFFF0) };
        a[0].aLinks[W::SOUTH] = { Link(3, 0xFFFFFFFE) };
        a[1].aLinks[W::NORTH] = { Link(2, 0x20) };
        a[3].aLinks[W::NORTH] = { Link(2, 0) };
        CWorldMap map;
        Read(map, OneMap(a));
        std::unique_ptr<CDWordList> pRoute(map.FindPath(0, 0, 2));
        EXPECT_EQ(ToVector(pRoute.get()), (std::vector<DWORD> { 1, 3 }));
    }
    {
        // Travel time of a route of 1 and 2 units.
        std::vector<W::SArea> a = { Area("A0", OPEN, 0, 0), Area("A1", OPEN, 1, 0), Area("A2", OPEN, 2, 0) };
        a[0].aLinks[W::EAST] = { Link(1, 1) };
        a[1].aLinks[W::EAST] = { Link(2, 2) };
        CWorldMap map;
        Read(map, OneMap(a));
        std::unique_ptr<CDWordList> pRoute(map.FindPath(0, 0, 2));
        EXPECT_EQ(RouteCost(map, pRoute.get()) * static_cast<DWORD>(CRuleTables::FOUR_HOURS), 54000u);
    }
}

// ---- flags and encounter chances --------------------------------------------------------------

TEST(CWorldMapTest, RevealsFlagsAndEncounterChances)
{
    // A0's north links lead to a visited area, one without REVEALABLE and a revealable one.
    std::vector<W::SArea> a = { Area("A0", OPEN, 0, 0), Area("VIS", W::REVEALABLE | W::VISITED, 1, 0),
        Area("PLAIN", 0, 2, 0), Area("REV", W::REVEALABLE, 3, 0) };
    a[0].aLinks[W::NORTH] = { Link(1, 1), Link(2, 1), Link(3, 1) };
    a[0].aLinks[W::EAST] = { Link(3, 2, "ENC"), Link(3, 2) };
    a[0].aLinks[W::WEST] = { Link(2, 2, "ENC") };
    CWorldMap map;
    Read(map, OneMap(a));
    map.RevealAreasEast(0, CResRef("NOPE"));
    map.RevealAreasNorth(0, CResRef("a0"));
    EXPECT_EQ(map.GetArea(0, 1)->m_dwFlags, W::REVEALABLE | W::VISITED);
    EXPECT_EQ(map.GetArea(0, 2)->m_dwFlags, 0u);
    EXPECT_EQ(map.GetArea(0, 3)->m_dwFlags, W::REVEALABLE | W::VISIBLE | W::REACHABLE);

    map.SetAreaFlag(0, CResRef("REV"), FALSE);
    EXPECT_EQ(map.GetArea(0, 3)->m_dwFlags, static_cast<DWORD>(W::REACHABLE));
    map.SetAreaFlag(0, CResRef("PLAIN"), TRUE);
    EXPECT_EQ(map.GetArea(0, 2)->m_dwFlags, W::REVEALABLE | W::VISIBLE);
    map.SetAreaFlag(0, CResRef("NOPE"), TRUE);
    EXPECT_FALSE(map.MarkAreaVisited(0, CResRef("NOPE")));
    EXPECT_FALSE(map.MarkAreaVisited(1, CResRef("plain"))); // no such map
    CWorldMap unloaded;
    EXPECT_FALSE(unloaded.MarkAreaVisited(0, CResRef("plain")));
    EXPECT_TRUE(map.MarkAreaVisited(0, CResRef("plain")));
    EXPECT_EQ(map.GetArea(0, 2)->m_dwFlags, W::REVEALABLE | W::VISIBLE | W::VISITED | W::REACHABLE);

    // Only links to the named area that name a first encounter change; unknown names change nothing.
    map.SetEncounterProbability("A0", "REV", 40);
    map.SetEncounterProbability("A0", "NOPE", 50);
    map.SetEncounterProbability("NOPE", "REV", 60);
    std::vector<DWORD> aChances;
    for (DWORD k = 0; k < map.GetMap(0)->m_nLinks; k++) {
        aChances.push_back(map.GetLink(0, k)->m_nEncounterChance);
    }
    EXPECT_EQ(aChances, (std::vector<DWORD> { 0, 0, 0, 40, 0, 0 }));
}

// ---- added areas -----------------------------------------------------------------------------

class CWorldMapAddAreaTest : public ::testing::Test {
protected:
    // X [N 0/1, E 1/1, S 2/0, W 2/1] and Y [N 3/1, E 4/0, S 4/0, W 4/1].
    void SetUp() override
    {
        std::vector<W::SArea> a = { Area("X", OPEN, 10, 10), Area("Y", OPEN, 20, 20) };
        a[0].aLinks[W::NORTH] = { Link(1, 1) };
        a[0].aLinks[W::EAST] = { Link(1, 2) };
        a[0].aLinks[W::WEST] = { Link(1, 3) };
        a[1].aLinks[W::NORTH] = { Link(0, 4) };
        a[1].aLinks[W::WEST] = { Link(0, 5) };
        Read(m_map, OneMap(a));
    }

    static CWorldMapArea NewArea(LONG nX, LONG nY, DWORD nNorth, DWORD nWest)
    {
        CWorldMapArea area;
        memcpy(area.m_resArea, "Z\0\0\0\0\0\0\0", 8);
        area.m_nX = nX;
        area.m_nY = nY;
        area.m_nLinkCountNorth = nNorth;
        area.m_nLinkCountWest = nWest;
        return area;
    }

    static CWorldMapLinks Incoming(DWORD nSource, char cDigit, DWORD nDistance)
    {
        CWorldMapLinks link;
        link.m_nArea = nSource;
        link.m_resEncounter[4][0] = static_cast<BYTE>(cDigit);
        link.m_resEncounter[4][1] = 'Q';
        link.m_nDistance = nDistance;
        return link;
    }

    std::vector<DWORD> Groups(DWORD nArea)
    {
        const CWorldMapArea* p = m_map.GetArea(0, nArea);
        return { p->m_nLinkOffsetNorth, p->m_nLinkCountNorth, p->m_nLinkOffsetEast, p->m_nLinkCountEast,
            p->m_nLinkOffsetSouth, p->m_nLinkCountSouth, p->m_nLinkOffsetWest, p->m_nLinkCountWest };
    }

    std::vector<BYTE> Written()
    {
        std::vector<BYTE> a;
        EXPECT_TRUE(m_map.MarshalData(a));
        return a;
    }

    CWorldMap m_map;
};

TEST_F(CWorldMapAddAreaTest, AddsTheAreaItsLinksAndAnIncomingLink)
{
    CWorldMapLinks aOwn[2];
    aOwn[0].m_nArea = 0;
    aOwn[0].m_nDistance = 10;
    aOwn[1].m_nArea = 1;
    aOwn[1].m_nDistance = 11;
    CWorldMapLinks aIncoming[1] = { Incoming(0, '3', 12) };
    m_map.AddArea(0, NewArea(30, 30, 1, 1), aOwn, aIncoming, 1);

    EXPECT_EQ(m_map.GetNumAreas(0), 3u);
    EXPECT_EQ(m_map.GetMap(0)->m_nLinks, 8u);
    EXPECT_EQ(Groups(0), (std::vector<DWORD> { 0, 1, 1, 1, 2, 0, 2, 2 }));
    EXPECT_EQ(Groups(1), (std::vector<DWORD> { 4, 1, 5, 0, 5, 0, 5, 1 }));
    EXPECT_EQ(Groups(2), (std::vector<DWORD> { 6, 1, 7, 0, 7, 0, 7, 1 }));
    const CWorldMapLinks* pInserted = m_map.GetLink(0, 2);
    EXPECT_EQ(pInserted->m_nArea, 2u);
    EXPECT_EQ(pInserted->m_nDistance, 12u);
    EXPECT_EQ(pInserted->m_resEncounter[4][0], 0);
    EXPECT_EQ(pInserted->m_resEncounter[4][1], 'Q');
    std::vector<DWORD> aDistances;
    for (DWORD k = 0; k < 8; k++) {
        aDistances.push_back(m_map.GetLink(0, k)->m_nDistance);
    }
    EXPECT_EQ(aDistances, (std::vector<DWORD> { 1, 2, 12, 3, 4, 5, 10, 11 }));
    // The grown map still routes and reads back as written.
    std::unique_ptr<CDWordList> pRoute(m_map.FindPath(0, 0, 0));
    EXPECT_NE(pRoute, nullptr);
    const std::vector<BYTE> aBytes = Written();
    CWorldMap again;
    ASSERT_TRUE(again.UnmarshalData(aBytes.data(), static_cast<DWORD>(aBytes.size())));
    std::vector<BYTE> aAgain;
    ASSERT_TRUE(again.MarshalData(aAgain));
    EXPECT_EQ(aAgain, aBytes);
}

// An occupied position changes nothing; an incoming link with a bad digit or source is dropped;
// own links that lead to no area refuse the whole addition; a map without areas starts at 0.
TEST_F(CWorldMapAddAreaTest, RefusalsAndAMapWithoutAreas)
{
    const std::vector<BYTE> aBefore = Written();
    CWorldMapLinks aOwn[1];
    m_map.AddArea(0, NewArea(20, 20, 1, 0), aOwn, nullptr, 0);
    EXPECT_EQ(Written(), aBefore);
    aOwn[0].m_nArea = 3;
    {
        ErrLogCapture log;
        m_map.AddArea(0, NewArea(40, 40, 1, 0), aOwn, nullptr, 0);
        EXPECT_EQ(log.NewLines(), 1);
    }
    EXPECT_EQ(Written(), aBefore);

    CWorldMapLinks aIncoming[3] = { Incoming(0, '4', 1), Incoming(2, '0', 1), Incoming(1, '1', 9) };
    {
        ErrLogCapture log;
        m_map.AddArea(0, NewArea(40, 40, 0, 0), nullptr, aIncoming, 3);
        EXPECT_EQ(log.NewLines(), 2);
    }
    EXPECT_EQ(m_map.GetNumAreas(0), 3u);
    EXPECT_EQ(m_map.GetMap(0)->m_nLinks, 6u);
    EXPECT_EQ(Groups(1), (std::vector<DWORD> { 3, 1, 4, 1, 5, 0, 5, 1 }));
    EXPECT_EQ(m_map.GetLink(0, 4)->m_nDistance, 9u);
    EXPECT_EQ(m_map.GetLink(0, 4)->m_nArea, 2u);

    W::SWorldMap empty;
    empty.aMaps.resize(1);
    CWorldMap map;
    Read(map, empty);
    CWorldMapLinks aSelf[1];
    aSelf[0].m_nArea = 0;
    map.AddArea(0, NewArea(1, 1, 0, 1), aSelf, nullptr, 0);
    EXPECT_EQ(map.GetNumAreas(0), 1u);
    EXPECT_EQ(map.GetMap(0)->m_nLinks, 1u);
    EXPECT_EQ(map.GetArea(0, 0)->m_nLinkOffsetWest, 0u);
    EXPECT_EQ(map.GetLinkBetween(0, 0, 0), 0);
}

// ---- broken invariants -----------------------------------------------------------------------

int QuietBox(void*, LPCSTR, LPCSTR, UINT)
{
    return IDOK;
}

class CWorldMapDeathTest : public ::testing::Test {
    CForkDeathTests m_forkDeathTests;
};

TEST_F(CWorldMapDeathTest, IndicesOutOfRangeAndHiddenSourcesStop)
{
    CWorldMap map;
    Read(map, RouteMap());
    map.GetArea(0, 5)->m_dwFlags = 0;
    struct SCase {
        const char* szExpression;
        std::function<void()> fn;
    };
    const std::vector<SCase> cases = {
        { "m_ppAreas[nMap][nSrcArea].m_dwFlags & CWORLDMAPAREA_FLAGS_VISIBLE", [&] { map.FindPath(0, 5, 0); } },
        { "nArea < m_pData[nMap].m_nAreas", [&] { map.GetArea(0, 6); } },
        { "nLink < m_pData[nMap].m_nLinks", [&] { map.GetLink(0, 6); } },
        { "nMap < m_cHeader.m_nMapCount", [&] { map.GetMap(1); } },
        { "nLinkIndex < m_pData[nMap].m_nLinks", [&] { map.GetLinkSouth(0, 3, 1); } },
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.szExpression);
        ErrLogCapture log;
        EXPECT_DEATH(
            {
                PlSetMessageBoxHook(QuietBox, nullptr);
                c.fn();
            },
            "");
        EXPECT_NE(log.NewText().find(std::string("Exp: ") + c.szExpression + "\n"), std::string::npos)
            << log.NewText();
    }
}

// ---- through the resource manager ------------------------------------------------------------

TEST(CWorldMapResourceTest, ReadsAndWritesThroughTheResource)
{
    RecordSetBuilder set;
    set.Record("TESTMAP", "WMP", Bytes(RouteMap()));
    set.Record("NOTAMAP", "WMP", std::vector<BYTE>(40, 'x'));
    set.Build();

    CWorldMap map;
    {
        ErrLogCapture log;
        // A failed read keeps the name it was given and leaves no maps.
        EXPECT_FALSE(map.Unmarshal(CResRef("MISSING")));
        EXPECT_EQ(map.m_resRef, CResRef("MISSING"));
        EXPECT_FALSE(map.Unmarshal(CResRef("NOTAMAP")));
        EXPECT_EQ(map.m_resRef, CResRef("NOTAMAP"));
        EXPECT_EQ(map.GetNumMaps(), 0u);
        EXPECT_GE(log.NewLines(), 2);
        // A map whose read failed writes nothing, though its resource exists.
        EXPECT_FALSE(map.Marshal(CString(RecordSetBuilder::SAVE_DIR)));
        EXPECT_FALSE(std::ifstream(set.SaveFolder() + "/NOTAMAP.WMP").good());
    }
    ASSERT_TRUE(map.Unmarshal(CResRef("testmap")));
    EXPECT_EQ(map.m_resRef, CResRef("TESTMAP"));
    EXPECT_EQ(map.GetNumAreas(0), 6u);

    // Written into the temporary folder, the file is the map's bytes and the resource reads it.
    ASSERT_TRUE(map.MarkAreaVisited(0, CResRef("A5")));
    ASSERT_TRUE(map.Marshal(CString(RecordSetBuilder::SAVE_DIR)));
    std::ifstream file(set.SaveFolder() + "/TESTMAP.WMP", std::ios::binary);
    const std::vector<BYTE> aFile((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    std::vector<BYTE> aExpected;
    ASSERT_TRUE(map.MarshalData(aExpected));
    EXPECT_EQ(aFile, aExpected);
    CWorldMap again;
    ASSERT_TRUE(again.Unmarshal(CResRef("TESTMAP")));
    EXPECT_NE(again.GetArea(0, 5)->m_dwFlags & CWORLDMAPAREA_FLAGS_VISITED, 0u);

    // Icon positions and the picture size double while the interface is drawn at double size.
    again.GetMap(0)->m_nWidth = 150;
    again.GetMap(0)->m_nHeight = 70;
    again.GetArea(0, 2)->m_nY = 9;
    EXPECT_EQ(again.GetAreaPosition(again.GetArea(0, 2)), CPoint(2, 9));
    g_pTavrelTessel->m_bDoubleSizeInterface = TRUE;
    EXPECT_EQ(again.GetAreaPosition(again.GetArea(0, 2)), CPoint(4, 18));
    EXPECT_EQ(again.GetMapSize(0), CSize(300, 140));
    g_pTavrelTessel->m_bDoubleSizeInterface = FALSE;
    EXPECT_EQ(again.GetMapSize(0), CSize(150, 70));
}

// ---- travel time on the world clock ----------------------------------------------------------

// The travel of the world-map screen: the cheapest route's link units of four hours each move
// the game's clock on. From A0 to A4 the route costs 8 units, 144000 ticks: at time 1 the clock
// goes to 144001 (the second game day) and the world screen lets the areas catch up 144000 ticks.
TEST(CWorldMapTravelTest, TheRoutesTravelTimeMovesTheClock)
{
    RecordSetBuilder set;
    set.Record("TESTMAP", "WMP", Bytes(RouteMap()));
    set.Table("MONTHS", "2DA V1.0\n0\nDAYS NAME\n0 30 100\n");
    set.Table("YEARS", "2DA V1.0\n0\nVALUE\nSTARTYEAR 1300\nSTARTTIME 0\n");
    COmnGame& game = set.Build();
    CScreenWorld world;
    g_pTavrelTessel->m_pEngineWorld = &world;
    ASSERT_TRUE(game.GetWorldMap().Unmarshal(CResRef("TESTMAP")));
    std::unique_ptr<CDWordList> pRoute(game.GetWorldMap().FindPath(0, 0, 4));
    ASSERT_NE(pRoute, nullptr);
    const DWORD nTravel = RouteCost(game.GetWorldMap(), pRoute.get()) * static_cast<DWORD>(CRuleTables::FOUR_HOURS);
    EXPECT_EQ(nTravel, 144000u);

    game.m_worldTime.m_gameTime = 1;
    game.m_worldTime.AddCurrentTime(nTravel);
    EXPECT_EQ(game.m_worldTime.m_gameTime.load(), 144001u);
    EXPECT_EQ(world.m_nPendingCompressTime, 144000);
    CString sText;
    CTimerWorld::GetCurrentTimeString(game.m_worldTime.m_gameTime, 16410, sText);
    CString sDay;
    ASSERT_TRUE(set.Tlk().LookupToken(CString("GAMEDAY"), sDay));
    EXPECT_STREQ(static_cast<const char*>(sDay), "2");
    g_pTavrelTessel->m_pEngineWorld = nullptr;
}

// ---- the demo set's map ------------------------------------------------------------------------

TEST(CWorldMapDemoTest, TheDemoMapReadsRoutesAndGrows)
{
    std::ifstream recipe(std::string(DEMO_SOURCE_DIR) + "/records/worldmap.json", std::ios::binary);
    const std::vector<BYTE> aRecipe((std::istreambuf_iterator<char>(recipe)), std::istreambuf_iterator<char>());
    ASSERT_FALSE(aRecipe.empty());
    std::vector<BYTE> aBytes;
    std::string sError;
    ASSERT_TRUE(CRecordRecipe::Make(CWorldMap::RES_TYPE, aRecipe, aBytes, sError)) << sError;
    CWorldMap map;
    ASSERT_TRUE(map.UnmarshalData(aBytes.data(), static_cast<DWORD>(aBytes.size())));
    ASSERT_EQ(map.GetNumMaps(), 1u);
    ASSERT_EQ(map.GetNumAreas(0), 5u);
    EXPECT_EQ(map.FindAreaByName(0, "DMAR01"), 0);
    EXPECT_EQ(memcmp(map.GetMap(0)->m_resMosaic, "DMMOS\0\0\0", 8), 0);
    EXPECT_EQ(memcmp(map.GetMap(0)->m_resIcons, "DMSPR\0\0\0", 8), 0);
    // Links in storage order: each area's groups follow the one before, the last ends the array.
    DWORD nNext = 0;
    for (DWORD a = 0; a < 5; a++) {
        const CWorldMapArea* p = map.GetArea(0, a);
        EXPECT_EQ(p->m_nLinkOffsetNorth, nNext);
        EXPECT_EQ(p->m_nLinkOffsetEast, p->m_nLinkOffsetNorth + p->m_nLinkCountNorth);
        EXPECT_EQ(p->m_nLinkOffsetSouth, p->m_nLinkOffsetEast + p->m_nLinkCountEast);
        EXPECT_EQ(p->m_nLinkOffsetWest, p->m_nLinkOffsetSouth + p->m_nLinkCountSouth);
        nNext = p->m_nLinkOffsetWest + p->m_nLinkCountWest;
    }
    EXPECT_EQ(nNext, map.GetMap(0)->m_nLinks);
    std::vector<BYTE> aWritten;
    ASSERT_TRUE(map.MarshalData(aWritten));
    EXPECT_EQ(aWritten, aBytes);

    // From the start area the visible neighbour is reachable; leaving east reveals the bridge,
    // and then the marsh road opens once revealed too.
    std::unique_ptr<CDWordList> pRoute(map.FindPath(0, 0, 1));
    ASSERT_NE(pRoute, nullptr);
    EXPECT_EQ(pRoute->GetCount(), 1);
    map.RevealAreasEast(0, CResRef("DMAR01"));
    EXPECT_EQ(map.GetArea(0, 3)->m_dwFlags, W::REVEALABLE | W::VISIBLE | W::REACHABLE);
    pRoute.reset(map.FindPath(0, 0, 3));
    ASSERT_NE(pRoute, nullptr);
    EXPECT_EQ(RouteCost(map, pRoute.get()), 4u);
}

} // namespace
