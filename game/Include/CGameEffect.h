// CGameEffect: an effect instance (one opcode with its parameters) held by a creature, a
// projectile or an immunity list; ITEM_EFFECT, the 48-byte item-effect record from which effects
// are made; CGameEffectBase, the 264-byte saved effect block every effect carries.
//
// TEMPORARY stand-in: the effects-and-projectiles issue replaces it with the real effect base
// class and its opcode classes. It keeps:
// - the two record forms with their named fields, their byte readers and writers and the
//   conversion from the item-effect record to the block;
// - the factory CreateEffect, which refuses the effect ids without a class (61, 260, 312 and
//   every id above 317) by returning null, and CreateFromRecord, which rebuilds an effect from a
//   saved block. Every id with a class makes a plain CGameEffect that keeps its id; the dice
//   placement of ids 12, 17 and 18 is kept;
// - the run-time fields (source id, extra id, done, match flags of an effect-immunity entry),
//   equality (IsSameEffect, Compare), the virtual copy and the virtual destructor. A process-wide
//   instance count lets tests see that owners free what they hold.
//
// Ownership: an effect has exactly one holder, which deletes it through the virtual destructor.
// Copy, CreateEffect and CreateFromRecord make a new effect that the caller owns.
#pragma once

#include <atomic>

#include "CResRef.h"
#include "PlTypes.h"
#include "afx/CPoint.h"

class CGameSprite;

// The item-effect record: how item and spell abilities, item equipping features and code that
// builds an effect by hand describe an effect to create. In files it is 48 packed bytes
// (little-endian; the duration starts at offset 14):
//
//   0  u16  effect id (opcode 0-317)
//   2  u8   target
//   3  u8   power
//   4  u32  parameter 1
//   8  u32  parameter 2
//  12  u16  timing word: low byte and bits 10-15 the timing mode; 0x100 and 0x200 two flags
//  14  u32  duration
//  18  u8   probability high
//  19  u8   probability low
//  20  8    resource name
//  28  u32  dice count, or maximum level for the classes without dice
//  32  u32  dice sides, or minimum level for the classes without dice
//  36  u32  save type
//  40  u32  save bonus
//  44  u32  special
//
// The in-memory copy is filled field by field (ReadItemEffect) and never overlaid on file bytes.
struct ITEM_EFFECT {
    static constexpr DWORD SIZE = 48;

    WORD effectId;
    BYTE target;
    BYTE power;
    LONG param1;
    LONG param2;
    WORD timing;
    DWORD duration;
    BYTE probabilityHigh;
    BYTE probabilityLow;
    BYTE resource[8];
    LONG diceCountMaxLevel;
    LONG diceSidesMinLevel;
    DWORD saveType;
    LONG saveBonus;
    LONG special;
};

// Fills the record from 48 bytes of a file. FALSE (the record cleared) when fewer than 48 bytes
// are given.
BOOL ReadItemEffect(const BYTE* pData, DWORD nSize, ITEM_EFFECT& effect);
// Writes the record's 48 bytes.
void WriteItemEffect(const ITEM_EFFECT& effect, BYTE* pOut);

// The saved effect block "EFF V2.0", 264 bytes (little-endian); member names are the fields of
// the same names in CGameEffect:
//
//    0  8  m_version "EFF V2.0"        104  8  m_resource2
//    8  4  m_effectId                  112  8  m_resource3
//   12  4  m_targetType                120  4  m_sourceX
//   16  4  m_power                     124  4  m_sourceY
//   20  4  m_param1                    128  4  m_targetX
//   24  4  m_param2                    132  4  m_targetY
//   28  4  m_timing                    136  4  m_sourceType (0 none, 1 spell, 2 item)
//   32  4  m_duration                  140  8  m_sourceResource
//   36  2  m_probabilityHigh           148  4  m_sourceFlags
//   38  2  m_probabilityLow            152  4  m_projectileType
//   40  8  m_resource                  156  4  m_sourceSlot
//   48  4  m_diceCount                 160 32  m_variableName
//   52  4  m_diceSides                 192  4  m_casterLevel
//   56  4  m_saveType                  196  4  m_firstCall
//   60  4  m_saveBonus                 200  4  m_secondaryType
//   64  4  m_special                   204 60  reserved (written as zero, never read)
//   68  4  m_school
//   72  4  reserved (written as zero, never read)
//   76  4  m_minLevel
//   80  4  m_maxLevel
//   84  4  m_effectFlags (bit 0 resistible, bit 1 bypasses resistance, bit 2 no level checks)
//   88  4  m_param3      92  4  m_param4      96  4  m_param5      100  4  m_param6
class CGameEffectBase {
public:
    static constexpr DWORD SIZE = 264;

