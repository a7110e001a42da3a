// Writes an area record ("AREAV1.0", resource type 1010) from a plain description.
//
// Layout (little-endian; every offset counts from the first byte of the signature):
//   fixed part (284): signature, the 76-byte area header at 0x08, the section table at 0x54
//     (offsets and counts), the area script at 0x94, the explored bitmap's size and offset at
//     0x9C/0xA0, the two rest movies at 0xD4/0xDC, 56 reserved bytes
//   then the sections in the game's own writer order:
//     music block (144) at 0x11C, rest-encounter block (228) at 0x1AC, explored bitmap,
//     projectile effect data then projectiles (28), static animations (76), ambient sounds (212),
//     spawn points (200), embedded creature data then actors (272), vertices (4: containers',
//     doors' four lists, regions', tiled objects' two lists), doors (200), trigger regions (196),
//     tiled objects (104), items (20), containers (192), variables (84), entry points (104),
//     map notes (52)
// A section without records keeps offset and count 0. Each sub-record's first-index fields are
// rewritten to where its lists landed and its count fields to the lengths of its lists (a list of
// length 0 leaves its first index as given), so that a record the game reads and writes again
// comes back byte for byte. Actors and entry points are described by their fields; the object
// kinds of later parts (doors, regions, tiled objects, spawn points, sounds, statics, containers,
// notes, projectiles) are raw sub-records with their lists. Patches are applied last, to lay
// hostile records out as given (offsets, counts, sizes).
#pragma once

#include "CRecordPatch.h"
#include "PlTypes.h"

#include <string>
#include <vector>

class CWriteStream;

struct ARE_POINT {
    WORD x = 0;
    WORD y = 0;
};

// The 76-byte area header (record offsets in the comments).
struct ARE_HEADER {
    std::string sWED; // 0x08
    DWORD nLastSaved = 0; // 0x10, game seconds
    DWORD nFlags = 0; // 0x14
    std::string asEdgeArea[4]; // 0x18 top, 0x24 right, 0x30 bottom, 0x3C left
    DWORD anEdgeFlags[4] = { 0, 0, 0, 0 }; // 0x20, 0x2C, 0x38, 0x44
    WORD nAreaType = 0; // 0x48
    WORD nRain = 0; // 0x4A
    WORD nSnow = 0; // 0x4C
    WORD nFog = 0; // 0x4E
    WORD nLightning = 0; // 0x50
    WORD nUnused52 = 0; // 0x52
};

// The 144-byte music block.
struct ARE_MUSIC {
    DWORD anSongs[10] = { 0, 0, 0, 0, 0, 0, 0, 0, 0, 0 };
    std::string sDayAmbient;
    std::string sDayAmbient2;
    DWORD nDayVolume = 100;
    std::string sNightAmbient;
    std::string sNightAmbient2;
    DWORD nNightVolume = 100;
    BYTE aUnused[64] = {};
};

// One actor (272 bytes) and, when aCreature is not empty, its embedded creature data. An empty
// aCreature writes a by-reference actor (offset and size 0 unless nCreatureSize says otherwise).
struct ARE_ACTOR {
    std::string sName; // 0x00, 32 characters
    WORD x = 0, y = 0; // 0x20
    WORD x2 = 0, y2 = 0; // 0x24
    DWORD nFlags = 0; // 0x28
    WORD nValue2C = 0; // 0x2C
    BYTE nFirstChar = 0; // 0x2E
    WORD nFacing = 0; // 0x34
    DWORD nExpiry = 0xFFFFFFFFu; // 0x38
    WORD nWalkRange = 0; // 0x3C
    WORD nValue3E = 0; // 0x3E
    DWORD nSchedule = 0x00FFFFFFu; // 0x40
    DWORD nValue44 = 0; // 0x44
    std::string sDialog; // 0x48
    std::string asScripts[6]; // 0x50 level 0, 0x58 level 6, 0x60 level 4, 0x68 level 5, 0x70 level 7, 0x78 level 2
    std::string sCreature; // 0x80 (with "*" for embedded data, as given)
    DWORD nCreatureSize = 0; // 0x8C for a by-reference actor (embedded: the data's size)
    std::vector<BYTE> aCreature;
};

// One entry point (104 bytes).
struct ARE_ENTRY_POINT {
    std::string sName; // 32 characters
    WORD x = 0, y = 0;
    WORD nOrientation = 0;
    BYTE aCarried[66] = {};
};

