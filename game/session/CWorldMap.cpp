// CWorldMap (see the header).
#include "CWorldMap.h"

#include <algorithm>
#include <cstring>

#include "CResHelper.h"
#include "CResWorldMap.h"
#include "CTavrelTessel.h"
#include "Tessel/TsAssert.h"
#include "Tessel/TsLog.h"

namespace {

// Loads WMAP V1.0 data into arrays the object owns, answers questions about areas and the links
// between them, and writes the arrays back. Unmarshal passes the resource's bytes to
// UnmarshalData, which replaces the previous content; Marshal gets the new image from MarshalData.
// A map has one area array and one link array, and an area names its links by four offset and
// count pairs into its map's link array, one per direction. Lookups, path search, flag changes and
// AddArea share these arrays, so pointers from the accessors last only until an array is replaced
// or freed.
constexpr int GROUP_NORTH = 0;
constexpr int GROUP_EAST = 1;
constexpr int GROUP_SOUTH = 2;
constexpr int GROUP_WEST = 3;

BOOL DoubleSize()
{
    return g_pTavrelTessel != nullptr && g_pTavrelTessel->m_bDoubleSizeInterface;
}

// a + b, stopping at the largest DWORD.
DWORD SaturatingAdd(DWORD a, DWORD b)
{
    // The test subtracts rather than adds, because the sum itself could wrap to a small number and
    // make a very long route look short. With b = 10, any a above MAX_DISTANCE - 10 gives
    // MAX_DISTANCE.
    return a > CWorldMap::MAX_DISTANCE - b ? CWorldMap::MAX_DISTANCE : a + b;
}

// TRUE when [nOffset, nOffset + nCount × nSize) lies inside nData bytes (64-bit sums).
BOOL BlockInside(ULONGLONG nOffset, ULONGLONG nCount, ULONGLONG nSize, ULONGLONG nData)
{
    // The first comparison must come first: it keeps nData - nOffset from wrapping. Offset 100
    // with 2 entries of 50 bytes just fits in 200 bytes; offset 101 does not.
    return nOffset <= nData && nCount * nSize <= nData - nOffset;
}

} // namespace

CWorldMap::CWorldMap()
    : m_pData(nullptr)
    , m_ppAreas(nullptr)
    , m_ppLinks(nullptr)
{
}

CWorldMap::~CWorldMap()
{
    Clear();
}

// Brings the object back to the state without maps and can be called repeatedly, since the
// pointers are null afterwards. m_resRef is not touched, which lets Unmarshal and UnmarshalData
// both call this without losing the name.
void CWorldMap::Clear()
{
    if (m_ppAreas != nullptr || m_ppLinks != nullptr) {
        // The inner arrays are freed through the map count, so the header may be reset only after
        // this loop. Maps without areas or links hold null here, which delete[] accepts.
        for (DWORD i = 0; i < m_cHeader.m_nMapCount; i++) {
            if (m_ppAreas != nullptr) {
                delete[] m_ppAreas[i];
            }
            if (m_ppLinks != nullptr) {
                delete[] m_ppLinks[i];
            }
        }
    }
    delete[] m_ppAreas;
    delete[] m_ppLinks;
    delete[] m_pData;
    m_ppAreas = nullptr;
    m_ppLinks = nullptr;
    m_pData = nullptr;
    m_cHeader = CWorldMapHeader();
}

void CWorldMap::LogRefusal(const char* szWhat, const char* szReason, ULONGLONG nOffset)
{
    if (g_bLoggingOn) {
        g_logLine.Format("CWorldMap: %s (type %d) refused at offset %llu: %s\n", szWhat, static_cast<int>(RES_TYPE),
            static_cast<unsigned long long>(nOffset), szReason);
        LogWrite(&g_errFile, &g_logLine);
        LogFlush(&g_errFile);
    }
}

// ---- reading and writing ---------------------------------------------------------------------

BOOL CWorldMap::Unmarshal(const CResRef& name)
{
    // The name is taken first and kept whatever the read gives.
    Clear();
    m_resRef = name;
    const CString sWhat = name.GetResRefStr() + ".WMP";
    if (name.IsEmpty()) {
        LogRefusal("WMP", "no name", 0);
        return FALSE;
    }
    CResHelper<CResWorldMap, RES_TYPE> res;
    res.SetResRef(name, FALSE, FALSE);
    const BYTE* pData = static_cast<const BYTE*>(res.GetData());
    if (pData == nullptr) {
        res.ReleaseData();
        LogRefusal(sWhat, "the resource is missing or not a world map", 0);
        return FALSE;
    }
    const DWORD nData = res.GetRes()->m_nResSizeActual;
    const BOOL bRead = UnmarshalData(pData, nData, sWhat);
    // The bytes can be released at once because UnmarshalData has copied what it keeps into its
    // own arrays.
    res.ReleaseData();
    return bRead;
}

