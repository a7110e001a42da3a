// CGameSprite: two actions that change what a creature is or looks like. ChangeAnimation (194,
// 219) builds a creature of another resource in this one's place and hands it this one's
// schedule, place, hit points and timed effects; CopyTargetAppearance (270, 285) borrows another
// creature's animation, colours and name.
//
// Threads: game loop, inside the acting creature's pass (which holds it with a deny). The new
// creature is built, filled and placed while this thread holds it with the table's deny; the
// animation object is replaced under the acting creature's deny, and the main thread draws a
// creature only under a share, so a frame never sees a deleted animation.
#include "CGameSprite.h"

#include <cstring>

#include "CAnimationBase.h"
#include "CGameArea.h"
#include "CGameEffect.h"
#include "CGameObjectArray.h"
#include "CMessageAddEffect.h"
#include "CMessageChangeAnimation.h"
#include "CMessageHandler.h"
#include "CMessageSetColors.h"
#include "COmnGame.h"
#include "CResCreature.h"
#include "CTavrelTessel.h"
#include "CVariable.h"
#include "TsLog.h"

namespace {

constexpr WORD REPLACE_RES_CRE = 1009;
constexpr SHORT REPLACE_ACTION_WITH_VISUALS = 194;
constexpr SHORT REPLACE_ACTION_RECORD_LOOKS = 285;
// The spell-hit visual effect and the three visuals of action 194, in their order.
constexpr WORD REPLACE_EFFECT_SPELL_HIT = 141;
constexpr LONG REPLACE_VISUALS[] = { 14, 12, 13 };
// The area-transition log lines are written only with this build switch on.
constexpr BOOL REPLACE_TRANSITION_TRACE = FALSE;

COmnGame* ReplaceGame()
{
    return g_pTavrelTessel != nullptr ? g_pTavrelTessel->GetObjectGame() : nullptr;
}

void ReplaceSend(CMessage* pMessage)
{
    if (g_pTavrelTessel != nullptr) {
        g_pTavrelTessel->m_cMessageHandler.AddMessage(pMessage, FALSE);
    } else {
        delete pMessage;
    }
}

// A creature that construction left in the object table, taken out again and deleted.
void DiscardNew(COmnGame* pGame, CGameSprite* pNew)
{
    if (pNew->m_id != CGameObjectArray::INVALID_INDEX && pGame != nullptr) {
        pGame->m_cObjectArray.Delete(pNew->m_id, CGameObjectArray::THREAD_ASYNCH, nullptr, -1);
    }
    delete pNew;
}

} // namespace

