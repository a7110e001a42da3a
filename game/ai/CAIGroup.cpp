// CAIGroup: membership and the orders other than moves (see the header).
#include "CAIGroup.h"

#include <cstdarg>
#include <cstdint>
#include <cstdio>
#include <mutex>

#include "CGameEffect.h"
#include "CMessageAddAction.h"
#include "CMessageSetTrigger.h"
#include "CGameObjectArray.h"
#include "CGameSprite.h"
#include "COmnGame.h"
#include "CTavrelTessel.h"

// One switch for two things: while it is null, Trace does nothing and GroupAction keeps no record
// of its orders.
void (*CAIGroup::s_pfnTrace)(const char* szLine) = nullptr;

namespace {

// The member list stores ids in its pointer slots and not addresses, so it owns nothing and its
// entries must never be dereferenced. Going through intptr_t keeps the sign, so -1 survives the
// round trip through GroupListId.
void* GroupListValue(LONG id)
{
    return reinterpret_cast<void*>(static_cast<intptr_t>(id));
}
LONG GroupListId(void* pValue)
{
    return static_cast<LONG>(reinterpret_cast<intptr_t>(pValue));
}

// The record belongs to the file and not to one group, so the orders of all groups share it; it is
// touched only under this lock.
std::mutex s_groupOrdersLock;
std::vector<CAIGroup::RecordedOrder> s_aGroupOrders;
// Orders kept at most; older ones go first, so that a long run cannot grow the record.
constexpr size_t GROUP_ORDER_LIMIT = 256;

} // namespace

COmnGame* CAIGroup::Game()
{
    return g_pTavrelTessel != nullptr ? g_pTavrelTessel->GetObjectGame() : nullptr;
}

// Holds the object for the asynchronous thread, shared for reading or denied to others for
// changes. A non-null result must be given back through Release with the same bDeny; a null result
// holds nothing.
CGameSprite* CAIGroup::Take(LONG id, BOOL bDeny)
{
    COmnGame* pGame = Game();
    if (pGame == nullptr || id == CGameObjectArray::INVALID_INDEX) {
        return nullptr;
    }
    CGameObjectArray& objects = pGame->GetObjectArray();
    CGameObject* pObject = nullptr;
    BYTE result;
    // SHARED and DENIED mean that another holder is in the way, so the request is repeated until
    // that holder lets go. Every other result ends the loop.
    do {
        result = bDeny ? objects.GetDeny(id, CGameObjectArray::THREAD_ASYNCH, &pObject, INFINITE)
                       : objects.GetShare(id, CGameObjectArray::THREAD_ASYNCH, &pObject, INFINITE);
    } while (result == CGameObjectArray::SHARED || result == CGameObjectArray::DENIED);
    if (result != CGameObjectArray::SUCCESS) {
        return nullptr;
    }
    // The type is checked because the cast below does not check it. The hold is released here,
    // since callers do not release after null.
    if (pObject == nullptr || pObject->GetObjectType() != CGameObject::TYPE_SPRITE) {
        Release(id, bDeny);
        return nullptr;
    }
    return static_cast<CGameSprite*>(pObject);
}

void CAIGroup::Release(LONG id, BOOL bDeny)
{
    COmnGame* pGame = Game();
    if (pGame == nullptr) {
        return;
    }
    if (bDeny) {
        pGame->GetObjectArray().ReleaseDeny(id, CGameObjectArray::THREAD_ASYNCH, INFINITE);
    } else {
        pGame->GetObjectArray().ReleaseShare(id, CGameObjectArray::THREAD_ASYNCH, INFINITE);
    }
}

// A line is cut at 255 characters plus the terminator. The callers' arguments are evaluated even
// when tracing is off.
void CAIGroup::Trace(const char* szFormat, ...) const
{
    if (s_pfnTrace == nullptr) {
        return;
    }
    char szLine[256];
    va_list args;
    va_start(args, szFormat);
    vsnprintf(szLine, sizeof(szLine), szFormat, args);
    va_end(args);
    s_pfnTrace(szLine);
}

CAIGroup::CAIGroup()
    : m_bChanged(FALSE)
    , m_lMembers(10)
{
}

// Only the ids are dropped; the sprites and the positions they keep are not touched.
CAIGroup::~CAIGroup()
{
    m_lMembers.RemoveAll();
}

// ---- membership ----

