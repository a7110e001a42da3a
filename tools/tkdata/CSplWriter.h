// Writes a spell file ("SPL ", "V1  "): the 0x72-byte header, the ability records (40 bytes each)
// and the feature-block table (48-byte item-effect records).
//
// Layout (little-endian):
//   0x00 "SPL "  0x04 "V1  "  0x08 u32 name  0x0C 4 unread  0x10 8 completion sound
//   0x18 u32 flags  0x1C u16 spell type  0x1E u32 exclusion bits  0x22 u16 casting graphics
//   0x24 u8 unread  0x25 u8 school  0x26 u8 unread  0x27 u8 secondary type  0x28 12 unread
//   0x34 u16 level  0x36 4 unread  0x3A 8 icon  0x42 14 unread  0x50 u32 description
//   0x54 16 unread  0x64 u32 ability offset  0x68 u16 ability count  0x6A u32 feature offset
//   0x6E u16 unread  0x70 u16 casting block count
// Ability: 0x00 u32  0x04 8 icon  0x0C u8 target type  0x0D u8  0x0E u16 range
//   0x10 u16 minimum caster level  0x12 u16 casting speed  0x14 10 unread  0x1E u16 block count
//   0x20 u16 first block  0x22 4 unread  0x26 u16 projectile type
//
// Fixed order as the ITM writer: header, abilities, then the casting blocks followed by each
// ability's run. The same options; the unread header areas are set through patches.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "CItmWriter.h"
#include "PlTypes.h"

class CWriteStream;

struct SSplAbility {
    DWORD nDword00 = 0;
    std::string sIcon;
    BYTE nTargetType = 1;
    BYTE nByte0D = 0;
    WORD nRange = 0;
    WORD nMinCasterLevel = 1;
    WORD nCastingSpeed = 0;
    WORD nProjectileType = 0;
    std::vector<ItemEffectBytes> aEffects;
    std::optional<WORD> nEffectIndex;
    std::optional<WORD> nEffectCount;
};

struct SSplFile {
    std::string sSignature = "SPL ";
    std::string sVersion = "V1  ";
    DWORD nName = 0;
    std::string sCompletionSound;
    DWORD nFlags = 0;
    WORD nSpellType = 1;
    DWORD nExclusionFlags = 0;
    WORD nCastingGraphics = 0;
    BYTE nSchool = 0;
    BYTE nSecondaryType = 0;
    WORD nLevel = 1;
    std::string sIcon;
    DWORD nDescription = 0;
    WORD nUnread6E = 0;

    std::vector<SSplAbility> aAbilities;
    std::vector<ItemEffectBytes> aCasting;

    // Layout options, as SItmFile's.
    std::optional<DWORD> nAbilityOffset;
    std::optional<DWORD> nFeatureOffset;
    std::optional<WORD> nAbilityCount;
    std::optional<WORD> nCastingCount;
    DWORD nPadTo = 0;
    std::optional<DWORD> nCutTo;
    std::vector<std::pair<DWORD, std::vector<BYTE>>> aPatches;
};

class CSplWriter {
public:
    static constexpr DWORD HEADER_SIZE = 0x72;
    static constexpr DWORD ABILITY_SIZE = 40;
    static constexpr DWORD EFFECT_SIZE = 48;
    static constexpr DWORD MAX_SIZE = CItmWriter::MAX_SIZE;

    static BOOL Build(const SSplFile& spell, std::vector<BYTE>& aOut, std::string& sError);
    static BOOL Write(const SSplFile& spell, CWriteStream& out, std::string& sError);
};
