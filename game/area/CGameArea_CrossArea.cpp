// CGameArea, creatures that act across areas: one step, after the visible area's update (and for
// an area about to be released), for the creatures of the front list whose current action leads
// into another area: scripted exits, jumps to a named area, familiars staying with the party
// leader and chases after targets that have left.
//
// The step keeps no state: a creature whose action leads out of the area is sent again every
// tick until the action changes or the creature has gone.
#include "CGameArea.h"

#include "CAIIdList.h"
#include "CGameObjectArray.h"
#include "CGameSprite.h"
#include "CMessageSetSpriteFlagOff.h"
#include "COmnGame.h"
#include "CRuleTables.h"
#include "CTavrelTessel.h"
#include "SessionServices.h"
#include "TsAssert.h"
#include "afx/CSingleLock.h"

namespace {

constexpr SHORT ACTION_ESCAPE_AREA = 108;
constexpr SHORT ACTION_LEAVE_AREA_LUA = 110;
constexpr SHORT ACTION_CHASE_EXTRA_OBJECT = 134;

BOOL OnFamiliarsList(COmnGame* pGame, LONG id)
{
    for (POSITION pos = pGame->m_lstFamiliars.GetHeadPosition(); pos != nullptr;) {
        if (static_cast<LONG>(reinterpret_cast<intptr_t>(pGame->m_lstFamiliars.GetNext(pos))) == id) {
            return TRUE;
        }
    }
    return FALSE;
}

} // namespace

void CGameArea::UpdateCrossAreaActions()
{
    COmnGame* pGame = GetGame();
    if (pGame == nullptr) {
        return;
    }
    CGameObjectArray& objects = pGame->m_cObjectArray;

    // 1. The leader's place.
    CString sTargetArea;
    CPoint ptTarget(0, 0);
    BOOL bLeader = FALSE;
    CGameArea* pLeaderArea = nullptr;
    {
        const LONG idLeader = pGame->GetCharacterId(0);
        CGameObject* pLeader = nullptr;
        BYTE rc;
        do {
            rc = objects.GetShare(idLeader, CGameObjectArray::THREAD_ASYNCH, &pLeader, INFINITE);
        } while (rc == CGameObjectArray::SHARED || rc == CGameObjectArray::DENIED);
        if (rc == CGameObjectArray::SUCCESS) {
            bLeader = TRUE;
            pLeaderArea = pLeader->GetArea();
            if (pLeaderArea != nullptr) {
                sTargetArea = pLeaderArea->m_resRef.GetResRefStr();
            } else {
                for (INT nArea = 0; nArea < COMNGAME_MAX_AREAS; nArea++) {
                    CGameArea* pArea = pGame->m_gameAreas[nArea];
                    if (pArea != nullptr && pArea != this) {
                        sTargetArea = pArea->m_resRef.GetResRefStr();
                    }
                }
            }
            ptTarget = pLeader->GetPos();
            objects.ReleaseShare(idLeader, CGameObjectArray::THREAD_ASYNCH, INFINITE);
        }
    }

    const BOOL bSession = SessionServices::InSession();
    const LONG idLocal = bSession ? static_cast<LONG>(g_pTessel->cNetwork.GetLocalPlayerID()) : 0;
    const CAIIdList& chase = pGame->GetRuleTables().m_tCHASE;

    // 2. The creatures of the front list, from head to tail.
    std::vector<LONG> aIds;
    {
        CSingleLock lock(&m_critSectLists, TRUE);
        for (POSITION pos = m_lVertSort.GetHeadPosition(); pos != nullptr;) {
            aIds.push_back(static_cast<LONG>(reinterpret_cast<intptr_t>(m_lVertSort.GetNext(pos))));
        }
    }
    for (const LONG id : aIds) {
        CGameObject* pObject = nullptr;
        BYTE rc;
        do {
            rc = objects.GetDeny(id, CGameObjectArray::THREAD_ASYNCH, &pObject, INFINITE);
        } while (rc == CGameObjectArray::SHARED || rc == CGameObjectArray::DENIED);
        if (rc != CGameObjectArray::SUCCESS) {
            continue;
        }
        if (pObject->GetObjectType() != CGameObject::TYPE_SPRITE
            || (bSession && pObject->m_remotePlayerId != idLocal)) {
            objects.ReleaseDeny(id, CGameObjectArray::THREAD_ASYNCH, INFINITE);
            continue;
        }
        CGameSprite* pSprite = static_cast<CGameSprite*>(pObject);
        // 2.1.
        const CAIAction action = pSprite->m_curAction;
        BOOL bChase = chase.Find(static_cast<LONG>(action.m_actionID)) != nullptr;
        if (action.m_actionID == ACTION_LEAVE_AREA_LUA) {
            // 2.2.
            pSprite->LeaveAreaLUA(action.m_string1, action.m_dest.x, action.m_dest.y,
                static_cast<SHORT>(action.m_specificID), CResRef(action.m_string2), action.m_specificID2);
            bChase = FALSE;
        } else if (action.m_actionID == ACTION_ESCAPE_AREA && !action.m_string1.IsEmpty()) {
            // 2.3.
            SessionServices::SendGameMessage(new CMessageSetSpriteFlagOff(id, id));
            pSprite->m_bEscapingArea = 0;
            pSprite->JumpToArea(action.m_string1, CPoint(action.m_specificID, action.m_specificID2),
                static_cast<BYTE>(action.m_specificID3), 0, FALSE);
            bChase = FALSE;
        } else if (OnFamiliarsList(pGame, id)) {
            // 2.4. A familiar follows the leader; one that already stands in the leader's area,
            // or one without a leader, stays (sending it would move it to its own area every
            // tick).
            if (bLeader && pLeaderArea != this && !sTargetArea.IsEmpty()) {
                pSprite->LeaveAreaLUA(sTargetArea, ptTarget.x, ptTarget.y, 0, CResRef(), 0);
            }
            bChase = FALSE;
        }
        if (bChase) {
            // 2.5. The chase: toward the exit that leads to the target's area.
            const CAIObjectType& specifier
                = action.m_actionID == ACTION_CHASE_EXTRA_OBJECT ? action.m_target2 : action.m_target;
            CGameObject* pTarget = pSprite->GetTargetShare(specifier, TRUE);
            if (pTarget != nullptr) {
                CGameArea* pTargetArea = pTarget->GetArea();
                const CString sArea
                    = pTargetArea != nullptr ? pTargetArea->m_resRef.GetResRefStr() : CString();
                pSprite->ReleaseObjectShare(pTarget);
                if (pTargetArea != nullptr && pTargetArea != this) {
                    // The walk to the nearest exit toward the area (MoveToExitTo).
                    pSprite->TravelToArea(sArea);
                }
            }
            m_bTransitionSaved = 0;
        }
        // 2.6.
        objects.ReleaseDeny(id, CGameObjectArray::THREAD_ASYNCH, INFINITE);
    }
}
