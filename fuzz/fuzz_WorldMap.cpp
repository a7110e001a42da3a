// Fuzzes the world map: the input is 16 control bytes followed by a WMP file. CWorldMap reads the
// file (UnmarshalData); when it accepts it, the map is written, the written bytes read into a
// second map and written again (both writings the same bytes). On map 0 the control bytes then
// choose a route search (both ends made visible first, as the world-map screen only searches
// between visible areas), the reveals of every group, flag changes, encounter chances and an
// added area with its own and incoming links (indices taken from the input, some out of range on
// purpose); the grown map must still write, read back and route.
//
// Checked on every input: nothing crashes, hangs, reads or writes out of bounds or overflows
// (AddressSanitizer, UndefinedBehaviorSanitizer), no assertion of the map is reached, and the
// round trips hold.
//
// When the first argument is a corpus folder, LLVMFuzzerInitialize adds seeds written by the map
// writer: a route map, a map with carried bytes and an empty second map, a map without areas, and
// damaged headers.
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "CDWordList.h"
#include "CWorldMap.h"
#include "CWorldMapWriter.h"
#include "FuzzCheck.h"
#include "FuzzSeeds.h"

namespace {

constexpr size_t CONTROL = 16;

using W = CWorldMapWriter;

W::SLink Link(DWORD nTo, DWORD nDistance, const char* szEncounter = "")
{
    W::SLink link;
    link.nArea = nTo;
    link.nDistance = nDistance;
    link.aEncounters[0] = szEncounter;
    return link;
}

std::vector<BYTE> Seed(const W::SWorldMap& wmap, const std::vector<BYTE>& aControl)
{
    std::vector<BYTE> aBytes;
    std::string sError;
    Check(W::Build(wmap, aBytes, sError));
    std::vector<BYTE> aSeed = aControl;
    aSeed.resize(CONTROL, 0);
    aSeed.insert(aSeed.end(), aBytes.begin(), aBytes.end());
    return aSeed;
}

W::SWorldMap RouteMap()
{
    W::SWorldMap wmap;
    wmap.aMaps.resize(1);
    auto& a = wmap.aMaps[0].aAreas;
    const char* const aNames[] = { "A0", "A1", "A2", "A3", "A4", "A5" };
    for (int i = 0; i < 6; i++) {
        W::SArea area;
        area.sArea = aNames[i];
        area.nFlags = i == 5 ? 1 : 7;
        area.nX = i;
        a.push_back(area);
    }
    a[0].aLinks[W::NORTH] = { Link(1, 5) };
    a[0].aLinks[W::EAST] = { Link(5, 1, "ENC") };
    a[0].aLinks[W::SOUTH] = { Link(2, 3) };
    a[1].aLinks[W::EAST] = { Link(3, 2) };
    a[2].aLinks[W::NORTH] = { Link(3, 5) };
    a[3].aLinks[W::SOUTH] = { Link(4, 1) };
    a[4].aLinks[W::WEST] = { Link(0, 0xFFFFFFF0) };
    return wmap;
}

void WriteReadWrite(CWorldMap& map)
{
    std::vector<BYTE> aFirst;
    Check(map.MarshalData(aFirst));
    CWorldMap second;
    Check(second.UnmarshalData(aFirst.data(), static_cast<DWORD>(aFirst.size())));
    std::vector<BYTE> aSecond;
    Check(second.MarshalData(aSecond));
    Check(aFirst == aSecond);
}

CResRef NameOf(CWorldMap& map, DWORD nArea)
{
    return CResRef(map.GetArea(0, nArea)->m_resArea);
}

void Route(CWorldMap& map, DWORD nSrc, DWORD nDst)
{
    map.GetArea(0, nSrc)->m_dwFlags |= CWORLDMAPAREA_FLAGS_VISIBLE;
    map.GetArea(0, nDst)->m_dwFlags |= CWORLDMAPAREA_FLAGS_VISIBLE;
    std::unique_ptr<CDWordList> pRoute(map.FindPath(0, nSrc, nDst));
    if (pRoute != nullptr) {
        Check(pRoute->IsEmpty() == (nSrc == nDst));
        if (!pRoute->IsEmpty()) {
            Check(map.GetLink(0, pRoute->GetTail())->m_nArea == nDst);
        }
    }
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int* pnArgs, char*** pppArgs)
{
    const std::string sCorpus = FuzzCorpusFolder(*pnArgs, *pppArgs);
    WriteFuzzSeed(sCorpus, "routes", Seed(RouteMap(), { 0, 4, 3, 1, 9, 9, 2, 1, 1, '3', 0, 2, 0, 1, 40, 0 }));
    W::SWorldMap carried = RouteMap();
    carried.aMaps.resize(2);
    carried.FillCarriedPattern(3);
    carried.nMapsOffset = 40;
    carried.aMaps[0].nAreasOffset = 3000;
    WriteFuzzSeed(sCorpus, "carried", Seed(carried, { 5, 0, 1, 0, 1, 1, 0, 0, 2, '0', 1, 1, 3, 3, 7, 1 }));
    W::SWorldMap empty;
    empty.aMaps.resize(1);
    WriteFuzzSeed(sCorpus, "no-areas", Seed(empty, { 0, 0, 0, 0, 1, 1, 0, 1, 0, '2', 0, 0, 0, 0, 0, 0 }));
    std::vector<BYTE> aShort = Seed(RouteMap(), {});
    aShort.resize(CONTROL + 20);
    WriteFuzzSeed(sCorpus, "short", aShort);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pData, size_t nSize)
{
    if (nSize < CONTROL || nSize - CONTROL > 0x100000) {
        return 0;
    }
    const BYTE* c = pData;
    CWorldMap map;
    if (!map.UnmarshalData(pData + CONTROL, static_cast<DWORD>(nSize - CONTROL))) {
        Check(map.GetNumMaps() == 0 && map.m_pData == nullptr);
        return 0;
    }
    WriteReadWrite(map);

    DWORD nAreas = map.GetNumAreas(0);
    if (nAreas > 0) {
        Route(map, c[0] % nAreas, c[1] % nAreas);
        const CResRef name = NameOf(map, c[2] % nAreas);
        map.RevealAreasNorth(0, name);
        map.RevealAreasEast(0, name);
        map.RevealAreasSouth(0, name);
        map.RevealAreasWest(0, name);
        map.SetAreaFlag(0, NameOf(map, c[3] % nAreas), c[4] & 1);
        map.MarkAreaVisited(0, NameOf(map, c[5] % nAreas));
        map.SetEncounterProbability(NameOf(map, c[6] % nAreas).GetResRefStr(),
            NameOf(map, c[7] % nAreas).GetResRefStr(), c[14]);
        std::unique_ptr<CDWordList> pList(map.GetLinkList(0, c[2] % nAreas));
        for (int i = 0; i < pList->GetCount(); i++) {
            const DWORD nLink = pList->GetAt(i);
            Check(map.GetAreaOfLink(0, nLink) >= 0);
            Check(map.GetLink(0, nLink)->m_nArea < nAreas);
        }
    }

    // An added area: its four link counts (0 to 3 each) and its own links' targets from the
    // control bytes, then up to three incoming links (source and direction digit from the input).
    CWorldMapArea area;
    area.m_nX = static_cast<LONG>(c[8]) - 3;
    area.m_nY = static_cast<LONG>(c[15]);
    area.m_nLinkCountNorth = c[10] & 3;
    area.m_nLinkCountEast = (c[10] >> 2) & 3;
    area.m_nLinkCountSouth = (c[10] >> 4) & 3;
    area.m_nLinkCountWest = (c[10] >> 6) & 3;
    CWorldMapLinks aOwn[12];
    for (int i = 0; i < 12; i++) {
        aOwn[i].m_nArea = (c[11] + static_cast<DWORD>(i)) % (nAreas + 2);
        aOwn[i].m_nDistance = c[12] + static_cast<DWORD>(i);
    }
    CWorldMapLinks aIncoming[3];
    for (int i = 0; i < 3; i++) {
        aIncoming[i].m_nArea = (c[13] + static_cast<DWORD>(i)) % (nAreas + 1);
        aIncoming[i].m_resEncounter[4][0] = static_cast<BYTE>(c[9] + i);
    }
    map.AddArea(0, area, aOwn, aIncoming, c[14] % 4);
    WriteReadWrite(map);
    nAreas = map.GetNumAreas(0);
    if (nAreas > 0) {
        Route(map, c[1] % nAreas, nAreas - 1);
    }
    return 0;
}
