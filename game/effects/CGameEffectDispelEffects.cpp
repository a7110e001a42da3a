// CGameEffectDispelEffects: effect 58 (see CGameEffectDispelEffects.h).
//
// The removals go through the effect lists' DispelEffects, which never touches the effect that is
// running (its list position is passed along) and gives every removed effect its OnRemove before
// deleting it.
//
// Threads: the game-loop thread, inside the creature's effect pass, with the creature held for
// exclusive access by its area.
#include "CGameEffectDispelEffects.h"

#include <cstdlib>

#include "CGameEffectList.h"
#include "CGameSprite.h"

namespace {

// The modes of m_param2: every dispellable effect, or a roll against the caster's level (any
// other mode: against the low byte of m_param1).
constexpr LONG DISPEL_ALL = 0;
constexpr LONG DISPEL_CASTER_LEVEL = 1;
// The slot of a magically created weapon, lost to the dispel.
constexpr SHORT DISPEL_SLOT_CREATED_WEAPON = 34;

} // namespace

CGameEffectDispelEffects::CGameEffectDispelEffects(
    const ITEM_EFFECT* pEffect, const CPoint& source, LONG sourceId, LONG targetX, LONG targetY)
    : CGameEffect(pEffect, source, sourceId, targetX, targetY, FALSE, -1)
{
}

CGameEffect* CGameEffectDispelEffects::Copy()
{
    return CopyAs<CGameEffectDispelEffects>();
}

// The dispellable effects of the timed list, then of the equipped list, go: all of them, or those
// whose caster level a roll of 0 to 99 beats (a roll of 0 removes nothing). The equipment is then
// taken off and put on again without the created weapon of slot 34, so that its own effects are
// rebuilt; the appearance is redrawn and the statistics rebuilt.
BOOL CGameEffectDispelEffects::ApplyEffect(CGameSprite* pSprite)
{
    BOOL bRoll = FALSE;
    BYTE nRoll = 0;
    BYTE nLevel = 0;
    if (m_param2 != DISPEL_ALL) {
        bRoll = TRUE;
        nRoll = static_cast<BYTE>((std::rand() * 100) >> 15);
        nLevel = static_cast<BYTE>((m_param2 == DISPEL_CASTER_LEVEL ? m_casterLevel : m_param1) & 0xFF);
    }
    for (CGameEffectList* pList : { &pSprite->m_timedEffects, &pSprite->m_equipedEffects }) {
        pList->DispelEffects(pSprite, pList->GetPosCurrent(), TRUE, bRoll, nRoll, nLevel);
    }
    pSprite->UnequipAll(TRUE);
    CGameEffect::DestroyItemInSlot(pSprite, DISPEL_SLOT_CREATED_WEAPON);
    pSprite->EquipAll(TRUE);
    pSprite->m_bColorEffectsDirty = TRUE;
    pSprite->m_bColorRangesDirty = TRUE;
    pSprite->m_bAppearanceDirty = TRUE;
    m_forceRepass = TRUE;
    m_done = TRUE;
    return TRUE;
}
