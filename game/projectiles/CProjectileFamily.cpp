// The built-in projectile family: the update guard, the strike of one object and
// CProjectileFireball.
#include "CProjectileFamily.h"
#include "COmnGame.h"

#include "CDerivedStats.h"
#include "CGameEffect.h"
#include "CGameObjectArray.h"
#include "CGameSprite.h"
#include "CMessageAddEffect.h"
#include "CMessageHandler.h"
#include "CScreenWorld.h"
#include "CTavrelTessel.h"
#include "ProjectileAccess.h"

// Without a running game there is no stopped time, so the answer is FALSE and the update goes
// ahead.
BOOL ProjectileFamily::IsUpdateHeld(LONG id)
{
    COmnGame* pGame = g_pTavrelTessel != nullptr ? g_pTavrelTessel->GetObjectGame() : nullptr;
    return pGame != nullptr && pGame->IsTimeStoppedFor(id);
}

// Queues a copy of each carried effect for one object. The caller sets *pbFirstObject to TRUE
// before its loop and passes the same flag for each object, which keeps effects aimed at the
// source from being sent once per object.
void ProjectileFamily::StrikeObject(CProjectile& projectile, LONG id, BOOL* pbFirstObject, EFirstObjectRule eRule,
    BOOL bSkipImmune, DWORD dwStruckEffectFlags)
{
    CGameObject* pObject = nullptr;
    if (ProjectileAccess::ShareRetry(id, &pObject) != CGameObjectArray::SUCCESS) {
        return;
    }
    const BOOL bScripted = (pObject->GetObjectType() & 0x1) != 0;
    BOOL bStruck = bScripted;
    // The immunity list belongs to the sprite, so it is read before the share is released. Find
    // returns -1 when the projectile type is not listed, and then the sprite is struck.
    if (bScripted && bSkipImmune && pObject->GetObjectType() == CGameObject::TYPE_SPRITE) {
        CDerivedStats* pStats = static_cast<CGameSprite*>(pObject)->GetActiveStats();
        if (pStats->m_projectileImmunities.Find(static_cast<uintptr_t>(projectile.m_nProjectileType)) != -1) {
            bStruck = FALSE;
        }
    }
    ProjectileAccess::Unshare(id);
    if (bStruck) {
        CMessageHandler& handler = g_pTavrelTessel->m_cMessageHandler;
        for (POSITION pos = projectile.m_effectList.GetHeadPosition(); pos != nullptr;) {
            auto* pEffect = static_cast<CGameEffect*>(projectile.m_effectList.GetNext(pos));
            CGameEffect* pCopy = pEffect->Copy();
            if (pCopy == nullptr) {
                continue;
            }
            if (pCopy->m_targetType == CProjectile::TARGET_TYPE_SOURCE) {
                // With three objects struck in one loop, the source gets its effect with the first
                // and the copies for the other two are deleted here, since no message takes them.
                if (*pbFirstObject) {
                    handler.AddMessage(
                        new CMessageAddEffect(projectile.m_sourceId, projectile.m_sourceId, pCopy, 0), FALSE);
                } else {
                    delete pCopy;
                }
            } else {
                pCopy->m_effectFlags |= dwStruckEffectFlags;
                handler.AddMessage(new CMessageAddEffect(projectile.m_sourceId, id, pCopy, 0), FALSE);
            }
        }
    }
    // Under FIRST_CLEARED_BY_ANY an object without type bit 0x1 also uses up the first place;
    // under the other rule it does not. An id that cannot be shared has already returned and
    // leaves the flag alone.
    if (eRule == FIRST_CLEARED_BY_ANY || bScripted) {
        *pbFirstObject = FALSE;
    }
}

// ---- CProjectileFireball ------------------------------------------------------------------------

CProjectileFireball::CProjectileFireball()
    : CProjectileBAM(CResRef(SPRITE))
{
    m_pAnimation->SetSequence(0);
    SetColorRange(0, COLOUR);
    m_bVisible = FALSE;
    m_nDirections = 5;
    m_attachedObjectId = CGameObjectArray::INVALID_INDEX;
    m_travelEffect.Empty();
    m_travelEffectId = CGameObjectArray::INVALID_INDEX;
    m_bTimeLimited = 1;
}

CProjectileFireball::~CProjectileFireball() = default;