POSITION CAIGroup::Add(LONG id)
{
    m_bChanged = TRUE;
    COmnGame* pGame = Game();
    const SHORT nPortrait = pGame != nullptr ? pGame->GetCharacterPortraitNum(id) : -1;
    // Creatures without a portrait go to the tail in order of arrival, which keeps them behind the
    // portrait holders.
    if (nPortrait == -1) {
        return m_lMembers.AddTail(GroupListValue(id));
    }
    POSITION pos = m_lMembers.GetHeadPosition();
    while (pos != nullptr) {
        // GetNext moves pos on before the comparison, so the entry just read is kept for
        // InsertBefore.
        const POSITION posThis = pos;
        const SHORT nOther = pGame->GetCharacterPortraitNum(GroupListId(m_lMembers.GetNext(pos)));
        // Keeps portraits ascending at the front. With portraits 0 and 2 and one creature without,
        // adding portrait 1 passes 0, stops at 2 and yields 0, 1, 2, then the creature.
        if (nOther == -1 || nOther > nPortrait) {
            return m_lMembers.InsertBefore(posThis, GroupListValue(id));
        }
    }
    return m_lMembers.AddTail(GroupListValue(id));
}

// A sprite that already keeps a position is removed first, so that it is not listed twice. Add by
// itself leaves the sprite's position alone.
void CAIGroup::AddSprite(CGameSprite& sprite)
{
    if (sprite.m_groupPosition != nullptr) {
        Remove(sprite);
    }
    sprite.m_groupPosition = Add(sprite.m_id);
}

void CAIGroup::Remove(CGameSprite& sprite)
{
    m_bChanged = TRUE;
    // The kept position is used only when it still names the creature's entry: a creature whose
    // entry went another way (RemoveId, RemoveAll) keeps the position of a node that is gone, which
    // must never be followed; and an entry made by Add alone has no kept position. Either way the
    // entry is found by the id.
    POSITION posFound = nullptr;
    if (sprite.m_groupPosition != nullptr) {
        POSITION pos = m_lMembers.GetHeadPosition();
        while (pos != nullptr && posFound == nullptr) {
            // The kept position is only compared with the positions of live nodes; GetAt runs on
            // the node being walked, never on the kept value itself.
            if (pos == sprite.m_groupPosition && GroupListId(m_lMembers.GetAt(pos)) == sprite.m_id) {
                posFound = pos;
            }
            m_lMembers.GetNext(pos);
        }
    }
    if (posFound == nullptr) {
        posFound = m_lMembers.Find(GroupListValue(sprite.m_id));
    }
    if (posFound != nullptr) {
        m_lMembers.RemoveAt(posFound);
    }
    // Cleared even when no entry was found, so a stale position does not outlive this call.
    sprite.m_groupPosition = nullptr;
}

// Needs only the id, so it also works for a creature that cannot be taken any more. The price is
// that the sprite's kept position stays as it was, which Remove allows for.
BOOL CAIGroup::RemoveId(LONG id)
{
    const POSITION pos = m_lMembers.Find(GroupListValue(id));
    if (pos == nullptr) {
        return FALSE;
    }
    m_bChanged = TRUE;
    m_lMembers.RemoveAt(pos);
    return TRUE;
}

void CAIGroup::RemoveAll()
{
    m_lMembers.RemoveAll();
    m_bChanged = TRUE;
}

// Lets Add do the ordering in a temporary group, then rebuilds this list from it. Portraits may
// have changed since the members joined, and Add places only the newcomer.
void CAIGroup::SortMembers()
{
    Trace("CAIGroup::SortMembers");
    CAIGroup sorted;
    for (LONG id : GetMembers()) {
        sorted.Add(id);
    }
    m_bChanged = TRUE;
    m_lMembers.RemoveAll();
    // Every old node is gone at this point, so each sprite gets the position of its new node. A
    // member that cannot be taken drops out of the group.
    for (LONG id : sorted.GetMembers()) {
        CGameSprite* pSprite = Take(id, TRUE);
        if (pSprite == nullptr) {
            continue;
        }
        pSprite->m_groupPosition = m_lMembers.AddTail(GroupListValue(id));
        Release(id, TRUE);
    }
}

BOOL CAIGroup::InList(LONG id) const
{
    return m_lMembers.Find(GroupListValue(id)) != nullptr;
}

