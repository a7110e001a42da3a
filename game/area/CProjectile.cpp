// CProjectile: the carried area record of a projectile, and the projectiles of spell releases
// (TEMPORARY (the effects-and-projectiles issue); see the header).
#include "CProjectile.h"

#include "CAnimationBase.h"
#include "CGameArea.h"
#include "CGameEffect.h"
#include "CGameObjectArray.h"
#include "CGameSprite.h"
#include "CMessageAddEffect.h"
#include "CMessageHandler.h"
#include "COmnGame.h"
#include "CStandInLog.h"
#include "CTavrelTessel.h"

namespace {

// The zero record the projectiles of spell releases are built on.
const BYTE s_aNoRecord[AREA_FILE_PROJECTILE_SIZE] = {};

} // namespace

CProjectile::CProjectile(CGameArea* pArea, const BYTE* pRecord, const BYTE* pEffectData, DWORD nEffectData)
    : CGameCarriedObject(TYPE_PROJECTILE, pRecord, AREA_FILE_PROJECTILE_SIZE, nullptr, 0, nullptr, 0)
    , m_bStoredInArea(TRUE)
{
    if (pEffectData != nullptr && nEffectData != 0) {
        m_effectData.assign(pEffectData, pEffectData + nEffectData);
    }
    Place(pArea, CPoint(0, 0), CGameObject::LIST_FRONT);
}

CProjectile::CProjectile()
    : CGameCarriedObject(TYPE_PROJECTILE, s_aNoRecord, AREA_FILE_PROJECTILE_SIZE, nullptr, 0, nullptr, 0)
    , m_bStoredInArea(FALSE)
    , m_targetType(CAIObjectType::ANYONE)
{
}

CProjectile::~CProjectile()
{
    while (!m_lEffects.IsEmpty()) {
        delete static_cast<CGameEffect*>(m_lEffects.RemoveHead());
    }
    // A projectile of a spell release never joins an area: its entry in the object table goes
    // with it.
    COmnGame* pGame = g_pTavrelTessel != nullptr ? g_pTavrelTessel->GetObjectGame() : nullptr;
    if (m_bUnregisterOnDelete && m_bRegistered && pGame != nullptr) {
        CGameObject* pObject = nullptr;
        pGame->m_cObjectArray.Delete(
            m_id, CGameObjectArray::THREAD_ASYNCH, &pObject, static_cast<INT>(INFINITE));
    }
}

CProjectile* CProjectile::CreateFromAreaRecord(
    CGameArea* pArea, const BYTE* pRecord, const BYTE* pEffectData, DWORD nEffectData, DWORD /*nElapsed*/)
{
    return new CProjectile(pArea, pRecord, pEffectData, nEffectData);
}

CProjectile* CProjectile::CreateProjectile(WORD nType, CGameObject* /*pCaster*/)
{
    auto* pProjectile = new CProjectile();
    pProjectile->m_bUnregisterOnDelete = TRUE;
    pProjectile->m_projectileType = nType;
    return pProjectile;
}

LONG CProjectile::GetTargetHeight(CGameObject* pObject)
{
    if (pObject == nullptr || pObject->GetObjectType() != CGameObject::TYPE_SPRITE) {
        return OBJECT_HEIGHT;
    }
    CAnimationBase* pAnimation = static_cast<CGameSprite*>(pObject)->GetAnimation();
    return pAnimation != nullptr ? pAnimation->GetCreatureHeight() : OBJECT_HEIGHT;
}

void CProjectile::AddEffect(CGameEffect* pEffect)
{
    if (pEffect != nullptr) {
        m_lEffects.AddTail(pEffect);
    }
}

void CProjectile::Fire(
    CGameArea* /*pArea*/, LONG callerId, LONG targetId, LONG x, LONG y, LONG height, LONG /*nArg*/)
{
    CStandInLog::Add("CProjectile::Fire %d %ld %ld %ld %ld %ld %d", static_cast<int>(m_projectileType),
        static_cast<long>(callerId), static_cast<long>(targetId), static_cast<long>(x), static_cast<long>(y),
        static_cast<long>(height), static_cast<int>(m_lEffects.GetCount()));
    // The queue skips a message whose target is gone (the message deletes its effect).
    const BOOL bTarget = targetId != CGameObjectArray::INVALID_INDEX && g_pTavrelTessel != nullptr;
    while (!m_lEffects.IsEmpty()) {
        auto* pEffect = static_cast<CGameEffect*>(m_lEffects.RemoveHead());
        if (bTarget) {
            g_pTavrelTessel->m_cMessageHandler.AddMessage(
                new CMessageAddEffect(callerId, targetId, pEffect, 0), FALSE);
        } else {
            delete pEffect;
        }
    }
    delete this;
}
