// COmnGame: the targeting actions. While the selection group's leader holds a readied ability that
// needs targets, each click on an object or on the ground is collected here until the ability has
// as many as it takes; then the leader gets the action that uses the ability on them (or, for a
// type-5 ability, the spell goes off at once).
//
// Game-loop thread (the input handlers of the world screen and the area). The leader is changed
// only under its exclusive access; a type-5 target is read under shared access.
#include "COmnGame.h"

#include <cstdint>

#include "CAIAction.h"
#include "CAIObjectType.h"
#include "CGameSprite.h"
#include "COmnGameObjectAccess.h"
#include "CSpell.h"

namespace {

// Action ids of the script language that the readied abilities turn into.
constexpr SHORT ACTION_SPELL_OBJECT = 31;
constexpr SHORT ACTION_ITEM_OBJECT = 34;
constexpr SHORT ACTION_SPELL_POINT = 95;
constexpr SHORT ACTION_ITEM_POINT = 97;
constexpr SHORT ACTION_SHARED_OBJECT = 113;
constexpr SHORT ACTION_SHARED_POINT = 114;
constexpr SHORT ACTION_SPELL_OBJECT_UNMEMORISED = 191;
constexpr SHORT ACTION_SPELL_POINT_UNMEMORISED = 192;
// Ability types of the readied ability.
constexpr SHORT ABILITY_ITEM = 2;
constexpr SHORT ABILITY_UNMEMORISED = 3;
constexpr SHORT ABILITY_SHARED = 4;
constexpr SHORT ABILITY_AT_ONCE = 5;
// The order value every player order gives.
constexpr SHORT PLAYER_ORDER_VALUE = 75;

void* IdValue(LONG id)
{
    return reinterpret_cast<void*>(static_cast<intptr_t>(id));
}
LONG ValueId(void* p)
{
    return static_cast<LONG>(reinterpret_cast<intptr_t>(p));
}

// Shared access to any scripted object (the target of a type-5 ability); null when it cannot be
// reached.
CGameAIBase* ShareTarget(CGameObjectArray& objects, LONG id)
{
    CGameObject* pObject = nullptr;
    BYTE rc;
    do {
        rc = objects.GetShare(id, CGameObjectArray::THREAD_ASYNCH, &pObject, INFINITE);
    } while (rc == CGameObjectArray::SHARED || rc == CGameObjectArray::DENIED);
    if (rc != CGameObjectArray::SUCCESS) {
        return nullptr;
    }
    CGameAIBase* pTarget = dynamic_cast<CGameAIBase*>(pObject);
    if (pTarget == nullptr) {
        objects.ReleaseShare(id, CGameObjectArray::THREAD_ASYNCH, INFINITE);
    }
    return pTarget;
}

// The object specifier of an object action: every byte 0 and the picked id as its instance.
CAIObjectType PickedObject(LONG id)
{
    CAIObjectType target;
    target.SetInstance(id);
    return target;
}

// Hands the action to the leader as every player order does: queue cleared, order value 75, last
// target -1, the action at the head, the new-action flag set.
void GiveOrder(CGameSprite& leader, const CAIAction& action)
{
    leader.ClearActions(FALSE);
    leader.m_nPlayerOrderTimer = PLAYER_ORDER_VALUE;
    leader.m_lTravelRegionId = CGameObjectArray::INVALID_INDEX;
    leader.InsertAction(action);
    leader.m_bInterruptPending = TRUE;
}

} // namespace

void COmnGame::ClearTargetLists()
{
    m_lstTargetIds.RemoveAll();
    while (!m_lstTargetPts.IsEmpty()) {
        delete static_cast<CPoint*>(m_lstTargetPts.RemoveHead());
    }
}

