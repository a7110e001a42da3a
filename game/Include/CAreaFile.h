// The area record "AREAV1.0" (resource type 1010): the blocks an area keeps whole and the
// sub-records of its sections. All numbers are little-endian; the reader and the writer move
// them field by field (never by overlaying these structs on the bytes).
#pragma once

#include "CResRef.h"
#include "PlTypes.h"

// Area type flags (the header's m_areaType).
constexpr WORD AREA_TYPE_OUTDOOR = 0x0001;
constexpr WORD AREA_TYPE_DAYNIGHT = 0x0002;
constexpr WORD AREA_TYPE_WEATHER = 0x0004;
constexpr WORD AREA_TYPE_CITY = 0x0008;
constexpr WORD AREA_TYPE_FOREST = 0x0010;
constexpr WORD AREA_TYPE_DUNGEON = 0x0020;
constexpr WORD AREA_TYPE_EXTENDED_NIGHT = 0x0040;

// The area header: the 76 bytes at 0x0008-0x0053 of the record, kept whole by the area.
struct CAreaFileHeader {
    static constexpr DWORD SIZE = 76;

    CResRef m_areaWED; // 0x08: name of the area's tile data
    DWORD m_lastSaved; // 0x10: game time in seconds when the record was written
    DWORD m_flags; // 0x14: bit 0 forbids saving in the area
    CResRef m_northArea; // 0x18: beyond the top edge (direction 8)
    DWORD m_northFlags; // 0x20
    CResRef m_eastArea; // 0x24: beyond the right edge (direction 12)
    DWORD m_eastFlags; // 0x2C
    CResRef m_southArea; // 0x30: beyond the bottom edge (direction 0)
    DWORD m_southFlags; // 0x38
    CResRef m_westArea; // 0x3C: beyond the left edge (direction 4)
    DWORD m_westFlags; // 0x44
    WORD m_areaType; // 0x48: AREA_TYPE_* flags
    WORD m_rainProbability; // 0x4A
    WORD m_snowProbability; // 0x4C
    WORD m_fogProbability; // 0x4E
    WORD m_lightningProbability; // 0x50
    WORD m_unused52; // 0x52: carried through
};

// The music block (144 bytes), kept whole by the area.
struct CAreaFileMusic {
    static constexpr DWORD SIZE = 144;
    static constexpr INT SONG_KINDS = 10;

    DWORD m_songs[SONG_KINDS]; // 0x00: song number per kind (0 day, 1 night, 3 battle); low byte signed
    CResRef m_dayAmbient; // 0x28
    CResRef m_dayAmbient2; // 0x30
    DWORD m_dayAmbientVolume; // 0x38
    CResRef m_nightAmbient; // 0x3C
    CResRef m_nightAmbient2; // 0x44
    DWORD m_nightAmbientVolume; // 0x4C
    BYTE m_unused50[64]; // 0x50: carried through
};

// The rest-encounter block (228 bytes), kept whole by the area; its fields belong to the spawn code.
struct CAreaFileRestEncounter {
    static constexpr DWORD SIZE = 228;
    BYTE m_data[SIZE];
};

// Sizes of the fixed part and of the section records.
constexpr DWORD AREA_FILE_FIXED_SIZE = 284;
constexpr DWORD AREA_FILE_BEFORE_TABLE = 84; // signature and header
constexpr DWORD AREA_FILE_TABLE_SIZE = 200;
constexpr DWORD AREA_FILE_ACTOR_SIZE = 272;
constexpr DWORD AREA_FILE_TRIGGER_SIZE = 196;
constexpr DWORD AREA_FILE_SPAWN_SIZE = 200;
constexpr DWORD AREA_FILE_ENTRY_SIZE = 104;
constexpr DWORD AREA_FILE_CONTAINER_SIZE = 192;
constexpr DWORD AREA_FILE_ITEM_SIZE = 20;
constexpr DWORD AREA_FILE_VERTEX_SIZE = 4;
constexpr DWORD AREA_FILE_SOUND_SIZE = 212;
constexpr DWORD AREA_FILE_VARIABLE_SIZE = 84;
constexpr DWORD AREA_FILE_DOOR_SIZE = 200;
constexpr DWORD AREA_FILE_STATIC_SIZE = 76;
constexpr DWORD AREA_FILE_TILED_SIZE = 104;
constexpr DWORD AREA_FILE_NOTE_SIZE = 52;
constexpr DWORD AREA_FILE_PROJECTILE_SIZE = 28;

