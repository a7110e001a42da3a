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
