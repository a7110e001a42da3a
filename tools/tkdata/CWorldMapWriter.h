// Writes a world-map file ("WMAPV1.0", resource type 1015).
//
// Layout (little-endian; offsets are file offsets):
//     0x00   4  signature "WMAP"             0x04   4  version "V1.0"
//     0x08 u32  map count                    0x0C u32  offset of the first map entry
// Map entry (184): mosaic name (8), s32 width, s32 height, 16 carried unchanged, u32 area count,
//     u32 area offset, u32 link offset, u32 link count, icon sprite name (8), 128 carried unchanged.
// Area (240): area name (8), 8 carried unchanged, name text (32), u32 flags, u32 icon sequence,
//     s32 x, s32 y, u32 caption text, u32 second text, 8 carried unchanged, then (offset, count)
//     of the north, west, south and east link groups (u32 each), 128 carried unchanged.
// Link (216): u32 target area, entry point (32), u32 distance, u32 entry flags, five encounter
//     area names (8 each), u32 encounter chance, 128 carried unchanged.
//
// Each area holds its links by group; they are laid out area by area, group by group in the
// order north, east, south, west (the order in which a map can grow), and the group offsets and
// counts follow from that. By default the blocks lie as the game writes them: header, map
// entries, every map's areas, then every map's links. Any block may be placed at an offset of the
// caller's choice instead (the file grows with zeros to hold it; blocks may then overlap), and raw
// patches over the finished bytes make damaged files for tests.
#pragma once

#include "PlTypes.h"

#include <string>
#include <utility>
#include <vector>

class CWriteStream;

class CWorldMapWriter {
public:
    static constexpr DWORD HEADER_SIZE = 16;
    static constexpr DWORD MAP_SIZE = 184;
    static constexpr DWORD AREA_SIZE = 240;
    static constexpr DWORD LINK_SIZE = 216;
    // An offset left to the writer's layout.
    static constexpr DWORD AUTO = 0xFFFFFFFF;

    // Area flags.
    static constexpr DWORD VISIBLE = 1;
    static constexpr DWORD REVEALABLE = 2;
    static constexpr DWORD REACHABLE = 4;
    static constexpr DWORD VISITED = 8;

    struct SLink {
        DWORD nArea = 0;
        std::string sEntryPoint; // at most 32 characters
        DWORD nDistance = 0;
        DWORD nEntryFlags = 1;
        std::string aEncounters[5]; // at most 8 characters each
        DWORD nEncounterChance = 0;
        BYTE aCarried[128] = {};
    };
    // Link groups in storage order.
    enum EGroup { NORTH = 0, EAST = 1, SOUTH = 2, WEST = 3 };
    struct SArea {
        std::string sArea; // at most 8 characters, written as given
        BYTE aCarried8[8] = {};
        std::string sName; // at most 32 characters
        DWORD nFlags = 0;
        DWORD nIconSequence = 0;
        LONG nX = 0;
        LONG nY = 0;
        DWORD nCaption = 0xFFFFFFFF;
        DWORD nExtra = 0xFFFFFFFF;
        BYTE aCarried72[8] = {};
        BYTE aCarried112[128] = {};
        std::vector<SLink> aLinks[4]; // by EGroup
    };
    struct SMap {
        std::string sMosaic; // at most 8 characters
        LONG nWidth = 0;
        LONG nHeight = 0;
        BYTE aCarried16[16] = {};
        std::string sIcons; // at most 8 characters
        BYTE aCarried56[128] = {};
        std::vector<SArea> aAreas;
        DWORD nAreasOffset = AUTO;
        DWORD nLinksOffset = AUTO;
    };
    struct SWorldMap {
        std::vector<SMap> aMaps;
        DWORD nMapsOffset = AUTO;
        // Raw bytes written over the finished file at the given offsets (the file grows with zeros
        // when a patch ends past it).
        std::vector<std::pair<DWORD, std::vector<BYTE>>> aPatches;

        // Fills every carried byte of every record with a recognisable pattern (seeded by nSeed).
        void FillCarriedPattern(BYTE nSeed);
    };

    // Appends the file.
    static BOOL Write(const SWorldMap& map, CWriteStream& out, std::string& sError);
    // The file's bytes.
    static BOOL Build(const SWorldMap& map, std::vector<BYTE>& aOut, std::string& sError);
    // The index in its map's link array of link nIndex of group eGroup of area nArea.
    static DWORD LinkIndex(const SMap& map, size_t nArea, EGroup eGroup, size_t nIndex);
};
