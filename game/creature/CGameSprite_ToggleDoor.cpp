// CGameSprite: action 142, the creature opens a closed door or closes an open one, then stops the
// other selected members. In a session a door that another machine controls is asked to turn by a
// message to that machine.
//
// Threads: the game-loop thread, with the creature held under a THREAD_ASYNCH deny by its area.
#include "CGameSprite.h"

#include "CAIAction.h"
#include "CAIGroup.h"
#include "CGameArea.h"
#include "CGameDoor.h"
#include "CGameObjectArray.h"
#include "CMessageHandler.h"
#include "CMessageOpenDoor.h"
#include "CMessageSetAIFlag.h"
#include "COmnGame.h"
#include "CTavrelTessel.h"
#include "SessionServices.h"
#include "TsLog.h"

namespace {

// The walk handler gives up when its retry count passes 4: a walking member stops at its next retry.
constexpr LONG WALK_RETRY_GIVE_UP = 5;
constexpr SHORT ACTION_WALK_TO_POINT = 23;

// Every other member of the selection stops: the clicked door is worked once, not once per member
// (each selected member was given the same action).
SHORT StopOtherSelectedMembers(COmnGame& game, LONG idSelf)
{
    CAIGroup* pGroup = game.GetGroup();
    const INT nMembers = pGroup->GetCount();
    if (nMembers <= 0) {
        return CGameAIBase::ACTION_FAILED;
    }
    LONG* pIds = pGroup->GetGroupList();
    if (pIds == nullptr) {
        return CGameAIBase::ACTION_FAILED;
    }
    for (INT i = 0; i < nMembers; i++) {
        const LONG id = pIds[i];
        if (id == idSelf) {
            continue;
        }
        CGameObject* pObject = nullptr;
        BYTE rc;
        do {
            rc = game.m_cObjectArray.GetDeny(
                id, CGameObjectArray::THREAD_ASYNCH, &pObject, static_cast<INT>(INFINITE));
        } while (rc == CGameObjectArray::SHARED);
        if (rc != CGameObjectArray::SUCCESS) {
            continue;
        }
        if (pObject->GetObjectType() == CGameObject::TYPE_SPRITE) {
            CGameSprite* pMember = static_cast<CGameSprite*>(pObject);
            pMember->ClearActions(FALSE);
            if (pMember->m_curAction.m_actionID == ACTION_WALK_TO_POINT) {
                pMember->m_curAction.m_specificID2 = WALK_RETRY_GIVE_UP;
            } else {
                CAIAction empty(CAIAction::EMPTY.m_actionID);
                empty.m_specificID = 0;
                empty.m_specificID2 = -1;
                empty.m_dest = CPoint(-1, -1);
                empty.m_internalFlags = 0;
                pMember->SetCurrAction(empty);
            }
        }
        game.m_cObjectArray.ReleaseDeny(id, CGameObjectArray::THREAD_ASYNCH, static_cast<INT>(INFINITE));
    }
    delete[] pIds;
    return CGameAIBase::ACTION_DONE;
}

} // namespace

BOOL CGameSprite::IsDoorControlledHere(const CGameDoor& door)
{
    return !SessionServices::InSession()
        || static_cast<LONG>(g_pTessel->cNetwork.GetLocalPlayerID()) == door.m_remotePlayerId;
}

SHORT CGameSprite::ToggleDoor()
{
    // 1.
    if (m_actionCount > 0) {
        return ACTION_INTERRUPTABLE;
    }
    // 2.
    COmnGame* pGame = g_pTavrelTessel != nullptr ? g_pTavrelTessel->GetObjectGame() : nullptr;
    if (pGame == nullptr || pGame->GetCharacterPortraitNum(m_id) == -1 || !IsControllable(FALSE)
        || !m_bSelected) {
        return ACTION_DONE;
    }
    // 3. An id that names no door (from a script or a peer) fails like one that cannot be shared.
    const LONG idDoor = m_curAction.m_specificID;
    CGameObjectArray& objects = pGame->m_cObjectArray;
    CGameObject* pObject = nullptr;
    if (objects.GetShare(idDoor, CGameObjectArray::THREAD_ASYNCH, &pObject, static_cast<INT>(INFINITE))
        != CGameObjectArray::SUCCESS) {
        return ACTION_FAILED;
    }
    if (pObject->GetObjectType() != CGameObject::TYPE_DOOR) {
        objects.ReleaseShare(idDoor, CGameObjectArray::THREAD_ASYNCH, static_cast<INT>(INFINITE));
        return ACTION_FAILED;
    }
    // 4.
    g_pTavrelTessel->m_cMessageHandler.AddMessage(new CMessageSetAIFlag(1, m_id, idDoor), FALSE);
    // 5.
    CGameDoor* pDoor = static_cast<CGameDoor*>(pObject);
    if (CGameDoor::UseDistance(m_pos, pDoor->GetNearestUsePoint(m_pos)) > CGameDoor::DOOR_USE_RANGE_SQUARED) {
        objects.ReleaseShare(idDoor, CGameObjectArray::THREAD_ASYNCH, static_cast<INT>(INFINITE));
        return ACTION_DONE;
    }
    // 6. Exclusive access while the share is held (the game loop's own accesses never block it).
    BYTE rc;
    do {
        rc = objects.GetDeny(idDoor, CGameObjectArray::THREAD_ASYNCH, &pObject, static_cast<INT>(INFINITE));
    } while (rc == CGameObjectArray::SHARED);
    if (rc != CGameObjectArray::SUCCESS) {
        objects.ReleaseShare(idDoor, CGameObjectArray::THREAD_ASYNCH, static_cast<INT>(INFINITE));
        return ACTION_FAILED;
    }
    pDoor = static_cast<CGameDoor*>(pObject);
    if (g_bLoggingOn) {
        g_logLine.Format("TKMain: %s %d %s\n", static_cast<const char*>(GetAIType().GetName()),
            static_cast<int>(CGameDoor::ACTION_TOGGLE_DOOR), static_cast<const char*>(pDoor->m_scriptName));
        LogWrite(&g_logFile, &g_logLine);
        LogFlush(&g_logFile);
    }
    // 7.
    if (IsDoorControlledHere(*pDoor)) {
        pDoor->SetOpenState(m_typeAI, FALSE);
    } else {
        g_pTavrelTessel->m_cMessageHandler.AddMessage(
            new CMessageOpenDoor(!pDoor->IsOpen(), m_id, idDoor), FALSE);
    }
    // 8.
    objects.ReleaseDeny(idDoor, CGameObjectArray::THREAD_ASYNCH, static_cast<INT>(INFINITE));
    objects.ReleaseShare(idDoor, CGameObjectArray::THREAD_ASYNCH, static_cast<INT>(INFINITE));
    // 9., 10.
    return StopOtherSelectedMembers(*pGame, m_id);
}
