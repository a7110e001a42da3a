// The spell-list opcodes 42, 62, 147, 171, 172, 199, 200, 201, 244, 259 and 261.
//
// Threads: the game-loop thread, inside the creature's effect pass, with the creature held for
// exclusive access by its area. Sounds go out as messages.
#include "CGameEffect_SpellLists.h"

#include <algorithm>
#include <cstdlib>

#include "CButtonData.h"
#include "CCreatureFileMemorizedSpell.h"
#include "CGameSprite.h"
#include "CKeyTable.h"
#include "CMessagePlaySound.h"
#include "COmnGame.h"
#include "CResSpell.h"
#include "CRuleTables.h"
#include "CSpell.h"
#include "CTavrelTessel.h"
#include "EffectOpcodeSupport.h"
#include "SessionServices.h"

namespace {

// The class whose mage spells are cast and restored by level.
constexpr BYTE CLASS_BY_LEVEL = 19;
// The row of "XPBonus" that gives the experience for a learned spell.
constexpr LONG XPBONUS_LEARN_ROW = 2;
// Any spell type other than these two takes the third branch of the learning code, which skips the
// roll and uses AddSpell.
constexpr WORD SPELL_TYPE_MAGE = 1;
constexpr WORD SPELL_TYPE_PRIEST = 2;

// Gives null while the global object does not exist, so callers must test the result before using
// it.
COmnGame* Game()
{
    return g_pTavrelTessel != nullptr ? g_pTavrelTessel->GetObjectGame() : nullptr;
}

// A spell level (0-9) of the per-level arrays; any other value from data writes nothing.
BOOL IsSpellLevel(LONG nLevel)
{
    // The lower bound matters because levels come in as signed effect data: -1 would otherwise
    // index in front of the array.
    return nLevel >= 0 && nLevel < CDerivedStats::SPELL_LEVELS;
}

// The counted protections 200, 201 and 259: the budget of spell levels is m_param1 (the bounce
// list takes the power of every turned effect off it); the record of level m_param2 is set while
// budget remains.
void ApplyCountedProtection(CGameEffect& effect, CGameSprite& sprite, CDerivedStats::SSpellLevelCount* pRecords, SHORT nIcon)
{
    // A budget used up to 0 ends the effect in this pass, before any record or icon is written, so
    // the protection is not announced once it has nothing left.
    if (effect.m_param1 <= 0) {
        effect.m_done = TRUE;
        return;
    }
    // The level is checked before it indexes pRecords. An invalid one leaves the records and the
    // icon untouched.
    if (!IsSpellLevel(effect.m_param2)) {
        return;
    }
    // The record is overwritten, not added to. With budgets of 5 and then 3 applied to the same
    // level in one array, the record ends up holding 3.
    pRecords[effect.m_param2].m_nFlag = TRUE;
    pRecords[effect.m_param2].m_nAmount = effect.m_param1;
    EffectOpcodeSupport::AddPortraitIcon(sprite, nIcon);
}

// Shared by the OnRemove methods of 200 and 201, so the sound belongs to the removal of the effect
// and not to a pass that applies it.
void PlayEndSound(CGameSprite* pSprite)
{
    EffectOpcodeSupport::Send(new CMessagePlaySound(CResRef("EFF_E02"), TRUE, pSprite->m_id, pSprite->m_id));
}

// Opcodes 244 and 261 ask this to choose between the sprite's level-wide calls and changing the
// flag of one list entry.
BOOL IsClassByLevel(CGameSprite& sprite)
{
    return sprite.GetAIType().GetClass() == CLASS_BY_LEVEL;
}

} // namespace

// ---- CGameEffectSpellMemorizationMage (42) ----

CGameEffectSpellMemorizationMage::CGameEffectSpellMemorizationMage(
    const ITEM_EFFECT* pEffect, const CPoint& source, LONG sourceId, LONG targetX, LONG targetY)
    : CGameEffect(pEffect, source, sourceId, targetX, targetY, FALSE, -1)
{
}

CGameEffect* CGameEffectSpellMemorizationMage::Copy()
{
    return CopyAs<CGameEffectSpellMemorizationMage>();
}