// Only the head is tested. Add puts portrait holders in front, so the head stands for the group; a
// familiar at the head also counts.
BOOL CAIGroup::IsPartyGroup()
{
    if (m_lMembers.IsEmpty()) {
        return FALSE;
    }
    COmnGame* pGame = Game();
    if (pGame == nullptr) {
        return FALSE;
    }
    const LONG id = GetGroupLeader();
    return pGame->GetCharacterPortraitNum(id) != -1
        || pGame->m_lstFamiliars.Find(GroupListValue(id)) != nullptr;
}

LONG CAIGroup::GetGroupLeader() const
{
    return m_lMembers.IsEmpty() ? CGameObjectArray::INVALID_INDEX : GroupListId(m_lMembers.GetHead());
}

// The caller owns the array and frees it with delete[]. Its length is the member count, which is
// not returned; an empty group gives an array with no elements, not null.
LONG* CAIGroup::GetGroupList() const
{
    LONG* pList = new LONG[static_cast<size_t>(m_lMembers.GetCount())];
    INT n = 0;
    POSITION pos = m_lMembers.GetHeadPosition();
    while (pos != nullptr) {
        pList[n++] = GroupListId(m_lMembers.GetNext(pos));
    }
    return pList;
}

// A snapshot of the ids, so a loop over it is not disturbed when the list changes meanwhile.
std::vector<LONG> CAIGroup::GetMembers() const
{
    std::vector<LONG> aIds;
    aIds.reserve(static_cast<size_t>(m_lMembers.GetCount()));
    POSITION pos = m_lMembers.GetHeadPosition();
    while (pos != nullptr) {
        aIds.push_back(GroupListId(m_lMembers.GetNext(pos)));
    }
    return aIds;
}

// ---- orders ----

void CAIGroup::GroupAction(CAIAction action, BOOL bClearActions, const CAIAction* pFirstMemberAction)
{
    Trace("CAIGroup::GroupAction %d %s %ld %ld %ld %ld %d", static_cast<int>(action.m_actionID),
        static_cast<const char*>(action.m_string1), static_cast<long>(action.m_specificID),
        static_cast<long>(action.m_specificID2), static_cast<long>(action.m_dest.x),
        static_cast<long>(action.m_dest.y), bClearActions ? 1 : 0);
    if (s_pfnTrace != nullptr) {
        // Both actions are copied into the record, so pFirstMemberAction need not outlive the
        // call.
        RecordedOrder order { action, bClearActions, pFirstMemberAction != nullptr,
            pFirstMemberAction != nullptr ? *pFirstMemberAction : CAIAction() };
        std::lock_guard<std::mutex> lock(s_groupOrdersLock);
        // The oldest entry goes before the new one is added, so the record never exceeds 256.
        if (s_aGroupOrders.size() >= GROUP_ORDER_LIMIT) {
            s_aGroupOrders.erase(s_aGroupOrders.begin());
        }
        s_aGroupOrders.push_back(order);
    }
    BOOL bFirst = TRUE;
    for (LONG id : GetMembers()) {
        CGameSprite* pMember = Take(id, TRUE);
        if (pMember == nullptr) {
            continue; // not reached: the next member counts as the first
        }
        if (bClearActions) {
            pMember->ClearActions(FALSE);
            pMember->m_bInterruptPending = TRUE;
        }
        pMember->m_nPlayerOrderTimer = PLAYER_ORDER_TICKS;
        pMember->m_lTravelRegionId = CGameObjectArray::INVALID_INDEX;
        // The first member that could be taken gets the special action, if there is one; the rest
        // get the common one.
        const CAIAction& chosen = bFirst && pFirstMemberAction != nullptr ? *pFirstMemberAction : action;
        // Only a move to a point is checked. A refused member has still had its queue cleared, if
        // that was asked, and still counts as the first.
        if (chosen.m_actionID != CAIAction::MOVETOPOINT || MayMove(*pMember)) {
            // The action travels as a message, whereas the move orders change the queue directly.
            // Send takes over the message.
            Send(new CMessageAddAction(chosen, id, id));
        }
        // One voice answers for the group. The test looks at the common action, so the kind order
        // of GroupAttack stays silent.
        if (bFirst && bClearActions && action.m_actionID != ACTION_ATTACK_KIND) {
            pMember->PlaySoundSet(SOUND_ACKNOWLEDGE, TRUE, 0, 0);
        }
        bFirst = FALSE;
        Release(id, TRUE);
    }
}

std::vector<CAIGroup::RecordedOrder> CAIGroup::GetRecordedOrders()
{
    std::lock_guard<std::mutex> lock(s_groupOrdersLock);
    return s_aGroupOrders;
}