// One variable (84 bytes).
struct ARE_VARIABLE {
    std::string sName; // 32 characters
    WORD wData1 = 0, wData2 = 0;
    DWORD dwData = 0;
    LONG nValue = 0;
    double dValue = 0.0;
    std::string sString; // 32 characters
};

// A raw sub-record of a later object kind with its vertex lists, items and effect data.
struct ARE_RAW {
    std::vector<BYTE> aRecord; // padded with zeros (or cut) to the kind's size
    std::vector<std::vector<ARE_POINT>> aVertexLists; // as many as the kind has
    std::vector<std::vector<BYTE>> aItems; // containers: 20-byte item records
    std::vector<BYTE> aEffectData; // projectiles
};

struct ARE_DESC {
    ARE_HEADER header;
    std::string sScript; // 0x94
    std::string sRestMovieDay, sRestMovieNight; // 0xD4, 0xDC
    bool bMusic = true; // false: no music block (offset 0)
    ARE_MUSIC music;
    bool bRest = true; // false: no rest-encounter block
    std::vector<BYTE> aRest; // 228 bytes (padded)
    std::vector<BYTE> aExplored;
    std::vector<ARE_ACTOR> aActors;
    std::vector<ARE_VARIABLE> aVariables;
    std::vector<ARE_ENTRY_POINT> aEntryPoints;
    std::vector<ARE_RAW> aDoors; // 4 vertex lists
    std::vector<ARE_RAW> aRegions; // 1 vertex list
    std::vector<ARE_RAW> aTiledObjects; // 2 vertex lists
    std::vector<ARE_RAW> aSpawnPoints;
    std::vector<ARE_RAW> aSounds;
    std::vector<ARE_RAW> aStatics;
    std::vector<ARE_RAW> aContainers; // 1 vertex list, items
    std::vector<ARE_RAW> aNotes;
    std::vector<ARE_RAW> aProjectiles; // effect data
    std::vector<RECORD_PATCH> aPatches;
};

// Where the writer put each section (0 for an absent one).
struct ARE_LAYOUT {
    DWORD nMusic = 0, nRest = 0, nExplored = 0;
    DWORD nProjectileData = 0, nProjectiles = 0, nStatics = 0, nSounds = 0, nSpawnPoints = 0;
    DWORD nCreatureData = 0; // the first actor's data block
    std::vector<DWORD> aCreatureData; // each actor's block (0 for a by-reference actor)
    DWORD nActors = 0, nVertices = 0, nDoors = 0, nRegions = 0, nTiledObjects = 0, nItems = 0;
    DWORD nContainers = 0, nVariables = 0, nEntryPoints = 0, nNotes = 0;
    DWORD nVertexCount = 0, nItemCount = 0;
    DWORD nSize = 0;
};

class CAreaWriter {
public:
    static constexpr DWORD FIXED_SIZE = 284;
    static constexpr DWORD HEADER_SIZE = 76;
    static constexpr DWORD MUSIC_SIZE = 144;
    static constexpr DWORD REST_SIZE = 228;
    static constexpr DWORD ACTOR_SIZE = 272;
    static constexpr DWORD REGION_SIZE = 196;
    static constexpr DWORD SPAWN_SIZE = 200;
    static constexpr DWORD ENTRY_SIZE = 104;
    static constexpr DWORD CONTAINER_SIZE = 192;
    static constexpr DWORD ITEM_SIZE = 20;
    static constexpr DWORD VERTEX_SIZE = 4;
    static constexpr DWORD SOUND_SIZE = 212;
    static constexpr DWORD VARIABLE_SIZE = 84;
    static constexpr DWORD DOOR_SIZE = 200;
    static constexpr DWORD STATIC_SIZE = 76;
    static constexpr DWORD TILED_SIZE = 104;
    static constexpr DWORD NOTE_SIZE = 52;
    static constexpr DWORD PROJECTILE_SIZE = 28;

    // The record's bytes; pLayout (may be null) receives the section offsets. FALSE (sError set)
    // when a count or size does not fit its field.
    static BOOL Build(const ARE_DESC& desc, std::vector<BYTE>& aOut, std::string& sError,
        ARE_LAYOUT* pLayout = nullptr);
    // Appends the record to out.
    static BOOL Write(const ARE_DESC& desc, CWriteStream& out, std::string& sError,
        ARE_LAYOUT* pLayout = nullptr);
};
