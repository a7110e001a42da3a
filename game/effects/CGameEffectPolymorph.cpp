// CGameEffectPolymorph (135): the creature takes the body of the creature of a file.
//
// The form is read from its file into an unregistered creature that only lends its animation id,
// colours and statistics; it is never placed in an area or entered in the object table.
//
// Threads: the game-loop thread, inside the creature's effect pass, with the creature held under
// its deny (see the header).
#include "CGameEffectPolymorph.h"

#include <memory>
#include <vector>

#include "CAnimationBase.h"
#include "CGameArea.h"
#include "CGameSprite.h"
#include "CMessageChangeAnimation.h"
#include "CMessageSetColors.h"
#include "CMessageStopMoving.h"
#include "EffectOpcodeSupport.h"

namespace {

constexpr LONG FULL_FORM = 0;
constexpr BYTE COLOR_RANGES = 7;
constexpr SHORT SEQ_READY = 7;
// Creatures of this list kind are not in the search map.
constexpr BYTE LIST_KIND_NO_SEARCH = 2;
// The action buttons a full form cannot use (weapons, spells, thieving, turning).
constexpr INT DISABLED_FORM_BUTTONS[] = { 2, 3, 4, 5 };
// The statistics a full form takes from its creature (16-bit each); statistic 59 is set to 1.
constexpr SHORT CDerivedStatsTemplate::*const FORM_STATS[] = {
    &CDerivedStatsTemplate::m_nArmorClass,
    &CDerivedStatsTemplate::m_nACModifier1,
    &CDerivedStatsTemplate::m_nACModifier2,
    &CDerivedStatsTemplate::m_nACModifier3,
    &CDerivedStatsTemplate::m_nACModifier4,
    &CDerivedStatsTemplate::m_nNumberOfAttacks,
    &CDerivedStatsTemplate::m_nResistFire,
    &CDerivedStatsTemplate::m_nResistCold,
    &CDerivedStatsTemplate::m_nResistElectricity,
    &CDerivedStatsTemplate::m_nResistAcid,
    &CDerivedStatsTemplate::m_nResistMagic,
    &CDerivedStatsTemplate::m_nResistMagicFire,
    &CDerivedStatsTemplate::m_nResistMagicCold,
    &CDerivedStatsTemplate::m_nResistSlashing,
    &CDerivedStatsTemplate::m_nResistCrushing,
    &CDerivedStatsTemplate::m_nResistPiercing,
    &CDerivedStatsTemplate::m_nResistMissile,
    &CDerivedStatsTemplate::m_nSTR,
    &CDerivedStatsTemplate::m_nSTRExtra,
    &CDerivedStatsTemplate::m_nDEX,
    &CDerivedStatsTemplate::m_nCON,
    &CDerivedStatsTemplate::m_nStat73,
    &CDerivedStatsTemplate::m_nStat74,
};

// The form's creature, read from its file; NULL (one log line) when the file is missing or its
// data refused.
std::unique_ptr<CGameSprite> ReadForm(const CResRef& name)
{
    std::vector<BYTE> data;
    if (!EffectOpcodeSupport::ReadCreatureFile(name, data)) {
        return nullptr;
    }
    auto pForm = std::make_unique<CGameSprite>();
    if (!pForm->Reinitialize(data.data(), static_cast<LONG>(data.size()))) {
        return nullptr;
    }
    pForm->SetResRef(name);
    return pForm;
}

// The new body, in the form's colours, in place of the old one; the search-map marks follow a
// change of size.
void RebuildBody(CGameSprite& sprite, const CGameSprite& form, WORD nAnimationId, BOOL bSizeChanged)
{
    CAnimationBase* pOld = sprite.GetAnimation();
    const BOOL bSearchMap
        = bSizeChanged && sprite.GetArea() != nullptr && pOld->GetListType() != LIST_KIND_NO_SEARCH;
    if (bSearchMap) {
        // The marks come out where they were put, with the old size.
        sprite.RemoveFromSearchMap();
    }
    CAnimationBase* pNew = CAnimationBase::Create(
        nAnimationId, form.m_baseStats.m_colors, static_cast<WORD>(sprite.m_nDirection));
    if (pNew != nullptr) {
        sprite.m_animation.SetAnimation(pNew);
    }
    for (BYTE nRange = 0; nRange < COLOR_RANGES; nRange++) {
        sprite.m_derivedStats.m_colorRanges.AddRange(nRange, form.m_baseStats.m_colors[nRange]);
    }
    if (bSearchMap) {
        sprite.AddToSearchMap();
    }
}

} // namespace

CGameEffectPolymorph::CGameEffectPolymorph(
    const ITEM_EFFECT* pEffect, const CPoint& source, LONG sourceId, LONG targetX, LONG targetY)
    : CGameEffect(pEffect, source, sourceId, targetX, targetY, FALSE, -1)
{
}

CGameEffect* CGameEffectPolymorph::Copy()
{
    return CopyAs<CGameEffectPolymorph>();
}