    // Every field at its value after construction: "EFF V2.0", probability high 100, the four
    // points -1, source slot -1, first call TRUE, everything else 0.
    CGameEffectBase();

    // Fills every field but the two reserved areas from 264 bytes, in file order. FALSE (nothing
    // changed) when fewer than 264 bytes are given. Resource names are taken as stored.
    BOOL ReadBlock(const BYTE* pData, DWORD nSize);
    // Writes the 264 bytes (the reserved areas zero).
    void WriteBlock(BYTE* pOut) const;
    // Writes a little-endian DWORD, or nSize bytes, at a byte offset of the block: the fields
    // there take the bytes, as if the block were written, patched and read again (the reserved
    // areas keep nothing). Nothing happens for a range outside the 264 bytes.
    void SetBlockDword(DWORD nOffset, DWORD nValue);
    void SetBlockBytes(DWORD nOffset, const BYTE* pData, DWORD nSize);
    // The little-endian DWORD at a byte offset of the written block (0 outside it).
    DWORD GetBlockDword(DWORD nOffset) const;

    BYTE m_version[8];
    DWORD m_effectId;
    DWORD m_targetType;
    DWORD m_power;
    LONG m_param1;
    LONG m_param2;
    DWORD m_timing;
    DWORD m_duration;
    WORD m_probabilityHigh;
    WORD m_probabilityLow;
    CResRef m_resource;
    LONG m_diceCount;
    LONG m_diceSides;
    DWORD m_saveType;
    LONG m_saveBonus;
    LONG m_special;
    DWORD m_school;
    DWORD m_reserved1;
    DWORD m_minLevel;
    DWORD m_maxLevel;
    DWORD m_effectFlags;
    LONG m_param3;
    LONG m_param4;
    LONG m_param5;
    LONG m_param6;
    CResRef m_resource2;
    CResRef m_resource3;
    LONG m_sourceX;
    LONG m_sourceY;
    LONG m_targetX;
    LONG m_targetY;
    DWORD m_sourceType;
    CResRef m_sourceResource;
    DWORD m_sourceFlags;
    DWORD m_projectileType;
    LONG m_sourceSlot;
    BYTE m_variableName[32];
    LONG m_casterLevel;
    BOOL m_firstCall;
    DWORD m_secondaryType;
    BYTE m_reserved2[60];
};
static_assert(sizeof(CGameEffectBase) == CGameEffectBase::SIZE, "the block's fields fill 264 bytes");

class CGameEffect : public CGameEffectBase {
public:
    // The block at its constructed values, source id and extra id -1, no match flags.
    CGameEffect();
    // The block built from an item-effect record (the conversion of the record's fields; with
    // bDiceInDiceFields offsets 28 and 32 become the dice, else the maximum and minimum level),
    // with the given source point, source id, target point and extra id.
    CGameEffect(const ITEM_EFFECT* pEffect, const CPoint& source, LONG sourceId, LONG targetX, LONG targetY,
        BOOL bDiceInDiceFields, LONG sourceTarget);
    virtual ~CGameEffect();

    CGameEffect(const CGameEffect&) = delete;
    CGameEffect& operator=(const CGameEffect&) = delete;

    // A new effect with the same block and fresh run-time state: not done, no match flags, extra
    // id -1.
    virtual CGameEffect* Copy();

    // The factory: a new effect of the record's effect id, or null for an id without a class
    // (61, 260, 312 and every id above 317). A -1 at offset 32 of the caller's record becomes 0
    // first, whatever the id. The caller owns the result.
    static CGameEffect* CreateEffect(
        ITEM_EFFECT* pEffect, const CPoint& source, LONG sourceId, const CPoint& target, LONG sourceTarget);
    // A new effect rebuilt from a saved block: the factory's effect for the low 16 bits of the
    // block's id (no source, no target), then the block read in with its three resource names
    // upper-cased. Null for an id without a class.
    static CGameEffect* CreateFromRecord(const CGameEffectBase* pBlock);
    // CreateFromRecord over 264 bytes of a file; null when fewer are given.
    static CGameEffect* CreateFromBytes(const BYTE* pData, DWORD nSize);
    // Fills a record with the id, probability high 100 and zeros.
    static void ClearItemEffect(ITEM_EFFECT* pEffect, WORD effectId);
    // Whether the factory makes an effect of this id.
    static BOOL HasClass(DWORD effectId);