// Works in two passes over the bytes: the first checks the header, map entries, link targets and
// link groups, the second allocates and copies. The old content is gone even when the new data is
// refused, so FALSE leaves an object without maps.
BOOL CWorldMap::UnmarshalData(const BYTE* pData, DWORD nData, const char* szWhat)
{
    Clear();
    if (pData == nullptr || nData < CWorldMapHeader::SIZE) {
        LogRefusal(szWhat, "shorter than the header", 0);
        return FALSE;
    }
    CWorldMapHeader header;
    header.Read(pData);
    if (memcmp(header.m_signature, "WMAP", 4) != 0 || memcmp(header.m_version, "V1.0", 4) != 0) {
        LogRefusal(szWhat, "not a WMAPV1.0 file", 0);
        return FALSE;
    }
    if (header.m_nMapCount == 0) {
        LogRefusal(szWhat, "no map", 8);
        return FALSE;
    }
    // This check also bounds the allocation below: the map count cannot exceed what the data has
    // room for.
    if (!BlockInside(header.m_nMapsOffset, header.m_nMapCount, CWorldMapData::SIZE, nData)) {
        LogRefusal(szWhat, "the map entries end past the data", 12);
        return FALSE;
    }
    // Everything is checked before anything is kept, so a refusal leaves no half-read map.
    std::vector<CWorldMapData> aMaps(header.m_nMapCount);
    for (DWORD i = 0; i < header.m_nMapCount; i++) {
        const ULONGLONG nEntry = header.m_nMapsOffset + static_cast<ULONGLONG>(i) * CWorldMapData::SIZE;
        aMaps[i].Read(pData + nEntry);
        const CWorldMapData& map = aMaps[i];
        if (map.m_nAreas > 0 && !BlockInside(map.m_nAreasOffset, map.m_nAreas, CWorldMapArea::SIZE, nData)) {
            LogRefusal(szWhat, "a map's areas end past the data", nEntry + 36);
            return FALSE;
        }
        if (map.m_nLinks > 0 && !BlockInside(map.m_nLinksOffset, map.m_nLinks, CWorldMapLinks::SIZE, nData)) {
            LogRefusal(szWhat, "a map's links end past the data", nEntry + 40);
            return FALSE;
        }
        for (DWORD k = 0; k < map.m_nLinks; k++) {
            const ULONGLONG nLink = map.m_nLinksOffset + static_cast<ULONGLONG>(k) * CWorldMapLinks::SIZE;
            // The first four bytes of a link are the index of the area it leads to. Checking it
            // here lets FindPath and RevealLinkedAreas index the area array with it directly. In a
            // map without areas any link is refused.
            if (ReadUint32LE(pData + nLink) >= map.m_nAreas) {
                LogRefusal(szWhat, "a link leads to no area of its map", nLink);
                return FALSE;
            }
        }
        for (DWORD a = 0; a < map.m_nAreas; a++) {
            const ULONGLONG nArea = map.m_nAreasOffset + static_cast<ULONGLONG>(a) * CWorldMapArea::SIZE;
            // The four offset and count pairs of an area start at byte 80, eight bytes apart.
            // Offsets count links from the start of the map's own link array, not bytes. With 10
            // links, offset 10 and count 0 passes, while offset 8 and count 3 gives 11 and is
            // refused.
            for (int g = 0; g < 4; g++) {
                const ULONGLONG nOffset = ReadUint32LE(pData + nArea + 80 + 8 * g);
                const ULONGLONG nCount = ReadUint32LE(pData + nArea + 84 + 8 * g);
                if (nOffset + nCount > map.m_nLinks) {
                    LogRefusal(szWhat, "an area's link group is not inside its map's links", nArea + 80 + 8 * g);
                    return FALSE;
                }
            }
        }
    }
    m_cHeader = header;
    m_pData = new CWorldMapData[header.m_nMapCount];
    // The trailing parentheses set the pointers to null, so a map without areas or links keeps a
    // null entry that Clear can pass to delete[].
    m_ppAreas = new CWorldMapArea*[header.m_nMapCount]();
    m_ppLinks = new CWorldMapLinks*[header.m_nMapCount]();
    for (DWORD i = 0; i < header.m_nMapCount; i++) {
        const CWorldMapData& map = aMaps[i];
        m_pData[i] = map;
        if (map.m_nAreas > 0) {
            m_ppAreas[i] = new CWorldMapArea[map.m_nAreas];
            for (DWORD a = 0; a < map.m_nAreas; a++) {
                m_ppAreas[i][a].Read(pData + map.m_nAreasOffset + static_cast<ULONGLONG>(a) * CWorldMapArea::SIZE);
            }
        }
        if (map.m_nLinks > 0) {
            m_ppLinks[i] = new CWorldMapLinks[map.m_nLinks];
            for (DWORD k = 0; k < map.m_nLinks; k++) {
                m_ppLinks[i][k].Read(pData + map.m_nLinksOffset + static_cast<ULONGLONG>(k) * CWorldMapLinks::SIZE);
            }
        }
    }
    return TRUE;
}