SHORT CGameSprite::ChangeAnimation()
{
    COmnGame* pGame = ReplaceGame();
    // 1. A creature outside the party leaves at its next update, whatever follows.
    if (pGame == nullptr || pGame->GetCharacterPortraitNum(m_id) == -1) {
        if (REPLACE_TRANSITION_TRACE && g_bLoggingOn) {
            g_logLine.Format("AREA-TRANSITION: CGameSprite::ChangeAnimation calling SetRemoveFromArea(TRUE) id = %i\n",
                static_cast<int>(m_id));
            LogWrite(&g_logFile, &g_logLine);
            LogFlush(&g_logFile);
        }
        SetRemoveFromArea(TRUE);
    }
    const CPoint pos = m_pos;
    const CResRef name(m_curAction.GetString1());
    if (g_pTessel == nullptr || g_pTessel->cDimm.GetKeyTable()->FindKey(name, REPLACE_RES_CRE, TRUE) == nullptr) {
        return ACTION_FAILED;
    }
    // The new creature goes into this one's area: without one it would be left nowhere.
    CGameArea* pArea = m_pArea;
    if (pArea == nullptr || pGame == nullptr) {
        return ACTION_FAILED;
    }

    CGameSprite* pNew = nullptr;
    {
        CResHelper<CResCreature, REPLACE_RES_CRE> res;
        res.SetResRef(name, TRUE, TRUE);
        const BYTE* pData = static_cast<const BYTE*>(res.GetData());
        if (pData == nullptr) {
            return ACTION_INTERRUPTABLE;
        }
        pNew = new CGameSprite(pData, static_cast<LONG>(res.GetDataSize()), 0, m_nExpiryTime, m_nMoveRestrictDistance,
            m_nMoveRestrictDistanceToObject, m_dwSchedule, m_posStart.x, m_posStart.y, static_cast<WORD>(m_nDirection));
        res.ReleaseData();
    }
    if (!pNew->IsValid()) {
        DiscardNew(pGame, pNew);
        return ACTION_INTERRUPTABLE;
    }
    const LONG idNew = pNew->m_id;
    CGameObject* pHeld = nullptr;
    if (pGame->m_cObjectArray.GetDenyWhileBusy(idNew, CGameObjectArray::THREAD_ASYNCH, &pHeld)
        != CGameObjectArray::SUCCESS) {
        // Made but not held: deleted again rather than left in the table in no area.
        DiscardNew(pGame, pNew);
        return ACTION_INTERRUPTABLE;
    }
    pNew->SetResRef(name);
    CAnimationBase* pAnimation = pNew->GetAnimation();
    const BOOL bDead = (pNew->m_baseStats.m_generalState & STATE_DEAD) != 0;
    const BYTE listType = bDead && pAnimation->CanLieDown() ? LIST_BACK : pAnimation->GetListType();
    pNew->AddToArea(pArea, pos, 0, listType);

    // The area's name table finds it by its script name.
    CVariable record;
    const CString sName = pNew->GetScriptName();
    memcpy(record.m_name, static_cast<LPCTSTR>(sName), strnlen(static_cast<LPCTSTR>(sName), sizeof(record.m_name)));
    record.m_nValue = idNew;
    pArea->m_namedObjects.AddKey(record);

    pNew->m_baseStats.m_hitPoints = m_baseStats.m_hitPoints;
    // The timed effects go over as copies, not applied again here.
    for (POSITION p = m_timedEffects.GetHeadPosition(); p != nullptr;) {
        auto* pEffect = static_cast<CGameEffect*>(m_timedEffects.GetNext(p));
        CGameEffect* pCopy = pEffect != nullptr ? pEffect->Copy() : nullptr;
        if (pCopy != nullptr) {
            pNew->m_timedEffects.AddTail(pCopy);
        }
    }
    pGame->m_cObjectArray.ReleaseDeny(idNew, CGameObjectArray::THREAD_ASYNCH, INFINITE);

    if (m_curAction.m_actionID == REPLACE_ACTION_WITH_VISUALS) {
        for (const LONG nVisual : REPLACE_VISUALS) {
            ITEM_EFFECT item;
            CGameEffect::ClearItemEffect(&item, REPLACE_EFFECT_SPELL_HIT);
            item.param2 = nVisual;
            item.timing = 1;
            CGameEffect* pEffect = CGameEffect::CreateEffect(&item, pos, m_id, CPoint(-1, -1), -1);
            if (pEffect != nullptr) {
                ReplaceSend(new CMessageAddEffect(m_id, idNew, pEffect, 0));
            }
        }
    }
    return ACTION_DONE;
}

SHORT CGameSprite::CopyTargetAppearance(CGameSprite* pTarget)
{
    if (pTarget == nullptr) {
        return ACTION_FAILED;
    }
    UnequipAll(TRUE);
    // 285 takes the shape of the target's record, 270 the one it shows now (a polymorphed target
    // shows another).
    WORD nAnimationId = static_cast<WORD>(pTarget->m_baseStats.m_animationType);
    if (m_curAction.m_actionID != REPLACE_ACTION_RECORD_LOOKS && pTarget->GetAnimation() != nullptr) {
        nAnimationId = pTarget->GetAnimation()->m_animationID;
    }
    m_baseStats.m_animationType = nAnimationId;
    CAnimationBase* pNew
        = CAnimationBase::Create(nAnimationId, pTarget->m_baseStats.m_colors, static_cast<WORD>(pTarget->m_nDirection));
    if (pNew != nullptr) {
        // The search-map marks come out with the old size and go back with the new one.
        const BOOL bSearchMap = m_pArea != nullptr && GetAnimation() != nullptr;
        if (bSearchMap) {
            RemoveFromSearchMap();
        }
        m_animation.SetAnimation(pNew);
        if (bSearchMap) {
            AddToSearchMap();
        }
    }
    m_sName = pTarget->GetName();
    m_baseStats.m_name = pTarget->m_baseStats.m_name;
    m_baseStats.m_apparentName = pTarget->m_baseStats.m_name;
    EquipAll(TRUE);
    // The other machines show the new animation in this creature's own record colours.
    ReplaceSend(new CMessageChangeAnimation(nAnimationId, m_id, m_id));
    ReplaceSend(new CMessageSetColors(m_baseStats.m_colors, 1, m_id, m_id));
    return ACTION_DONE;
}