// The section table: the 200 bytes at 0x0054-0x011B (with the area script, the explored bitmap and
// the rest movies among them). Offsets count from the record's first byte; the reader consumes
// them and the writer recomputes them.
struct CAreaFileOffsets {
    DWORD m_creatureOffset; // 0x54
    WORD m_creatureCount; // 0x58
    WORD m_triggerCount; // 0x5A
    DWORD m_triggerOffset; // 0x5C
    DWORD m_spawnOffset; // 0x60
    DWORD m_spawnCount; // 0x64
    DWORD m_entryOffset; // 0x68
    DWORD m_entryCount; // 0x6C
    DWORD m_containerOffset; // 0x70
    WORD m_containerCount; // 0x74
    WORD m_itemCount; // 0x76
    DWORD m_itemOffset; // 0x78
    DWORD m_vertexOffset; // 0x7C
    WORD m_vertexCount; // 0x80
    WORD m_soundCount; // 0x82
    DWORD m_soundOffset; // 0x84
    DWORD m_variableOffset; // 0x88
    WORD m_variableCount; // 0x8C
    CResRef m_script; // 0x94
    DWORD m_exploredSize; // 0x9C
    DWORD m_exploredOffset; // 0xA0
    DWORD m_doorCount; // 0xA4
    DWORD m_doorOffset; // 0xA8
    DWORD m_staticCount; // 0xAC
    DWORD m_staticOffset; // 0xB0
    DWORD m_tiledCount; // 0xB4
    DWORD m_tiledOffset; // 0xB8
    DWORD m_musicOffset; // 0xBC
    DWORD m_restOffset; // 0xC0
    DWORD m_noteOffset; // 0xC4
    DWORD m_noteCount; // 0xC8
    DWORD m_projectileOffset; // 0xCC
    DWORD m_projectileCount; // 0xD0
    CResRef m_restMovieDay; // 0xD4
    CResRef m_restMovieNight; // 0xDC
};

// An area creature record: one creature placed in the area (272 bytes; the area's own code
// earlier called it the actor record, CAreaFileActor). The creature fills and applies it
// (CGameSprite::MarshalAreaCreature, CGameSprite::UnmarshalAreaCreature); the area moves it.
struct CAreaFileCreature {
    static constexpr DWORD FLAG_TAKE_NAME = 0x8;
    static constexpr DWORD EXPIRY_NEVER = 0xFFFFFFFFu;
    static constexpr INT NUM_SCRIPTS = 6;

    char m_name[32]; // 0x00: the script name
    WORD m_posX, m_posY; // 0x20
    WORD m_posStartX, m_posStartY; // 0x24: the home position
    DWORD m_flags; // 0x28: FLAG_TAKE_NAME: the name replaces the creature's script name
    WORD m_bSpawned; // 0x2C
    BYTE m_firstChar; // 0x2E: the resref's first character before "*"
    WORD m_facing; // 0x34
    DWORD m_expiry; // 0x38: game seconds; EXPIRY_NEVER
    WORD m_nMoveRestrictDistance; // 0x3C: how far from home it may wander
    WORD m_nMoveRestrictDistanceToObject; // 0x3E: how far from its target object
    DWORD m_schedule; // 0x40: 24 hours, rotated right by one bit
    DWORD m_nTimesTalkedTo; // 0x44
    CResRef m_dialog; // 0x48
    CResRef m_scripts[NUM_SCRIPTS]; // 0x50 levels 0, 6, 4, 5, 7, 2
    CResRef m_creatureResRef; // 0x80: "*" marks embedded data
    // 0x88: the creature data's offset in the area file. Only the area writer sets it; while a
    // record is being built the data's address travels beside the record (a 64-bit address does
    // not fit these four bytes; see CGameSprite::MarshalAreaCreature).
    DWORD m_creatureOffset;
    DWORD m_creatureSize; // 0x8C

    // The fields from / into the record's 272 bytes (the reserved bytes read as nothing and are
    // written as 0).
    void Read(const BYTE* p);
    void Write(BYTE* p) const;
};

// An entry point (104 bytes); the area keeps and writes back the record whole.
struct CAreaFileEntryPoint {
    char m_name[32]; // 0x00: compared without case over at most 32 characters
    WORD m_posX, m_posY; // 0x20
    WORD m_orientation; // 0x24
    BYTE m_unused26[66]; // 0x26: carried through

    void Read(const BYTE* p);
    void Write(BYTE* p) const;
};

// A point of the shared vertex table (4 bytes).
struct CPoint16 {
    WORD x;
    WORD y;
};

// Where a sub-record keeps the first index (DWORD) and the count (WORD) of one of its lists of
// the shared vertex table.
struct SCarriedListField {
    DWORD nFirst;
    DWORD nCount;
};