// Builds the file image as header, map entries, the areas of all maps, then the links of all maps,
// whatever the layout of the data that was read. The file offsets in m_cHeader and m_pData are
// rewritten to match. The link offsets inside areas stay as they are, because they are relative to
// their map's link array and not to the file.
BOOL CWorldMap::MarshalData(std::vector<BYTE>& aOut)
{
    const DWORD nMaps = m_cHeader.m_nMapCount;
    ULONGLONG nAreas = 0;
    ULONGLONG nLinks = 0;
    for (DWORD i = 0; i < nMaps; i++) {
        nAreas += m_pData[i].m_nAreas;
        nLinks += m_pData[i].m_nLinks;
    }
    const ULONGLONG nAreasStart = CWorldMapHeader::SIZE + static_cast<ULONGLONG>(CWorldMapData::SIZE) * nMaps;
    const ULONGLONG nLinksStart = nAreasStart + nAreas * CWorldMapArea::SIZE;
    const ULONGLONG nData = nLinksStart + nLinks * CWorldMapLinks::SIZE;
    // File offsets are stored as 32-bit values, so a larger image could not be addressed. The
    // sizes are summed in 64 bits to make this test meaningful, and it comes before anything is
    // changed.
    if (nData > 0xFFFFFFFFull) {
        return FALSE;
    }
    aOut.assign(static_cast<size_t>(nData), 0);
    BYTE* p = aOut.data();
    m_cHeader.m_nMapsOffset = CWorldMapHeader::SIZE;
    memcpy(m_cHeader.m_signature, "WMAP", 4);
    memcpy(m_cHeader.m_version, "V1.0", 4);
    m_cHeader.Write(p);
    // Two cursors run across the maps: areas fill the space up to nLinksStart while links fill the
    // space behind it. For two maps with 3 and 2 areas, the second map's areas start 3 area sizes
    // after nAreasStart.
    ULONGLONG nAreaAt = nAreasStart;
    ULONGLONG nLinkAt = nLinksStart;
    for (DWORD i = 0; i < nMaps; i++) {
        CWorldMapData& map = m_pData[i];
        map.m_nAreasOffset = static_cast<DWORD>(nAreaAt);
        map.m_nLinksOffset = static_cast<DWORD>(nLinkAt);
        map.Write(p + CWorldMapHeader::SIZE + static_cast<ULONGLONG>(i) * CWorldMapData::SIZE);
        for (DWORD a = 0; a < map.m_nAreas; a++) {
            m_ppAreas[i][a].Write(p + nAreaAt);
            nAreaAt += CWorldMapArea::SIZE;
        }
        for (DWORD k = 0; k < map.m_nLinks; k++) {
            m_ppLinks[i][k].Write(p + nLinkAt);
            nLinkAt += CWorldMapLinks::SIZE;
        }
    }
    // The link cursor must end exactly at the computed size; otherwise the counts and the written
    // entries disagree.
    return nLinkAt == nData;
}

// Writes through the resource named by m_resRef, the name Unmarshal keeps even after a failed
// read. The image is built completely in memory before WriteToFile is called, so a refusal by
// MarshalData leaves no partial file.
BOOL CWorldMap::Marshal(const CString& sDirectory)
{
    // A map without maps (never read, or its read failed) would give a file the reader refuses:
    // nothing is written, so a save keeps the world map of the game data.
    if (m_resRef.IsEmpty() || m_cHeader.m_nMapCount == 0) {
        return FALSE;
    }
    CResHelper<CResWorldMap, RES_TYPE> res;
    res.SetResRef(m_resRef, FALSE, FALSE);
    if (res.GetRes() == nullptr) {
        LogRefusal(m_resRef.GetResRefStr() + ".WMP", "no such resource to write through", 0);
        return FALSE;
    }
    std::vector<BYTE> aData;
    if (!MarshalData(aData)) {
        return FALSE;
    }
    return res.GetRes()->WriteToFile(sDirectory, aData.data(), static_cast<DWORD>(aData.size()));
}

// ---- accessors -------------------------------------------------------------------------------

CWorldMapData* CWorldMap::GetMap(DWORD nMap)
{
    TESSEL_ASSERT(nMap < m_cHeader.m_nMapCount);
    return &m_pData[nMap];
}

DWORD CWorldMap::GetNumAreas(DWORD nMap)
{
    TESSEL_ASSERT(nMap < m_cHeader.m_nMapCount);
    return m_pData[nMap].m_nAreas;
}

// The pointer leads into the map's own area array, so changes made through it are kept and saved.
// It goes stale when AddArea replaces that array or when Clear frees it.
CWorldMapArea* CWorldMap::GetArea(DWORD nMap, DWORD nArea)
{
    TESSEL_ASSERT(nMap < m_cHeader.m_nMapCount);
    TESSEL_ASSERT(nArea < m_pData[nMap].m_nAreas);
    return &m_ppAreas[nMap][nArea];
}

CWorldMapLinks* CWorldMap::GetLink(DWORD nMap, DWORD nLink)
{
    TESSEL_ASSERT(nMap < m_cHeader.m_nMapCount);
    TESSEL_ASSERT(nLink < m_pData[nMap].m_nLinks);
    return &m_ppLinks[nMap][nLink];
}

