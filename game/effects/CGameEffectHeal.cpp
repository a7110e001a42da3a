// CGameEffectHeal: raising, curing and healing a creature.
//
// The amount comes from data and the dice: every sum and product is worked out in 64 bits and
// held within the signed 16-bit range of the hit points, so that a huge heal neither wraps around
// into a lethal value nor (in the percentage mode) overflows.
#include "CGameEffectHeal.h"

#include <algorithm>
#include <climits>

#include "CGameSprite.h"
#include "COmnGame.h"
#include "CTavrelTessel.h"

namespace {

// The raise-dead effect a heal with the raise flag runs first.
constexpr WORD HEAL_EFFECT_RESURRECT = 32;
// The state bit a cure clears, and the kinds of periodic object it ends.
constexpr DWORD HEAL_STATE_POISONED = 0x4000;
constexpr SHORT HEAL_PERIODIC_POISON = 3;
constexpr SHORT HEAL_PERIODIC_DISEASE = 4;
// The equipment slot of a magically created weapon, lost on a cure.
constexpr SHORT HEAL_SLOT_CREATED_WEAPON = 34;
// The protagonist's innate spell of the expansion, given back fresh on a cure.
constexpr const char* HEAL_PROTAGONIST_SPELL = "SPIN822";
constexpr SHORT HEAL_STAT_LUCK = 32;

SHORT HoldShort(LONGLONG n)
{
    return static_cast<SHORT>(std::clamp<LONGLONG>(n, SHRT_MIN, SHRT_MAX));
}

COmnGame* HealGame()
{
    return g_pTavrelTessel != nullptr ? g_pTavrelTessel->GetObjectGame() : nullptr;
}

// The raise-dead effect built as a heal would build it (no source, no target), applied at once
// and deleted: it goes to no list.
void Raise(CGameSprite* pSprite)
{
    ITEM_EFFECT record;
    CGameEffect::ClearItemEffect(&record, HEAL_EFFECT_RESURRECT);
    CGameEffect* pRaise = CGameEffect::CreateEffect(&record, CPoint(-1, -1), -1, CPoint(-1, -1), -1);
    if (pRaise != nullptr) {
        pRaise->ApplyEffect(pSprite);
        delete pRaise;
    }
}

void Cure(CGameSprite* pSprite, COmnGame* pGame)
{
    // 1. Every other timed effect (the heal itself stays until its list takes it out).
    pSprite->m_timedEffects.RemoveAllEffects(
        pSprite, pSprite->m_timedEffects.GetPosCurrent(), FALSE, FALSE, 0, 0);
    // 2. Poison and disease: the creature's own objects, then those of its statistics.
    pSprite->m_persistentVisualEffects.RemoveByType(HEAL_PERIODIC_POISON);
    pSprite->m_persistentVisualEffects.RemoveByType(HEAL_PERIODIC_DISEASE);
    pSprite->m_derivedStats.m_persistentEffects.RemoveByType(HEAL_PERIODIC_POISON);
    pSprite->m_derivedStats.m_persistentEffects.RemoveByType(HEAL_PERIODIC_DISEASE);
    // 3.
    pSprite->m_derivedStats.m_generalState &= ~HEAL_STATE_POISONED;
    pSprite->m_baseStats.m_generalState &= ~HEAL_STATE_POISONED;
    // 4. The equipping effects rebuilt; a created weapon is lost.
    pSprite->UnequipAll(TRUE);
    CGameEffect::DestroyItemInSlot(pSprite, HEAL_SLOT_CREATED_WEAPON);
    pSprite->EquipAll(TRUE);
    // 5.
    if (pGame != nullptr && pGame->m_bExpansion != 0 && pGame->GetCharacterId(0) == pSprite->m_id) {
        const CResRef spell(HEAL_PROTAGONIST_SPELL);
        pSprite->RemoveSpell(spell);
        pSprite->AddSpell(spell, FALSE);
    }
}

} // namespace

CGameEffectHeal::CGameEffectHeal(
    const ITEM_EFFECT* pEffect, const CPoint& source, LONG sourceId, LONG targetX, LONG targetY)
    : CGameEffect(pEffect, source, sourceId, targetX, targetY, TRUE, -1)
{
}

CGameEffect* CGameEffectHeal::Copy()
{
    return CopyAs<CGameEffectHeal>();
}

BOOL CGameEffectHeal::UsesDice()
{
    return TRUE;
}

BOOL CGameEffectHeal::ApplyEffect(CGameSprite* pSprite)
{
    COmnGame* pGame = HealGame();
    const CDerivedStats& last = *pSprite->GetActiveStats();
    const DWORD nFlags = static_cast<DWORD>(m_param2);

    // 1. The dice, a lucky creature rolling higher.
    AddDiceToParam1(static_cast<int>(last.GetAtOffset(HEAL_STAT_LUCK)));

    // 2. A creature at 0 hit points or less is healed only when the effect may raise it.
    if (pSprite->m_baseStats.m_hitPoints <= 0) {
        if ((nFlags & FLAG_RAISE) == 0) {
            m_done = TRUE;
            return TRUE;
        }
        Raise(pSprite);
    }

    // 3.
    if ((nFlags & FLAG_CURE) != 0) {
        Cure(pSprite, pGame);
    }

    // 4. The hit points by mode, against the maximum of the last statistics.
    const LONGLONG nMaximum = pSprite->GetActiveStats()->GetAtOffset(1);
    const LONGLONG nHitPoints = pSprite->m_baseStats.m_hitPoints;
    switch (nFlags & 0xFFFFu) {
    case MODE_ADD:
        pSprite->m_baseStats.m_hitPoints = HoldShort(std::min(nHitPoints + m_param1, nMaximum));
        break;
    case MODE_SET:
        pSprite->m_baseStats.m_hitPoints = HoldShort(std::min<LONGLONG>(m_param1, nMaximum));
        break;
    case MODE_PERCENT_MAXIMUM:
        // Not held to the maximum here: the statistics pass does that.
        pSprite->m_baseStats.m_hitPoints = HoldShort(nHitPoints + nMaximum * m_param1 / 100);
        break;
    default:
        break;
    }

    // 5.
    if (pGame != nullptr) {
        pGame->UpdatePortrait(pGame->GetCharacterPortraitNum(pSprite->m_id), 1);
    }
    if (pSprite->IsControlledHere()) {
        pSprite->m_bRefreshState = TRUE;
    }

    // 6.
    m_done = TRUE;
    return TRUE;
}
