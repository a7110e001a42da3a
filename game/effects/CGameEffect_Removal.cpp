// The removal opcodes (see CGameEffect_Removal.h).
//
// The removals go through the effect lists' protected operations, which never touch the effect
// that is running (its list position is passed along) and give every removed effect its
// OnRemove before deleting it.
#include "CGameEffect_Removal.h"

#include "../creature/SwingRules.h"
#include "C2DArray.h"
#include "CGameEffectList.h"
#include "CGameSprite.h"
#include "CMessageDisplayTextRef.h"
#include "COmnGame.h"
#include "CRuleTables.h"
#include "CTavrelTessel.h"
#include "EffectOpcodeSupport.h"

using namespace EffectOpcodeSupport;

namespace {

// The effects the removal opcodes end.
constexpr WORD REMOVAL_EFFECT_PORTRAIT_ICON = 142;
constexpr WORD REMOVAL_EFFECT_SPELL_PROTECTION = 206;
constexpr WORD REMOVAL_EFFECT_STAT70 = 165;
constexpr WORD REMOVAL_EFFECT_DISABLE_BUTTON = 144;
// The slot of a magically created weapon, lost when its creating effect (112) is dispelled.
constexpr SHORT REMOVAL_SLOT_CREATED_WEAPON = 34;
constexpr COLORREF REMOVAL_TEXT_COLOUR = 0xBED7D7;

// A removal by school or secondary type of one effect list (the creature, the kind, the protected
// position, the highest spell level, out: whether anything went); TRUE when an effect of id 112
// went.
using DispelOperation = BOOL (CGameEffectList::*)(CGameSprite*, LONG, POSITION, DWORD, BOOL*);

// Opcodes 220, 221, 229 and 230: the operation on the timed list and then on the equipped list,
// with the school or secondary type m_param2 and the spell level m_param1 (taken as an unsigned
// level, as the lists compare powers). A lost created weapon takes the equipment off and puts it
// on again around the emptied slot; anything removed names the school or type ("MSCHOOL" or
// "MSECTYPE", the table's default for a missing row) over the creature. The statistics are rebuilt
// without the removed effects.
void Dispel(CGameEffect& effect, CGameSprite& sprite, DispelOperation operation, BOOL bSecondaryType)
{
    BOOL bRemovedTimed = FALSE;
    BOOL bRemovedEquipped = FALSE;
    const DWORD nLevel = static_cast<DWORD>(effect.m_param1);
    BOOL bWeaponLost = (sprite.m_timedEffects.*operation)(
        &sprite, effect.m_param2, sprite.m_timedEffects.GetPosCurrent(), nLevel, &bRemovedTimed);
    bWeaponLost = (sprite.m_equipedEffects.*operation)(&sprite, effect.m_param2,
                      sprite.m_equipedEffects.GetPosCurrent(), nLevel, &bRemovedEquipped)
        || bWeaponLost;
    if (bWeaponLost) {
        sprite.UnequipAll(FALSE);
        CGameEffect::DestroyItemInSlot(&sprite, REMOVAL_SLOT_CREATED_WEAPON);
        sprite.EquipAll(FALSE);
    }
    COmnGame* pGame = g_pTavrelTessel != nullptr ? g_pTavrelTessel->GetObjectGame() : nullptr;
    if ((bRemovedTimed || bRemovedEquipped) && pGame != nullptr) {
        const CRuleTables& rules = pGame->GetRuleTables();
        const C2DArray& table = bSecondaryType ? rules.m_tMSECTYPE : rules.m_tMSCHOOL;
        const STRREF strText = static_cast<STRREF>(table.GetIntAtPoint(CPoint(0, effect.m_param2)));
        Send(new CMessageDisplayTextRef(static_cast<STRREF>(sprite.GetNameRef()), strText,
            SwingRules::FeedbackNameColor(sprite), REMOVAL_TEXT_COLOUR, -1, sprite.m_id, sprite.m_id));
    }
    sprite.m_bColorEffectsDirty = TRUE;
    sprite.m_bColorRangesDirty = TRUE;
    sprite.m_bAppearanceDirty = TRUE;
    effect.m_forceRepass = TRUE;
    effect.m_done = TRUE;
}

} // namespace

// ---- CGameEffectOp220 (220) ----

CGameEffectOp220::CGameEffectOp220(
    const ITEM_EFFECT* pEffect, const CPoint& source, LONG sourceId, LONG targetX, LONG targetY)
    : CGameEffect(pEffect, source, sourceId, targetX, targetY, FALSE, -1)
{
}

CGameEffect* CGameEffectOp220::Copy()
{
    return CopyAs<CGameEffectOp220>();
}

BOOL CGameEffectOp220::ApplyEffect(CGameSprite* pSprite)
{
    Dispel(*this, *pSprite, &CGameEffectList::RemoveAllOfSchool, FALSE);
    return TRUE;
}

// ---- CGameEffectOp221 (221) ----

CGameEffectOp221::CGameEffectOp221(
    const ITEM_EFFECT* pEffect, const CPoint& source, LONG sourceId, LONG targetX, LONG targetY)
    : CGameEffect(pEffect, source, sourceId, targetX, targetY, FALSE, -1)
{
}