// Gives the position in interface pixels: stored (100, 50) becomes (200, 100) when the interface
// is double-sized. The stored coordinates stay unscaled, and AddArea compares those, not the
// result of this method.
CPoint CWorldMap::GetAreaPosition(const CWorldMapArea* pArea)
{
    TESSEL_ASSERT(pArea != NULL);
    CPoint pt(pArea->m_nX, pArea->m_nY);
    if (DoubleSize()) {
        pt.x *= 2;
        pt.y *= 2;
    }
    return pt;
}

CSize CWorldMap::GetMapSize(DWORD nMap)
{
    const CWorldMapData* pMap = GetMap(nMap);
    CSize size(pMap->m_nWidth, pMap->m_nHeight);
    if (DoubleSize()) {
        size.cx *= 2;
        size.cy *= 2;
    }
    return size;
}

// Returns a reference so that AddArea can move a group by incrementing the result. Numbers other
// than north, east and south select west.
DWORD& CWorldMap::GroupOffset(CWorldMapArea& area, int nGroup)
{
    switch (nGroup) {
    case GROUP_NORTH:
        return area.m_nLinkOffsetNorth;
    case GROUP_EAST:
        return area.m_nLinkOffsetEast;
    case GROUP_SOUTH:
        return area.m_nLinkOffsetSouth;
    default:
        return area.m_nLinkOffsetWest;
    }
}

DWORD& CWorldMap::GroupCount(CWorldMapArea& area, int nGroup)
{
    switch (nGroup) {
    case GROUP_NORTH:
        return area.m_nLinkCountNorth;
    case GROUP_EAST:
        return area.m_nLinkCountEast;
    case GROUP_SOUTH:
        return area.m_nLinkCountSouth;
    default:
        return area.m_nLinkCountWest;
    }
}

// Calls fn with map-wide link indices until it returns FALSE, which ends the whole walk and not
// just the current group. The order is north, south, west, east, unlike the storage order north,
// east, south, west. It decides the order of GetLinkList, which link GetLinkBetween finds first,
// and which of several equally distant areas FindPath opens last and so takes first.
template <class F> void CWorldMap::ForEachLink(const CWorldMapArea& area, F fn) const
{
    const DWORD aRanges[4][2] = {
        { area.m_nLinkOffsetNorth, area.m_nLinkCountNorth },
        { area.m_nLinkOffsetSouth, area.m_nLinkCountSouth },
        { area.m_nLinkOffsetWest, area.m_nLinkCountWest },
        { area.m_nLinkOffsetEast, area.m_nLinkCountEast },
    };
    for (const auto& range : aRanges) {
        for (DWORD k = 0; k < range[1]; k++) {
            if (!fn(range[0] + k)) {
                return;
            }
        }
    }
}

// Returns a new list of map-wide link indices, empty for an area without links. The caller owns it
// and must delete it.
CDWordList* CWorldMap::GetLinkList(DWORD nMap, DWORD nArea)
{
    const CWorldMapArea* pArea = GetArea(nMap, nArea);
    CDWordList* pList = new CDWordList();
    ForEachLink(*pArea, [pList](DWORD nLink) {
        pList->AddTail(nLink);
        return TRUE;
    });
    return pList;
}

DWORD CWorldMap::GetNumLinksNorth(DWORD nMap, DWORD nArea)
{
    return GetArea(nMap, nArea)->m_nLinkCountNorth;
}

DWORD CWorldMap::GetNumLinksSouth(DWORD nMap, DWORD nArea)
{
    return GetArea(nMap, nArea)->m_nLinkCountSouth;
}

DWORD CWorldMap::GetNumLinksWest(DWORD nMap, DWORD nArea)
{
    return GetArea(nMap, nArea)->m_nLinkCountWest;
}

DWORD CWorldMap::GetNumLinksEast(DWORD nMap, DWORD nArea)
{
    return GetArea(nMap, nArea)->m_nLinkCountEast;
}

// nIndex counts within the north group, so it belongs below GetNumLinksNorth: group offset 12 and
// index 2 give link 14 of the map. The sum is made in 64 bits so that it cannot wrap before it is
// compared. The other three directions work the same way.
CWorldMapLinks* CWorldMap::GetLinkNorth(DWORD nMap, DWORD nArea, DWORD nIndex)
{
    const ULONGLONG nLinkIndex = static_cast<ULONGLONG>(GetArea(nMap, nArea)->m_nLinkOffsetNorth) + nIndex;
    TESSEL_ASSERT(nLinkIndex < m_pData[nMap].m_nLinks);
    return &m_ppLinks[nMap][nLinkIndex];
}

CWorldMapLinks* CWorldMap::GetLinkSouth(DWORD nMap, DWORD nArea, DWORD nIndex)
{
    const ULONGLONG nLinkIndex = static_cast<ULONGLONG>(GetArea(nMap, nArea)->m_nLinkOffsetSouth) + nIndex;
    TESSEL_ASSERT(nLinkIndex < m_pData[nMap].m_nLinks);
    return &m_ppLinks[nMap][nLinkIndex];
}

CWorldMapLinks* CWorldMap::GetLinkWest(DWORD nMap, DWORD nArea, DWORD nIndex)
{
    const ULONGLONG nLinkIndex = static_cast<ULONGLONG>(GetArea(nMap, nArea)->m_nLinkOffsetWest) + nIndex;
    TESSEL_ASSERT(nLinkIndex < m_pData[nMap].m_nLinks);
    return &m_ppLinks[nMap][nLinkIndex];
}