BOOL CGameEffectPolymorph::ApplyEffect(CGameSprite* pSprite)
{
    pSprite->m_bAppearanceDirty = TRUE;
    // The ending form: the forms of its kind go (each one's removal asks for the own animation
    // back), with the item the form put in the last miscellaneous slot.
    if (m_resource.IsEmpty()) {
        pSprite->m_equipedEffects.RemoveAllOfType(pSprite, static_cast<WORD>(EFFECT_ID),
            pSprite->m_equipedEffects.GetPosCurrent(), m_param2, CResRef());
        pSprite->m_timedEffects.RemoveAllOfType(pSprite, static_cast<WORD>(EFFECT_ID),
            pSprite->m_timedEffects.GetPosCurrent(), m_param2, CResRef());
        DestroyItemInSlot(pSprite, SLOT_FORM_ITEM);
        m_forceRepass = TRUE;
        m_done = TRUE;
        return TRUE;
    }
    CAnimationBase* pCurrent = pSprite->GetAnimation();
    // A looks-only form already in place (a reloaded game) is not rebuilt.
    if (!m_firstCall && pCurrent->m_animationID == static_cast<WORD>(m_param1 & 0xFFFF)
        && m_param2 != FULL_FORM) {
        return TRUE;
    }
    // The form is read before anything of the creature changes: a file that cannot be read ends
    // the effect with its one log line and leaves the creature as it is.
    std::unique_ptr<CGameSprite> pForm = ReadForm(m_resource);
    if (pForm == nullptr) {
        m_done = TRUE;
        return TRUE;
    }
    const BOOL bFirst = m_firstCall;
    m_firstCall = FALSE;
    pSprite->UnequipAll(TRUE);

    if (m_param2 == FULL_FORM) {
        pSprite->m_derivedStats.m_bMageSpellsDisabled = TRUE;
        pSprite->ClearQuickSpells(CResRef("SPWI"), TRUE);
        pSprite->m_derivedStats.m_bPriestSpellsDisabled = TRUE;
        pSprite->ClearQuickSpells(CResRef("SPPR"), TRUE);
        for (INT nButton : DISABLED_FORM_BUTTONS) {
            pSprite->m_derivedStats.m_disabledButtons[nButton] = 1;
        }
    }
    const WORD nAnimationId = static_cast<WORD>(pForm->m_baseStats.m_animationType);
    m_param1 = nAnimationId;
    const WORD nFacing = static_cast<WORD>(pSprite->m_nDirection);
    if (bFirst) {
        CAnimationBase* pProbe = CAnimationBase::Create(nAnimationId, pSprite->m_baseStats.m_colors, nFacing);
        m_param3 = pProbe != nullptr ? pProbe->GetSize() : 0;
        delete pProbe;
    }
    const BOOL bNewAnimation = pCurrent->m_animationID != nAnimationId;
    BOOL bChanged = bNewAnimation;
    for (BYTE nRange = 0; nRange < COLOR_RANGES; nRange++) {
        bChanged = bChanged || pForm->m_baseStats.m_colors[nRange] != pSprite->m_baseStats.m_colors[nRange];
    }

    if (bChanged) {
        // Whether it walks is read before the change of sequence stands it still.
        const BOOL bWalking = pSprite->m_nSequence == CGameSprite::SEQ_WALK;
        if (bNewAnimation) {
            pSprite->SetSequence(SEQ_READY);
        }
        const BOOL bSizeChanged = pCurrent->GetSize() != m_param3;
        if (bSizeChanged && bWalking) {
            EffectOpcodeSupport::Send(new CMessageStopMoving(pSprite->m_id, pSprite->m_id));
        }
        // A full form keeps a speed effect in force; a looks-only form keeps the speed it had.
        const BYTE nSpeed = pCurrent->GetPersonalSpace();
        const BOOL bKeepSpeed = m_param2 != FULL_FORM || nSpeed != pCurrent->GetDefaultPersonalSpace();
        RebuildBody(*pSprite, *pForm, nAnimationId, bSizeChanged);
        EffectOpcodeSupport::Send(new CMessageChangeAnimation(nAnimationId, pSprite->m_id, pSprite->m_id));
        EffectOpcodeSupport::Send(
            new CMessageSetColors(pSprite->m_baseStats.m_colors, TRUE, pSprite->m_id, pSprite->m_id));
        CAnimationBase* pNew = pSprite->GetAnimation();
        if (bKeepSpeed && pNew->GetPersonalSpace() != nSpeed) {
            pNew->SetPersonalSpace(nSpeed);
        }
    }
    pSprite->EquipAll(TRUE);

    if (m_param2 == FULL_FORM) {
        pSprite->m_derivedStats.m_nStat59 = 1;
        for (SHORT CDerivedStatsTemplate::*pStat : FORM_STATS) {
            pSprite->m_derivedStats.*pStat = pForm->m_derivedStats.*pStat;
        }
        if (bChanged) {
            pSprite->UpdateButtonArray(255);
        }
    }
    pForm.reset();
    if (bChanged) {
        // The new body is placed again where it stands.
        pSprite->JumpToPoint(pSprite->m_pos.x, pSprite->m_pos.y, TRUE, TRUE, FALSE);
    }
    return TRUE;
}

// The next statistics pass rebuilds the base animation when the current one differs.
void CGameEffectPolymorph::OnRemove(CGameSprite* pSprite)
{
    pSprite->m_bAnimationChanged = TRUE;
}
