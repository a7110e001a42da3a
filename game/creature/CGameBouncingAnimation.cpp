// CGameBouncingAnimation: destruction (TEMPORARY (a later issue: bouncing and moving animation
// objects); see the header).
#include "CGameBouncingAnimation.h"

#include "CAnimationBase.h"
#include "CGameObjectArray.h"
#include "COmnGame.h"
#include "CTavrelTessel.h"

CGameBouncingAnimation::~CGameBouncingAnimation()
{
    delete m_pAnimation;
    m_pAnimation = nullptr;
}

CGameBouncingAnimation::CGameBouncingAnimation(WORD /*animationId*/, BYTE* /*colorRanges*/,
    const CString& /*sound*/, CGameArea* pArea, const CPoint& pos, const CPoint& /*velocity*/, LONG posZ,
    LONG /*fallSpeed*/, BYTE /*lieTicks*/, BYTE /*fadeBelow*/)
{
    COmnGame* pGame = g_pTavrelTessel != nullptr ? g_pTavrelTessel->GetObjectGame() : nullptr;
    if (pGame == nullptr
        || pGame->m_cObjectArray.Add(&m_id, this, static_cast<INT>(INFINITE)) != CGameObjectArray::SUCCESS) {
        delete this;
        return;
    }
    AddToArea(pArea, pos, posZ, LIST_FRONT);
}

void CGameBouncingAnimation::AIUpdate()
{
    RemoveFromArea();
    CGameObject* pObject = nullptr;
    if (g_pTavrelTessel->GetObjectGame()->m_cObjectArray.Delete(
            m_id, CGameObjectArray::THREAD_ASYNCH, &pObject, static_cast<INT>(INFINITE))
        == CGameObjectArray::SUCCESS) {
        delete this;
    }
}
