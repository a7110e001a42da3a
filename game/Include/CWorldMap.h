// CWorldMap: the world map of the running game ("WMAPV1.0"): maps, their areas and the one-way
// links between areas, with routes, reveals and the expansion's additions.
//
// The game object holds one (COmnGame::m_cWorldMap). Unmarshal replaces it from a WMP resource
// when a game starts or loads; it changes in play (flags, encounter chances, added areas) and
// goes back into the saved game through Marshal. Every caller in the game works on map 0.
//
// Model: m_pData holds m_cHeader.m_nMapCount map entries; m_ppAreas[i] and m_ppLinks[i] hold map
// i's areas and links (NULL when it has none). The map owns every array. The records keep the
// file's bytes (names and reserved bytes included), so a map read and written again gives the
// same file, apart from the block offsets, which the writer lays out afresh.
//
// Invariants (checked when reading, kept by every change): each link's m_nArea is an area of
// its map, and each area's four link groups lie inside its map's link array. In a map that
// AddArea extends, links are stored area by area, group by group in the order north, east, south,
// west (the storage order). A link list (GetLinkList) is in the order north, south, west, east.
//
// Index arguments out of range are broken invariants of the caller and stop the program with an
// assertion naming the expression; nothing read from a file can reach one of them.
//
// Threads: no lock. Changed by the game update (actions, messages, the expansion start) and read
// by the world-map screen, both on the game-loop thread.
#pragma once

#include <vector>

#include "CDWordList.h"
#include "CResRef.h"
#include "CWorldMapArea.h"
#include "CWorldMapData.h"
#include "CWorldMapHeader.h"
#include "CWorldMapLinks.h"
#include "PlTypes.h"
#include "afx/CPoint.h"
#include "afx/CSize.h"
#include "afx/CString.h"

// Area flags (CWorldMapArea::m_dwFlags).
constexpr DWORD CWORLDMAPAREA_FLAGS_VISIBLE = 1; // shown on the map
constexpr DWORD CWORLDMAPAREA_FLAGS_REVEALABLE = 2; // revealed when the party leaves towards it
constexpr DWORD CWORLDMAPAREA_FLAGS_REACHABLE = 4; // travel to and through it is possible
constexpr DWORD CWORLDMAPAREA_FLAGS_VISITED = 8; // the party has been there

class CWorldMap {
public:
    // The resource type of a world map (WMP).
    static constexpr WORD RES_TYPE = 1015;
    // Route sums stop here instead of wrapping.
    static constexpr DWORD MAX_DISTANCE = 0xFFFFFFFF;

    CWorldMap();
    ~CWorldMap();
    CWorldMap(const CWorldMap&) = delete;
    CWorldMap& operator=(const CWorldMap&) = delete;

    // ---- reading and writing ----
    // Replaces the whole map by the WMP resource name, whose name the map keeps. FALSE, with no
    // maps and one error-log line, when the resource is missing or its bytes break the format
    // (see UnmarshalData).
    BOOL Unmarshal(const CResRef& name);
    // Replaces the maps by the file bytes (m_resRef is left alone). Refused, with the maps
    // cleared: fewer than 16 bytes or another signature, no map, a map entry, area block or link
    // block not inside the bytes, a link whose target is not an area of its map, an area whose
    // link groups are not inside its map's links. szWhat names the bytes in the log line.
    BOOL UnmarshalData(const BYTE* pData, DWORD nData, const char* szWhat = "WMP");
    // Writes the map as the file "<m_resRef>.WMP" into sDirectory, through the resource of that
    // name, which reads from the new file afterwards. FALSE, writing nothing, when the map has no
    // name or no maps (never read, or the read failed) or the resource manager knows no such
    // resource; FALSE when the write fails.
    BOOL Marshal(const CString& sDirectory);
    // The file bytes (header, map entries, then every map's areas, then every map's links). The
    // map entries' block offsets and the header's map offset are set to the written layout, in
    // memory too. FALSE when the file would not fit in 32 bits.
    BOOL MarshalData(std::vector<BYTE>& aOut);
    // Frees every array; no maps, offset 0. The name stays.
    void Clear();

