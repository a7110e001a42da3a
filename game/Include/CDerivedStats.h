// CDerivedStats: a creature's current statistics.
//
// A creature keeps several records: a base record rebuilt from its creature file header with
// Reload, an active record (a copy of the base record that the creature's effects then modify)
// and bonus records, emptied with Clear, filled by effects and added with operator+=, after which
// CheckLimits clamps the result. Scripts, triggers and effects address single statistics by stat
// id 1-201 (GetAtOffset); the class-level operations turn the three level fields into the level of
// one class of a multi-class creature, its average or highest level and its casting levels.
//
// The record is the 688-byte block CDerivedStatsTemplate (the only part that crosses machines,
// through Marshal/Unmarshal) followed by the typed member lists and small arrays that effects fill;
// those are copied and cleared with the record but never marshalled by it.
//
// Ownership: every member list owns its entries as its own class says; assignment copies the lists
// entry by entry (cloning owned objects), so two records never share an entry.
// Threads: a record is used by one thread at a time (its creature's owner).
#pragma once

#include "CAITypeBonusList.h"
#include "CColorEffects.h"
#include "CColorRanges.h"
#include "CContingencyList.h"
#include "CCreatureFileMemorizedSpellLevel.h"
#include "CDerivedEffectList.h"
#include "CDerivedIdList.h"
#include "CDerivedPtrList.h"
#include "CDerivedStatsTemplate.h"
#include "CIdPairList.h"
#include "CImmunitiesAIType.h"
#include "CImmunitiesEffect.h"
#include "CImmunitiesWeapon.h"
#include "CPersistentEffectList.h"
#include "CResRef.h"
#include "CResRefEntryList.h"
#include "CResRefRestrictionList.h"
#include "CTypeRestrictionList.h"
#include "PlTypes.h"

class CDerivedStats : public CDerivedStatsTemplate {
public:
    // Bytes of a creature file header that Reload reads: the file from offset 8 (after signature
    // and version) on.
    static constexpr DWORD CRE_HEADER_SIZE = 616;
    // Memorisation records: arcane levels 1-9, priest levels 1-7.
    static constexpr int ARCANE_LEVELS = 9;
    static constexpr int PRIEST_LEVELS = 7;
    static constexpr int SPELL_LEVELS = 10;
    static constexpr int DISABLED_BUTTONS = 14;
    static constexpr int DISABLED_SPELL_TYPES = 3;
    // State flag of a dead creature, and the flags a dead creature keeps.
    static constexpr DWORD STATE_DEAD = 0x800;
    static constexpr DWORD STATE_DEAD_KEEP = 0xFC0;
    // The kit word of a creature without a kit.
    static constexpr DWORD KIT_NONE = 0x4000;

    // A flag or counter and an amount, per spell level 0-9.
    struct SSpellLevelCount {
        LONG m_nFlag;
        LONG m_nAmount;
    };

    // Builds every member list, then Clear. The disabled-button and spell-type flags start at 0.
    CDerivedStats();
    // Builds the record from a creature file header (see Reload); a header that is too short
    // leaves the record as Clear made it.
    CDerivedStats(const BYTE* pHeader, DWORD nHeaderSize,
        const CCreatureFileMemorizedSpellLevel* const* ppArcaneLevels,
        const CCreatureFileMemorizedSpellLevel* const* ppPriestLevels);
    ~CDerivedStats();
    CDerivedStats(const CDerivedStats& other);
    // Full copy: the template field by field, every member list entry by entry, all arrays.
    CDerivedStats& operator=(const CDerivedStats& other);
    // Adds (16-bit fields wrap within 16 bits, 32-bit ones in unsigned arithmetic) or ors in the
    // bonus record's statistics as each statistic's rule says; the statistics that are not
    // combined, the state flags and the resource name stay; then CheckLimits. Lists not combined.
    CDerivedStats& operator+=(const CDerivedStats& bonus);

    // Every statistic 0 except the kit word (152) 0x4000 and stats 172 and 173 -1; state flags 0;
    // resource name empty; every member list emptied; the spell-level arrays zeroed; memorisation
    // records (level = index + 1, zeros). The disabled-button and spell-type flags keep their values.
    void Clear();
    // A dead creature keeps only the state flags within 0xFC0; then each statistic is clamped to
    // its range.
    void CheckLimits();
    // The value of a statistic by id 1-201 (i16 sign-extended, u16 zero-extended); 0 otherwise.
    LONG GetAtOffset(SHORT nStatId) const;

    // Rebuilds the record from a creature file header: pHeader holds the file's bytes from offset
    // 8 on (nHeaderSize of them, at least CRE_HEADER_SIZE). Every member list is emptied and the
    // spell-level arrays zeroed; each memorisation record is copied from the pointer array's entry
    // or, where the array or its entry is null, set to (level = index + 1, zeros); the
    // disabled-button, spell-type and form-spell flags are zeroed; stats 56 and 57 keep their values.
    // A header shorter than CRE_HEADER_SIZE (or null) changes nothing and returns FALSE.
    BOOL Reload(const BYTE* pHeader, DWORD nHeaderSize,
        const CCreatureFileMemorizedSpellLevel* const* ppArcaneLevels,
        const CCreatureFileMemorizedSpellLevel* const* ppPriestLevels);

