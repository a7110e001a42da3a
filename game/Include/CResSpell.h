// CResSpell: the spell resource kind (type 1006, "SPL", "SPL " "V1  ").
//
// The layout (little-endian, offsets from the start of the file):
//
//   header, 0x72 bytes
//     0x00  4    "SPL "                   0x27  u8   secondary type
//     0x04  4    "V1  "                   0x28  12   not read
//     0x08  u32  spell name               0x34  u16  spell level
//     0x0C  4    not read                 0x36  4    not read
//     0x10  8    completion sound         0x3A  8    spell icon
//     0x18  u32  spell flags              0x42  14   not read
//     0x1C  u16  spell type               0x50  u32  description
//     0x1E  u32  usability exclusions     0x54  16   not read
//     0x22  u16  casting graphics         0x64  u32  offset of the ability table
//     0x24  u8   not read                 0x68  u16  number of abilities
//     0x25  u8   school                   0x6A  u32  offset of the feature-block table
//     0x26  u8   not read                 0x6E  u16  not read
//                                         0x70  u16  number of casting feature blocks
//   ability records, 40 bytes each, at the ability-table offset (CSpellAbilityView)
//   feature blocks, 48 bytes each, at the feature-table offset (CItemEffectView): the casting
//   blocks are blocks 0 to count - 1; an ability's blocks are the run from its first index.
//
// The parse checks are those of CResItem: exactly the signature above (silently), then data
// shorter than the header, an ability table or a run of casting blocks leaving the data (one line
// in the error log with the byte offset). An ability's own run is checked when it is reached.
//
// Threads: as CResItem: parse and forget under m_critSect, accessors while a demand is held.
#pragma once

#include "CItemEffectView.h"
#include "CResAbilityRecord.h"
#include "CResRef.h"
#include "PlTypes.h"
#include "stream/ByteOrder.h"

// The SPL header (0x72 bytes known to be present).
class CSpellHeaderView {
public:
    static constexpr DWORD SIZE = 0x72;

    CSpellHeaderView()
        : m_p(nullptr)
    {
    }
    explicit CSpellHeaderView(const BYTE* p)
        : m_p(p)
    {
    }
    explicit operator bool() const { return m_p != nullptr; }
    const BYTE* GetBytes() const { return m_p; }

    DWORD GetName() const { return U32(0x08); }
    CResRef GetCompletionSound() const { return Ref(0x10); }
    DWORD GetFlags() const { return U32(0x18); }
    WORD GetSpellType() const { return U16(0x1C); }
    DWORD GetExclusionFlags() const { return U32(0x1E); }
    WORD GetCastingGraphics() const { return U16(0x22); }
    BYTE GetSchool() const { return U8(0x25); }
    BYTE GetSecondaryType() const { return U8(0x27); }
    WORD GetLevel() const { return U16(0x34); }
    CResRef GetIcon() const { return Ref(0x3A); }
    DWORD GetDescription() const { return U32(0x50); }
    DWORD GetAbilityOffset() const { return U32(0x64); }
    WORD GetAbilityCount() const { return U16(0x68); }
    DWORD GetFeatureOffset() const { return U32(0x6A); }
    WORD GetCastingCount() const { return U16(0x70); }

private:
    BYTE U8(DWORD n) const { return m_p != nullptr ? m_p[n] : 0; }
    WORD U16(DWORD n) const { return m_p != nullptr ? ReadUint16LE(m_p + n) : 0; }
    DWORD U32(DWORD n) const { return m_p != nullptr ? ReadUint32LE(m_p + n) : 0; }
    CResRef Ref(DWORD n) const { return m_p != nullptr ? CResRef(m_p + n) : CResRef(); }

    const BYTE* m_p;
};

// An SPL ability record, 40 bytes:
//   0x00 4   not interpreted here        0x12 u16 casting speed
//   0x04 8   ability icon                0x14 10  not read
//   0x0C u8  target type                 0x1E u16 number of feature blocks
//   0x0D u8  not read                    0x20 u16 index of its first block
//   0x0E u16 range (0xFFFF unlimited)    0x22 4   not read
//   0x10 u16 minimum caster level        0x26 u16 projectile type
class CSpellAbilityView {
public:
    static constexpr DWORD SIZE = 40;

    CSpellAbilityView()
        : m_p(nullptr)
    {
    }
    explicit CSpellAbilityView(const BYTE* p)
        : m_p(p)
    {
    }
    explicit operator bool() const { return m_p != nullptr; }
    const BYTE* GetBytes() const { return m_p; }

    DWORD GetDword00() const { return m_p != nullptr ? ReadUint32LE(m_p) : 0; }
    CResRef GetIcon() const { return m_p != nullptr ? CResRef(m_p + 0x04) : CResRef(); }
    BYTE GetTargetType() const { return m_p != nullptr ? m_p[0x0C] : 0; }
    WORD GetRange() const { return U16(0x0E); }
    WORD GetMinCasterLevel() const { return U16(0x10); }
    WORD GetCastingSpeed() const { return U16(0x12); }
    WORD GetEffectCount() const { return U16(0x1E); }
    WORD GetEffectIndex() const { return U16(0x20); }
    WORD GetProjectileType() const { return U16(0x26); }

private:
    WORD U16(DWORD n) const { return m_p != nullptr ? ReadUint16LE(m_p + n) : 0; }

    const BYTE* m_p;
};

class CResSpell : public CResAbilityRecord {
public:
    static constexpr WORD RES_TYPE = 1006;
    static constexpr DWORD ABILITY_SIZE = CSpellAbilityView::SIZE;

    CResSpell();
    explicit CResSpell(DWORD nID);
    ~CResSpell() override;

    // The header (empty while not parsed).
    CSpellHeaderView GetHeader() const { return CSpellHeaderView(HeaderBytes()); }
    // Ability record n, n below the ability count; empty otherwise.
    CSpellAbilityView GetAbility(int n) const { return CSpellAbilityView(AbilityBytes(n)); }
    // Casting block n, counted from the first block of the feature table.
    CItemEffectView GetCastingEffect(int n) const { return OwnEffect(n); }
    // The number of casting blocks; -1 while not parsed.
    int GetCastingEffectCount() const { return OwnEffectCount(); }
};