BOOL COmnGame::ActOnObject(LONG targetId)
{
    if (m_group.GetCount() == 0) {
        return FALSE;
    }
    if (targetId != CGameObjectArray::INVALID_INDEX) {
        m_lstTargetIds.AddTail(IdValue(targetId));
        if (--m_nTargetsRemaining > 0) {
            return FALSE;
        }
    } else if (m_lstTargetIds.IsEmpty()) {
        return TRUE;
    }
    // Picking ended early: the last pick fills the places still open.
    const LONG lastId = ValueId(m_lstTargetIds.GetTail());
    while (m_nTargetsRemaining > 0) {
        m_lstTargetIds.AddTail(IdValue(lastId));
        --m_nTargetsRemaining;
    }
    const LONG leaderId = m_group.GetGroupLeader();
    CGameSprite* pLeader = TakeSprite(m_cObjectArray, leaderId, TRUE);
    if (pLeader == nullptr) {
        return TRUE;
    }
    m_ptLastOrder = CPoint(-1, -1);
    m_iLastOrderTarget = -1;
    BOOL bAction = TRUE;
    CAIAction action;
    const CString sResRef = pLeader->m_readiedResRef.GetResRefStr();
    switch (pLeader->m_nReadiedAbilityType) {
    case ABILITY_ITEM:
        action = CAIAction(ACTION_ITEM_OBJECT, PickedObject(lastId), pLeader->m_nReadiedItemSlot,
            pLeader->m_nReadiedAbility, 0);
        break;
    case ABILITY_UNMEMORISED:
        pLeader->m_nReadiedCastValue = -1;
        action = CAIAction(ACTION_SPELL_OBJECT_UNMEMORISED, PickedObject(lastId), 0, 0, 0);
        action.SetString1(sResRef);
        break;
    case ABILITY_SHARED:
        action = CAIAction(ACTION_SHARED_OBJECT, PickedObject(lastId), 0, 0, 0);
        action.SetString1(sResRef);
        break;
    case ABILITY_AT_ONCE: {
        bAction = FALSE;
        if (lastId == leaderId) {
            // The leader picked itself: it is held already (a share would wait on our own deny).
            pLeader->FireSpell(
                pLeader->m_readiedResRef, pLeader, FALSE, STRREF_NOSTRREF, nullptr, TRUE, FALSE);
        } else if (CGameAIBase* pTarget = ShareTarget(m_cObjectArray, lastId)) {
            pLeader->FireSpell(
                pLeader->m_readiedResRef, pTarget, FALSE, STRREF_NOSTRREF, nullptr, TRUE, FALSE);
            m_cObjectArray.ReleaseShare(lastId, CGameObjectArray::THREAD_ASYNCH, INFINITE);
        }
        CSpell spell(pLeader->m_readiedResRef);
        pLeader->UseMemorizedSpell(&spell, FALSE);
        break;
    }
    default:
        action = CAIAction(ACTION_SPELL_OBJECT, PickedObject(lastId), 0, 0, 0);
        action.SetString1(sResRef);
        break;
    }
    const SHORT nType = pLeader->m_nReadiedAbilityType;
    if (nType != ABILITY_UNMEMORISED && nType != ABILITY_SHARED && nType != ABILITY_AT_ONCE) {
        // Items and spells read the whole pick list: it moves to the leader.
        pLeader->m_lExtraTargetIds.clear();
        while (!m_lstTargetIds.IsEmpty()) {
            pLeader->m_lExtraTargetIds.push_back(ValueId(m_lstTargetIds.RemoveHead()));
        }
    }
    if (bAction) {
        GiveOrder(*pLeader, action);
    }
    m_cObjectArray.ReleaseDeny(leaderId, CGameObjectArray::THREAD_ASYNCH, INFINITE);
    return TRUE;
}

BOOL COmnGame::ActOnPosition(const CPoint& pt)
{
    if (m_group.GetCount() == 0) {
        return FALSE;
    }
    if (pt != CPoint(-1, -1)) {
        m_lstTargetPts.AddTail(new CPoint(pt));
        if (--m_nTargetsRemaining > 0) {
            return FALSE;
        }
    } else if (m_lstTargetPts.IsEmpty()) {
        return TRUE;
    }
    const CPoint ptLast = *static_cast<CPoint*>(m_lstTargetPts.GetTail());
    while (m_nTargetsRemaining > 0) {
        m_lstTargetPts.AddTail(new CPoint(ptLast));
        --m_nTargetsRemaining;
    }
    const LONG leaderId = m_group.GetGroupLeader();
    CGameSprite* pLeader = TakeSprite(m_cObjectArray, leaderId, TRUE);
    if (pLeader == nullptr) {
        return TRUE;
    }
    m_ptLastOrder = CPoint(-1, -1);
    m_iLastOrderTarget = -1;
    BOOL bAction = TRUE;
    CAIAction action;
    const CString sResRef = pLeader->m_readiedResRef.GetResRefStr();
    switch (pLeader->m_nReadiedAbilityType) {
    case ABILITY_ITEM:
        action
            = CAIAction(ACTION_ITEM_POINT, ptLast, pLeader->m_nReadiedItemSlot, pLeader->m_nReadiedAbility);
        break;
    case ABILITY_UNMEMORISED:
        pLeader->m_nReadiedCastValue = -1;
        action = CAIAction(ACTION_SPELL_POINT_UNMEMORISED, ptLast, 0, 0);
        action.SetString1(sResRef);
        break;
    case ABILITY_SHARED:
        action = CAIAction(ACTION_SHARED_POINT, ptLast, 0, 0);
        action.SetString1(sResRef);
        break;
    case ABILITY_AT_ONCE: {
        bAction = FALSE;
        pLeader->FireSpellPoint(
            pLeader->m_readiedResRef, ptLast, FALSE, STRREF_NOSTRREF, nullptr, TRUE, FALSE);
        CSpell spell(pLeader->m_readiedResRef);
        pLeader->UseMemorizedSpell(&spell, FALSE);
        break;
    }
    default:
        action = CAIAction(ACTION_SPELL_POINT, ptLast, 0, 0);
        action.SetString1(sResRef);
        break;
    }
    const SHORT nType = pLeader->m_nReadiedAbilityType;
    if (nType != ABILITY_UNMEMORISED && nType != ABILITY_SHARED && nType != ABILITY_AT_ONCE) {
        pLeader->m_lExtraTargetPoints.clear();
        while (!m_lstTargetPts.IsEmpty()) {
            CPoint* pPoint = static_cast<CPoint*>(m_lstTargetPts.RemoveHead());
            pLeader->m_lExtraTargetPoints.push_back(*pPoint);
            delete pPoint;
        }
    }
    if (bAction) {
        GiveOrder(*pLeader, action);
    }
    m_cObjectArray.ReleaseDeny(leaderId, CGameObjectArray::THREAD_ASYNCH, INFINITE);
    return TRUE;
}
