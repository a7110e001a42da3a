// CGameAIBase: releases of one item ability at an object or a point (see the header's "item
// abilities" block). The item counterpart of the immediate spell releases, without caster level,
// range test, feedback, casting graphics or triggers. Game-loop thread, inside the caster's pass;
// other objects change only through messages and the area and party helpers.
#include "CGameAIBase.h"

#include "CGameArea.h"
#include "CGameEffect.h"
#include "CGameObjectArray.h"
#include "CItem.h"
#include "CMessageAddEffect.h"
#include "CMessageFireProjectile.h"
#include "CMessageHandler.h"
#include "COmnGame.h"
#include "CProjectile.h"
#include "CTavrelTessel.h"
#include "TsAssert.h"

namespace {

// The effect flag values of the routing (as in the spell releases): 2 for effects on the caster
// itself, 4 for the group deliveries.
constexpr DWORD ITEM_FLAG_SELF = 2;
constexpr DWORD ITEM_FLAG_GROUP = 4;
// An ability of this range flies the plain projectile (type 1) whatever its own type is.
constexpr WORD ITEM_RANGE_SELF = 0xFFFF;
constexpr WORD ITEM_PROJECTILE_PLAIN = 1;

void ItemQueue(CMessage* pMessage)
{
    if (g_pTavrelTessel != nullptr) {
        g_pTavrelTessel->m_cMessageHandler.AddMessage(pMessage, FALSE);
    } else {
        delete pMessage;
    }
}

void ItemToArea(CGameAIBase* pCaster, CGameEffect* pEffect, BOOL bSkipParty, BOOL bCheckSpecific, BYTE specific,
    CGameObject* pExclude)
{
    if (pCaster->GetArea() != nullptr) {
        pCaster->GetArea()->ApplyEffectToObjects(pEffect, bSkipParty, bCheckSpecific, specific, pExclude);
    }
    delete pEffect;
}

// Routes one effect by its target type; pTarget is NULL for a release at a point.
void ItemRouteEffect(CGameAIBase* pCaster, CGameAIBase* pTarget, CProjectile* pProjectile, CGameEffect* pEffect)
{
    switch (pEffect->m_targetType) {
    case 1:
        // Never applied at once: the caster receives it as a message.
        pEffect->m_effectFlags |= ITEM_FLAG_SELF;
        ItemQueue(new CMessageAddEffect(pCaster->m_id, pCaster->m_id, pEffect, 0));
        break;
    case 2:
        if (pTarget != nullptr && pTarget == pCaster && !pProjectile->m_bArrivalFlag16
            && pCaster->GetAIType().OfType(pProjectile->GetTargetType(), FALSE, FALSE, FALSE)) {
            pEffect->m_effectFlags |= ITEM_FLAG_SELF;
        }
        pProjectile->AddEffect(pEffect);
        break;
    case 3:
        pEffect->m_effectFlags |= ITEM_FLAG_GROUP;
        pCaster->ApplyEffectToParty(pEffect);
        delete pEffect;
        break;
    case 4:
        pEffect->m_effectFlags |= ITEM_FLAG_GROUP;
        ItemToArea(pCaster, pEffect, FALSE, FALSE, 0, nullptr);
        break;
    case 5:
        pEffect->m_effectFlags |= ITEM_FLAG_GROUP;
        ItemToArea(pCaster, pEffect, TRUE, FALSE, 0, nullptr);
        break;
    case 6: {
        pEffect->m_effectFlags |= ITEM_FLAG_GROUP;
        COmnGame* pGame = g_pTavrelTessel != nullptr ? g_pTavrelTessel->GetObjectGame() : nullptr;
        if (pGame != nullptr && pGame->GetCharacterPortraitNum(pCaster->m_id) != -1) {
            pCaster->ApplyEffectToParty(pEffect);
            delete pEffect;
        } else {
            ItemToArea(pCaster, pEffect, FALSE, TRUE, pCaster->GetAIType().GetSpecifics(), nullptr);
        }
        break;
    }
    case 7:
        pEffect->m_effectFlags |= ITEM_FLAG_GROUP;
        if (pTarget != nullptr) {
            ItemToArea(pCaster, pEffect, FALSE, TRUE, pTarget->GetAIType().GetSpecifics(), nullptr);
        } else {
            // A point has no group to deliver to.
            delete pEffect;
        }
        break;
    case 8:
        pEffect->m_effectFlags |= ITEM_FLAG_GROUP;
        ItemToArea(pCaster, pEffect, FALSE, FALSE, 0, pCaster);
        break;
    case 9:
        pEffect->m_effectFlags |= ITEM_FLAG_SELF;
        pProjectile->AddEffect(pEffect);
        break;
    default:
        WarningFailed(__LINE__, __FILE__, "FALSE", "Not a valid target");
        delete pEffect;
        break;
    }
}

// Steps 3 to 6 of both releases: the projectile, the effects, the message and the launch.
void ItemRelease(CGameAIBase* pCaster, CItem* pItem, SHORT nAbility, CItemAbilityView ability,
    CGameAIBase* pTarget, LONG targetId, const CPoint& ptTarget)
{
    const WORD nType = ability.GetRange() == ITEM_RANGE_SELF ? ITEM_PROJECTILE_PLAIN : ability.GetProjectileType();
    CProjectile* pProjectile = CProjectile::CreateProjectile(nType, pCaster);
    const WORD nEffects = ability.GetEffectCount();
    const CPoint ptSource = pCaster->GetPos();
    for (WORD n = 0; n < nEffects; n++) {
        CGameEffect* pEffect = pItem->GetAbilityEffect(nAbility, n, pCaster);
        if (pEffect == nullptr) {
            // An effect the factory does not make is skipped.
            continue;
        }
        pEffect->m_sourceX = ptSource.x;
        pEffect->m_sourceY = ptSource.y;
        pEffect->m_sourceId = pCaster->m_id;
        pEffect->m_sourceTarget = targetId;
        pEffect->m_targetX = ptTarget.x;
        pEffect->m_targetY = ptTarget.y;
        ItemRouteEffect(pCaster, pTarget, pProjectile, pEffect);
    }
    ItemQueue(new CMessageFireProjectile(static_cast<WORD>(pProjectile->m_nProjectileType + 1), targetId, ptTarget,
        pProjectile->GetTargetHeight(pCaster), pCaster->m_id, pCaster->m_id));
    pProjectile->Fire(pCaster->GetArea(), pCaster->m_id, targetId, ptTarget.x, ptTarget.y,
        pProjectile->GetTargetHeight(pCaster), 0);
}

} // namespace

SHORT CGameAIBase::FireItem(CItem* pItem, SHORT nAbility, CGameAIBase* pTarget)
{
    if (pTarget == nullptr || pItem == nullptr) {
        return ACTION_ERROR;
    }
    if (!pItem->Demand()) {
        return ACTION_ERROR;
    }
    CItemAbilityView ability = pItem->GetAbility(nAbility);
    if (!ability) {
        pItem->Release();
        return ACTION_ERROR;
    }
    ItemRelease(this, pItem, nAbility, ability, pTarget, pTarget->m_id, pTarget->GetPos());
    pItem->Release();
    return ACTION_DONE;
}

SHORT CGameAIBase::FireItemPoint(CItem* pItem, SHORT nAbility, const CPoint& target)
{
    if (pItem == nullptr || !pItem->Demand()) {
        return ACTION_ERROR;
    }
    CItemAbilityView ability = pItem->GetAbility(nAbility);
    if (!ability) {
        pItem->Release();
        return ACTION_ERROR;
    }
    ItemRelease(this, pItem, nAbility, ability, nullptr, CGameObjectArray::INVALID_INDEX, target);
    pItem->Release();
    return ACTION_DONE;
}