// Shared by opcodes 42 and 62. A non-zero nParam2 is a mask in which bit n selects pLevels[n], and
// nParam1 is added there; a zero nParam2 doubles the first nParam1 levels instead. For example
// nParam1 = 2 with nParam2 = 5 (bits 0 and 2) gives two more slots to spell levels 1 and 3.
void CGameEffectSpellMemorizationMage::ChangeSlots(
    CCreatureFileMemorizedSpellLevel* pLevels, INT nLevels, LONG nParam1, LONG nParam2)
{
    if (nParam2 != 0) {
        for (INT n = 0; n < nLevels; n++) {
            CCreatureFileMemorizedSpellLevel& level = pLevels[n];
            // The shift binds tighter than the &, so this tests bit n alone. A level that has no
            // slots is passed over, so a bonus cannot open a spell level the creature does not
            // have yet.
            if ((static_cast<DWORD>(nParam2) >> n & 1) != 0 && level.m_nMemorizable != 0) {
                level.m_nMemorizable = static_cast<WORD>(level.m_nMemorizable + nParam1);
                // Both counts move by the same amount, which keeps the difference between them
                // unchanged.
                level.m_nMemorizableAfterEffects = static_cast<WORD>(level.m_nMemorizableAfterEffects + nParam1);
            }
        }
        return;
    }
    // Clamping makes a negative count double nothing and stops a large one at the end of the
    // array. A count of 3 turns slots of 4, 3, 2, 1 into 8, 6, 4, 1.
    const INT nDoubled = static_cast<INT>(std::clamp<LONG>(nParam1, 0, nLevels));
    for (INT n = 0; n < nDoubled; n++) {
        CCreatureFileMemorizedSpellLevel& level = pLevels[n];
        // No test for empty levels is needed here, since twice zero is still zero.
        level.m_nMemorizable = static_cast<WORD>(level.m_nMemorizable * 2);
        level.m_nMemorizableAfterEffects = static_cast<WORD>(level.m_nMemorizableAfterEffects * 2);
    }
}

BOOL CGameEffectSpellMemorizationMage::ApplyEffect(CGameSprite* pSprite)
{
    // The change goes into the derived statistics and m_done is not set, unlike the one-shot
    // opcodes below that alter the creature's spell lists.
    ChangeSlots(pSprite->m_derivedStats.m_memorizationMage, CDerivedStats::ARCANE_LEVELS, m_param1, m_param2);
    return TRUE;
}

// ---- CGameEffectSpellMemorizationCleric (62) ----

CGameEffectSpellMemorizationCleric::CGameEffectSpellMemorizationCleric(
    const ITEM_EFFECT* pEffect, const CPoint& source, LONG sourceId, LONG targetX, LONG targetY)
    : CGameEffect(pEffect, source, sourceId, targetX, targetY, FALSE, -1)
{
}

CGameEffect* CGameEffectSpellMemorizationCleric::Copy()
{
    return CopyAs<CGameEffectSpellMemorizationCleric>();
}

BOOL CGameEffectSpellMemorizationCleric::ApplyEffect(CGameSprite* pSprite)
{
    // The array and its length must be passed as a pair, because ChangeSlots bounds its loops by
    // the length alone.
    CGameEffectSpellMemorizationMage::ChangeSlots(
        pSprite->m_derivedStats.m_memorizationPriest, CDerivedStats::PRIEST_LEVELS, m_param1, m_param2);
    return TRUE;
}

// ---- CGameEffectLearnSpell (147) ----

CGameEffectLearnSpell::CGameEffectLearnSpell(
    const ITEM_EFFECT* pEffect, const CPoint& source, LONG sourceId, LONG targetX, LONG targetY)
    : CGameEffect(pEffect, source, sourceId, targetX, targetY, FALSE, -1)
{
}

CGameEffect* CGameEffectLearnSpell::Copy()
{
    return CopyAs<CGameEffectLearnSpell>();
}