    // A new block of SIZE (688) bytes with the template, in *ppData, and its size in *pnSize; the
    // caller frees the block with delete[].
    void Marshal(BYTE** ppData, DWORD* pnSize) const;
    // Takes every template field, the state flags and the resource name from SIZE bytes of a peer.
    // Any other size (or a null pointer) takes nothing, logs one line and returns FALSE. The member
    // lists are untouched.
    BOOL Unmarshal(const BYTE* pData, DWORD nSize);

    // Class levels. Class ids 1-20 (only the low byte counts). GetClassLevel gives the low byte of
    // the level field (first = stat 34, second = 68, third = 69) that the class and base class
    // pick; SetClassLevel stores the level there. A base class that a multi-class does not
    // contain is an assertion.
    BYTE GetClassLevel(BYTE nClass, BYTE nBaseClass);
    void SetClassLevel(BYTE nClass, BYTE nBaseClass, BYTE nLevel);
    // The experience (stat 44) that counts for one base class: for two-class ids half when nClass
    // equals nSecond, else all of it when nFirst equals nSecond, else the rule tables' threshold of
    // the level GetClassLevel(nClass, nBaseClass) gives, for nBaseClass; a third for three-class
    // ids; all of it for other ids. The level rules pass (class, base class, current class,
    // former class).
    DWORD GetClassXP(BYTE nClass, BYTE nFirst, BYTE nSecond, BYTE nBaseClass);
    // Multi-class: the mean of its levels, rounded up; class 1-20 otherwise: the first level;
    // outside 1-20: the first level, or the second when the first is 0.
    BYTE GetAverageLevel(BYTE nClass);
    // The largest of the levels the class uses; the first level for single classes.
    BYTE GetHighestLevel(BYTE nClass);
    BYTE GetWarriorLevel(BYTE nClass);
    BYTE GetMageLevel(BYTE nClass);
    BYTE GetRogueLevel(BYTE nClass);
    BYTE GetPriestLevel(BYTE nClass);
    BYTE GetPriestCastingLevel(BYTE nClass);
    BYTE GetMageCastingLevel(BYTE nClass);

    // The colour of the first entry of m_colorRanges for the range; 0xFF when none.
    BYTE GetColorRangeValue(BYTE nRange) const;

    // Member lists and arrays, in this order (the effect opcodes that fill them in brackets).
    CDerivedPtrList m_projectileImmunities; // (83)
    CImmunitiesEffect m_effectImmunities; // (101, 169, 267, 296)
    CImmunitiesAIType m_creatureTypeProtections; // (100)
    LONG m_levelImmunities[SPELL_LEVELS]; // one flag per spell level (102)
    CImmunitiesWeapon m_weaponImmunities; // (120)
    CAITypeBonusList m_typeToHitBonuses; // (178)
    CAITypeBonusList m_typeDamageBonuses; // (179)
    CResRefRestrictionList m_itemRestrictions; // (180)
    CTypeRestrictionList m_itemTypeRestrictions; // (181)
    CResRefRestrictionList m_itemEffects; // (182)
    CTypeRestrictionList m_itemTypeEffects; // (183)
    CDerivedPtrList m_projectileBounces; // (197)
    CImmunitiesEffect m_effectBounces; // (198)
    LONG m_bSpellLevelImmunity[SPELL_LEVELS]; // (199)
    SSpellLevelCount m_spellLevelCountA[SPELL_LEVELS]; // (200)
    SSpellLevelCount m_spellLevelCountB[SPELL_LEVELS]; // (201)
    CDerivedIdList m_schoolImmunities; // (204)
    CDerivedIdList m_secondaryTypeImmunities; // (205)
    CDerivedIdList m_schoolBounces; // (202)
    CDerivedIdList m_secondaryTypeBounces; // (203)
    CResRefRestrictionList m_itemRestrictions2; // (180)
    CTypeRestrictionList m_itemTypeRestrictions2; // (181)
    CResRefEntryList m_spellEntries; // (206, 232, 256)
    CResRefEntryList m_spellBounces; // (207)
    CIdPairList m_schoolImmunityCounts; // (223)
    CIdPairList m_secondaryTypeImmunityCounts; // (226)
    CIdPairList m_schoolBounceCounts; // (227)
    CIdPairList m_secondaryTypeBounceCounts; // (228)
    CContingencyList m_contingencies;
    CPersistentEffectList m_persistentEffects;
    LONG m_nPersistentEffectsValue; // 0 at construction; copied, never cleared here
    SSpellLevelCount m_spellLevelCountC[SPELL_LEVELS]; // (259)
    CContingencyList m_sequencers;
    CColorRanges m_colorRanges;
    CColorEffects m_colorEffects;
    CCreatureFileMemorizedSpellLevel m_memorizationMage[ARCANE_LEVELS];
    CCreatureFileMemorizedSpellLevel m_memorizationPriest[PRIEST_LEVELS];
    LONG m_disabledButtons[DISABLED_BUTTONS]; // (144)
    LONG m_bSpellTypeDisabled[DISABLED_SPELL_TYPES]; // mage, priest, innate (145)
    BOOL m_bMageSpellsDisabled; // a full change of form (135)
    BOOL m_bPriestSpellsDisabled; // a full change of form (135)
    CDerivedEffectList m_resourceEffects1; // (248)
    CDerivedEffectList m_resourceEffects2; // (249)
    CAITypeBonusList m_typeProtections; // (219)

private:
    // Empties every member list and zeroes the spell-level arrays and the memorisation records.
    void ClearLists();
    void ResetMemorization();
};