void CAIGroup::ClearRecordedOrders()
{
    std::lock_guard<std::mutex> lock(s_groupOrdersLock);
    s_aGroupOrders.clear();
}

void CAIGroup::ClearActions()
{
    Trace("CAIGroup::ClearActions");
    for (LONG id : GetMembers()) {
        if (id == CGameObjectArray::INVALID_INDEX) {
            continue;
        }
        CGameSprite* pSprite = Take(id, TRUE);
        if (pSprite == nullptr) {
            continue;
        }
        // The halt, applied at once.
        pSprite->ClearPath();
        pSprite->DropSearchRequest();
        pSprite->ClearActions(FALSE);
        pSprite->m_curAction = CAIAction();
        pSprite->SetSequence(CGameSprite::SEQ_READY);
        pSprite->m_ptTarget.SetPoint(CPoint(-1, -1));
        Release(id, TRUE);
    }
}

// A lone attacker gets the plain attack. Two or more members get two orders: the first clears
// their queues and names the kind of the target, the second names the target itself and must not
// clear, or it would wipe out the first.
void CAIGroup::GroupAttack(LONG targetId)
{
    Trace("CAIGroup::GroupAttack %ld", static_cast<long>(targetId));
    CAIObjectType target;
    target.SetInstance(targetId);
    if (m_lMembers.GetCount() < 2) {
        GroupAction(CAIAction(ACTION_ATTACK, target, 0, 0, 0), TRUE, nullptr);
        return;
    }
    // Every member first attacks the clicked creature, then any creature of its kind.
    COmnGame* pGame = Game();
    if (pGame == nullptr) {
        return;
    }
    CGameObjectArray& objects = pGame->GetObjectArray();
    CGameObject* pTarget = nullptr;
    BYTE result;
    // Take is not used here because it accepts sprites only, and a target may be another kind of
    // object.
    do {
        result = objects.GetShare(targetId, CGameObjectArray::THREAD_ASYNCH, &pTarget, INFINITE);
    } while (result == CGameObjectArray::SHARED || result == CGameObjectArray::DENIED);
    if (result != CGameObjectArray::SUCCESS) {
        return;
    }
    // The type is copied while the object is held, since pTarget must not be used after the
    // release.
    CAIObjectType kind = pTarget != nullptr ? pTarget->GetAIType() : CAIObjectType();
    objects.ReleaseShare(targetId, CGameObjectArray::THREAD_ASYNCH, INFINITE);
    // Instance and name would tie the type to the one creature; without them it describes its
    // kind.
    kind.SetInstance(-1);
    kind.SetName(CString());
    GroupAction(CAIAction(ACTION_ATTACK_KIND, kind, 0, 0, 0), TRUE, nullptr);
    const CAIAction attack(ACTION_ATTACK, target, 0, 0, 0);
    GroupAction(attack, FALSE, &attack);
}

void CAIGroup::AddTriggerToAll(const CAITrigger& trigger)
{
    Trace("CAIGroup::AddTriggerToAll");
    for (LONG id : GetMembers()) {
        // The hold only makes sure that the member exists. Nothing in it is changed here, so a
        // shared hold is enough.
        if (Take(id, FALSE) == nullptr) {
            continue;
        }
        Send(new CMessageSetTrigger(trigger, id, id));
        Release(id, FALSE);
    }
}

// Takes ownership of pEffect: each member reached gets its own copy and the original is deleted at
// the end, so the caller must not use it afterwards.
void CAIGroup::AddEffectToAll(CGameEffect* pEffect)
{
    if (pEffect == nullptr) {
        return;
    }
    for (LONG id : GetMembers()) {
        CGameSprite* pSprite = Take(id, TRUE);
        if (pSprite == nullptr) {
            continue;
        }
        if (CGameEffect* pCopy = pEffect->Copy()) {
            pSprite->AddEffect(pCopy, 1, FALSE, TRUE);
        }
        Release(id, TRUE);
    }
    delete pEffect;
}

// GroupAction and the move orders reset this field on the members they order, so the region has to
// be set after the order it belongs to.
void CAIGroup::SetTravelRegion(LONG regionId)
{
    for (LONG id : GetMembers()) {
        CGameSprite* pSprite = Take(id, TRUE);
        if (pSprite == nullptr) {
            continue;
        }
        pSprite->m_lTravelRegionId = regionId;
        Release(id, TRUE);
    }
}
