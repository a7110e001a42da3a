// Writes an item file ("ITM ", "V1  "): the 0x72-byte header, the ability records (56 bytes each)
// and the feature-block table (48-byte item-effect records).
//
// Layout (little-endian):
//   0x00 "ITM "  0x04 "V1  "  0x08 u32 generic name  0x0C u32 identified name  0x10 8 replacement
//   0x18 u32 flags  0x1C u16 type  0x1E u32 usability  0x22 2 animation  0x24 u8 min level
//   0x25 u8 unread  0x26 u8 min STR  0x27 u8 unread  0x28 u8 min STR extra  0x29 u8 kit byte 1
//   0x2A u8 min INT  0x2B kit 2  0x2C min DEX  0x2D kit 3  0x2E min WIS  0x2F kit 4  0x30 min CON
//   0x31 u8 proficiency  0x32 u8 min CHR  0x33 u8 unread  0x34 u32 price  0x38 u16 max stack
//   0x3A 8 inventory icon  0x42 u16 lore  0x44 8 ground icon  0x4C u32 weight
//   0x50 u32 generic description  0x54 u32 identified description  0x58 8 description picture
//   0x60 u32 enchantment  0x64 u32 ability offset  0x68 u16 ability count  0x6A u32 feature offset
//   0x6E u16 unread  0x70 u16 equipping block count
// Ability: 0x00 u8 type  0x01 u8 identification bits  0x02 u8 location  0x03 u8  0x04 8 use icon
//   0x0C u16  0x0E u16 range  0x10 6  0x16 u8 dice size  0x17 u8 school  0x18 u8 dice count
//   0x19 u8 secondary type  0x1A u16 damage bonus  0x1C u16  0x1E u16 block count
//   0x20 u16 first block  0x22 u16 max charges  0x24 u16 charge behaviour  0x26 u32 flags
//   0x2A u16 projectile  0x2C 3 x u16 attack percentages  0x32 3 x u16 shooting markers (bow,
//   crossbow, one-handed launcher)
//
// Fixed order: header, abilities right after it, then the feature table: the equipping blocks,
// then each ability's blocks in ability order (each ability's first index and count point at its
// run). Options move the two tables, override the counts and first indices, set the unread
// fields, pad or cut the file, and patch raw bytes last.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "PlTypes.h"

class CWriteStream;

// One 48-byte feature block, as bytes (see the item-effect record writer).
using ItemEffectBytes = std::array<BYTE, 48>;

struct SItmAbility {
    BYTE nType = 1;
    BYTE nIdentifyFlags = 0;
    BYTE nLocation = 0;
    BYTE nByte03 = 0;
    std::string sUseIcon;
    WORD nWord0C = 0;
    WORD nRange = 0;
    std::array<BYTE, 6> aBytes10 {};
    BYTE nDamageDiceSize = 0;
    BYTE nSchool = 0;
    BYTE nDamageDiceCount = 0;
    BYTE nSecondaryType = 0;
    SHORT nDamageBonus = 0;
    WORD nWord1C = 0;
    WORD nMaxCharges = 0;
    WORD nChargeBehaviour = 0;
    DWORD nFlags = 0;
    WORD nProjectileType = 0;
    std::array<WORD, 3> aAttackPercent { 0, 0, 0 };
    std::array<BYTE, 6> aBytes32 {};
    // The ability's feature blocks, written as its run.
    std::vector<ItemEffectBytes> aEffects;
    // Written in place of the run's real first index / count when set.
    std::optional<WORD> nEffectIndex;
    std::optional<WORD> nEffectCount;
};

struct SItmFile {
    std::string sSignature = "ITM ";
    std::string sVersion = "V1  ";
    DWORD nGenericName = 0;
    DWORD nIdentifiedName = 0;
    std::string sReplacementItem;
    DWORD nFlags = 0;
    WORD nItemType = 0;
    DWORD nUsability = 0;
    std::string sAnimation; // up to 2 characters
    BYTE nMinLevel = 0;
    BYTE nUnread25 = 0;
    BYTE nMinSTR = 0;
    BYTE nUnread27 = 0;
    BYTE nMinSTRExtra = 0;
    std::array<BYTE, 4> aKitUsability {}; // bytes 1 to 4 at 0x29, 0x2B, 0x2D, 0x2F
    BYTE nMinINT = 0;
    BYTE nMinDEX = 0;
    BYTE nMinWIS = 0;
    BYTE nMinCON = 0;
    BYTE nProficiencyType = 0;
    BYTE nMinCHR = 0;
    BYTE nUnread33 = 0;
    DWORD nPrice = 0;
    WORD nMaxStackAmount = 1;
    std::string sInventoryIcon;
    WORD nLore = 0;
    std::string sGroundIcon;
    DWORD nWeight = 0;
    DWORD nGenericDescription = 0;
    DWORD nIdentifiedDescription = 0xFFFFFFFF;
    std::string sDescriptionPicture;
    DWORD nEnchantment = 0;
    WORD nUnread6E = 0;

    std::vector<SItmAbility> aAbilities;
    std::vector<ItemEffectBytes> aEquipping;

    // Layout options. An offset given places its table there (zeros fill any gap; a table of no
    // records is not placed, its offset is only written). A count given is written in place of
    // the real one.
    std::optional<DWORD> nAbilityOffset;
    std::optional<DWORD> nFeatureOffset;
    std::optional<WORD> nAbilityCount;
    std::optional<WORD> nEquippingCount;
    DWORD nPadTo = 0; // zeros appended up to this size
    std::optional<DWORD> nCutTo; // the file cut to this size (after padding, before patches)
    std::vector<std::pair<DWORD, std::vector<BYTE>>> aPatches; // (offset, bytes), applied last
};

class CItmWriter {
public:
    static constexpr DWORD HEADER_SIZE = 0x72;
    static constexpr DWORD ABILITY_SIZE = 56;
    static constexpr DWORD EFFECT_SIZE = 48;
    // The largest file the writer makes (a table placed further away is refused).
    static constexpr DWORD MAX_SIZE = 16u << 20;

    // The file's bytes; FALSE with sError for a description that cannot be laid out (signature or
    // version not 4 characters, a name longer than 8, a table placed past MAX_SIZE).
    static BOOL Build(const SItmFile& item, std::vector<BYTE>& aOut, std::string& sError);
    // Appends the file to out.
    static BOOL Write(const SItmFile& item, CWriteStream& out, std::string& sError);
};

// Shared by the ITM and SPL writers: places nSize bytes at nOffset of aFile (grown with zeros).
BOOL TkPlaceBytes(std::vector<BYTE>& aFile, DWORD nOffset, const BYTE* pBytes, size_t nSize, DWORD nMaxSize,
    std::string& sError);
// An 8-byte name field: the characters as given, zero-padded; FALSE when longer than 8.
BOOL TkResRefField(const std::string& sName, BYTE* pField, std::string& sError);
