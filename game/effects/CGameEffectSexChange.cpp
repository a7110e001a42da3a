// CGameEffectSexChange (71): the creature's animation of the other sex (bit 0x10 of the animation
// id) and the GENDER byte of its object types, for a time or for good.
//
// Threads: the game-loop thread, inside the creature's effect pass, with the creature held under
// its deny (see the header).
#include "CGameEffectSexChange.h"

#include "CAIObjectType.h"
#include "CAnimationBase.h"
#include "CGameSprite.h"
#include "CMessageChangeAnimation.h"
#include "EffectOpcodeSupport.h"

namespace {

constexpr LONG MODE_TOGGLE = 0;
constexpr LONG MODE_SET = 1;
constexpr WORD SEX_BIT = 0x10;
constexpr BYTE GENDER_MALE = 1;
constexpr BYTE GENDER_FEMALE = 2;
constexpr SHORT SEQ_READY = 7;
// Sequences that the new animation takes up again after standing ready (lying down, sleeping).
constexpr SHORT KEPT_SEQUENCES[] = { 5, 16 };

// The two sexes swap; any other GENDER stays.
void SwapGender(CAIObjectType& type)
{
    if (type.m_gender == GENDER_MALE) {
        type.m_gender = GENDER_FEMALE;
    } else if (type.m_gender == GENDER_FEMALE) {
        type.m_gender = GENDER_MALE;
    }
}

} // namespace

CGameEffectSexChange::CGameEffectSexChange(
    const ITEM_EFFECT* pEffect, const CPoint& source, LONG sourceId, LONG targetX, LONG targetY)
    : CGameEffect(pEffect, source, sourceId, targetX, targetY, FALSE, -1)
{
}

CGameEffect* CGameEffectSexChange::Copy()
{
    return CopyAs<CGameEffectSexChange>();
}

BOOL CGameEffectSexChange::ApplyEffect(CGameSprite* pSprite)
{
    pSprite->m_bAppearanceDirty = TRUE;
    WORD nId = static_cast<WORD>(pSprite->m_baseStats.m_animationType);
    CAIObjectType current = pSprite->GetAIType();
    CAIObjectType live = pSprite->m_typeAIOriginal;
    CAIObjectType start = pSprite->m_typeAIOriginal;
    if (m_firstCall) {
        m_firstCall = FALSE;
    } else {
        m_forceRepass = FALSE;
    }
    const BOOL bPermanent = m_timing == TIMING_PERMANENT;
    if (m_param2 == MODE_TOGGLE) {
        DWORD& nToggled = pSprite->m_derivedStats.m_nStat193;
        if (nToggled == 0) {
            nId ^= SEX_BIT;
        }
        nToggled = 1 - (nToggled != 0 ? 1 : 0);
        SwapGender(current);
        SwapGender(live);
        if (bPermanent) {
            SwapGender(start);
        }
    } else if (m_param2 == MODE_SET) {
        if (m_param1 == GENDER_MALE) {
            nId &= static_cast<WORD>(~SEX_BIT);
        } else if (m_param1 == GENDER_FEMALE) {
            nId |= SEX_BIT;
        }
        const BYTE nGender = static_cast<BYTE>(m_param1 & 0xFF);
        current.m_gender = nGender;
        live.m_gender = nGender;
        if (bPermanent) {
            start.m_gender = nGender;
        }
    }
    if (bPermanent && (m_param2 == MODE_TOGGLE || m_param2 == MODE_SET)) {
        pSprite->m_baseStats.m_animationType = nId;
        m_done = TRUE;
    }
    pSprite->SetAllAITypes(current, FALSE, FALSE);
    pSprite->m_typeAIOriginal = live;
    pSprite->m_typeAIPersistent = start;

    pSprite->UnequipAll(TRUE);
    CAnimationBase* pNew = CAnimationBase::Create(
        nId, pSprite->m_baseStats.m_colors, static_cast<WORD>(pSprite->m_nDirection));
    if (pNew != nullptr) {
        pSprite->m_animation.SetAnimation(pNew);
    }
    const SHORT nSequence = pSprite->m_nSequence;
    for (SHORT nKept : KEPT_SEQUENCES) {
        if (nSequence == nKept) {
            pSprite->SetSequence(SEQ_READY);
            pSprite->SetSequence(nKept);
        }
    }
    pSprite->EquipAll(TRUE);
    EffectOpcodeSupport::Send(new CMessageChangeAnimation(nId, pSprite->m_id, pSprite->m_id));
    return TRUE;
}

// The next statistics pass rebuilds the base animation when the current one differs.
void CGameEffectSexChange::OnRemove(CGameSprite* pSprite)
{
    pSprite->m_bAnimationChanged = TRUE;
}