CGameEffect* CGameEffectOp221::Copy()
{
    return CopyAs<CGameEffectOp221>();
}

BOOL CGameEffectOp221::ApplyEffect(CGameSprite* pSprite)
{
    Dispel(*this, *pSprite, &CGameEffectList::RemoveAllOfSecondaryType, TRUE);
    return TRUE;
}

// ---- CGameEffectOp229 (229) ----

CGameEffectOp229::CGameEffectOp229(
    const ITEM_EFFECT* pEffect, const CPoint& source, LONG sourceId, LONG targetX, LONG targetY)
    : CGameEffect(pEffect, source, sourceId, targetX, targetY, FALSE, -1)
{
}

CGameEffect* CGameEffectOp229::Copy()
{
    return CopyAs<CGameEffectOp229>();
}

BOOL CGameEffectOp229::ApplyEffect(CGameSprite* pSprite)
{
    Dispel(*this, *pSprite, &CGameEffectList::RemoveStrongestOfSchool, FALSE);
    return TRUE;
}

// ---- CGameEffectOp230 (230) ----

CGameEffectOp230::CGameEffectOp230(
    const ITEM_EFFECT* pEffect, const CPoint& source, LONG sourceId, LONG targetX, LONG targetY)
    : CGameEffect(pEffect, source, sourceId, targetX, targetY, FALSE, -1)
{
}

CGameEffect* CGameEffectOp230::Copy()
{
    return CopyAs<CGameEffectOp230>();
}

BOOL CGameEffectOp230::ApplyEffect(CGameSprite* pSprite)
{
    Dispel(*this, *pSprite, &CGameEffectList::RemoveStrongestOfSecondaryType, TRUE);
    return TRUE;
}

// ---- CGameEffectOp240 (240) ----

CGameEffectOp240::CGameEffectOp240(
    const ITEM_EFFECT* pEffect, const CPoint& source, LONG sourceId, LONG targetX, LONG targetY)
    : CGameEffect(pEffect, source, sourceId, targetX, targetY, FALSE, -1)
{
}

CGameEffect* CGameEffectOp240::Copy()
{
    return CopyAs<CGameEffectOp240>();
}

BOOL CGameEffectOp240::ApplyEffect(CGameSprite* pSprite)
{
    RemoveFromBothLists(*pSprite, REMOVAL_EFFECT_PORTRAIT_ICON, m_param2, CResRef());
    m_done = TRUE;
    return TRUE;
}

// ---- CGameEffectRemoveEffect206 (266) ----

CGameEffectRemoveEffect206::CGameEffectRemoveEffect206(
    const ITEM_EFFECT* pEffect, const CPoint& source, LONG sourceId, LONG targetX, LONG targetY)
    : CGameEffect(pEffect, source, sourceId, targetX, targetY, FALSE, -1)
{
}

CGameEffect* CGameEffectRemoveEffect206::Copy()
{
    return CopyAs<CGameEffectRemoveEffect206>();
}

BOOL CGameEffectRemoveEffect206::ApplyEffect(CGameSprite* pSprite)
{
    RemoveFromBothLists(*pSprite, REMOVAL_EFFECT_SPELL_PROTECTION, -1, m_resource);
    m_done = TRUE;
    return TRUE;
}

// ---- CGameEffectOp270 (270) ----

CGameEffectOp270::CGameEffectOp270(
    const ITEM_EFFECT* pEffect, const CPoint& source, LONG sourceId, LONG targetX, LONG targetY)
    : CGameEffect(pEffect, source, sourceId, targetX, targetY, FALSE, -1)
{
}

CGameEffect* CGameEffectOp270::Copy()
{
    return CopyAs<CGameEffectOp270>();
}

BOOL CGameEffectOp270::ApplyEffect(CGameSprite* pSprite)
{
    pSprite->m_derivedStats.m_nStat70 = 0;
    RemoveFromBothLists(*pSprite, REMOVAL_EFFECT_STAT70, -1, CResRef());
    m_done = TRUE;
    return TRUE;
}

// ---- CGameEffectOp279 (279) ----

CGameEffectOp279::CGameEffectOp279(
    const ITEM_EFFECT* pEffect, const CPoint& source, LONG sourceId, LONG targetX, LONG targetY)
    : CGameEffect(pEffect, source, sourceId, targetX, targetY, FALSE, -1)
{
}

CGameEffect* CGameEffectOp279::Copy()
{
    return CopyAs<CGameEffectOp279>();
}

BOOL CGameEffectOp279::ApplyEffect(CGameSprite* pSprite)
{
    // A button outside the bar's fourteen does nothing, for as long as the effect lasts.
    if (m_param2 < 0 || m_param2 >= CDerivedStats::DISABLED_BUTTONS) {
        return TRUE;
    }
    pSprite->m_derivedStats.m_disabledButtons[m_param2] = 0;
    RemoveFromBothLists(*pSprite, REMOVAL_EFFECT_DISABLE_BUTTON, m_param2, m_resource);
    m_done = TRUE;
    return TRUE;
}