CWorldMapLinks* CWorldMap::GetLinkEast(DWORD nMap, DWORD nArea, DWORD nIndex)
{
    const ULONGLONG nLinkIndex = static_cast<ULONGLONG>(GetArea(nMap, nArea)->m_nLinkOffsetEast) + nIndex;
    TESSEL_ASSERT(nLinkIndex < m_pData[nMap].m_nLinks);
    return &m_ppLinks[nMap][nLinkIndex];
}

// ---- lookups ---------------------------------------------------------------------------------

BOOL CWorldMap::FindArea(DWORD nMap, const CResRef& name, DWORD* pnArea)
{
    const DWORD nAreas = GetNumAreas(nMap);
    for (DWORD a = 0; a < nAreas; a++) {
        if (CResRef(m_ppAreas[nMap][a].m_resArea) == name) {
            if (pnArea != nullptr) {
                *pnArea = a;
            }
            return TRUE;
        }
    }
    return FALSE;
}

LONG CWorldMap::FindAreaByName(DWORD nMap, CString sName)
{
    const DWORD nAreas = GetNumAreas(nMap);
    for (DWORD a = 0; a < nAreas; a++) {
        if (CResRef(m_ppAreas[nMap][a].m_resArea) == sName) {
            return static_cast<LONG>(a);
        }
    }
    return -1;
}

// Returns the map-wide index of the first link from one area to the other, or -1. Links have a
// direction: a link from A to B says nothing about one from B to A.
LONG CWorldMap::GetLinkBetween(DWORD nMap, DWORD nFromArea, DWORD nToArea)
{
    const CWorldMapArea* pFrom = GetArea(nMap, nFromArea);
    LONG nFound = -1;
    ForEachLink(*pFrom, [&](DWORD nLink) {
        if (GetLink(nMap, nLink)->m_nArea == nToArea) {
            nFound = static_cast<LONG>(nLink);
            return FALSE;
        }
        return TRUE;
    });
    return nFound;
}

LONG CWorldMap::GetAreaOfLink(DWORD nMap, DWORD nLink)
{
    const DWORD nAreas = GetNumAreas(nMap);
    for (DWORD a = 0; a < nAreas; a++) {
        CWorldMapArea& area = m_ppAreas[nMap][a];
        for (int g = 0; g < 4; g++) {
            const DWORD nOffset = GroupOffset(area, g);
            // Subtracting after the first comparison avoids adding offset and count. For offset 10
            // and count 3, link 12 gives 2 and belongs to the group, while link 13 gives 3 and
            // does not.
            if (nLink >= nOffset && nLink - nOffset < GroupCount(area, g)) {
                return static_cast<LONG>(a);
            }
        }
    }
    return -1;
}