BOOL CGameEffectLearnSpell::ApplyEffect(CGameSprite* pSprite)
{
    // Set before anything can fail, so a missing game object, an unloadable spell or a lost roll
    // all use up the single attempt.
    m_done = TRUE;
    COmnGame* pGame = Game();
    if (pGame == nullptr) {
        return TRUE;
    }
    CRuleTables& rules = pGame->GetRuleTables();
    // The base chance is in column 0, on the row given by the statistic. It is read from
    // m_tempStats, not from m_derivedStats.
    INT nChance = rules.m_tINTMOD.GetIntAtPoint(CPoint(0, pSprite->m_tempStats.GetAtOffset(38)));
    // Where rand() yields 15 bits (0-32767), as in Microsoft's C library, this scales it to 0-99:
    // 16384 gives 50.
    INT nRoll = (std::rand() * 100) >> 15;
    const LONG nDifficulty = SessionServices::InSession() ? pGame->m_cOptions.m_nMPDifficultyMultiplier
                                                          : pGame->m_cOptions.m_nDifficultyMultiplier;
    // A negative multiplier replaces the roll with 1, so any final chance of 1 or more succeeds.
    // The kit adjustment below still applies.
    if (nDifficulty < 0) {
        nRoll = 1;
    }
    CSpell spell(m_resource);
    // The level, type and school are read only after Demand succeeds, and that success is paired
    // with the Release at the end.
    if (!spell.Demand()) {
        // No spell to learn: nothing changes.
        return TRUE;
    }
    const INT nLevel = spell.GetLevel();
    const WORD nType = spell.GetSpellType();
    const WORD nKit = static_cast<WORD>(pSprite->GetKit() & 0xFFFF);
    if (nKit != CDerivedStats::KIT_NONE) {
        // A kit shifts the chance up for its own school and down for any other, so the two cases
        // lie twice SCHOOL_CHANCE apart. A creature without a kit keeps the table's value.
        nChance += rules.GetKitSchool(nKit) == spell.GetSchool() ? SCHOOL_CHANCE : -SCHOOL_CHANCE;
    }
    // The comparison includes equality: a chance of 40 succeeds on rolls 0 to 40. Spells that are
    // neither mage nor priest are learned whatever the roll.
    const BOOL bLearned = nChance >= nRoll || (nType != SPELL_TYPE_MAGE && nType != SPELL_TYPE_PRIEST);
    if (bLearned) {
        if (nType == SPELL_TYPE_MAGE) {
            // Spell levels count from 1 and the known-spell lists from 0, so a level 3 spell goes
            // to index 2.
            pSprite->AddKnownSpellMage(m_resource, nLevel - 1);
        } else if (nType == SPELL_TYPE_PRIEST) {
            pSprite->AddKnownSpellPriest(m_resource, nLevel - 1);
        } else {
            pSprite->AddSpell(m_resource, FALSE);
        }
        if (pSprite->GetAIType().GetEA() <= 15) {
            // The column is the spell level less one: a level 3 spell reads column 2 of the
            // learning row. The award goes to the party, not to the learner alone.
            const INT nExperience = rules.m_tXPBonus.GetIntAtPoint(CPoint(nLevel - 1, XPBONUS_LEARN_ROW));
            // A negative cell would be taken as an enormous unsigned amount.
            if (nExperience > 0) {
                pGame->AddExperienceParty(static_cast<DWORD>(nExperience));
            }
        }
    }
    spell.Release();
    return TRUE;
}

// ---- CGameEffectAddSpell (171) ----

CGameEffectAddSpell::CGameEffectAddSpell(
    const ITEM_EFFECT* pEffect, const CPoint& source, LONG sourceId, LONG targetX, LONG targetY)
    : CGameEffect(pEffect, source, sourceId, targetX, targetY, FALSE, -1)
{
}

CGameEffect* CGameEffectAddSpell::Copy()
{
    return CopyAs<CGameEffectAddSpell>();
}

BOOL CGameEffectAddSpell::ApplyEffect(CGameSprite* pSprite)
{
    // The key table logs a missing name.
    CKeyTable* pKeys = g_pTessel != nullptr ? g_pTessel->cDimm.GetKeyTable() : nullptr;
    // The spell is looked up first so that a name without a spell resource never enters the
    // creature's list. Without a key table nothing is added either.
    if (pKeys != nullptr && pKeys->FindKey(m_resource, CResSpell::RES_TYPE, TRUE) != nullptr) {
        pSprite->AddSpell(m_resource, FALSE);
    }
    // The effect ends whether or not the spell was found, so a missing name is not looked up again
    // on later passes.
    m_done = TRUE;
    return TRUE;
}

// ---- CGameEffectRemoveSpell (172) ----

CGameEffectRemoveSpell::CGameEffectRemoveSpell(
    const ITEM_EFFECT* pEffect, const CPoint& source, LONG sourceId, LONG targetX, LONG targetY)
    : CGameEffect(pEffect, source, sourceId, targetX, targetY, FALSE, -1)
{
}

CGameEffect* CGameEffectRemoveSpell::Copy()
{
    return CopyAs<CGameEffectRemoveSpell>();
}

