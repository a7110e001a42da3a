// CAIGroup (see the header).
#include "CAIGroup.h"

#include <mutex>

#include "CGameObjectArray.h"
#include "CGameSprite.h"
#include "COmnGame.h"
#include "CTavrelTessel.h"

void CAIGroup::SortMembers()
{
    CStandInLog::Add("CAIGroup::SortMembers");
    COmnGame* pGame = g_pTavrelTessel != nullptr ? g_pTavrelTessel->GetObjectGame() : nullptr;
    if (pGame == nullptr || pGame->GetGroup() != this) {
        return;
    }
    std::vector<LONG> aSorted;
    for (INT n = 0; n < COMNGAME_MAXCHARACTERS; n++) {
        const LONG id = pGame->m_characterPortraits[n];
        if (id != -1 && InList(id)) {
            aSorted.push_back(id);
        }
    }
    for (LONG id : m_aMembers) {
        if (std::find(aSorted.begin(), aSorted.end(), id) == aSorted.end()) {
            aSorted.push_back(id);
        }
    }
    m_aMembers.swap(aSorted);
}

void CAIGroup::GroupMove(LONG x, LONG y, BOOL bAdditive, SHORT nFormation, LONG nFacingX, LONG nFacingY)
{
    CStandInLog::Add("CAIGroup::GroupMove %ld %ld %d %d %ld %ld", static_cast<long>(x), static_cast<long>(y),
        bAdditive ? 1 : 0, static_cast<int>(nFormation), static_cast<long>(nFacingX),
        static_cast<long>(nFacingY));
    COmnGame* pGame = g_pTavrelTessel != nullptr ? g_pTavrelTessel->GetObjectGame() : nullptr;
    if (pGame == nullptr) {
        return;
    }
    CGameObjectArray& objects = pGame->GetObjectArray();
    // The members in their order now: a member's walk may change nothing of the list, but the copy
    // keeps the loop independent of it.
    const std::vector<LONG> aMembers = m_aMembers;
    for (size_t n = 0; n < aMembers.size(); n++) {
        const LONG id = aMembers[n];
        const SHORT nPortrait = pGame->GetCharacterPortraitNum(id);
        const LONG nPlace = nPortrait >= 0 ? nPortrait : static_cast<LONG>(n);
        const CPoint target(x + 32 * nPlace, y);
        CGameObject* pObject = nullptr;
        BYTE result;
        do {
            result = objects.GetDeny(id, CGameObjectArray::THREAD_ASYNCH, &pObject, INFINITE);
        } while (result == CGameObjectArray::SHARED);
        if (result != CGameObjectArray::SUCCESS) {
            continue;
        }
        if (pObject->GetObjectType() == CGameObject::TYPE_SPRITE) {
            CGameSprite* pSprite = static_cast<CGameSprite*>(pObject);
            pSprite->m_bGroupMove = TRUE;
            pSprite->m_ptTarget = target;
            pSprite->m_posDest = target;
            pSprite->StartWalking(target, FALSE);
            pSprite->m_bGroupMove = FALSE;
        }
        objects.ReleaseDeny(id, CGameObjectArray::THREAD_ASYNCH, INFINITE);
    }
}

void CAIGroup::PlanFollowerPaths(const DWORD* /*pPath*/, SHORT nPath, LONG nDestX, LONG nDestY, LONG nLeaderX,
    LONG nLeaderY, LONG nArgument)
{
    CStandInLog::Add("CAIGroup::PlanFollowerPaths %d %ld %ld %ld %ld %ld", static_cast<int>(nPath),
        static_cast<long>(nDestX), static_cast<long>(nDestY), static_cast<long>(nLeaderX),
        static_cast<long>(nLeaderY), static_cast<long>(nArgument));
}

namespace {
std::mutex s_ordersLock;
std::vector<CAIGroup::RecordedOrder> s_aOrders;
// Orders kept at most; older ones go first, so that a long run cannot grow the record.
constexpr size_t ORDER_LIMIT = 256;
}

void CAIGroup::GroupAction(CAIAction action, BOOL bClearActions, const CAIAction* pFirstMemberAction)
{
    CStandInLog::Add("CAIGroup::GroupAction %d %s %ld %ld %ld %ld %d", static_cast<int>(action.m_actionID),
        static_cast<const char*>(action.m_string1), static_cast<long>(action.m_specificID),
        static_cast<long>(action.m_specificID2), static_cast<long>(action.m_dest.x),
        static_cast<long>(action.m_dest.y), bClearActions ? 1 : 0);
    RecordedOrder order { action, bClearActions, pFirstMemberAction != nullptr,
        pFirstMemberAction != nullptr ? *pFirstMemberAction : CAIAction() };
    std::lock_guard<std::mutex> lock(s_ordersLock);
    if (s_aOrders.size() >= ORDER_LIMIT) {
        s_aOrders.erase(s_aOrders.begin());
    }
    s_aOrders.push_back(order);
}

std::vector<CAIGroup::RecordedOrder> CAIGroup::GetRecordedOrders()
{
    std::lock_guard<std::mutex> lock(s_ordersLock);
    return s_aOrders;
}

void CAIGroup::ClearRecordedOrders()
{
    std::lock_guard<std::mutex> lock(s_ordersLock);
    s_aOrders.clear();
}
