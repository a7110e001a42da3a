// CResItem: the item resource kind (type 1005, "ITM", "ITM " "V1  ").
//
// The layout (little-endian, offsets from the start of the file):
//
//   header, 0x72 bytes
//     0x00  4  "ITM "                    0x34  u32  base price
//     0x04  4  "V1  "                    0x38  u16  maximum stack amount
//     0x08  u32  generic name            0x3A  8    inventory icon
//     0x0C  u32  identified name         0x42  u16  lore to identify
//     0x10  8    replacement item        0x44  8    ground icon
//     0x18  u32  item flags              0x4C  u32  weight
//     0x1C  u16  item type               0x50  u32  generic description
//     0x1E  u32  usability exclusions    0x54  u32  identified description
//     0x22  2    animation code          0x58  8    description picture
//     0x24  u8   minimum level           0x60  u32  enchantment
//     0x26, 0x28, 0x2A, 0x2C, 0x2E,      0x64  u32  offset of the ability table
//     0x30, 0x32  u8 minimum STR, STR    0x68  u16  number of abilities
//       extra, INT, DEX, WIS, CON, CHR   0x6A  u32  offset of the feature-block table
//     0x29, 0x2B, 0x2D, 0x2F  u8 kit     0x6E  u16  not read
//       usability bytes 1-4              0x70  u16  number of equipping feature blocks
//     0x31  u8  weapon proficiency
//   ability records, 56 bytes each, at the ability-table offset (CItemAbilityView)
//   feature blocks, 48 bytes each, at the feature-table offset (CItemEffectView): the equipping
//   blocks are blocks 0 to count - 1; an ability's blocks are the run from its first index.
//
// The parse accepts exactly the signature above; it also refuses (one line in the error log,
// with the byte offset) data shorter than the header, an ability table or a run of equipping
// blocks that would leave the data (64-bit arithmetic; a table of count 0 is not checked). An
// ability's own run of blocks is checked when it is reached: a run that leaves the data has no
// blocks. A plain signature mismatch is refused silently.
//
// Threads: the parse, and forgetting it at the last release, run under m_critSect (CRes's
// DemandParsed / ReleaseParsed); the accessors read without a lock while their caller holds a
// demand, and their views stay valid until the release that ends that demand.
#pragma once

#include "CItemEffectView.h"
#include "CResAbilityRecord.h"
#include "CResRef.h"
#include "PlTypes.h"
#include "stream/ByteOrder.h"

// The ITM header (0x72 bytes known to be present).
class CItemHeaderView {
public:
    static constexpr DWORD SIZE = 0x72;

    CItemHeaderView()
        : m_p(nullptr)
    {
    }
    explicit CItemHeaderView(const BYTE* p)
        : m_p(p)
    {
    }
    explicit operator bool() const { return m_p != nullptr; }
    const BYTE* GetBytes() const { return m_p; }

    DWORD GetGenericName() const { return U32(0x08); }
    DWORD GetIdentifiedName() const { return U32(0x0C); }
    CResRef GetReplacementItem() const { return Ref(0x10); }
    DWORD GetFlags() const { return U32(0x18); }
    WORD GetItemType() const { return U16(0x1C); }
    DWORD GetUsability() const { return U32(0x1E); }
    BYTE GetAnimationChar(int n) const { return U8(0x22 + (n & 1)); }
    BYTE GetMinLevel() const { return U8(0x24); }
    BYTE GetMinSTR() const { return U8(0x26); }
    BYTE GetMinSTRExtra() const { return U8(0x28); }
    BYTE GetMinINT() const { return U8(0x2A); }
    BYTE GetMinDEX() const { return U8(0x2C); }
    BYTE GetMinWIS() const { return U8(0x2E); }
    BYTE GetMinCON() const { return U8(0x30); }
    BYTE GetMinCHR() const { return U8(0x32); }
    // Kit usability byte n (1 to 4) at 0x29, 0x2B, 0x2D, 0x2F.
    BYTE GetKitUsabilityByte(int n) const { return n >= 1 && n <= 4 ? U8(0x27 + 2 * n) : 0; }
    BYTE GetProficiencyType() const { return U8(0x31); }
    DWORD GetPrice() const { return U32(0x34); }
    WORD GetMaxStackAmount() const { return U16(0x38); }
    CResRef GetInventoryIcon() const { return Ref(0x3A); }
    WORD GetLore() const { return U16(0x42); }
    CResRef GetGroundIcon() const { return Ref(0x44); }
    DWORD GetWeight() const { return U32(0x4C); }
    DWORD GetGenericDescription() const { return U32(0x50); }
    DWORD GetIdentifiedDescription() const { return U32(0x54); }
    CResRef GetDescriptionPicture() const { return Ref(0x58); }
    DWORD GetEnchantment() const { return U32(0x60); }
    DWORD GetAbilityOffset() const { return U32(0x64); }
    WORD GetAbilityCount() const { return U16(0x68); }
    DWORD GetFeatureOffset() const { return U32(0x6A); }
    WORD GetEquippingCount() const { return U16(0x70); }

private:
    BYTE U8(DWORD n) const { return m_p != nullptr ? m_p[n] : 0; }
    WORD U16(DWORD n) const { return m_p != nullptr ? ReadUint16LE(m_p + n) : 0; }
    DWORD U32(DWORD n) const { return m_p != nullptr ? ReadUint32LE(m_p + n) : 0; }
    CResRef Ref(DWORD n) const { return m_p != nullptr ? CResRef(m_p + n) : CResRef(); }