BOOL CGameEffectRemoveSpell::ApplyEffect(CGameSprite* pSprite)
{
    pSprite->RemoveSpell(m_resource);
    // Ending here makes the removal happen once; the same spell gained later is not taken away
    // again by this effect.
    m_done = TRUE;
    return TRUE;
}

// ---- CGameEffectOp199 (199) ----

CGameEffectOp199::CGameEffectOp199(const ITEM_EFFECT* pEffect, const CPoint& source, LONG sourceId, LONG targetX, LONG targetY)
    : CGameEffect(pEffect, source, sourceId, targetX, targetY, FALSE, -1)
{
}

CGameEffect* CGameEffectOp199::Copy()
{
    return CopyAs<CGameEffectOp199>();
}

BOOL CGameEffectOp199::ApplyEffect(CGameSprite* pSprite)
{
    // The level is in m_param1 here, whereas the counted protections keep it in m_param2 and their
    // budget in m_param1.
    if (IsSpellLevel(m_param1)) {
        pSprite->m_derivedStats.m_bSpellLevelImmunity[m_param1] = TRUE;
        EffectOpcodeSupport::AddPortraitIcon(*pSprite, ICON);
    }
    return TRUE;
}

// ---- CGameEffectOp200 (200) ----

CGameEffectOp200::CGameEffectOp200(const ITEM_EFFECT* pEffect, const CPoint& source, LONG sourceId, LONG targetX, LONG targetY)
    : CGameEffect(pEffect, source, sourceId, targetX, targetY, FALSE, -1)
{
}

CGameEffect* CGameEffectOp200::Copy()
{
    return CopyAs<CGameEffectOp200>();
}

BOOL CGameEffectOp200::ApplyEffect(CGameSprite* pSprite)
{
    // Opcodes 200, 201 and 259 each pass their own record array, so their budgets for the same
    // spell level do not overwrite one another.
    ApplyCountedProtection(*this, *pSprite, pSprite->m_derivedStats.m_spellLevelCountA, ICON);
    return TRUE;
}

void CGameEffectOp200::OnRemove(CGameSprite* pSprite)
{
    PlayEndSound(pSprite);
}

// ---- CGameEffectOp201 (201) ----

CGameEffectOp201::CGameEffectOp201(const ITEM_EFFECT* pEffect, const CPoint& source, LONG sourceId, LONG targetX, LONG targetY)
    : CGameEffect(pEffect, source, sourceId, targetX, targetY, FALSE, -1)
{
}

CGameEffect* CGameEffectOp201::Copy()
{
    return CopyAs<CGameEffectOp201>();
}

BOOL CGameEffectOp201::ApplyEffect(CGameSprite* pSprite)
{
    ApplyCountedProtection(*this, *pSprite, pSprite->m_derivedStats.m_spellLevelCountB, ICON);
    return TRUE;
}

void CGameEffectOp201::OnRemove(CGameSprite* pSprite)
{
    PlayEndSound(pSprite);
}

// ---- CGameEffectRemoveMemorizedSpells (244) ----

CGameEffectRemoveMemorizedSpells::CGameEffectRemoveMemorizedSpells(
    const ITEM_EFFECT* pEffect, const CPoint& source, LONG sourceId, LONG targetX, LONG targetY)
    : CGameEffect(pEffect, source, sourceId, targetX, targetY, FALSE, -1)
{
}

CGameEffect* CGameEffectRemoveMemorizedSpells::Copy()
{
    return CopyAs<CGameEffectRemoveMemorizedSpells>();
}

