// CCreatureFileHeader: the part of a creature file's header that a creature keeps exactly as it
// was read and writes back exactly as held (file offsets 0x008 to 0x26F, 616 bytes): names,
// flags, experience, gold, state, hit points, animation id and colours, portraits, the
// statistics a creature starts from, its sound set, levels, abilities, kit and five scripts.
// Every part of the program that changes such a value permanently changes it in this copy.
//
// The fields lie at their file offset minus 8 (the comment gives the file offset); values are
// little-endian as in the file (the build targets little-endian machines only, see the
// static_assert below). Resource names are 8 raw bytes, zero-padded, not terminated when all 8 are
// used: read and write them with GetResRef/SetResRef.
//
// Threads: the creature's.
#pragma once

#include <cstddef>
#include <cstring>

#include "CResRef.h"
#include "PlTypes.h"
#include "STR_RES.h"

#pragma pack(push, 1)
class CCreatureFileHeader {
public:
    // Bytes of the record, and the file offset of its first byte.
    static constexpr DWORD SIZE = 616;
    static constexpr DWORD FILE_OFFSET = 8;
    static constexpr int COLOR_COUNT = 7;
    static constexpr int SOUND_SET_COUNT = 100;
    static constexpr int PROFICIENCY_COUNT = 21;

    STRREF m_name; // 0x008
    STRREF m_apparentName; // 0x00C tooltip name
    DWORD m_flags; // 0x010
    DWORD m_xpValue; // 0x014 experience the creature is worth
    DWORD m_xp; // 0x018
    DWORD m_gold; // 0x01C
    DWORD m_generalState; // 0x020 state bits (0x800 dead)
    SHORT m_hitPoints; // 0x024
    SHORT m_maxHitPoints; // 0x026
    DWORD m_animationType; // 0x028 animation id
    BYTE m_colors[COLOR_COUNT]; // 0x02C colour of each range, range 0 first
    BYTE m_effectVersion; // 0x033 0: 48-byte effect records, 1: 264-byte records
    BYTE m_portraitSmall[8]; // 0x034
    BYTE m_portraitLarge[8]; // 0x03C
    BYTE m_reputation; // 0x044
    BYTE m_hideInShadows; // 0x045
    SHORT m_unused046; // 0x046 kept
    SHORT m_armorClass; // 0x048
    SHORT m_armorClassModifiers[4]; // 0x04A crushing, missile, piercing, slashing
    CHAR m_thac0; // 0x052
    BYTE m_numberOfAttacks; // 0x053
    BYTE m_saveVsDeath; // 0x054
    BYTE m_saveVsWands; // 0x055
    BYTE m_saveVsPoly; // 0x056
    BYTE m_saveVsBreath; // 0x057
    BYTE m_saveVsSpell; // 0x058
    CHAR m_resistFire; // 0x059
    CHAR m_resistCold; // 0x05A
    CHAR m_resistElectricity; // 0x05B
    CHAR m_resistAcid; // 0x05C
    CHAR m_resistMagic; // 0x05D
    CHAR m_resistMagicFire; // 0x05E
    CHAR m_resistMagicCold; // 0x05F
    CHAR m_resistSlashing; // 0x060
    CHAR m_resistCrushing; // 0x061
    CHAR m_resistPiercing; // 0x062
    CHAR m_resistMissile; // 0x063
    BYTE m_detectIllusion; // 0x064
    BYTE m_setTraps; // 0x065
    BYTE m_lore; // 0x066
    BYTE m_lockPicking; // 0x067
    BYTE m_stealth; // 0x068
    BYTE m_findTraps; // 0x069
    BYTE m_pickPocket; // 0x06A
    BYTE m_fatigue; // 0x06B
    BYTE m_intoxication; // 0x06C
    CHAR m_luck; // 0x06D
    BYTE m_proficiencies[PROFICIENCY_COUNT]; // 0x06E
    BYTE m_tracking; // 0x083
    BYTE m_unused084[32]; // 0x084 kept
    STRREF m_soundSet[SOUND_SET_COUNT]; // 0x0A4
    BYTE m_level1; // 0x234
    BYTE m_level2; // 0x235
    BYTE m_level3; // 0x236
    BYTE m_value237; // 0x237 (stat 35)
    BYTE m_STRBase; // 0x238
    BYTE m_STRExtraBase; // 0x239
    BYTE m_INTBase; // 0x23A
    BYTE m_WISBase; // 0x23B
    BYTE m_DEXBase; // 0x23C
    BYTE m_CONBase; // 0x23D
    BYTE m_CHRBase; // 0x23E
    BYTE m_morale; // 0x23F
    BYTE m_moraleBreak; // 0x240
    BYTE m_value241; // 0x241 (stat 49)
    WORD m_value242; // 0x242 (stat 47)
    WORD m_kitHigh; // 0x244 high half of the kit word
    WORD m_kitLow; // 0x246 low half
    BYTE m_scripts[5][8]; // 0x248 scripts of levels 0, 4, 5, 6, 7

    // Every byte zero.
    void Clear() { memset(this, 0, sizeof(*this)); }
    // The record's bytes (SIZE of them), in file order.
    BYTE* GetBytes() { return reinterpret_cast<BYTE*>(this); }
    const BYTE* GetBytes() const { return reinterpret_cast<const BYTE*>(this); }

    // The 32-bit kit: the half at 0x244 is the high one.
    DWORD GetKit() const { return (static_cast<DWORD>(m_kitHigh) << 16) | m_kitLow; }
    void SetKit(DWORD nKit)
    {
        m_kitHigh = static_cast<WORD>(nKit >> 16);
        m_kitLow = static_cast<WORD>(nKit);
    }

    // A resource name field (8 raw bytes) as a name, and a name into such a field.
    static CResRef GetResRef(const BYTE (&field)[8]) { return CResRef(field); }
    static void SetResRef(BYTE (&field)[8], const CResRef& resRef) { resRef.CopyToBytes(field); }
};
#pragma pack(pop)

static_assert(sizeof(CCreatureFileHeader) == CCreatureFileHeader::SIZE,
    "the fields of the kept header fill its 616 file bytes");
static_assert(offsetof(CCreatureFileHeader, m_soundSet) == 0x0A4 - CCreatureFileHeader::FILE_OFFSET,
    "sound set at file offset 0x0A4");
static_assert(offsetof(CCreatureFileHeader, m_kitHigh) == 0x244 - CCreatureFileHeader::FILE_OFFSET,
    "kit at file offset 0x244");
static_assert(__BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__, "the header is read in place as little-endian");
