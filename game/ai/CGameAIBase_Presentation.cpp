// CGameAIBase: the actions that present something to the players (see the header's
// "presentation" lines): a visual effect made at a scripted object. Each finishes in one pass, on
// the game-loop thread inside the acting object's pass. The effect is made on this machine; the
// other machines make theirs from a CMessageCreateVisualEffect, which is only sent.
#include "CGameAIBase.h"

#include "CGameArea.h"
#include "CGameObjectArray.h"
#include "CMessageCreateVisualEffect.h"
#include "COmnGame.h"
#include "CResRef.h"
#include "CTavrelTessel.h"
#include "CVisualEffect.h"
#include "SessionServices.h"

namespace {

COmnGame* PresentationGame()
{
    return g_pTavrelTessel != nullptr ? g_pTavrelTessel->GetObjectGame() : nullptr;
}

} // namespace

SHORT CGameAIBase::CreateVisualEffectObject(CGameObject* pTarget)
{
    COmnGame* pGame = PresentationGame();
    CGameArea* pVisible = pGame != nullptr ? pGame->GetVisibleArea() : nullptr;
    // The message names the caster's own area; the game's script object stands in none and
    // names the area the player sees.
    CGameArea* pOwn = GetObjectType() == TYPE_GLOBAL_AI ? pVisible : GetArea();
    if (pTarget == nullptr || pVisible == nullptr || pOwn == nullptr) {
        return ACTION_ERROR;
    }
    const CPoint pt = pTarget->m_pos;
    CVisualEffect::CreateVisualEffect(m_curAction.m_string1, pVisible, pt, -1, CPoint(-1, -1), 0, FALSE, -1);
    SessionServices::SendGameMessage(new CMessageCreateVisualEffect(
        CResRef(m_curAction.m_string1), pOwn->m_resRef, pt, pt, PRESENTATION_EFFECT_HEIGHT, m_id, m_id));
    return ACTION_DONE;
}

BOOL CGameAIBase::ExecutePresentationAction(SHORT nActionId, SHORT& nResult)
{
    if (nActionId != 273) {
        return FALSE;
    }
    CGameObject* pTarget = GetTargetShareOfType(TYPE_AIBASE);
    nResult = CreateVisualEffectObject(pTarget);
    COmnGame* pGame = PresentationGame();
    if (pTarget != nullptr && pGame != nullptr) {
        pGame->m_cObjectArray.ReleaseShare(pTarget->m_id, CGameObjectArray::THREAD_ASYNCH, -1);
    }
    return TRUE;
}
