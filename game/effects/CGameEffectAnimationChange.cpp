// CGameEffectAnimationChange (53): the creature takes another animation, for a time or for good.
//
// Threads: the game-loop thread, inside the creature's effect pass, with the creature held under
// its deny: the old animation is deleted and the new one made while the main thread, which draws
// the creature under its share, waits. The source of a caster's-shape change is read under a
// share released at once.
#include "CGameEffectAnimationChange.h"

#include "CAnimationBase.h"
#include "CGameArea.h"
#include "CGameObjectArray.h"
#include "CGameSprite.h"
#include "CMessageChangeAnimation.h"
#include "CMessageStopMoving.h"
#include "COmnGame.h"
#include "CTavrelTessel.h"
#include "EffectOpcodeSupport.h"

namespace {

constexpr LONG KIND_CASTER_SHAPE = 1;
constexpr LONG KIND_REPLACE_OTHERS = 2;
// Creatures of this list kind are not in the search map.
constexpr BYTE LIST_KIND_NO_SEARCH = 2;

} // namespace

CGameEffectAnimationChange::CGameEffectAnimationChange(const ITEM_EFFECT* pEffect, const CPoint& source, LONG sourceId, LONG targetX, LONG targetY)
    : CGameEffect(pEffect, source, sourceId, targetX, targetY, FALSE, -1)
{
}

CGameEffect* CGameEffectAnimationChange::Copy()
{
    return CopyAs<CGameEffectAnimationChange>();
}

// Kind 1: the target takes the base animation of the creature that is the effect's source.
void CGameEffectAnimationChange::OnAddSpecific(CGameSprite* /*pSprite*/)
{
    if (m_param2 != KIND_CASTER_SHAPE || g_pTavrelTessel == nullptr) {
        return;
    }
    COmnGame* pGame = g_pTavrelTessel->GetObjectGame();
    if (pGame == nullptr) {
        return;
    }
    CGameObject* pObject = nullptr;
    BYTE nResult = 0;
    do {
        nResult = pGame->GetObjectArray().GetShare(m_sourceId, CGameObjectArray::THREAD_ASYNCH, &pObject, -1);
    } while (nResult == CGameObjectArray::SHARED || nResult == CGameObjectArray::DENIED);
    if (nResult != CGameObjectArray::SUCCESS) {
        return;
    }
    if (pObject->GetObjectType() == CGameObject::TYPE_SPRITE) {
        m_param1 = static_cast<LONG>(static_cast<CGameSprite*>(pObject)->m_baseStats.m_animationType);
    }
    pGame->GetObjectArray().ReleaseShare(m_sourceId, CGameObjectArray::THREAD_ASYNCH, -1);
}

BOOL CGameEffectAnimationChange::ApplyEffect(CGameSprite* pSprite)
{
    if (m_param2 == KIND_REPLACE_OTHERS) {
        EffectOpcodeSupport::RemoveFromBothLists(*pSprite, static_cast<WORD>(EFFECT_ID), -1, CResRef());
    }
    pSprite->m_bAppearanceDirty = TRUE;
    if (m_timing == TIMING_PERMANENT) {
        pSprite->m_baseStats.m_animationType = static_cast<DWORD>(m_param1);
        m_done = TRUE;
    } else {
        m_done = FALSE;
    }
    CAnimationBase* pOld = pSprite->GetAnimation();
    const WORD nAnimationId = static_cast<WORD>(m_param1 & 0xFFFF);
    if (pOld != nullptr && pOld->m_animationID == nAnimationId) {
        return TRUE;
    }
    // Whether it walks is read before the change of sequence stands it still.
    const BOOL bWalking = pSprite->m_nSequence == CGameSprite::SEQ_WALK;
    pSprite->SetSequence(7);
    const WORD nFacing = static_cast<WORD>(pSprite->m_nDirection);
    if (m_firstCall) {
        m_firstCall = FALSE;
        CAnimationBase* pProbe = CAnimationBase::Create(nAnimationId, pSprite->m_baseStats.m_colors, nFacing);
        m_param3 = pProbe != nullptr ? pProbe->GetSize() : 0;
        delete pProbe;
    }
    const BOOL bSizeChanged = pOld != nullptr && pOld->GetSize() != m_param3;
    if (bSizeChanged && bWalking) {
        EffectOpcodeSupport::Send(new CMessageStopMoving(pSprite->m_id, pSprite->m_id));
    }
    pSprite->UnequipAll(TRUE);
    const BOOL bSearchMap
        = bSizeChanged && pSprite->GetArea() != nullptr && pOld->GetListType() != LIST_KIND_NO_SEARCH;
    if (bSearchMap) {
        // The marks come out where they were put, with the old size.
        pSprite->RemoveFromSearchMap();
    }
    CAnimationBase* pNew = CAnimationBase::Create(nAnimationId, pSprite->m_baseStats.m_colors, nFacing);
    if (pNew != nullptr) {
        pSprite->m_animation.SetAnimation(pNew);
    }
    if (bSearchMap) {
        pSprite->AddToSearchMap();
    }
    pSprite->EquipAll(TRUE);
    pSprite->JumpToPoint(pSprite->m_pos.x, pSprite->m_pos.y, TRUE, TRUE, FALSE);
    EffectOpcodeSupport::Send(new CMessageChangeAnimation(nAnimationId, pSprite->m_id, pSprite->m_id));
    return TRUE;
}

// The next update rebuilds the base animation when the current one differs.
void CGameEffectAnimationChange::OnRemove(CGameSprite* pSprite)
{
    pSprite->m_bAnimationChanged = TRUE;
}