    // Copies the block into this effect, except the two reserved areas; the three resource names
    // are upper-cased. Returns this.
    CGameEffect* ReadRecord(const CGameEffectBase* pBlock);

    // TRUE when the opcode, both parameters, timing, duration, source point, source id, target
    // type, both probability bounds and power are equal (the resource names are not compared).
    BOOL IsSameEffect(const CGameEffect& other) const;
    // TRUE when the opcode, both parameters, timing, target type, probability bounds and power
    // are equal, and the duration unless this effect's timing is 1, 2, 7, 8 or 9; with
    // bCheckSource also the source point, source id, source type and source resource.
    BOOL Compare(const CGameEffect& other, BOOL bCheckSource) const;

    // Effects alive at this moment (constructed and not yet destroyed), for tests.
    static LONG GetInstanceCount();

    // Object id of the effect's source; -1 when none.
    LONG m_sourceId;
    // Set when the effect has finished.
    BOOL m_done;
    BOOL m_forceRepass;
    // The record's duration when built from an item-effect record.
    LONG m_durationAfterDelay;

    // Match flags of an entry of an effect-immunity list: besides an equal effect the entry also
    // matches any effect with the same opcode; the same opcode and second parameter; the same
    // opcode and first parameter; the same opcode and resource name.
    BOOL m_compareIdOnly;
    BOOL m_compareIdAndParam2;
    BOOL m_compareIdAndParam1;
    BOOL m_compareIdAndResource;

    // The object id kept beside the source id (the wearer of an equipped item's effects); -1.
    LONG m_sourceTarget;

    // ---- timing and verdict ----
    // TEMPORARY (the effects-and-projectiles issue): the verdict asks only the creature's own veto,
    // the timing applies the effect and ends it, the triggers and the feedback are recorded.
    // Timing modes (the timing word without its flags 0x100 and 0x200): 0 lasts the duration in
    // seconds from the first step, 1 is instantaneous, 2 lasts while its item is worn, 0x1000
    // lasts until the game time in the duration.
    static constexpr DWORD TIMING_DURATION = 0;
    static constexpr DWORD TIMING_INSTANT = 1;
    static constexpr DWORD TIMING_EQUIPPED = 2;
    static constexpr DWORD TIMING_ABSOLUTE = 0x1000;
    DWORD GetTimingMode() const { return m_timing & ~0x300u; }
    // Whether the effect lands on the creature (the five save rolls, the two percent rolls): the
    // creature's veto (CGameSprite::AcceptsEffect). An accepted effect of timing 0, 1, 2, 9, 10 or
    // 0x1000 raises its hostile triggers and shows its feedback.
    virtual BOOL CheckImmunity(
        CGameSprite* pSprite, const BYTE* pSaveRolls, BYTE nPercentRoll1, BYTE nPercentRoll2);
    // Recorded in CStandInLog: "CGameEffect::SetHostileTriggers <opcode> <creature id>" and
    // "CGameEffect::DisplayFeedback <opcode> <creature id>".
    virtual void SetHostileTriggers(CGameSprite* pSprite);
    virtual void DisplayFeedback(CGameSprite* pSprite);
    // One timing step on the creature: the effect applies (ApplyEffect), then it is done (m_done)
    // when it is instantaneous or its duration has run out. TRUE.
    virtual BOOL ProcessTiming(CGameSprite* pSprite);
    // What the effect does to the creature (the base: nothing; the recording classes record).
    virtual BOOL ApplyEffect(CGameSprite* pSprite);
    // The list that held the effect removed it (the base: nothing).
    virtual void OnRemove(CGameSprite* pSprite);
    // A new effect of the class that the id names, at its constructed values (a plain
    // CGameEffect for ids without a class of their own).
    static CGameEffect* NewOfId(DWORD effectId);
    // The same built from an item-effect record (see the record constructor).
    static CGameEffect* NewOfId(DWORD effectId, const ITEM_EFFECT* pEffect, const CPoint& source,
        LONG sourceId, LONG targetX, LONG targetY, BOOL bDiceInDiceFields);
    // ---- end timing and verdict ----

private:
    static std::atomic<LONG> s_nInstances;
};