    // ---- accessors ----
    DWORD GetNumMaps() const { return m_cHeader.m_nMapCount; }
    CWorldMapData* GetMap(DWORD nMap);
    DWORD GetNumAreas(DWORD nMap);
    CWorldMapArea* GetArea(DWORD nMap, DWORD nArea);
    CWorldMapLinks* GetLink(DWORD nMap, DWORD nLink);
    // The icon position, doubled while the interface is drawn at double size.
    CPoint GetAreaPosition(const CWorldMapArea* pArea);
    // A new list of the area's link indices in link-list order (north, south, west, east, each
    // ascending); the caller deletes it.
    CDWordList* GetLinkList(DWORD nMap, DWORD nArea);
    // The map picture's size, doubled like the area positions.
    CSize GetMapSize(DWORD nMap);
    DWORD GetNumLinksNorth(DWORD nMap, DWORD nArea);
    DWORD GetNumLinksSouth(DWORD nMap, DWORD nArea);
    DWORD GetNumLinksWest(DWORD nMap, DWORD nArea);
    DWORD GetNumLinksEast(DWORD nMap, DWORD nArea);
    // The link nIndex of the group (group offset + nIndex must be a link of the map).
    CWorldMapLinks* GetLinkNorth(DWORD nMap, DWORD nArea, DWORD nIndex);
    CWorldMapLinks* GetLinkSouth(DWORD nMap, DWORD nArea, DWORD nIndex);
    CWorldMapLinks* GetLinkWest(DWORD nMap, DWORD nArea, DWORD nIndex);
    CWorldMapLinks* GetLinkEast(DWORD nMap, DWORD nArea, DWORD nIndex);

    // ---- lookups ----
    // The first area whose m_resArea is name (without regard to case); its index in *pnArea.
    BOOL FindArea(DWORD nMap, const CResRef& name, DWORD* pnArea);
    // The first area whose m_resArea is sName (at most 8 characters, without regard to case), or -1.
    LONG FindAreaByName(DWORD nMap, CString sName);
    // The first link of nFromArea's link list that leads to nToArea, or -1.
    LONG GetLinkBetween(DWORD nMap, DWORD nFromArea, DWORD nToArea);
    // The lowest area whose link list holds nLink, or -1.
    LONG GetAreaOfLink(DWORD nMap, DWORD nLink);
    // The cheapest chain of links from nSrcArea to nDstArea in travel order (a new list the caller
    // deletes; empty when they are the same area), or NULL when there is none. Both areas must be
    // VISIBLE; only REACHABLE and VISIBLE areas are passed through or arrived at.
    CDWordList* FindPath(DWORD nMap, DWORD nSrcArea, DWORD nDstArea);

    // ---- changes ----
    // bReveal: sets REVEALABLE and VISIBLE of the named area; otherwise clears both. Nothing when
    // the name is not on the map.
    void SetAreaFlag(DWORD nMap, const CResRef& name, BOOL bReveal);
    // Sets VISIBLE, VISITED and REACHABLE of the named area; FALSE when it is not on the map.
    BOOL MarkAreaVisited(DWORD nMap, const CResRef& name);
    // Makes the targets of the links [nLinkOffset, nLinkOffset + nLinkCount) that are REVEALABLE
    // and not VISITED visible and reachable.
    void RevealLinkedAreas(DWORD nMap, DWORD nLinkOffset, DWORD nLinkCount);
    // RevealLinkedAreas over one link group of the named area; nothing when it is not on the map.
    void RevealAreasNorth(DWORD nMap, const CResRef& name);
    void RevealAreasEast(DWORD nMap, const CResRef& name);
    void RevealAreasSouth(DWORD nMap, const CResRef& name);
    void RevealAreasWest(DWORD nMap, const CResRef& name);
    // On map 0: every link of sFromArea's groups (the range from its north offset over the four
    // counts, kept inside the link array) that leads to sToArea and names a first encounter area
    // gets nChance. Nothing when either name is not on the map.
    void SetEncounterProbability(CString sFromArea, CString sToArea, DWORD nChance);
    // Adds area with its own links pLinks (the sum of its four counts, in storage order) after the
    // last area's links, and the nLinksToArea incoming links pLinksToArea: each names its source
    // area in m_nArea and its group in the first character of its fifth encounter name ('0' north,
    // '1' east, '2' south, '3' west; the character is cleared), becomes a link to the new area
    // and is inserted at the head of that group. An incoming link with another digit or a source
    // that is not an area is dropped with one log line. Nothing changes when an area of the map
    // has the same position, or (one log line) when one of pLinks leads to no area.
    void AddArea(DWORD nMap, const CWorldMapArea& area, CWorldMapLinks* pLinks, CWorldMapLinks* pLinksToArea,
        LONG nLinksToArea);

    CResRef m_resRef;
    CWorldMapHeader m_cHeader;
    CWorldMapData* m_pData;
    CWorldMapArea** m_ppAreas;
    CWorldMapLinks** m_ppLinks;

private:
    // The range of link group nGroup (0 north, 1 east, 2 south, 3 west: storage order).
    static DWORD& GroupOffset(CWorldMapArea& area, int nGroup);
    static DWORD& GroupCount(CWorldMapArea& area, int nGroup);
    // Calls fn(linkIndex) for the area's links in link-list order.
    template <class F> void ForEachLink(const CWorldMapArea& area, F fn) const;
    void RevealGroup(DWORD nMap, const CResRef& name, int nGroup);
    // One error-log line.
    static void LogRefusal(const char* szWhat, const char* szReason, ULONGLONG nOffset);
};