    const BYTE* m_p;
};

// An ITM ability record, 56 bytes:
//   0x00 u8 type (0 none, 1 melee, 2 ranged, 4 launcher)   0x1A u16 damage bonus
//   0x01 u8 identification bits                           0x1C u16 damage type
//   0x02 u8 location                                      0x1E u16 number of feature blocks
//   0x03 u8 read by the creature code                     0x20 u16 index of its first block
//   0x04 8  use icon                                      0x22 u16 maximum charges
//   0x0C u16 read by the creature code                    0x24 u16 charge behaviour
//   0x0E u16 range (0xFFFF: projectile 1)                 0x26 u32 ability flags
//   0x10 6  read by the attack code                       0x2A u16 projectile type
//   0x16 u8 damage dice size   0x17 u8 school             0x2C 6 x u16 attack record:
//   0x18 u8 damage dice count  0x19 u8 secondary type          3 percentages, 3 markers
class CItemAbilityView {
public:
    static constexpr DWORD SIZE = 56;

    CItemAbilityView()
        : m_p(nullptr)
    {
    }
    explicit CItemAbilityView(const BYTE* p)
        : m_p(p)
    {
    }
    explicit operator bool() const { return m_p != nullptr; }
    const BYTE* GetBytes() const { return m_p; }

    BYTE GetType() const { return U8(0x00); }
    BYTE GetIdentifyFlags() const { return U8(0x01); }
    BYTE GetLocation() const { return U8(0x02); }
    BYTE GetByte03() const { return U8(0x03); }
    CResRef GetUseIcon() const { return m_p != nullptr ? CResRef(m_p + 0x04) : CResRef(); }
    WORD GetWord0C() const { return U16(0x0C); }
    // Target type (the low byte of the word at 0x0C).
    BYTE GetTargetType() const { return U8(0x0C); }
    WORD GetRange() const { return U16(0x0E); }
    // The attack code's fields at 0x10: the alternative dice size and count, the speed factor, the
    // alternative damage bonus and the THAC0 bonus (0x7FFF: always hits).
    BYTE GetAltDiceSize() const { return U8(0x10); }
    BYTE GetAltDiceCount() const { return U8(0x11); }
    BYTE GetSpeedFactor() const { return U8(0x12); }
    SHORT GetAltDamageBonus() const { return static_cast<SHORT>(static_cast<signed char>(U8(0x13))); }
    SHORT GetThac0Bonus() const { return static_cast<SHORT>(U16(0x14)); }
    BYTE GetDamageDiceSize() const { return U8(0x16); }
    BYTE GetSchool() const { return U8(0x17); }
    BYTE GetDamageDiceCount() const { return U8(0x18); }
    BYTE GetSecondaryType() const { return U8(0x19); }
    SHORT GetDamageBonus() const { return static_cast<SHORT>(U16(0x1A)); }
    WORD GetWord1C() const { return U16(0x1C); }
    // The damage type (1-8), the attack code's word at 0x1C.
    WORD GetDamageType() const { return U16(0x1C); }
    WORD GetEffectCount() const { return U16(0x1E); }
    WORD GetEffectIndex() const { return U16(0x20); }
    WORD GetMaxCharges() const { return U16(0x22); }
    WORD GetChargeBehaviour() const { return U16(0x24); }
    DWORD GetFlags() const { return U32(0x26); }
    WORD GetProjectileType() const { return U16(0x2A); }
    // Value n (0 to 5) of the attack record at 0x2C + 2n: the percentages of the three attack
    // animations, then the bow, crossbow and one-handed-launcher markers.
    static constexpr int ATTACK_RECORD_SIZE = 6;
    WORD GetAttackPercent(int n) const { return n >= 0 && n < ATTACK_RECORD_SIZE ? U16(0x2C + 2 * n) : 0; }

private:
    BYTE U8(DWORD n) const { return m_p != nullptr ? m_p[n] : 0; }
    WORD U16(DWORD n) const { return m_p != nullptr ? ReadUint16LE(m_p + n) : 0; }
    DWORD U32(DWORD n) const { return m_p != nullptr ? ReadUint32LE(m_p + n) : 0; }

    const BYTE* m_p;
};

class CResItem : public CResAbilityRecord {
public:
    static constexpr WORD RES_TYPE = 1005;
    static constexpr DWORD ABILITY_SIZE = CItemAbilityView::SIZE;

    CResItem();
    explicit CResItem(DWORD nID);
    ~CResItem() override;

    // The header (empty while not parsed).
    CItemHeaderView GetHeader() const { return CItemHeaderView(HeaderBytes()); }
    // Ability record n, n below the ability count; empty otherwise.
    CItemAbilityView GetAbility(int n) const { return CItemAbilityView(AbilityBytes(n)); }
    // Equipping block n, counted from the first block of the feature table.
    CItemEffectView GetEffect(int n) const { return OwnEffect(n); }
    // The number of equipping blocks; -1 while not parsed.
    int GetEffectCount() const { return OwnEffectCount(); }
};
