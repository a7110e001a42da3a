// CGameSprite: dropping one animation of the creature's attached visual effect.
#include "CGameSprite.h"

#include "CGameObjectArray.h"
#include "COmnGame.h"
#include "CTavrelTessel.h"
#include "CVisualEffect.h"

void CGameSprite::RemoveAttachedVidCell(const CResRef& name, BYTE nMatch)
{
    COmnGame* pGame = g_pTavrelTessel != nullptr ? g_pTavrelTessel->GetObjectGame() : nullptr;
    if (pGame == nullptr || m_nVisualEffectId == CGameObjectArray::INVALID_INDEX) {
        return;
    }
    const LONG id = m_nVisualEffectId;
    CGameObjectArray& table = pGame->GetObjectArray();
    CGameObject* pObject = nullptr;
    if (table.GetDenyWhileBusy(id, CGameObjectArray::THREAD_ASYNCH, &pObject) != CGameObjectArray::SUCCESS) {
        return;
    }
    // The id may have been given again to an object of another kind.
    if (CVisualEffect* pEffect = dynamic_cast<CVisualEffect*>(pObject)) {
        pEffect->RemoveVidCell(name, nMatch);
    }
    table.ReleaseDeny(id, CGameObjectArray::THREAD_ASYNCH, static_cast<INT>(INFINITE));
}