// Finds the route of least total link distance with Dijkstra's algorithm and returns its link
// indices in travel order. The list is new and the caller's to delete. It is empty when source and
// destination are the same, and the result is null when no route exists.
CDWordList* CWorldMap::FindPath(DWORD nMap, DWORD nSrcArea, DWORD nDstArea)
{
    const DWORD nAreas = GetNumAreas(nMap);
    TESSEL_ASSERT(nSrcArea < m_pData[nMap].m_nAreas);
    TESSEL_ASSERT(nDstArea < m_pData[nMap].m_nAreas);
    TESSEL_ASSERT(m_ppAreas[nMap][nSrcArea].m_dwFlags & CWORLDMAPAREA_FLAGS_VISIBLE);
    TESSEL_ASSERT(m_ppAreas[nMap][nDstArea].m_dwFlags & CWORLDMAPAREA_FLAGS_VISIBLE);

    constexpr DWORD STATE_DONE = 0;
    constexpr DWORD STATE_OPEN = 1;
    constexpr DWORD STATE_UNSEEN = 2;
    // An area must have both flags to be entered, the destination included. The source is never
    // tested for REACHABLE, because the search starts in it.
    constexpr DWORD PASSABLE = CWORLDMAPAREA_FLAGS_REACHABLE | CWORLDMAPAREA_FLAGS_VISIBLE;
    std::vector<DWORD> aState(nAreas, STATE_UNSEEN);
    std::vector<LONG> aPredecessor(nAreas, 0);
    std::vector<DWORD> aDistance(nAreas, 0);
    std::vector<DWORD> aOpenedAt(nAreas, 0);
    // The open areas. The next area is the one of least distance; of equal distances, the one
    // opened last (a list of open areas with new ones put at its head, searched from the head for
    // a strictly smaller distance, picks the same). The queue keeps an entry per distance an area
    // has had; entries that no longer hold are skipped when they come up.
    struct SOpen {
        DWORD nDistance;
        DWORD nOpened;
        DWORD nArea;
    };
    auto later = [](const SOpen& a, const SOpen& b) {
        // The standard heap functions put the greatest element on top, so this returns true when a
        // should come out after b: a greater distance, or the same distance and an earlier
        // opening.
        return a.nDistance != b.nDistance ? a.nDistance > b.nDistance : a.nOpened < b.nOpened;
    };
    std::vector<SOpen> aQueue;
    DWORD nOpened = 0;

    const CWorldMapArea* pAreas = m_ppAreas[nMap];
    const CWorldMapLinks* pLinks = m_ppLinks[nMap];
    aState[nSrcArea] = STATE_DONE;
    // The -1 marks the start of the route and ends the backward walk at the bottom of this method.
    aPredecessor[nSrcArea] = -1;
    DWORD nCurrent = nSrcArea;
    while (nCurrent != nDstArea) {
        ForEachLink(pAreas[nCurrent], [&](DWORD nLink) {
            const CWorldMapLinks& link = pLinks[nLink];
            const DWORD a = link.m_nArea;
            if ((pAreas[a].m_dwFlags & PASSABLE) != PASSABLE) {
                return TRUE;
            }
            const DWORD nSum = SaturatingAdd(aDistance[nCurrent], link.m_nDistance);
            // A shorter way to an open area replaces its predecessor but keeps its opening number,
            // so ties are still decided by when it was first seen. Areas already done are left
            // alone: distances are unsigned, so a later way cannot be shorter.
            if (aState[a] == STATE_OPEN && nSum < aDistance[a]) {
                aPredecessor[a] = static_cast<LONG>(nCurrent);
                aDistance[a] = nSum;
                aQueue.push_back({ nSum, aOpenedAt[a], a });
                std::push_heap(aQueue.begin(), aQueue.end(), later);
            }
            if (aState[a] == STATE_UNSEEN) {
                aState[a] = STATE_OPEN;
                aPredecessor[a] = static_cast<LONG>(nCurrent);
                aDistance[a] = nSum;
                aOpenedAt[a] = nOpened++;
                aQueue.push_back({ nSum, aOpenedAt[a], a });
                std::push_heap(aQueue.begin(), aQueue.end(), later);
            }
            return TRUE;
        });
        for (;;) {
            if (aQueue.empty()) {
                // No open area is left and the destination was not reached, so there is no route.
                return nullptr;
            }
            std::pop_heap(aQueue.begin(), aQueue.end(), later);
            const SOpen next = aQueue.back();
            aQueue.pop_back();
            // Skips outdated entries. If an area was queued at 10 and then improved to 7, the 7
            // comes up first and marks it done; the 10 later fails the state test.
            if (aState[next.nArea] == STATE_OPEN && aDistance[next.nArea] == next.nDistance) {
                nCurrent = next.nArea;
                break;
            }
        }
        aState[nCurrent] = STATE_DONE;
    }

    std::vector<DWORD> aRoute;
    // Predecessors lead from the destination back to the source, so the links are collected in
    // reverse and turned round when the list is filled.
    for (DWORD c = nDstArea; aPredecessor[c] != -1; c = static_cast<DWORD>(aPredecessor[c])) {
        aRoute.push_back(static_cast<DWORD>(GetLinkBetween(nMap, static_cast<DWORD>(aPredecessor[c]), c)));
    }
    CDWordList* pList = new CDWordList(static_cast<int>(aRoute.size()));
    for (auto it = aRoute.rbegin(); it != aRoute.rend(); ++it) {
        pList->AddTail(*it);
    }
    return pList;
}

// ---- changes ---------------------------------------------------------------------------------

void CWorldMap::SetAreaFlag(DWORD nMap, const CResRef& name, BOOL bReveal)
{
    DWORD nArea = 0;
    if (!FindArea(nMap, name, &nArea)) {
        return;
    }
    const DWORD dwBoth = CWORLDMAPAREA_FLAGS_REVEALABLE | CWORLDMAPAREA_FLAGS_VISIBLE;
    if (bReveal) {
        m_ppAreas[nMap][nArea].m_dwFlags |= dwBoth;
    } else {
        m_ppAreas[nMap][nArea].m_dwFlags &= ~dwBoth;
    }
}

// Gives the area the two flags FindPath requires as well as VISITED, which makes RevealLinkedAreas
// skip it from then on. FALSE means that nothing was changed.
BOOL CWorldMap::MarkAreaVisited(DWORD nMap, const CResRef& name)
{
    // Entering an area before any world map is loaded (or one without this map) marks nothing.
    if (nMap >= m_cHeader.m_nMapCount) {
        return FALSE;
    }
    DWORD nArea = 0;
    if (!FindArea(nMap, name, &nArea)) {
        return FALSE;
    }
    m_ppAreas[nMap][nArea].m_dwFlags
        |= CWORLDMAPAREA_FLAGS_VISIBLE | CWORLDMAPAREA_FLAGS_VISITED | CWORLDMAPAREA_FLAGS_REACHABLE;
    return TRUE;
}

