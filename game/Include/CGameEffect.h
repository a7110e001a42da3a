// CGameEffect: an effect instance (one opcode with its parameters) held by a creature's effect
// list, a projectile, an immunity list, a bounce entry or a contingency; ITEM_EFFECT, the 48-byte
// item-effect record from which effects are made; CGameEffectBase, the 264-byte saved effect block
// every effect carries.
//
// Every opcode has its class (CGameEffectOpcodes.h); the factory CreateEffect picks it by the
// record's effect id. The base runs the timing of every class (ProcessTiming), judges whether an
// effect takes hold (CheckImmunity, CheckSave) and raises its triggers and text.
//
// Ownership: an effect has exactly one holder, which deletes it through the virtual destructor.
// Copy, CreateEffect and CreateFromRecord make a new effect that the caller owns. Effects live on
// the game-loop thread.
#pragma once

#include <atomic>

#include "CResRef.h"
#include "PlTypes.h"
#include "afx/CPoint.h"
#include "CSound.h"

class CGameArea;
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

    // Every field at its value after construction: probability high 100, the four points -1,
    // source slot -1, first call TRUE, everything else 0, the signature bytes at 0 included (an
    // effect built from an item-effect record signs its block "EFF V2.0").
    CGameEffectBase();

    // Fills every field but the two reserved areas from 264 bytes, in file order. FALSE (nothing
    // changed) when fewer than 264 bytes are given. Resource names are taken as stored.
    BOOL ReadBlock(const BYTE* pData, DWORD nSize);
    // Writes the 264 bytes, field by field, into a buffer of their own (never overlapping the
    // block): m_reserved1 at 72 (zero in an effect, whose reads never take it), the reserved area
    // at 204 zero.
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
    // Timing modes (m_timing; the timing word of a record without its flags 0x100 and 0x200):
    // 0 lasts m_duration seconds, 1 permanent, 2 while equipped, 3-5 the same three after a delay
    // of m_duration seconds (6-8 while they wait), 9 permanent (the form the reduced creature
    // record keeps), 10 lasts m_duration ticks, 0x1000 runs until the game tick in m_duration.
    static constexpr DWORD TIMING_DURATION = 0;
    static constexpr DWORD TIMING_PERMANENT = 1;
    static constexpr DWORD TIMING_INSTANT = TIMING_PERMANENT;
    static constexpr DWORD TIMING_EQUIPPED = 2;
    static constexpr DWORD TIMING_DELAY_DURATION = 3;
    static constexpr DWORD TIMING_DELAY_PERMANENT = 4;
    static constexpr DWORD TIMING_DELAY_EQUIPPED = 5;
    static constexpr DWORD TIMING_WAIT_DURATION = 6;
    static constexpr DWORD TIMING_WAIT_PERMANENT = 7;
    static constexpr DWORD TIMING_WAIT_EQUIPPED = 8;
    static constexpr DWORD TIMING_PERMANENT_SAVED = 9;
    static constexpr DWORD TIMING_DURATION_TICKS = 10;
    static constexpr DWORD TIMING_ABSOLUTE = 0x1000;
    // The greatest number of seconds a conversion takes (15 times it fits a signed 32-bit number).
    static constexpr LONG MAX_SECONDS = 0x8888888;

    // The block at its constructed values, source id and extra id -1, no match flags, no sound.
    CGameEffect();
    // The block built from an item-effect record (the conversion of the record's fields; with
    // bDiceInDiceFields offsets 28 and 32 become the dice, else the maximum and minimum level),
    // with the given source point, source id, target point and extra id; m_durationAfterDelay
    // takes the record's duration.
    CGameEffect(const ITEM_EFFECT* pEffect, const CPoint& source, LONG sourceId, LONG targetX, LONG targetY,
        BOOL bDiceInDiceFields, LONG sourceTarget);
    virtual ~CGameEffect();

    CGameEffect(const CGameEffect&) = delete;
    CGameEffect& operator=(const CGameEffect&) = delete;

    // ---- the ten virtual operations, in table order (after the destructor) ----
    // A new effect of the same class with the same block and fresh run-time state (not done, no
    // match flags, no sound, extra id -1, m_durationAfterDelay = this effect's m_duration). Every
    // opcode class overrides it; the base reports a broken invariant and answers NULL.
    virtual CGameEffect* Copy();
    // What the opcode does to the creature. Every opcode class overrides it; the base reports a
    // broken invariant and answers TRUE.
    virtual BOOL ApplyEffect(CGameSprite* pSprite);
    // One timing step (CGameEffect_Timing.cpp): turns the authored timing into the running one,
    // holds delayed effects back, ends timed ones, else applies. FALSE (nothing changed) for a
    // creature whose AI type is INVALID; otherwise ApplyEffect's answer, or TRUE when it did not
    // apply.
    virtual BOOL ProcessTiming(CGameSprite* pSprite);
    // The effect took hold (after the hostile triggers). The base does nothing.
    virtual void OnAddSpecific(CGameSprite* pSprite);
    // The effect was rebuilt from a 48-byte record of a creature's list. The base does nothing.
    virtual BOOL OnLoad(CGameSprite* pSprite);
    // TRUE when the effect is neither resisted nor saved against (CGameEffect_Immunity.cpp).
    // pSaveRolls are the creature's five save rolls (death, wand, polymorph, breath, spell) and
    // pResistRoll its magic-resistance roll: low 7 bits the roll, bit 0x80 "already reported".
    virtual BOOL CheckSave(CGameSprite* pSprite, BYTE* pSaveRolls, BYTE* pResistRoll);
    // TRUE in the classes that keep dice in m_diceCount and m_diceSides (ids 12, 17, 18).
    virtual BOOL UsesDice();
    // The effect's text over the creature.
    virtual void DisplayFeedback(CGameSprite* pSprite);
    // The list that held the effect takes it out. The base does nothing.
    virtual void OnRemove(CGameSprite* pSprite);
    // ---- end of the table ----

    // The factory: a new effect of the class of the record's effect id, or NULL (one log line)
    // for an id without a case (61, 260, 312 and every id above 317). A -1 at offset 32 of the
    // caller's record becomes 0 first, whatever the id. The caller owns the result.
    static CGameEffect* CreateEffect(
        ITEM_EFFECT* pEffect, const CPoint& source, LONG sourceId, const CPoint& target, LONG sourceTarget);
    // A new effect rebuilt from a saved block: the class of the low 16 bits of the block's id (no
    // source, no target; id 312 builds its class too, so that a saved game holding one loads),
    // then the block read in. A block of a delayed mode (3-8) takes m_durationAfterDelay from the
    // word at offset 72, where this program writes it. NULL for an id without a class.
    static CGameEffect* CreateFromRecord(const CGameEffectBase* pBlock);
    // CreateFromRecord over 264 bytes of a file; NULL when fewer are given.
    static CGameEffect* CreateFromBytes(const BYTE* pData, DWORD nSize);
    // Takes the item out of an equipment slot for good: its equipping effects come off, the game
    // deletes it on the render path, and a creature that wielded it takes its best melee weapon.
    static void DestroyItemInSlot(CGameSprite* pSprite, SHORT nSlot);
    // Fills a record with the id, probability high 100 and zeros.
    static void ClearItemEffect(ITEM_EFFECT* pEffect, WORD effectId);
    // Whether the factory makes an effect of this id.
    static BOOL HasClass(DWORD effectId);
    // A new effect of the class of the id at its constructed values (direct construction; the
    // caller sets m_effectId). Ids without a class give a plain CGameEffect.
    static CGameEffect* NewOfId(DWORD effectId);

    // Copies the block into this effect, except the two reserved areas; the three resource names
    // are upper-cased, the source resource kept as it is. Returns this.
    CGameEffect* ReadRecord(const CGameEffectBase* pBlock);
    // A new 48-byte record describing the effect; the caller deletes it.
    ITEM_EFFECT* GetItemEffect();
    // The 264 bytes this program saves for the effect, into a buffer of their own: the block, with
    // m_durationAfterDelay in the reserved word at offset 72 while the effect is of a delayed mode
    // (3-8), else zero there.
    void WriteRecord(BYTE* pOut) const;
    // Overwrites this effect with another's: some run-time members and its whole block (not
    // m_compareIdAndResource, m_durationAfterDelay or the sound).
    void CopyFrom(const CGameEffect& other);

    // TRUE when the opcode, both parameters, timing, duration, source point, source id, target
    // type, both probability bounds and power are equal (the resource names are not compared).
    BOOL IsSameEffect(const CGameEffect& other) const;
    // TRUE when the opcode, both parameters, timing, target type, probability bounds and power
    // are equal, and the duration unless this effect's timing is 1, 2, 7, 8 or 9; with
    // bCheckSource also the source point, source id, source type and source resource.
    BOOL Compare(const CGameEffect& other, BOOL bCheckSource) const;

    // The hit points a heal effect (opcode 17) would give back to a creature of nMaximum hit
    // points, from the effect's own fields: m_param1 plus the dice's average rounded up
    // (m_diceCount x (m_diceSides / 2 + 1)); by the low 16 bits of m_param2 that amount (0, 1) or
    // that percentage of nMaximum (2), else 0; 0 as well when the high 16 bits are 1. Computed
    // wide and held within the 32-bit range (CGameEffect_ObjectType.cpp).
    LONG EstimateHeal(LONG nMaximum) const;

    // Plays a sound for the effect at the creature (the previous one stopped; one-shot sounds
    // play on after the effect is gone); other machines are told to play it too.
    void PlaySound(const CResRef& sound, CGameSprite* pSprite);
    // The arrival show of a newly summoned creature standing on the search-map cell (cells of
    // 16 x 12 pixels) of the area: by the visual's name, a marker and a flash on the creature and
    // the visual at the cell's corner, here and on the other machines; an empty name fires
    // projectile 144 at the creature instead. Nothing without an area (CGameEffectSummon.cpp).
    static void PlaySummonVisual(const CResRef& visual, const CPoint& cell, CGameSprite* pCreature, CGameArea* pArea);

    // Timing without application (CGameEffect_Timing.cpp): converts a fresh mode 0 or 10 (FALSE),
    // TRUE for a running or waiting effect whose tick has come, else FALSE.
    BOOL IsTimingDue();
    // Seconds as the game tick they end at, counted from now: at most MAX_SECONDS, negative
    // seconds as 0.
    static DWORD SecondsToTick(LONG nSeconds, DWORD nNow);

    // Whether the effect takes hold on the creature (CGameEffect_Immunity.cpp): the probability
    // window (pProbabilityRoll), the creature's bounces and protections (copies go to its bounce
    // list), its veto, its effect immunities, the level window and the save. An accepted effect
    // of timing 0, 1, 2, 9, 10 or 0x1000 raises its hostile triggers and shows its text.
    BOOL CheckImmunity(CGameSprite* pSprite, BYTE* pSaveRolls, BYTE* pResistRoll, BYTE* pProbabilityRoll);
    // Battle music, the attacked triggers and the dialog interrupt for a hostile source, then
    // OnAddSpecific.
    void SetHostileTriggers(CGameSprite* pSprite);

    DWORD GetTimingMode() const { return m_timing; }

    // Effects alive at this moment (constructed and not yet destroyed), for tests.
    static LONG GetInstanceCount();

    // Object id of the effect's source; -1 when none.
    LONG m_sourceId;
    // Set when the effect has finished: the list that runs it removes and deletes it.
    BOOL m_done;
    // Set by a class whose application changed a value for good: the list runs another pass.
    BOOL m_forceRepass;
    // The duration in seconds when the effect was built; a delayed timed effect lasts it after
    // its delay.
    LONG m_durationAfterDelay;

    // Match flags of an entry of an effect-immunity list: besides an equal effect the entry also
    // matches any effect with the same opcode; the same opcode and second parameter; the same
    // opcode and first parameter; the same opcode and resource name.
    BOOL m_compareIdOnly;
    BOOL m_compareIdAndParam2;
    BOOL m_compareIdAndParam1;
    BOOL m_compareIdAndResource;

    // The effect's own sound (owned).
    CSound m_sound;

    // The object id kept beside the source id (the wearer of an equipped item's effects, the
    // creature that turned a bounced effect back); -1.
    LONG m_sourceTarget;

    // A parameter value outside those the class handles (the effect came from a file, a saved game
    // or a message): one line in the error log naming the effect id and the value, and the effect
    // ends, so that the line is written once and nothing is changed.
    void EndOnUnhandledValue(LONG nValue);

protected:
    // The Copy of every opcode class: a new T built as the class constructor builds it from this
    // effect's record form, then this effect's whole block read in.
    template <class T>
    CGameEffect* CopyAs()
    {
        ITEM_EFFECT* pItem = GetItemEffect();
        T* pCopy = new T(pItem, CPoint(m_sourceX, m_sourceY), m_sourceId, m_targetX, m_targetY);
        delete pItem;
        pCopy->ReadRecord(this);
        return pCopy;
    }

    // Rolls the dice of the classes that keep them (m_diceCount dice of m_diceSides sides, each
    // RandomWithBias(m_diceSides, nBias) + 1) into m_param1. The count is held within 0-255, the
    // range of the record's 8-bit counter, and the sum within 32 bits.
    void AddDiceToParam1(int nBias);

private:
    static std::atomic<LONG> s_nInstances;
};