// Takes up to m_param1 memorized mage spells, highest level first. With m_param1 = 3, one
// memorized spell at the top level and four just below, it takes the one and then two of the four.
// A count of zero or less takes nothing but still ends the effect.
BOOL CGameEffectRemoveMemorizedSpells::ApplyEffect(CGameSprite* pSprite)
{
    LONG nCount = 0;
    const BOOL bByLevel = IsClassByLevel(*pSprite);
    for (INT nLevel = CGameSprite::MAGE_LEVELS; nLevel >= 1 && nCount < m_param1; nLevel--) {
        CPtrList& list = pSprite->m_memorizedSpellsMage[nLevel - 1];
        POSITION pos = list.GetHeadPosition();
        while (pos != nullptr && nCount < m_param1) {
            // GetNext moves pos on before the entry is examined, so the continue below cannot
            // stall the loop.
            auto* pEntry = static_cast<CCreatureFileMemorizedSpell*>(list.GetNext(pos));
            // Entries already used up do not count against m_param1.
            if (pEntry == nullptr || (pEntry->m_flags & CCreatureFileMemorizedSpell::FLAG_MEMORIZED) == 0) {
                continue;
            }
            if (bByLevel) {
                // This class loses a cast through the sprite's level-wide call, and each call
                // counts as one spell taken.
                pSprite->DepleteMemorizedSpells(static_cast<SHORT>(nLevel), CResRef(), TRUE);
            } else {
                // Only the memorized bit is cleared. The entry stays in the list with its other
                // flags, so opcode 261 can restore it.
                pEntry->m_flags &= static_cast<WORD>(~CCreatureFileMemorizedSpell::FLAG_MEMORIZED);
            }
            nCount++;
        }
    }
    m_done = TRUE;
    return TRUE;
}

// ---- CGameEffectOp259 (259) ----

CGameEffectOp259::CGameEffectOp259(const ITEM_EFFECT* pEffect, const CPoint& source, LONG sourceId, LONG targetX, LONG targetY)
    : CGameEffect(pEffect, source, sourceId, targetX, targetY, FALSE, -1)
{
}

CGameEffect* CGameEffectOp259::Copy()
{
    return CopyAs<CGameEffectOp259>();
}

BOOL CGameEffectOp259::ApplyEffect(CGameSprite* pSprite)
{
    ApplyCountedProtection(*this, *pSprite, pSprite->m_derivedStats.m_spellLevelCountC, ICON);
    return TRUE;
}

// ---- CGameEffectOp261 (261) ----

CGameEffectOp261::CGameEffectOp261(const ITEM_EFFECT* pEffect, const CPoint& source, LONG sourceId, LONG targetX, LONG targetY)
    : CGameEffect(pEffect, source, sourceId, targetX, targetY, FALSE, -1)
{
}

CGameEffect* CGameEffectOp261::Copy()
{
    return CopyAs<CGameEffectOp261>();
}

// Restores at most one used spell, searching from level m_param1 down to 1. An m_param2 of 0 means
// the mage lists and 1 the priest lists.
BOOL CGameEffectOp261::ApplyEffect(CGameSprite* pSprite)
{
    if (m_param2 != 0 && m_param2 != 1) {
        EndOnUnhandledValue(m_param2);
        return TRUE;
    }
    // Set before the search, so the effect also ends when there is nothing to restore.
    m_done = TRUE;
    const BOOL bMage = m_param2 == 0;
    CPtrList* aLists = bMage ? pSprite->m_memorizedSpellsMage : pSprite->m_memorizedSpellsPriest;
    // The cap keeps the first index inside the chosen array, as mage and priest lists have
    // separate level counts. A zero or negative m_param1 skips the loop.
    const INT nStart = static_cast<INT>(std::min<LONG>(m_param1, bMage ? CGameSprite::MAGE_LEVELS : CGameSprite::PRIEST_LEVELS));
    for (INT nLevel = nStart; nLevel >= 1; nLevel--) {
        POSITION pos = aLists[nLevel - 1].GetHeadPosition();
        while (pos != nullptr) {
            auto* pEntry = static_cast<CCreatureFileMemorizedSpell*>(aLists[nLevel - 1].GetNext(pos));
            // The reverse of the test in opcode 244: spells still memorized are passed over and
            // the first used one is chosen.
            if (pEntry == nullptr || (pEntry->m_flags & CCreatureFileMemorizedSpell::FLAG_MEMORIZED) != 0) {
                continue;
            }
            if (IsClassByLevel(*pSprite)) {
                pSprite->RestoreMemorizedSpells(static_cast<SHORT>(nLevel), CResRef(), TRUE);
            } else {
                // The flag is set before the quick slots and buttons are refreshed, so the refresh
                // runs on the restored entry.
                pEntry->m_flags |= CCreatureFileMemorizedSpell::FLAG_MEMORIZED;
                CAbilityId id;
                id.m_kind = CAbilityId::KIND_SPELL;
                id.m_spellResRef = pEntry->m_spellId;
                pSprite->RefreshQuickSlots(&id, 1, FALSE, FALSE);
                pSprite->UpdateButtonArray(255);
            }
            // Leaving from inside both loops is what limits the effect to one spell.
            return TRUE;
        }
    }
    return TRUE;
}