void CWorldMap::RevealLinkedAreas(DWORD nMap, DWORD nLinkOffset, DWORD nLinkCount)
{
    TESSEL_ASSERT(nMap < m_cHeader.m_nMapCount);
    TESSEL_ASSERT(static_cast<ULONGLONG>(nLinkOffset) + nLinkCount <= m_pData[nMap].m_nLinks);
    for (DWORD k = 0; k < nLinkCount; k++) {
        CWorldMapArea& target = m_ppAreas[nMap][m_ppLinks[nMap][nLinkOffset + k].m_nArea];
        // Areas that are not REVEALABLE stay hidden even when a link leads to them; SetAreaFlag
        // can lift that.
        if ((target.m_dwFlags & CWORLDMAPAREA_FLAGS_REVEALABLE) != 0
            && (target.m_dwFlags & CWORLDMAPAREA_FLAGS_VISITED) == 0) {
            target.m_dwFlags |= CWORLDMAPAREA_FLAGS_VISIBLE | CWORLDMAPAREA_FLAGS_REACHABLE;
        }
    }
}

void CWorldMap::RevealGroup(DWORD nMap, const CResRef& name, int nGroup)
{
    DWORD nArea = 0;
    if (!FindArea(nMap, name, &nArea)) {
        return;
    }
    CWorldMapArea& area = m_ppAreas[nMap][nArea];
    RevealLinkedAreas(nMap, GroupOffset(area, nGroup), GroupCount(area, nGroup));
}

void CWorldMap::RevealAreasNorth(DWORD nMap, const CResRef& name)
{
    RevealGroup(nMap, name, GROUP_NORTH);
}

void CWorldMap::RevealAreasEast(DWORD nMap, const CResRef& name)
{
    RevealGroup(nMap, name, GROUP_EAST);
}

void CWorldMap::RevealAreasSouth(DWORD nMap, const CResRef& name)
{
    RevealGroup(nMap, name, GROUP_SOUTH);
}

void CWorldMap::RevealAreasWest(DWORD nMap, const CResRef& name)
{
    RevealGroup(nMap, name, GROUP_WEST);
}

// Works on map 0 alone and does nothing when either area is unknown there. The chance is set on
// every matching link in the range, not just the first.
void CWorldMap::SetEncounterProbability(CString sFromArea, CString sToArea, DWORD nChance)
{
    if (m_cHeader.m_nMapCount == 0) {
        return;
    }
    const LONG nFrom = FindAreaByName(0, sFromArea);
    const LONG nTo = FindAreaByName(0, sToArea);
    if (nFrom < 0 || nTo < 0) {
        return;
    }
    const CWorldMapArea& from = m_ppAreas[0][nFrom];
    // The groups of a map in storage order are contiguous from the north group on; the range is
    // kept inside the link array for maps laid out otherwise.
    const ULONGLONG nStart = from.m_nLinkOffsetNorth;
    // With a north offset of 4 and counts 1, 2, 0 and 3 the range is links 4 to 9; in a map of 8
    // links it stops after link 7.
    const ULONGLONG nEnd = std::min<ULONGLONG>(nStart + from.m_nLinkCountNorth + from.m_nLinkCountEast
            + from.m_nLinkCountSouth + from.m_nLinkCountWest,
        m_pData[0].m_nLinks);
    for (ULONGLONG k = nStart; k < nEnd; k++) {
        CWorldMapLinks& link = m_ppLinks[0][k];
        // A link whose first encounter name is empty has its chance left unchanged.
        if (link.m_nArea == static_cast<DWORD>(nTo) && link.m_resEncounter[0][0] != 0) {
            link.m_nEncounterChance = nChance;
        }
    }
}

// Appends an area with its own links and inserts links from existing areas to it. An area at the
// same stored coordinates as an existing one is not added. The work is done on copies that replace
// the map's arrays at the end, so an early return leaves the map as it was. The caller's
// pLinksToArea entries are modified, however: an accepted one loses its direction digit and gets
// the new area as its target.
void CWorldMap::AddArea(DWORD nMap, const CWorldMapArea& area, CWorldMapLinks* pLinks, CWorldMapLinks* pLinksToArea,
    LONG nLinksToArea)
{
    TESSEL_ASSERT(nMap < m_cHeader.m_nMapCount);
    CWorldMapData& map = m_pData[nMap];
    const DWORD nOldAreas = map.m_nAreas;
    for (DWORD a = 0; a < nOldAreas; a++) {
        if (m_ppAreas[nMap][a].m_nX == area.m_nX && m_ppAreas[nMap][a].m_nY == area.m_nY) {
            return;
        }
    }

    // The new area's links follow the last area's west group: the end of the link array in a map
    // stored in storage order. A map laid out otherwise gets them at the end of its links, where
    // they overwrite nothing.
    ULONGLONG nStart = 0;
    if (nOldAreas > 0) {
        const CWorldMapArea& last = m_ppAreas[nMap][nOldAreas - 1];
        nStart = static_cast<ULONGLONG>(last.m_nLinkOffsetWest) + last.m_nLinkCountWest;
    }
    if (nStart != map.m_nLinks) {
        if (g_bLoggingOn) {
            g_logLine.Format("CWorldMap::AddArea: the links of map %u do not end with the last area's; the new "
                             "area's links go to the end\n",
                static_cast<unsigned>(nMap));
            LogWrite(&g_errFile, &g_logLine);
        }
        nStart = map.m_nLinks;
    }
    CWorldMapArea added = area;
    const ULONGLONG nOwn = static_cast<ULONGLONG>(added.m_nLinkCountNorth) + added.m_nLinkCountEast
        + added.m_nLinkCountSouth + added.m_nLinkCountWest;
    const ULONGLONG nIncoming = nLinksToArea > 0 ? static_cast<ULONGLONG>(nLinksToArea) : 0;
    // Counts and offsets are 32-bit. Incoming links are counted in full here, including those that
    // may be dropped below.
    if (nOldAreas >= 0xFFFFFFFFu || map.m_nLinks + nOwn + nIncoming > 0xFFFFFFFFull) {
        return;
    }
    // The four groups are laid end to end in storage order. Starting at 20 with counts 2, 1, 0 and
    // 3, they begin at 20, 22, 23 and 23. Offsets supplied by the caller are overwritten.
    added.m_nLinkOffsetNorth = static_cast<DWORD>(nStart);
    added.m_nLinkOffsetEast = static_cast<DWORD>(nStart + added.m_nLinkCountNorth);
    added.m_nLinkOffsetSouth = added.m_nLinkOffsetEast + added.m_nLinkCountEast;
    added.m_nLinkOffsetWest = added.m_nLinkOffsetSouth + added.m_nLinkCountSouth;

    std::vector<CWorldMapArea> aAreas(m_ppAreas[nMap], m_ppAreas[nMap] + nOldAreas);
    aAreas.push_back(added);
    std::vector<CWorldMapLinks> aLinks(m_ppLinks[nMap], m_ppLinks[nMap] + map.m_nLinks);
    if (nOwn > 0) {
        TESSEL_ASSERT(pLinks != NULL);
        for (ULONGLONG k = 0; k < nOwn; k++) {
            // An index equal to nOldAreas is accepted, as it is the index the new area is about to
            // get.
            if (pLinks[k].m_nArea > nOldAreas) {
                if (g_bLoggingOn) {
                    g_logLine.Format("CWorldMap::AddArea: link %u of the new area leads to no area (%u); nothing added\n",
                        static_cast<unsigned>(k), static_cast<unsigned>(pLinks[k].m_nArea));
                    LogWrite(&g_errFile, &g_logLine);
                }
                return;
            }
        }
        aLinks.insert(aLinks.end(), pLinks, pLinks + nOwn);
    }
    for (LONG i = 0; i < nLinksToArea; i++) {
        CWorldMapLinks& link = pLinksToArea[i];
        const DWORD nSource = link.m_nArea;
        // An incoming link carries two temporary values: m_nArea holds the area it starts from,
        // and the first character of its fifth encounter name holds the direction as a digit. Both
        // are replaced before the link is stored.
        const BYTE cDigit = link.m_resEncounter[4][0];
        if (cDigit < '0' || cDigit > '3' || nSource >= nOldAreas) {
            if (g_bLoggingOn) {
                g_logLine.Format("CWorldMap::AddArea: incoming link %d dropped (source %u, direction byte %u)\n",
                    static_cast<int>(i), static_cast<unsigned>(nSource), static_cast<unsigned>(cDigit));
                LogWrite(&g_errFile, &g_logLine);
            }
            continue;
        }
        // The digits follow the GROUP_ constants, so '1' means east. Those constants also follow
        // storage order, which the loop over the later groups depends on.
        const int nGroup = cDigit - '0';
        link.m_resEncounter[4][0] = 0;
        CWorldMapArea& source = aAreas[nSource];
        // The link goes to the front of its group, so the group's own offset stays. Take a source
        // with north at 0, east at 1, south and west at 2, and a digit of '1': the link is
        // inserted at 1, the east count grows, and south and west move to 3.
        const DWORD nInsert = GroupOffset(source, nGroup);
        GroupCount(source, nGroup)++;
        for (int g = nGroup + 1; g < 4; g++) {
            GroupOffset(source, g)++;
        }
        // Areas stored after the source move by one too, including the new one at the end of
        // aAreas. Without this their offsets would point one link too early.
        for (size_t a = nSource + 1; a < aAreas.size(); a++) {
            for (int g = 0; g < 4; g++) {
                GroupOffset(aAreas[a], g)++;
            }
        }
        link.m_nArea = nOldAreas;
        aLinks.insert(aLinks.begin() + nInsert, link);
    }

    CWorldMapArea* pNewAreas = new CWorldMapArea[aAreas.size()];
    std::copy(aAreas.begin(), aAreas.end(), pNewAreas);
    delete[] m_ppAreas[nMap];
    m_ppAreas[nMap] = pNewAreas;
    map.m_nAreas = static_cast<DWORD>(aAreas.size());
    // Links are only added, never removed, so an equal size means that the old array is still
    // right and can stay.
    if (aLinks.size() != map.m_nLinks) {
        CWorldMapLinks* pNewLinks = new CWorldMapLinks[aLinks.size()];
        std::copy(aLinks.begin(), aLinks.end(), pNewLinks);
        delete[] m_ppLinks[nMap];
        m_ppLinks[nMap] = pNewLinks;
        map.m_nLinks = static_cast<DWORD>(aLinks.size());
    }
}
